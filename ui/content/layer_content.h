// CSMLayerContent: the parsed form of one layer file (root element "Layer").
// The resource manager keeps it in its document cache, so every layer built
// from the same file shares it and never deletes it. Reading the file
// registers the resources it declares (images, sounds, music, fonts), keeps
// its constants, packed images and static items, and the active items from
// which every layer built from it gets its own frame processors and child
// layers. Constants and packed images are looked up in "Data\Global.xml"
// (GlobalLayerContent) first when asked.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rect.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_document.h"
#include "ui/content/layer_constants.h"
#include "ui/content/layer_items.h"

class CSMLayer;

// A rectangle of a packed image that stands for an image id of its own.
struct PackedImageEntry {
  RECT rect;
  int image_id = -1;  // the packed image
};

// The "DelayLoad" of an image: when its file is loaded.
enum ImageLoadMode : int {
  kLoadAtOnce = 0,     // when the element is read
  kLoadWithLayer = 1,  // "auto": when a layer of the file is built
  kLoadOnRequest = 2,  // "manual": when code acquires it
};

// Includes nest at most this deep.
constexpr int kMaxIncludeDepth = 16;
// One layer file reads at most this many includes and elements in all
// (includes that fan out multiply), past which it is refused as broken.
constexpr int kMaxIncludesPerFile = 256;
constexpr int kMaxElementsPerFile = 200000;

class CSMLayerContent : public CSMXMLBase {
 public:
  CSMLayerContent();
  ~CSMLayerContent() override;

  bool ReadElement(const CSMXMLNode& element) override;
  // Reads one element into the content, then its children with the item the
  // element gives them. False only for an "Include" that failed.
  bool OnElement(const CSMXMLNode& element, CSMLayerItem* parent);

  // ---- Layers built from the content ----------------------------------------

  // Measures the static items and builds their transforms, once per content.
  void LayOutItems(CSMLayer* layer);
  // Builds the layer's frame processors and child layers from the items.
  void CreateChildren(CSMLayer* layer);
  // Every group gets back the visible flag, transform and alpha of the file.
  void ResetItemStates();
  // Draws the shown static items in order.
  void DrawItems(CSMLayer* layer);
  // Draws one static item whatever its visible flags.
  void DrawItem(CSMLayer* layer, const CSMLayerItemStock& item);
  // Draws every static item of the group with that id (none: nothing).
  void DrawGroupItems(CSMLayer* layer, int group_id);
  CSMLayerItemGroup* FindGroup(int id) const;

  // ---- Lookups; with global_first GlobalLayerContent answers an id it has ---

  bool HasConstant(int id) const;
  RECT GetRectConstant(int id, bool global_first) const;
  POINT GetPointConstant(int id, bool global_first) const;
  // Null for none (also for a string constant with an empty text).
  const char* GetStringConstant(int id, bool global_first) const;
  int GetIntConstant(int id, bool global_first) const;
  // The array constant (kinds 6 to 10), or null.
  const CSMLayerConstantValue* GetArrayConstant(int id, bool global_first) const;
  bool FindPackedImage(int id, int* packed_image_id, RECT* rect, bool global_first) const;
  // Copies into `destination` every packed image of `source` it lacks.
  static void AddPackedImagesFrom(const CSMLayerContent& source, CSMLayerContent& destination);

  // ---- What element readers share ----------------------------------------

  // The path of a file named in the document (see CSMXMLBase::MakeFilePath).
  // A name that climbs above `AppFolder` is refused: false, and the path is
  // empty, which every loader takes for a missing file.
  bool ResolveFile(const char* name, CSMString& path, const char* folder = nullptr) const;
  // The image an element names: by "ID" alone, or its "Src" file registered
  // with the resource manager (deferred for load modes 1 and 2, which the
  // content then lists among its deferred images). -1 for none.
  int ReadImageReference(const CSMXMLNode& element, bool by_id, int load_mode, const CSMLayerItem* parent);
  // An extra image of a widget (hit mask, arrows, icons): 0 when the file
  // attribute is absent or empty.
  int ReadOptionalImage(const CSMXMLNode& element, const char* file_attribute, const char* alpha_attribute,
                        const char* colour_key_attribute);
  // A constant under its id; one that replaces an earlier definition leaves
  // that one alive until the content goes, so nothing that pointed into it
  // dangles.
  CSMLayerConstantValue* StoreConstant(int id, std::unique_ptr<CSMLayerConstantValue> value);
  void AddActiveItem(std::unique_ptr<CSMLayerItemPos> item);
  // A radio group, kept to the content's end; its id (when it has one)
  // finds it, a later group of the same id taking the name over.
  void AddRadioGroup(int id, std::unique_ptr<CSMLayerItem> group);
  // The group of the id, or null.
  CSMLayerItem* FindRadioGroup(int id) const;

