// The push button: its strip and cells, the press and click, the hover with
// its popup help, and the labels (one line, several lines, or pictures made
// once with a halo).
#include "ui/widgets/button.h"

#include <algorithm>
#include <numbers>

#include "platform/numbers.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "runtime/text/image_text.h"
#include "ui/layers/screen.h"

namespace {

// Popup help timing, in ms of hovering: it fades in from kShowAt over
// kFade, stays, fades out from kHideAt and is over at kHideAt + kFade.
constexpr uint32_t kPopupShowAt = 800;
constexpr uint32_t kPopupHideAt = 2500;
constexpr uint32_t kPopupFade = 300;

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

CSMButtonLayer::CSMButtonLayer(int image_id, int state_count, int orientation, bool no_image)
    : image_id_(image_id), state_count_(state_count), no_image_(no_image), orientation_(orientation) {
  id_ = image_id;
}

// Only the two label pictures are deleted with the button; the fonts it points to are not.
CSMButtonLayer::~CSMButtonLayer() { DeleteLabelImages(); }

// ---- Creation and start -------------------------------------------------------

void CSMButtonLayer::OnCreate() {
  if (!no_image_ && state_count_ > 0) {
    const ImageInfo info = GetImageInfo(image_id_);
    const int n = state_count_;
    CSMScreenManager* manager = Manager();
    // The gaps between the cells repeat the cells' edges, so that filtering
    // does not bleed one cell into the next.
    // A strip that cannot be had has cells of size 0.
    if (orientation_ == 1) {
      cell_width_ = info.width;
      // A strip of n cells has n - 1 gaps, so one gap is added back before dividing. With 4 cells
      // in a height of 126, (126 - 8 + 2) / 4 gives 30, and the cells start at 0, 32, 64 and 96.
      // The floor of 0 covers an image of no size, where the sum goes negative.
      cell_height_ = std::max(0, (info.height - kCellGap * n + kCellGap) / n);
      if (manager != nullptr) manager->PadSpriteSheet(image_id_, 1, n);
    } else {
      cell_width_ = std::max(0, (info.width - kCellGap * n + kCellGap) / n);
      cell_height_ = info.height;
      if (manager != nullptr) manager->PadSpriteSheet(image_id_, n, 1);
    }
  }
  ChangeCursorShape(kCursorHand);
  // Called last, so an override finds the cells already measured.
  OnButtonCreated();
}

void CSMButtonLayer::OnButtonCreated() {}

void CSMButtonLayer::OnStart() {
  RegisterHover();
  RegisterMouse();
  // Ticks serve only the popup, so a button without one does not ask for them. SetPopupHelp
  // registers them itself when the popup comes after the start.
  if (popup_image_ != 0) RegisterUpdate();
}

RECT CSMButtonLayer::GetCellRect(int cell) const {
  // A state count of 0 is taken as 1 here, because clamp needs an upper bound that is not below
  // the lower one. Cell 3 of a two-cell strip becomes cell 1.
  cell = std::clamp(cell, 0, std::max(state_count_, 1) - 1);
  if (orientation_ == 1) {
    const int top = cell * (cell_height_ + kCellGap);
    return RECT{0, top, cell_width_, top + cell_height_};
  }
  const int left = cell * (cell_width_ + kCellGap);
  return RECT{left, 0, left + cell_width_, cell_height_};
}

// ---- Drawing ------------------------------------------------------------------------

void CSMButtonLayer::OnDraw() {
  if (!IsVisible()) return;
  // The order of the tests is the priority of the looks: disabled beats everything, and a pressed
  // button whose pointer has moved off it looks normal until the pointer is back.
  if (!enabled_ || !parent_enabled_) {
    DrawDisabled();
  } else if (!hovered_) {
    DrawNormal();
  } else if (pressed_) {
    DrawPressed();
  } else {
    DrawHover();
    // The popup belongs to the hover look alone, so it is not drawn while the button is held down.
    if (popup_image_ != 0 && popup_alpha_ > 0) {
      // The popup never widens the clickable area.
      const RECT bounds = drawn_bounds_;
      DrawImageById(popup_image_, popup_image_x_, popup_image_y_, nullptr, nullptr, popup_alpha_);
      if (popup_font_ != nullptr) {
        popup_font_->DrawText(this, popup_text_x_, popup_text_y_, ALIGN_CENTER, popup_text_, -1, popup_alpha_);
      }
      drawn_bounds_ = bounds;
    }
  }
  // A margin around nothing would make a clickable spot of its own.
  if (hit_margin_ != 0 && !drawn_bounds_.Empty()) {
    // A margin of 5 turns drawn bounds of 0, 0, 40, 30 into -5, -5, 45, 35.
    drawn_bounds_ = RECT{drawn_bounds_.left - hit_margin_, drawn_bounds_.top - hit_margin_,
                         drawn_bounds_.right + hit_margin_, drawn_bounds_.bottom + hit_margin_};
  }
}

void CSMButtonLayer::DrawStripCell(int cell) {
  const RECT source = GetCellRect(cell);
  CSMScreenManager* manager = Manager();
  CSMImage* image = manager != nullptr && manager->Renderer != nullptr ? manager->Renderer->GetImage(image_id_)
                                                                        : nullptr;
  if (image != nullptr) {
    DrawImage(255, 0, 0, image, &source);
  } else {
    DrawPackedImageById(image_id_, 0, 0, &source, nullptr, 255);
  }
}

void CSMButtonLayer::DrawImageNormal() {
  if (cell_width_ > 0) DrawStripCell(kCellNormal);
}

// A state the strip has no cell for looks normal; its own label follows.
void CSMButtonLayer::DrawStateCell(int cell) {
  // A three-cell strip has cells 0 to 2, so disabled (3) takes the other branch. That branch calls
  // the virtual DrawNormal, so a class that replaces DrawNormal changes this fallback too.
  if (cell_width_ > 0 && state_count_ > cell) {
    DrawStripCell(cell);
  } else {
    DrawNormal();
  }
}

void CSMButtonLayer::DrawImageHover() { DrawStateCell(kCellHover); }
void CSMButtonLayer::DrawImagePressed() { DrawStateCell(kCellPressed); }
void CSMButtonLayer::DrawImageDisabled() { DrawStateCell(kCellDisabled); }

void CSMButtonLayer::DrawNormal() {
  // A button without a strip still draws its label.
  if (cell_width_ > 0) DrawImageNormal();
  DrawLabelNormal();
}

void CSMButtonLayer::DrawHover() {
  DrawImageHover();
  DrawLabelHover();
}

void CSMButtonLayer::DrawPressed() {
  DrawImagePressed();
  DrawLabelPressed();
}

void CSMButtonLayer::DrawDisabled() {
  DrawImageDisabled();
  DrawLabelDisabled();
}

// ---- Labels -------------------------------------------------------------------------

void CSMButtonLayer::DrawLabelText(int alpha) {
  if (label_font_ == nullptr || label_text_.IsEmpty()) return;
  // A spacing of 0 selects the one-line path, which is how SetLabel and SetMultilineLabel share
  // the same fields.
  if (label_line_spacing_ != 0) {
    label_font_->DrawMultilineText(label_text_, this, label_transform_, ALIGN_CENTER, label_line_spacing_, alpha);
  } else {
    label_font_->DrawTextWithMatrix(this, label_transform_, ALIGN_CENTER, label_text_, alpha);
  }
}

void CSMButtonLayer::DrawLabelNormal() {
  // The picture exists only when PrepareLabelImages has succeeded; in every other case the text is
  // drawn through the font on each draw.
  if (label_image_ != nullptr) {
    DrawImage(255, 0, 0, label_image_, nullptr, &label_transform_);
  } else {
    DrawLabelText(255);
  }
}

void CSMButtonLayer::DrawLabelDisabled() {
  if (label_image_ != nullptr) {
    DrawImage(disabled_label_alpha_, 0, 0, label_image_, nullptr, &label_transform_);
  } else {
    DrawLabelText(disabled_label_alpha_);
  }
}

// The halo shows only while hovered.
void CSMButtonLayer::DrawLabelHover() {
  // This picture already holds the label on top of its halo, so the plain label is not drawn as
  // well.
  if (halo_label_image_ != nullptr) {
    DrawImage(255, 0, 0, halo_label_image_, nullptr, &halo_transform_);
  } else {
    DrawLabelNormal();
  }
}

void CSMButtonLayer::DrawLabelPressed() {
  const float dx = static_cast<float>(pressed_offset_x_);
  const float dy = static_cast<float>(pressed_offset_y_);
  // Both transforms move, since DrawLabelHover may use either one. They must be moved back by the
  // same amounts afterwards, or the label would creep further with each draw while pressed.
  label_transform_.Translate(dx, dy);
  halo_transform_.Translate(dx, dy);
  DrawLabelHover();
  label_transform_.Translate(-dx, -dy);
  halo_transform_.Translate(-dx, -dy);
}

void CSMButtonLayer::SetLabel(const char* text, CSMImageText* font, int x, int y, int pressed_dx, int pressed_dy,
                              int disabled_alpha, float angle) {
  SetMultilineLabel(text, font, x, y, pressed_dx, pressed_dy, disabled_alpha, angle, 0);
}

void CSMButtonLayer::SetMultilineLabel(const char* text, CSMImageText* font, int x, int y, int pressed_dx,
                                       int pressed_dy, int disabled_alpha, float angle, int line_spacing) {
  // A null text becomes an empty one, which DrawLabelText and PrepareLabelImages both skip.
  label_text_ = text != nullptr ? text : "";
  label_font_ = font;
  // Text and font have to be in place before this call, because with a halo set it renders the
  // pictures from them.
  SetLabelPlacement(x, y, pressed_dx, pressed_dy, disabled_alpha, angle, line_spacing);
}

void CSMButtonLayer::SetLabelPlacement(int x, int y, int pressed_dx, int pressed_dy, int disabled_alpha,
                                       float angle, int line_spacing) {
  label_x_ = x;
  label_y_ = y;
  pressed_offset_x_ = pressed_dx;
  pressed_offset_y_ = pressed_dy;
  disabled_label_alpha_ = disabled_alpha;
  label_angle_ = angle;
  label_line_spacing_ = line_spacing;
  // Starting from the identity makes a second call replace the placement instead of adding to it.
  label_transform_.SetIdentity();
  label_transform_.Rotate(-Radians(angle));
  label_transform_.Translate(static_cast<float>(x), static_cast<float>(y));
  // On success this replaces the transform just built with one for a picture, which is placed by
  // its corner. If it returns early, the transform above stays, as drawing the text needs it.
  if (halo_size_ > 0) PrepareLabelImages();
}

// The halo may be set before or after the label: with no text yet only the values are stored, and
// SetLabelPlacement makes the pictures later.
void CSMButtonLayer::SetHalo(int size, uint32_t colour, int weight) {
  halo_size_ = size;
  halo_colour_ = colour;
  halo_weight_ = weight;
  if (size <= 0) {
    DeleteLabelImages();
  } else if (!label_text_.IsEmpty()) {
    PrepareLabelImages();
  }
}

// The pointers are cleared because this runs before every rebuild as well as at destruction, and a
// null picture is what sends the drawing back to the font.
void CSMButtonLayer::DeleteLabelImages() {
  delete label_image_;
  label_image_ = nullptr;
  delete halo_label_image_;
  halo_label_image_ = nullptr;
}

// The label drawn once into a picture of its own, and a second picture of
// the label with its halo around it. Both hold premultiplied pixels, composed
// once and marked so, so that drawing them does not darken the anti-aliased
// edges a second time.
void CSMButtonLayer::PrepareLabelImages() {
  // The old pictures go first, so that any return below leaves the label drawn as text and not as
  // an outdated picture.
  DeleteLabelImages();
  CSMScreenManager* manager = Manager();
  CSMRenderer* renderer = manager != nullptr ? manager->Renderer : nullptr;
  if (halo_size_ <= 0 || label_text_.IsEmpty() || label_font_ == nullptr || renderer == nullptr) return;
  CSMImageText& font = *label_font_;
  const bool lines = label_line_spacing_ != 0;
  const int width = lines ? font.MeasureMultilineWidth(label_text_) : font.MeasureText(label_text_);
  const int height = lines ? font.MeasureMultilineHeight(label_text_, label_line_spacing_) : font.line_height();
  if (width + font.end_adjust() <= 0 || height <= 0) return;

  CSMImage* label = renderer->CreateImage(width + font.end_adjust(), height);
  // An image without pixels cannot be drawn into; the label stays text.
  if (label->pixels_ == nullptr) {
    delete label;
    return;
  }
  label->Fill(0);
  label->premultiplied_pixels_ = true;
  // The font is shared, so its target must be set back to null once the label is drawn; otherwise
  // later text in this font would land in this picture.
  font.SetTargetImage(label);
  if (lines) {
    font.DrawMultilineTextAt(this, width / 2, ALIGN_TOP, label_text_, label_line_spacing_);
  } else {
    font.DrawText(this, 0, 0, ALIGN_LEFT_TOP, label_text_, -1, 255);
  }
  font.SetTargetImage(nullptr);
  label_image_ = label;

  CSMImage* halo = CreateHaloImage(label, halo_colour_, halo_size_, halo_weight_, 0);
  // The halo is premultiplied before the label is copied in, because the label's pixels already
  // are. If there is no halo image or this step fails, the hover shows the plain label.
  if (halo != nullptr && halo->PremultiplyPixels()) {
    BlitImageAt(halo, halo_size_, halo_size_, label);
    halo_label_image_ = halo;
  } else {
    delete halo;
  }

  const float turn = -Radians(label_angle_);
  const float x = static_cast<float>(label_x_);
  const float y = static_cast<float>(label_y_);
  label_transform_.SetIdentity();
  // Half the size is taken off first so that the picture turns about its centre, not its corner.
  // At angle 0, a label of 100 by 20 placed at (60, 15) has its corner go to (-50, -10) and then
  // to (10, 5).
  label_transform_.Translate(static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)));
  label_transform_.Rotate(turn);
  label_transform_.Translate(x, y);
  halo_transform_.SetIdentity();
  // The label sits halo_size_ inside this picture, so the corner lies that much further out. With
  // the numbers above and a halo of 4 it lands at (6, 1), which puts the label inside at (10, 5)
  // again, so it does not jump when the hover begins.
  halo_transform_.Translate(static_cast<float>(-(width / 2) - halo_size_),
                            static_cast<float>(-(height / 2) - halo_size_));
  halo_transform_.Rotate(turn);
  halo_transform_.Translate(x, y);
}

