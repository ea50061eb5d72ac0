// Drawing a layer tree: the order of a layer's own drawing, its content's
// static items, its frame processors and its children; images by object, id
// and packed rectangle with the screen's and the layer's alpha; fills,
// lines and frames; the clip; the drawn bounds that hit tests use.
#include <algorithm>

#include "runtime/core/matrix.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"
#include "ui/layers/screen.h"

namespace {

// A layer without a screen is drawn as under an opaque one.
int ScreenAlpha(const CSMScreen* screen) { return screen != nullptr ? screen->alpha_ : 255; }

}  // namespace

CSMRenderer* CSMLayer::Renderer() const {
  // A layer that is not attached yet falls back on the global manager, so images can be looked up
  // before AttachTo.
  const CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  return manager != nullptr ? manager->Renderer : nullptr;
}

CSMImage* CSMLayer::GetRendererImage(int id) const {
  CSMRenderer* renderer = Renderer();
  return renderer != nullptr ? renderer->GetImage(id) : nullptr;
}

bool CSMLayer::FindPacked(int id, int* packed_image_id, RECT* rect) const {
  // Without content the search does not take place at all, so such a layer finds no global packed
  // images either.
  return content_ != nullptr && content_->FindPackedImage(id, packed_image_id, rect, true);
}

// ---- The tree -----------------------------------------------------------------

void CSMLayer::Draw() {
  // Cleared before the visibility test, so a hidden layer does not keep the bounds of its last
  // drawing for hit tests.
  drawn_bounds_ = RECT{};
  if (!IsVisible()) return;
  // Answers false when a processor's Draw led to the layer's deletion; the caller then has to
  // return without touching a member. The walk ends with the lambda, so emptied slots can be swept
  // before the children are drawn.
  auto draw_processors = [this] {
    Walk walk(this);
    for (CSMFrameProcessor* processor : frame_processors_) {
      // Processors marked drawn_by_owner_ are passed over here and have to be drawn by other code.
      if (processor != nullptr && !processor->drawn_by_owner_) processor->Draw();
      if (walk.gone()) return false;
    }
    return true;
  };
  if (draw_self_over_processors_) {
    if (!draw_processors()) return;
    DrawSelfAndContent();
  } else {
    DrawSelfAndContent();
    if (!draw_processors()) return;
  }
  // The first child that asks to be on top is drawn after all the others.
  CSMLayer* on_top = nullptr;
  for (size_t i = 0; i < children_.size(); ++i) {
    CSMLayer* child = children_[i];
    // Further children with the flag are drawn in their normal turn, below the first one.
    if (child->draw_on_top_ && on_top == nullptr) {
      on_top = child;
      continue;
    }
    child->Draw();
  }
  if (on_top != nullptr) on_top->Draw();
  OnDrawOver();
}

void CSMLayer::DrawSelfAndContent() {
  if (content_ == nullptr) {
    OnDraw();
  } else if (content_->content_first_) {
    // Layers of the same file share the content, so it is told which layer to draw on.
    content_->DrawItems(this);
    OnDraw();
  } else {
    OnDraw();
    content_->DrawItems(this);
  }
}

// ---- Images -----------------------------------------------------------------------

void CSMLayer::DrawImage(int alpha, int x, int y, CSMImage* image, const RECT* source, const CSMMatrix3* transform,
                         const RECT* extra_clip) {
  CSMRenderer* renderer = Renderer();
  if (image == nullptr || renderer == nullptr) return;
  const POINT pos = GetScreenPosition();
  RECT clip{};
  // Settled before the intersection: if the two clips do not overlap, the renderer still gets a
  // rectangle and not null, which stands for no clip.
  const bool clipped = clip_.has_value() || extra_clip != nullptr;
  if (clip_.has_value()) {
    clip = *clip_;
    if (extra_clip != nullptr) IntersectRect(&clip, clip, *extra_clip);
  } else if (extra_clip != nullptr) {
    clip = *extra_clip;
  }
  // Clips are kept in layer coordinates and the renderer works in picture coordinates, so the clip
  // moves by the same offset as the image.
  OffsetRect(&clip, pos.x, pos.y);
  const int screen_alpha = ScreenAlpha(screen_);
  // Both alphas scale the caller's, rounding down each time: 200 under a screen alpha of 128 gives
  // 100, and a layer alpha of 128 then gives 50.
  if (screen_alpha != 255) alpha = alpha * screen_alpha / 255;
  if (alpha_ != 255) alpha = alpha * alpha_ / 255;
  const RECT covered =
      renderer->DrawImage(x + pos.x, y + pos.y, image, alpha, source, transform, clipped ? &clip : nullptr);
  // The bounds grow by what the renderer reports as covered. With track_bounds_ off, an image is
  // drawn without widening the hit area.
  if (track_bounds_) drawn_bounds_ = UnionRect(drawn_bounds_, covered);
}

void CSMLayer::DrawImageById(int id, int x, int y, const RECT* source, const CSMMatrix3* transform, int alpha,
                             const RECT* extra_clip) {
  // An image the renderer has under the id wins over a packed one with the same id.
  if (CSMImage* image = GetRendererImage(id)) {
    DrawImage(alpha, x, y, image, source, transform, extra_clip);
  } else {
    DrawPackedImageById(id, x, y, source, transform, alpha, extra_clip);
  }
}

