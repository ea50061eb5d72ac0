#include "play/hints/hint_text_effect.h"

#include <string>
#include <string_view>

#include "gamedata/resource_name_table.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/text/image_text.h"
#include "ui/layers/layer.h"

namespace {

// The frame image's columns: a 30-pixel end on each side of a 190-pixel
// middle that repeats.
constexpr int kLeftEnd = 30;
constexpr int kMiddleEnd = 220;
constexpr int kRightEnd = 250;
constexpr int kMiddleWidth = kMiddleEnd - kLeftEnd;
// The frame starts this far left of the text; its two ends together cover
// 40 pixels of the text.
constexpr int kFrameLead = 10;
constexpr int kEndsCover = 40;

std::string_view Trimmed(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r";
  const size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// Where a line of `line_width` starts in a block `block_width` wide: lines
// follow the effect's anchor, as a text image would lay them out.
int LineStart(int anchor, int block_width, int line_width) {
  switch (anchor) {
    case ALIGN_CENTER:
    case ALIGN_TOP:
    case ALIGN_BOTTOM:
      return (block_width - line_width) / 2;
    case ALIGN_RIGHT:
    case ALIGN_RIGHT_TOP:
    case ALIGN_RIGHT_BOTTOM:
      return block_width - line_width;
    default:
      return 0;
  }
}

// `transform` after a shift by (x, y).
CSMMatrix3 Shifted(const CSMMatrix3& transform, int x, int y) {
  CSMMatrix3 shift;
  shift.Translate(static_cast<float>(x), static_cast<float>(y));
  CSMMatrix3 out;
  CSMMatrix3::Multiply(out, transform, shift);
  return out;
}

}  // namespace

std::vector<SpeechFramePiece> SpeechFramePieces(int text_width) {
  std::vector<SpeechFramePiece> pieces;
  int x = -kFrameLead;
  pieces.push_back({0, kLeftEnd, x});
  x += kLeftEnd;
  if (text_width > kEndsCover) {
    for (int left = text_width - kEndsCover; left > 0; left -= kMiddleWidth) {
      const int width = left < kMiddleWidth ? left : kMiddleWidth;
      pieces.push_back({kLeftEnd, kLeftEnd + width, x});
      x += width;
    }
  }
  pieces.push_back({kMiddleEnd, kRightEnd, x});
  return pieces;
}

CHintTextAniEffect::CHintTextAniEffect(const CSMAnimationEffect& text_template)
    : CSMAnimationEffect(text_template) {}

CHintTextAniEffect::~CHintTextAniEffect() {
  if (slot_ != nullptr && *slot_ == this) *slot_ = nullptr;
}

void CHintTextAniEffect::SetSpeechFrame(bool on) {
  speech_frame_ = on;
  draws_itself_ = on;
  if (on) {
    // The block is measured as the frame lays it out, so that the anchor
    // places the whole of it.
    line_height_ = kLineSpacing;
    SetText(text_);
  }
}

void CHintTextAniEffect::DrawCustom(const CSMMatrix3& transform, int alpha) {
  if (!speech_frame_ || font_ == nullptr || owner_ == nullptr || text_.IsEmpty()) return;
  const ImageInfo frame = owner_->GetImageInfo(rid::IMG_HINTTEXT_GLOW);
  const int frame_y = (font_->line_height() - frame.height) / 2;
  const RECT* clip = clip_rect_.get();
  std::string_view rest = text_.view();
  for (int line = 0;; ++line) {
    const size_t end = rest.find('\n');
    const std::string text(Trimmed(rest.substr(0, end)));
    const int width = font_->MeasureText(text.c_str());
    const int x = LineStart(anchor_, width_, width);
    const int y = kLineSpacing * line;
    if (frame.width > 0) {
      for (const SpeechFramePiece& piece : SpeechFramePieces(width)) {
        const RECT source{piece.source_left, 0, piece.source_right, frame.height};
        const CSMMatrix3 at = Shifted(transform, x + piece.x, y + frame_y);
        owner_->DrawImageById(rid::IMG_HINTTEXT_GLOW, 0, 0, &source, &at, alpha, clip);
      }
    }
    if (!text.empty()) font_->DrawTextWithMatrix(owner_, Shifted(transform, x, y), ALIGN_LEFT_TOP, text.c_str(), alpha);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}