// ---- Popup help -----------------------------------------------------------------------

void CSMButtonLayer::SetPopupHelp(int image_x_offset, int image_y_offset, int popup_image, const char* text,
                                  CSMImageText* font, int text_x_offset, int text_y_offset) {
  popup_image_ = popup_image;
  const ImageInfo info = GetImageInfo(popup_image);
  // The cell sizes are used here, so this must come after OnCreate has measured them. A picture
  // 200 wide over a cell 100 wide starts at -50 plus the offset.
  popup_image_x_ = image_x_offset - (info.width - cell_width_) / 2;
  popup_image_y_ = image_y_offset - (info.height - cell_height_) / 2;
  popup_text_x_ = cell_width_ / 2 + text_x_offset;
  popup_text_y_ = cell_height_ / 2 + text_y_offset;
  popup_text_ = text != nullptr ? text : "";
  popup_font_ = font;
  // OnStart registers for ticks only if the popup was already set, so a started button has to do
  // it here.
  if (started_) RegisterUpdate();
}

bool CSMButtonLayer::OnTick() {
  if (hover_start_ == 0) return false;
  // The popup's alpha follows from the time hovered alone: at 900 ms it is 100 * 255 / 300 = 85,
  // from 1100 to 2500 ms it is 255, and at 2600 ms it is 255 - 85 = 170.
  const uint32_t e = static_cast<uint32_t>(GetTime() - hover_start_);
  const int fade = static_cast<int>(kPopupFade);
  if (e >= kPopupHideAt + kPopupFade) {
    // Over until the pointer comes again.
    popup_alpha_ = 0;
    hover_start_ = 0;
  } else if (e > kPopupHideAt) {
    popup_alpha_ = 255 - platform::MulDiv(static_cast<int>(e - kPopupHideAt), 255, fade);
  } else if (e < kPopupShowAt) {
    popup_alpha_ = 0;
  } else if (e < kPopupShowAt + kPopupFade) {
    popup_alpha_ = platform::MulDiv(static_cast<int>(e - kPopupShowAt), 255, fade);
  } else {
    popup_alpha_ = 255;
  }
  return true;
}

