// Building a layer's children and frame processors from its content: one
// builder per item kind, registered by the code of each kind's layer class.
#include <array>

#include "ui/content/layer_content.h"
#include "ui/content/layer_extensions.h"
#include "ui/layers/layer.h"

namespace {

std::array<LayerElementReader, static_cast<size_t>(LayerElement::kCount)> element_readers{};
std::array<LayerItemBuilder, kItemKindCount> item_builders{};
std::array<LayerItemBuilder, kItemKindCount> item_linkers{};

bool IsKind(int kind) {
  return kind >= 0 && kind < kItemKindCount;
}

}  // namespace

void SetLayerElementReader(LayerElement element, LayerElementReader reader) {
  element_readers[static_cast<size_t>(element)] = reader;
}

LayerElementReader GetLayerElementReader(LayerElement element) {
  return element_readers[static_cast<size_t>(element)];
}

void SetLayerItemBuilder(int kind, LayerItemBuilder builder) {
  if (IsKind(kind)) item_builders[kind] = builder;
}

void SetLayerItemLinker(int kind, LayerItemBuilder linker) {
  if (IsKind(kind)) item_linkers[kind] = linker;
}

LayerItemBuilder GetLayerItemBuilder(int kind) {
  return IsKind(kind) ? item_builders[kind] : nullptr;
}

LayerItemBuilder GetLayerItemLinker(int kind) {
  return IsKind(kind) ? item_linkers[kind] : nullptr;
}

void AttachItemChild(CSMLayer& layer, CSMLayer* child, int x, int y) {
  child->AttachTo(layer.manager_, x, y, layer.screen_, &layer);
  layer.children_.push_back(child);
}

void CSMLayerContent::CreateChildren(CSMLayer* layer) {
  if (layer == nullptr) return;
  LayOutItems(layer);
  // The radio groups forget the buttons of an earlier build first.
  if (LayerItemBuilder reset = item_builders[kItemRadioButtonGroup]) {
    for (const auto& group : radio_groups_) reset(*this, *layer, *group);
  }
  for (const auto& item : active_items_) {
    if (LayerItemBuilder build = GetLayerItemBuilder(item->kind_)) build(*this, *layer, *item);
  }
  // Links between the new children, once all of them exist.
  for (const auto& item : active_items_) {
    if (LayerItemBuilder link = GetLayerItemLinker(item->kind_)) link(*this, *layer, *item);
  }
}
