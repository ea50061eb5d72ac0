// The items of a layer file: what reading its elements leaves in the shared
// CSMLayerContent. Static images and texts are drawn by the content itself;
// groups give them a shared visibility, transform and alpha; the active
// items are turned into frame processors and child layers every time a layer
// is built from the file. The animation, radio and particle items derive
// from these classes in their own folders.
#pragma once

#include <cstdint>

#include "runtime/core/matrix.h"
#include "runtime/core/string.h"
#include "ui/content/layer_pool.h"

class CSMImageText;
class CSMLayerConstantValue;

enum LayerItemKind : int {
  kItemConstantArray = 0,  // carries an array constant's children while they are read
  kItemGroup = 1,
  kItemImage = 2,
  kItemPackedImage = 3,  // carries a packed image's rectangles while they are read
  kItemText = 4,
  kItemAnimation = 5,
  kItemAnimationEffect = 6,
  kItemAnimationFile = 7,
  kItemButton = 8,
  kItemCheckbox = 9,
  kItemRadioButtonGroup = 10,
  kItemRadioButton = 11,
  kItemSlider = 12,
  kItemListBox = 13,
  kItemTextEntry = 14,
  kItemParticleEngine = 15,
  kItemParticleEmitter = 16,
  kItemKindCount = 17,
};

class CSMLayerItem {
 public:
  explicit CSMLayerItem(int kind) : kind_(kind) {}
  virtual ~CSMLayerItem() = default;
  // Items are made and freed by the thousand: from the layer-object pool.
  static void* operator new(size_t size) { return AllocateLayerObject(size); }
  static void operator delete(void* memory, size_t size) { FreeLayerObject(memory, size); }
  CSMLayerItem(const CSMLayerItem&) = delete;
  CSMLayerItem& operator=(const CSMLayerItem&) = delete;

  int kind_;
  int id_ = -1;  // a resource id
};

// Every item with a place in its layer.
class CSMLayerItemPos : public CSMLayerItem {
 public:
  using CSMLayerItem::CSMLayerItem;

  int x_ = 0;
  int y_ = 0;
  int width_ = 0;  // measured when the content is laid out, for the items it measures
  int height_ = 0;
};

class CSMLayerItemGroup : public CSMLayerItem {
 public:
  CSMLayerItemGroup() : CSMLayerItem(kItemGroup) {}

  CSMString folder_;  // ends with a backslash
  bool visible_ = true;
  CSMMatrix3 transform_;
  int alpha_ = 255;
  // As the file gives them: every build of a layer from the content puts
  // them back.
  bool saved_visible_ = true;
  CSMMatrix3 saved_transform_;
  int saved_alpha_ = 255;
};

// The static items, drawn by the content.
class CSMLayerItemStock : public CSMLayerItemPos {
 public:
  using CSMLayerItemPos::CSMLayerItemPos;

  float x_scale_ = 1.0f;
  float y_scale_ = 1.0f;
  float rotation_ = 0.0f;  // degrees
  int alpha_ = 255;
  bool visible_ = true;
  CSMLayerItemGroup* group_ = nullptr;
  CSMMatrix3 transform_;  // built when the content is laid out
};

// Its id is the image's.
class CSMLayerItemImage : public CSMLayerItemStock {
 public:
  CSMLayerItemImage() : CSMLayerItemStock(kItemImage) {}
};

class CSMLayerItemText : public CSMLayerItemStock {
 public:
  CSMLayerItemText() : CSMLayerItemStock(kItemText) {}

  CSMString text_;
  int alignment_ = 1;  // a TextAlign code
  int line_height_ = 0;
  int max_width_ = 0;
  int max_height_ = 0;
  CSMImageText* font_ = nullptr;  // the renderer's
};

class CSMLayerItemConstantArray : public CSMLayerItem {
 public:
  explicit CSMLayerItemConstantArray(CSMLayerConstantValue* array)
      : CSMLayerItem(kItemConstantArray), array_(array) {}

  CSMLayerConstantValue* array_;  // the content's
};