uint32_t CSMButtonLayer::TickRestMs() const {
  if (hover_start_ == 0) return kRestForever;
  // The popup stands still before it shows and while it is fully shown.
  const uint32_t e = static_cast<uint32_t>(GetTime() - hover_start_);
  if (e < kPopupShowAt) return kPopupShowAt - e;
  // OnTick still gives full alpha at exactly kPopupHideAt, so the rest ends 1 ms later, when the
  // fade begins: after 1500 ms of hovering it is 1001. During both fades the result is 0.
  if (e >= kPopupShowAt + kPopupFade && e <= kPopupHideAt) return kPopupHideAt + 1 - e;
  return 0;
}

// ---- Pointer and clicks ---------------------------------------------------------------

void CSMButtonLayer::OnHover(bool entering, uint32_t) {
  // A repeated report of the same state is ignored, so it cannot restart the popup's timing.
  if (entering == hovered_) return;
  hovered_ = entering;
  RedrawNeeded = 1;
  if (entering) {
    hover_start_ = GetTime();
  } else {
    // Leaving takes the popup away at once, without the fade.
    popup_alpha_ = 0;
    hover_start_ = 0;
  }
  if (raise_when_hovered_) draw_on_top_ = hovered_;
}

bool CSMButtonLayer::OnLButtonDown(uint32_t, int, int) {
  // A button that is fading cannot be pressed: the press falls through.
  if (GetEffectiveAlpha() != 255) return false;
  pressed_ = true;
  if (CSMScreenManager* manager = Manager()) {
    if (manager->SoundController != nullptr) manager->SoundController->PlaySample(kClickSampleId);
    // With the capture, the release reaches this button even when the pointer has left it by then.
    manager->CaptureLayer = this;
  }
  RedrawNeeded = 1;
  return true;
}

