// The list box of a layer file's "ListBox" item.
#include "ui/content/layer_content.h"
#include "ui/content/layer_extensions.h"
#include "ui/content/layer_items.h"
#include "ui/widgets/entry_frame.h"
#include "ui/widgets/list_box.h"

namespace {

// 0 and -1 both stand for an image the file does not give.
bool GivesImage(int id) { return id != -1 && id != 0; }

// The downcast has no runtime check; it holds because this function is registered under
// kItemListBox.
void BuildListBox(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemListBox&>(base);
  auto* list = new CSMListBoxLayer(item.height_, item.width_, item.visible_rows_, item.fixed_rows_);
  AttachItemChild(layer, list, item.x_, item.y_);
  list->font_ = item.font_;
  list->text_x_ = item.text_x_;
  list->text_y_ = item.text_y_;
  list->disabled_alpha_ = item.disabled_alpha_;
  // At -1 the list keeps its initial selection colour of 0, black.
  if (item.selection_colour_ != -1) list->selection_colour_ = static_cast<uint32_t>(item.selection_colour_);
  ApplyEntryFrame(item, *list);
  // One image without the other gives no arrows at all, so a list built here has both or neither.
  if (GivesImage(item.up_image_) && GivesImage(item.down_image_)) {
    list->SetScrollArrows(item.up_image_, item.down_image_, item.arrow_orientation_, item.arrow_margin_);
  }
  // The cell count must be positive, while a column count of 0 or less may pass: SetIcons takes it
  // as one row.
  if (GivesImage(item.icon_image_) && item.icon_count_ > 0) {
    list->SetIcons(item.icon_image_, item.icon_count_, item.icon_columns_);
  }
  list->id_ = item.id_;
}

}  // namespace

void InstallListBoxBuilder() { SetLayerItemBuilder(kItemListBox, &BuildListBox); }