// Its id is the packed image's.
class CSMLayerItemPackedImage : public CSMLayerItemPos {
 public:
  CSMLayerItemPackedImage() : CSMLayerItemPos(kItemPackedImage) {}
};

// What buttons, check boxes and radio buttons share. The item's own id is
// the strip image's.
class CSMLayerItemButtonBase : public CSMLayerItemPos {
 public:
  CSMLayerItemButtonBase(int kind, int state_count) : CSMLayerItemPos(kind), state_count_(state_count) {}

  int layer_id_ = -1;  // also the command the widget sends
  int state_count_;
  CSMString label_;
  CSMImageText* font_ = nullptr;
  int label_x_ = 0;
  int label_y_ = 0;
  int disabled_label_alpha_ = 255;
  int orientation_ = 0;  // of the strip: 0 horizontal, 1 vertical
  int hit_margin_ = 0;
  int hit_mask_image_ = 0;  // 0: none
  int hit_mask_x_ = 0;
  int hit_mask_y_ = 0;
};

class CSMLayerItemButton : public CSMLayerItemButtonBase {
 public:
  CSMLayerItemButton() : CSMLayerItemButtonBase(kItemButton, 3) {}

  int glow_size_ = 0;
  int glow_weight_ = 2;
  int32_t glow_colour_ = 0;
  int pressed_offset_x_ = 2;
  int pressed_offset_y_ = 2;
  int line_height_ = 0;
  float label_angle_ = 0.0f;  // degrees
  int popup_image_ = -1;      // -1: no popup help
  int popup_x_ = 0;
  int popup_y_ = 0;
  int popup_text_x_ = 0;
  int popup_text_y_ = 0;
  CSMString popup_text_;
  CSMImageText* popup_font_ = nullptr;
};

class CSMLayerItemCheckbox : public CSMLayerItemButtonBase {
 public:
  CSMLayerItemCheckbox() : CSMLayerItemButtonBase(kItemCheckbox, 4) {}
};

// The item's own id is the knob image's and its width the track's length.
class CSMLayerItemSlider : public CSMLayerItemPos {
 public:
  CSMLayerItemSlider() : CSMLayerItemPos(kItemSlider) {}

  int layer_id_ = -1;
  int orientation_ = 0;  // 0 horizontal, 1 vertical
};

// What list boxes and text entries share; the item's own id is the layer's,
// its width and height the widget's. Colours are 0x00BBGGRR, -1 for the
// widget's own.
class CSMLayerItemEntry : public CSMLayerItemPos {
 public:
  using CSMLayerItemPos::CSMLayerItemPos;

  int text_x_ = 0;
  int text_y_ = 0;
  int disabled_alpha_ = 255;
  CSMImageText* font_ = nullptr;
  int32_t selection_colour_ = -1;
  int32_t frame_dark_colour_ = -1;
  int32_t frame_light_colour_ = -1;
  int32_t frame_shadow_colour_ = -1;
};

class CSMLayerItemListBox : public CSMLayerItemEntry {
 public:
  CSMLayerItemListBox() : CSMLayerItemEntry(kItemListBox) {}

  int visible_rows_ = 0;
  int fixed_rows_ = 0;
  int up_image_ = -1;
  int down_image_ = -1;
  int arrow_orientation_ = 0;
  int arrow_margin_ = 1;
  int icon_image_ = -1;
  int icon_count_ = 0;
  int icon_columns_ = -1;
};

class CSMLayerItemTextEntry : public CSMLayerItemEntry {
 public:
  CSMLayerItemTextEntry() : CSMLayerItemEntry(kItemTextEntry) {}

  // The caret colour a built entry takes: the selection colour when the file
  // gives one (the caret then matches the selection), else -1, the entry's
  // own, also when the file gives a caret colour alone.
  int32_t AppliedCaretColour() const { return selection_colour_; }

  int max_length_ = 0;
  int underline_ = 0;
  int32_t caret_colour_ = -1;  // as read; see AppliedCaretColour
};