bool CSMButtonLayer::OnLButtonUp(uint32_t, int, int) {
  // Read before ForgetPointer, which calls OnCaptureLost on the capture holder, and that clears
  // pressed_. The field hovered_ is not changed there, so the test below still tells whether the
  // release was over the button.
  const bool was_pressed = pressed_;
  ForgetPointer();
  pressed_ = false;
  RedrawNeeded = 1;
  // The command may delete the button: nothing of it is touched after.
  if (was_pressed && hovered_ && GetEffectiveAlpha() == 255) OnClick();
  return true;
}

void CSMButtonLayer::OnClick() {
  if (screen_ != nullptr) screen_->PropagateCommand(id_);
}

// With the press forgotten, a later release does not click.
void CSMButtonLayer::OnCaptureLost() { pressed_ = false; }

void CSMButtonLayer::OnVisibleChanged() {
  if (!IsVisible()) DropPointer();
}

void CSMButtonLayer::OnEnabledChanged() {
  if (!enabled_ || !parent_enabled_) DropPointer();
}

// The states are cleared directly, without OnHover, so a button shown or enabled again starts with
// the normal look.
void CSMButtonLayer::DropPointer() {
  hovered_ = false;
  pressed_ = false;
  ForgetPointer();
  if (raise_when_hovered_) draw_on_top_ = false;
}

// The capture goes (its holder told first), and the hover is worked out
// again at the pointer by a synthetic move.
void CSMButtonLayer::ForgetPointer() {
  CSMScreenManager* manager = Manager();
  if (manager == nullptr) return;
  if (CSMLayerBase* capture = manager->CaptureLayer) {
    capture->OnCaptureLost();
    // The holder may have changed the capture in its OnCaptureLost, so it is cleared only if it is
    // still the same layer.
    if (manager->CaptureLayer == capture) manager->CaptureLayer = nullptr;
  }
  manager->HoveredLayer = nullptr;
  manager->RequestSyntheticMouseMove();
}

CSMScreenManager* CSMButtonLayer::Manager() const { return manager_ != nullptr ? manager_ : ScreenManager; }
