// CSMButtonLayer: the push button of every screen. It draws one cell of an
// image strip for its state (normal, hover, pressed, disabled), optionally a
// text label (rotated, on several lines, or pre-rendered with a glow halo
// that shows while hovered), optionally a popup help picture with a text
// that fades in after the pointer has rested on it, and sends its id as a
// command to its screen when it is clicked: released over itself after a
// press that started on it. Check boxes, slider knobs, radio buttons and the
// game's own buttons derive from it; every drawing step is a virtual
// operation they may replace.
#pragma once

#include <cstdint>

#include "runtime/core/matrix.h"
#include "runtime/core/string.h"
#include "ui/layers/layer.h"

class CSMImage;
class CSMImageText;

class CSMButtonLayer : public CSMLayer {
 public:
  // Cells of the strip: 0 normal, 1 hover, 2 pressed, 3 disabled.
  static constexpr int kCellNormal = 0;
  static constexpr int kCellHover = 1;
  static constexpr int kCellPressed = 2;
  static constexpr int kCellDisabled = 3;
  // The strip's cells are this far apart.
  static constexpr int kCellGap = 2;

  // Orientation 0: cells side by side; 1: one above the other. The layer id
  // (the command) is the image id until the creator sets another.
  CSMButtonLayer(int image_id, int state_count, int orientation, bool no_image);
  ~CSMButtonLayer() override;

  void OnDraw() override;
  void OnStart() override;
  void OnCreate() override;
  bool OnLButtonDown(uint32_t keys, int x, int y) override;
  bool OnLButtonUp(uint32_t keys, int x, int y) override;
  void OnHover(bool entering, uint32_t keys) override;
  bool OnTick() override;
  uint32_t TickRestMs() const override;
  void OnVisibleChanged() override;
  void OnEnabledChanged() override;
  void OnCaptureLost() override;

  // The button was clicked: its id goes to the screen as a command.
  virtual void OnClick();
  virtual void DrawLabelNormal();
  virtual void DrawLabelHover();
  virtual void DrawLabelPressed();
  virtual void DrawLabelDisabled();
  virtual void DrawImageNormal();
  virtual void DrawImageHover();
  virtual void DrawImagePressed();
  virtual void DrawImageDisabled();
  virtual void DrawNormal();
  virtual void DrawHover();
  virtual void DrawPressed();
  virtual void DrawDisabled();
  // The last step of OnCreate (nothing in the base).
  virtual void OnButtonCreated();

  // The label in one line, centred on (x, y) and turned by the angle
  // (degrees); shifted by the pressed offset while pressed; at the disabled
  // alpha while disabled. No font, no label.
  void SetLabel(const char* text, CSMImageText* font, int x, int y, int pressed_dx, int pressed_dy,
                int disabled_alpha, float angle);
  // The same split at its line breaks, the lines `line_spacing` apart.
  void SetMultilineLabel(const char* text, CSMImageText* font, int x, int y, int pressed_dx, int pressed_dy,
                         int disabled_alpha, float angle, int line_spacing);
  void SetLabelPlacement(int x, int y, int pressed_dx, int pressed_dy, int disabled_alpha, float angle,
                         int line_spacing);
  // A halo of the colour (0x00BBGGRR) around the label, shown while hovered;
  // size 0 takes it away. The label is then drawn from pictures made once.
  void SetHalo(int size, uint32_t colour, int weight);
  // A picture (centred on the button, then offset) with a text centred at
  // the cell's centre plus the text offset, shown after the pointer has
  // rested on the button for a while.
  void SetPopupHelp(int image_x_offset, int image_y_offset, int popup_image, const char* text, CSMImageText* font,
                    int text_x_offset, int text_y_offset);
  // The strip rectangle of a cell; a cell beyond the strip is its last.
  RECT GetCellRect(int cell) const;

  // ---- Fields -----------------------------------------------------------------

  int image_id_;
  int state_count_;
  bool hovered_ = false;
  bool pressed_ = false;  // went down on the button and has not been released
  int cell_width_ = 0;    // measured in OnCreate; 0 without a strip
  int cell_height_ = 0;
  CSMString label_text_;
  CSMImageText* label_font_ = nullptr;  // the renderer's
  int label_x_ = 0;  // centre of the label, button coordinates
  int label_y_ = 0;
  bool raise_when_hovered_ = false;  // drawn over its siblings while hovered
  float label_angle_ = 0.0f;         // degrees
  int label_line_spacing_ = 0;       // 0: one line
  int pressed_offset_x_ = 0;
  int pressed_offset_y_ = 0;
  int disabled_label_alpha_ = 255;
  bool no_image_;
  int orientation_;
  int hit_margin_ = 0;  // the hit area reaches this much beyond the drawing
  CSMMatrix3 label_transform_;
  int popup_image_ = 0;  // 0: no popup help
  int popup_image_x_ = 0;
  int popup_image_y_ = 0;
  int popup_text_x_ = 0;
  int popup_text_y_ = 0;
  CSMString popup_text_;
  CSMImageText* popup_font_ = nullptr;
  int hover_start_ = 0;  // layer time the pointer came; 0: not timing
  int popup_alpha_ = 0;
  uint32_t halo_colour_ = 0;
  int halo_size_ = 0;  // 0: no halo
  int halo_weight_ = 0;
  CSMImage* label_image_ = nullptr;       // owned, only while a halo is set
  CSMImage* halo_label_image_ = nullptr;  // owned
  CSMMatrix3 halo_transform_;

 protected:
  // The layer's manager, or the program's before the layer is attached.
  CSMScreenManager* Manager() const;
  // One cell of the strip at the origin at alpha 255: the renderer's image,
  // else the packed one.
  void DrawStripCell(int cell);

 private:
  // The state's cell, or the normal look when the strip has none.
  void DrawStateCell(int cell);
  // The label with the alpha, through the label transform.
  void DrawLabelText(int alpha);
  void PrepareLabelImages();
  void DeleteLabelImages();
  // Hidden or disabled: no hover, no press, no capture.
  void DropPointer();
  void ForgetPointer();
};