bool CSMLayer::DrawPackedImageById(int id, int x, int y, const RECT* source, const CSMMatrix3* transform,
                                   int alpha, const RECT* extra_clip) {
  int packed_id = -1;
  RECT part{};
  if (!FindPacked(id, &packed_id, &part)) return false;
  if (source != nullptr) {
    // The source is relative to the packed rectangle and is cut to it, so neighbours on the same
    // image do not show. For a part (100, 40, 132, 72) a source (8, 0, 40, 16) becomes (108, 40,
    // 132, 56).
    RECT wanted = *source;
    OffsetRect(&wanted, part.left, part.top);
    IntersectRect(&part, wanted, part);
  }
  // True tells that the id is a packed one, not that something was drawn: DrawImage draws nothing
  // for a null image.
  DrawImage(alpha, x, y, GetRendererImage(packed_id), &part, transform, extra_clip);
  return true;
}

void CSMLayer::DrawTextImage(CSMImage* image, const RECT& source, const CSMMatrix3& transform, int alpha) {
  // Position 0, 0 leaves the placing within the layer to the transform. Clip and alphas apply as
  // for other images.
  DrawImage(alpha, 0, 0, image, &source, &transform, nullptr);
}

void CSMLayer::DrawTextImageById(int image_id, const RECT& source, const CSMMatrix3& transform, int alpha) {
  DrawImageById(image_id, 0, 0, &source, &transform, alpha, nullptr);
}

// ---- Rectangles and lines ----------------------------------------------------------

// alpha below 0: a plain fill under an opaque screen, else a blend with the
// screen's alpha.
void CSMLayer::FillPictureRect(RECT rect, int alpha, uint32_t colour) {
  // The clip is in layer coordinates, so the cut has to come before the offset below.
  if (clip_.has_value() && !IntersectRect(&rect, rect, *clip_)) return;
  const POINT pos = GetScreenPosition();
  OffsetRect(&rect, pos.x, pos.y);
  const CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  CSMScreenDevice* device = manager != nullptr ? manager->Device() : nullptr;
  if (device == nullptr || rect.Empty()) return;
  if (alpha < 0) {
    const int screen_alpha = ScreenAlpha(screen_);
    if (screen_alpha == 255) {
      device->FillScreenRect(rect, colour);
    } else {
      device->FadeScreenRect(rect, colour, screen_alpha);
    }
  } else {
    // An alpha given by the caller is used as it is; a caller that wants to follow the screen's
    // fade has to work it in first.
    device->FadeScreenRect(rect, colour, alpha);
  }
  if (track_bounds_) drawn_bounds_ = UnionRect(drawn_bounds_, rect);
}

void CSMLayer::FillRect(const RECT& rect, uint32_t colour) { FillPictureRect(rect, -1, colour); }

void CSMLayer::FillRectAlpha(const RECT& rect, int alpha, uint32_t colour) {
  // The clamp also keeps a negative alpha from being taken for the plain fill of FillRect.
  FillPictureRect(rect, std::clamp(alpha, 0, 255), colour);
}

void CSMLayer::DrawLine(uint32_t colour, int x1, int y1, int x2, int y2) {
  RECT line;
  if (x1 == x2) {
    // One pixel wide, with the end point left out: (5, 2) to (5, 10) fills rows 2 to 9. The line
    // has to run downwards or, below, to the right; one of length 0 gives an empty rectangle and
    // draws nothing.
    line = {x1, y1, x2 + 1, y2};
  } else if (y1 == y2) {
    line = {x1, y1, x2, y2 + 1};
  } else {
    return;  // the game draws no slanted lines
  }
  FillRect(line, colour);  // a fill follows the screen's alpha by itself
}

void CSMLayer::DrawFrame(const RECT& rect, uint32_t colour) {
  DrawLine(colour, rect.left, rect.top, rect.right, rect.top);
  DrawLine(colour, rect.right, rect.top, rect.right, rect.bottom);
  // One pixel longer, because lines leave out their end point and the corner at right, bottom
  // would stay open. A rectangle (0, 0, 10, 5) gives a frame 11 pixels wide and 6 high.
  DrawLine(colour, rect.left, rect.bottom, rect.right + 1, rect.bottom);
  DrawLine(colour, rect.left, rect.top, rect.left, rect.bottom);
}

void CSMLayer::PushClipRect(const RECT* rect, bool save) {
  // There is a single slot, so pushes with `save` cannot be nested: a second one before the pop
  // overwrites the first saved clip. A push without `save` leaves the slot as it is.
  if (save) {
    saved_clip_valid_ = clip_.has_value();
    if (clip_.has_value()) saved_clip_ = *clip_;
  }
  if (rect != nullptr) {
    clip_ = *rect;
  } else {
    clip_.reset();
  }
}

void CSMLayer::PopClipRect() {
  if (saved_clip_valid_) {
    clip_ = saved_clip_;
    // The saved clip serves one pop; a further pop removes the clip.
    saved_clip_valid_ = false;
  } else {
    clip_.reset();
  }
}

int CSMLayer::GetEffectiveAlpha() const {
  const int screen_alpha = ScreenAlpha(screen_);
  if (alpha_ == 255) return screen_alpha;
  if (screen_alpha == 255) return alpha_;
  // With both at 128 this gives 64. DrawImage applies both alphas itself, so passing this value to
  // it would apply them twice.
  return screen_alpha * alpha_ / 255;
}
