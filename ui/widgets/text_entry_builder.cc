// The text entry of a layer file's "TextEntry" item.
#include "ui/content/layer_content.h"
#include "ui/content/layer_extensions.h"
#include "ui/content/layer_items.h"
#include "ui/widgets/entry_frame.h"
#include "ui/layers/screen.h"
#include "ui/widgets/text_entry.h"

namespace {

void BuildTextEntry(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemTextEntry&>(base);
  // Height comes before width in this constructor, and both are ints, so swapping them would still
  // compile.
  auto* entry = new CSMTextEntryLayer(item.height_, item.width_, item.max_length_, item.underline_ != 0);
  AttachItemChild(layer, entry, item.x_, item.y_);
  // The screen's first entry takes the focus.
  if (layer.screen_ != nullptr) layer.screen_->AddTextEntry(entry);
  entry->font_ = item.font_;
  entry->text_y_ = item.text_y_;
  entry->disabled_alpha_ = item.disabled_alpha_;
  // A selection colour of -1 stands for no colours given: the entry then keeps both defaults of
  // its class. The caret colour hangs on the same test, so an item that sets only its caret colour
  // sees no change.
  if (item.selection_colour_ != -1) {
    entry->selection_colour_ = static_cast<uint32_t>(item.selection_colour_);
    entry->caret_colour_ = static_cast<uint32_t>(item.AppliedCaretColour());
  }
  ApplyEntryFrame(item, *entry);
  entry->id_ = item.id_;
}

}  // namespace

void InstallTextEntryBuilder() { SetLayerItemBuilder(kItemTextEntry, &BuildTextEntry); }