  // ---- Fields ---------------------------------------------------------------

  int offset_x_ = 0;
  int offset_y_ = 0;
  bool content_first_ = true;  // "PaintFirst"
  bool laid_out_ = false;
  std::vector<std::unique_ptr<CSMLayerItemStock>> static_items_;  // in document order
  std::vector<std::unique_ptr<CSMLayerItemPos>> active_items_;    // in document order
  std::vector<std::unique_ptr<CSMLayerItemGroup>> groups_;        // in document order
  std::map<int, PackedImageEntry> packed_images_;
  LayerPoolMap<int, std::unique_ptr<CSMLayerConstantValue>> constants_;
  // Every radio group in document order (owned); the map only indexes them
  // by id, so a redefined id or a group without one leaves none behind.
  std::vector<std::unique_ptr<CSMLayerItem>> radio_groups_;
  std::map<int, CSMLayerItem*> radio_group_ids_;
  // The images the file defers; the resource manager counts their uses.
  DeferredImageUses deferred_images_;

 private:
  const CSMLayerConstantValue* FindConstant(int id, bool global_first) const;
  // OnElement within a read.
  bool ReadNode(const CSMXMLNode& element, CSMLayerItem* parent);
  // The font of a text's "FontID" (FontNamed). The texts of a file share a
  // few fonts, so the last one found is kept for the read: a font, once
  // made, stays (a later font element of its id keeps it).
  CSMImageText* TextFont(const char* name);

  // The element readers by what they read.
  void ReadLayer(const CSMXMLNode& element);
  bool ReadInclude(const CSMXMLNode& element, CSMLayerItem* parent);
  CSMLayerItem* ReadGroup(const CSMXMLNode& element);
  void ReadImage(const CSMXMLNode& element, CSMLayerItem* parent);
  void ReadText(const CSMXMLNode& element, CSMLayerItem* parent);
  void ReadSound(const CSMXMLNode& element, bool music);
  void ReadFontFile(const CSMXMLNode& element);
  void ReadFont(const CSMXMLNode& element);
  // Constants, strings, arrays, key frames and packed images.
  std::unique_ptr<CSMLayerItem> ReadConstant(const CSMXMLNode& element);
  void ReadArrayItem(const CSMXMLNode& element, CSMLayerItem* parent);
  void ReadString(const CSMXMLNode& element);
  // "StringArray" and "AnimationSequence": an empty array under the id.
  std::unique_ptr<CSMLayerItem> ReadArrayConstant(const CSMXMLNode& element,
                                                  std::unique_ptr<CSMLayerConstantValue> array);
  void ReadStringItem(const CSMXMLNode& element, CSMLayerItem* parent);
  void ReadKeyFrame(const CSMXMLNode& element, CSMLayerItem* parent);
  std::unique_ptr<CSMLayerItem> ReadPackedImage(const CSMXMLNode& element);
  void ReadImageItem(const CSMXMLNode& element, CSMLayerItem* parent);
  // Widgets.
  CSMLayerItem* ReadButton(const CSMXMLNode& element);
  void ReadPopupHelp(const CSMXMLNode& element, CSMLayerItem* parent);
  void ReadCheckBox(const CSMXMLNode& element);
  void ReadSlider(const CSMXMLNode& element);
  void ReadListBox(const CSMXMLNode& element);
  void ReadTextEntry(const CSMXMLNode& element);

  // Constants that a later definition replaced.
  std::vector<std::unique_ptr<CSMLayerConstantValue>> replaced_constants_;
  // The files of the includes being read, outermost first.
  std::vector<CSMString> include_stack_;
  // What the file has read so far; past a bound the file is refused.
  int includes_read_ = 0;
  int elements_read_ = 0;
  bool over_budget_ = false;
  // False (and the file named once) when `count` is past `most`.
  bool WithinBudget(const char* file, const char* what, int count, int most);
  struct TextFontCache {
    std::string name;
    CSMImageText* font = nullptr;
  };
  TextFontCache text_font_;
};

// The content of "Data\Global.xml", owned by the program; null until loaded.
extern CSMLayerContent* GlobalLayerContent;
