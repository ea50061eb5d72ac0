// CSMLayerContent: the parsed form of one layer file (root element "Layer").
// The resource manager keeps it in its document cache, so every layer built
// from the same file shares it and never deletes it. A layer asks it for its
// offset, its "PaintFirst" order, its static items (drawn by the content),
// the children and processors it builds, its constants and its packed
// images; constants and packed images are looked up in "Data\Global.xml"
// (GlobalLayerContent) first when asked.
#pragma once

#include <map>
#include <memory>

#include "platform/rect.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_document.h"
#include "ui/content/layer_constants.h"

class CSMLayer;

// A rectangle of a packed image that stands for an image id of its own.
struct PackedImageEntry {
  RECT rect;
  int image_id = -1;  // the packed image
};

class CSMLayerContent : public CSMXMLBase {
 public:
  CSMLayerContent();
  ~CSMLayerContent() override;

  bool ReadElement(const CSMXMLNode& element) override;

  // Builds the layer's frame processors and child layers from the items.
  void CreateChildren(CSMLayer* layer);
  // Every group gets back the visible flag, transform and alpha of the file.
  void ResetItemStates();
  // Draws the shown static items in order.
  void DrawItems(CSMLayer* layer);

  // Lookups; with global_first GlobalLayerContent answers an id it has.
  bool HasConstant(int id) const;
  RECT GetRectConstant(int id, bool global_first) const;
  POINT GetPointConstant(int id, bool global_first) const;
  int GetIntConstant(int id, bool global_first) const;
  // The array constant (kinds 6 to 10), or null.
  const CSMLayerConstantValue* GetArrayConstant(int id, bool global_first) const;
  bool FindPackedImage(int id, int* packed_image_id, RECT* rect, bool global_first) const;

  int offset_x_ = 0;
  int offset_y_ = 0;
  bool content_first_ = true;  // "PaintFirst"
  std::map<int, PackedImageEntry> packed_images_;
  std::map<int, std::unique_ptr<CSMLayerConstantValue>> constants_;
  // The images the file defers; the resource manager counts their uses.
  DeferredImageUses deferred_images_;

 private:
  const CSMLayerConstantValue* FindConstant(int id, bool global_first) const;
};

// The content of "Data\Global.xml", owned by the program; null until loaded.
extern CSMLayerContent* GlobalLayerContent;
