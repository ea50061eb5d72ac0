// Reading a layer file: the element dispatch, the files an element names,
// includes, groups, static images and texts, and the resource declarations
// (sounds, music, font files and fonts).
#include "ui/content/layer_content.h"

#include <cstdio>
#include <iterator>
#include <string_view>

#include "runtime/core/app_globals.h"
#include "runtime/core/file_limits.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/missing_files.h"
#include "runtime/resources/resource_names.h"
#include "runtime/sound/sound_controller.h"
#include "runtime/xml/xml_attributes.h"
#include "ui/content/layer_extensions.h"
#include "ui/content/layer_layout.h"
#include "ui/content/layer_readers.h"

namespace {

// The elements in the order the dispatch tests them. The rows without a
// name of their own (an element inside an effect, an animation file or an
// emitter) keep their place in the numbering.
enum Row : int {
  // The order carries meaning: RowOf compares rows as ranges, from kRowLayer to
  // kRowAnimationEffect and from kRowSound to kRowParticleEmitter. A row put in the wrong range
  // would be taken, or left to the enclosing item, at the wrong moment.
  kRowNone = 0,
  kRowLayer,
  kRowInclude,
  kRowGroup,
  kRowConstant,
  kRowItem,
  kRowString,
  kRowStringArray,
  kRowStringItem,
  kRowImage,
  kRowPackedImage,
  kRowImageItem,
  kRowAnimation,
  kRowAnimationSequence,
  kRowFrame,
  kRowAnimationEffect,
  kRowEffectSource,
  kRowAnimationFile,
  kRowAnimationFileImage,
  kRowSound,
  kRowMusic,
  kRowFontFile,
  kRowFont,
  kRowText,
  kRowButton,
  kRowPopupHelp,
  kRowCheckBox,
  kRowRadioButtonGroup,
  kRowRadioButton,
  kRowSlider,
  kRowListBox,
  kRowTextEntry,
  kRowParticleEngine,
  kRowParticleEmitter,
  kRowEmitterSetting,
  kRowOther,
};

struct NamedRow {
  std::string_view name;
  Row row;
};

// Several names may share a row, as the four simple animation kinds do; their reader gets the
// element and can tell them apart by its name. The names must stay string literals, because the
// folding below reads them through data() without a length.
constexpr NamedRow kNamedRows[] = {
    {"Layer", kRowLayer},
    {"Include", kRowInclude},
    {"Group", kRowGroup},
    {"Constant", kRowConstant},
    {"Item", kRowItem},
    {"String", kRowString},
    {"StringArray", kRowStringArray},
    {"StringItem", kRowStringItem},
    {"Image", kRowImage},
    {"PackedImage", kRowPackedImage},
    {"ImageItem", kRowImageItem},
    {"AnimationSimple", kRowAnimation},
    {"AnimationBackward", kRowAnimation},
    {"AnimationReverse", kRowAnimation},
    {"AnimationOscillate", kRowAnimation},
    {"AnimationSequence", kRowAnimationSequence},
    {"Frame", kRowFrame},
    {"AnimationEffect", kRowAnimationEffect},
    {"AnimationFile", kRowAnimationFile},
    {"Sound", kRowSound},
    {"Music", kRowMusic},
    {"FontFile", kRowFontFile},
    {"Font", kRowFont},
    {"Text", kRowText},
    {"Button", kRowButton},
    {"PopupHelp", kRowPopupHelp},
    {"CheckBox", kRowCheckBox},
    {"RadioButtonGroup", kRowRadioButtonGroup},
    {"RadioButton", kRowRadioButton},
    {"Slider", kRowSlider},
    {"ListBox", kRowListBox},
    {"TextEntry", kRowTextEntry},
    {"ParticleEngine", kRowParticleEngine},
    {"ParticleEmitter", kRowParticleEmitter},
};

// The names folded, and an open-addressed table of them by hash, both made
// at compile time: an element's name is folded once and compared once.
struct RowNames {
  XMLFoldedName folded[std::size(kNamedRows)];
  XMLNameSlot slots[256];
};
// The slots refer to names by their index in kNamedRows, so `folded` keeps the same order. 34
// names in 256 slots leave plenty of free ones, which RowOfName needs in order to stop.
constexpr RowNames kRowNames = [] {
  RowNames names{};
  for (size_t n = 0; n < std::size(kNamedRows); ++n) names.folded[n] = XMLFoldName(kNamedRows[n].name.data());
  XMLFillNameTable(names.slots, names.folded);
  return names;
}();

Row RowOfName(const CSMXMLNode& element) {
  constexpr size_t kSlots = std::size(kRowNames.slots);
  // All zero for an element without a name, which no row's name folds to.
  const XMLFoldedName folded = element.GetFoldedName();
  // Probes from the hash's slot onwards, wrapping from 255 to 0, until the name is found or a slot
  // with a negative index ends the run. A table without a free slot would make this loop endless
  // for an unknown name.
  for (size_t i = folded.hash % kSlots; kRowNames.slots[i].name >= 0; i = (i + 1) % kSlots) {
    const size_t n = static_cast<size_t>(kRowNames.slots[i].name);
    if (!kRowNames.slots[i].Holds(folded, kRowNames.folded[n])) continue;
    // For a name marked `longer` the folded form is not enough to prove equality, so the full text
    // is compared as well. Shorter names are settled by the folded form alone.
    return !folded.longer || XMLEqualsNoCase(element.GetName(), kNamedRows[n].name) ? kNamedRows[n].row
                                                                                     : kRowNone;
  }
  return kRowNone;
}

// The row that takes an element: its name's row, except that inside an
// effect, an animation file or an emitter that item takes every name the
// rows before it leave.
Row RowOf(const CSMXMLNode& element, int parent_kind) {
  Row row = RowOfName(element);
  // An "Image" inside an animation file is not a static image. Cleared to kRowNone, it fails the
  // range test below and reaches the parent test that returns kRowAnimationFileImage.
  if (row == kRowImage && parent_kind == kItemAnimationFile) row = kRowNone;
  // These rows keep their meaning under every parent. Inside an effect, "Frame" is still
  // kRowFrame, while "Text" lies beyond this range and so becomes kRowEffectSource on the next
  // line.
  if (row >= kRowLayer && row <= kRowAnimationEffect) return row;
  if (parent_kind == kItemAnimationEffect) return kRowEffectSource;
  if (row == kRowAnimationFile) return row;
  if (parent_kind == kItemAnimationFile) return kRowAnimationFileImage;
  // Tested after the effect and animation-file parents but before the emitter: a "Sound" inside an
  // emitter stays a sound, and a name without a row there becomes an emitter setting.
  if (row >= kRowSound && row <= kRowParticleEmitter) return row;
  if (parent_kind == kItemParticleEmitter) return kRowEmitterSetting;
  return kRowOther;
}

LayerElement ExtensionOf(Row row) {
  switch (row) {
    case kRowAnimation:
      return LayerElement::kAnimation;
    case kRowAnimationEffect:
      return LayerElement::kAnimationEffect;
    case kRowEffectSource:
      return LayerElement::kEffectSource;
    case kRowAnimationFile:
      return LayerElement::kAnimationFile;
    case kRowAnimationFileImage:
      return LayerElement::kAnimationFileImage;
    case kRowRadioButtonGroup:
      return LayerElement::kRadioButtonGroup;
    case kRowRadioButton:
      return LayerElement::kRadioButton;
    case kRowParticleEngine:
      return LayerElement::kParticleEngine;
    case kRowParticleEmitter:
      return LayerElement::kParticleEmitter;
    // Of the rows ReadNode sends here, kRowEmitterSetting is the one without a case. A new
    // extension row needs its own case, or its elements would go to the emitter settings' reader.
    default:
      return LayerElement::kEmitterSetting;
  }
}

// Below `AppFolder`, counting ".." against the folders named before it.
bool StaysInsideAppFolder(std::string_view path) {
  // The application folder's own parts are cut off first; counted as depth, they would allow that
  // many ".." to climb out of it.
  std::string_view folder = AppFolder.view();
  if (!folder.empty() && path.starts_with(folder)) path.remove_prefix(folder.size());
  // Without "..", nothing climbs (the common case, checked at once).
  if (path.find("..") == std::string_view::npos) return true;
  // Depth is the number of folders below the start. "Images\..\Data" goes 1, 0, 1 and passes;
  // "Images\..\..\Data" goes 1, 0, -1 and is refused at the second "..", even though a later part
  // would raise the count again.
  int depth = 0;
  while (!path.empty()) {
    const size_t end = path.find_first_of("\\/");
    std::string_view part = path.substr(0, end);
    if (part == std::string_view("..")) {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != std::string_view(".")) {
      // Empty parts and "." do not count, since they name no folder: a doubled backslash must not
      // pay for an extra "..".
      ++depth;
    }
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace

CSMLayerContent::CSMLayerContent() : CSMXMLBase("Layer") {}

CSMLayerContent::~CSMLayerContent() = default;

bool CSMLayerContent::ReadElement(const CSMXMLNode& element) {
  // A file whose reading ran past its bounds fails as a broken one does.
  return OnElement(element, nullptr) && !over_budget_;
}

// Once a limit is passed, `over_budget_` makes each later call fail at once, so the message is
// printed a single time. ReadNode's loops stop on the same flag, and ReadElement reports the whole
// file as failed. A count equal to `most` still passes.
bool CSMLayerContent::WithinBudget(const char* file, const char* what, int count, int most) {
  if (over_budget_) return false;
  if (count <= most) return true;
  over_budget_ = true;
  std::fprintf(stderr, "zandric: %s: more than %d %s in one layer file; the file is refused\n",
               file != nullptr ? file : "a layer file", most, what);
  return false;
}

// The entry for a whole element tree. ReadNode recurses into itself and not through here, so the
// font cache is cleared once per call and then serves the elements below.
bool CSMLayerContent::OnElement(const CSMXMLNode& element, CSMLayerItem* parent) {
  // Fonts may have gone since the last read.
  text_font_ = TextFontCache();
  return ReadNode(element, parent);
}

bool CSMLayerContent::ReadNode(const CSMXMLNode& element, CSMLayerItem* parent) {
  // The counter is a member and runs on through included files, so splitting a layer over several
  // includes does not raise its limit. Inside an include the message names the innermost open
  // file.
  if (!WithinBudget(include_stack_.empty() ? nullptr : include_stack_.back().c_str(), "elements", ++elements_read_,
                    kMaxElementsPerFile)) {
    return false;
  }
  // -1 stands for no parent and equals no item kind, so the parent tests in RowOf all fail at the
  // top level.
  const int parent_kind = parent != nullptr ? parent->kind_ : -1;
  const Row row = RowOf(element, parent_kind);
  // Unless a case below changes it, an element's children get the same parent as the element
  // itself; nested elements therefore still see the enclosing group.
  CSMLayerItem* children_parent = parent;
  // The array and packed-image items only carry their element's children.
  std::unique_ptr<CSMLayerItem> carrier;
  switch (row) {
    case kRowLayer:
      ReadLayer(element);
      break;
    case kRowInclude:
      // A failed include ends this element only. The caller's loop over its children ignores the
      // result and goes on with the next sibling, unless the budget is spent.
      if (!ReadInclude(element, parent)) return false;
      break;
    case kRowGroup:
      children_parent = ReadGroup(element);
      break;
    case kRowConstant:
      carrier = ReadConstant(element);
      break;
    case kRowItem:
      ReadArrayItem(element, parent);
      break;
    case kRowString:
      ReadString(element);
      break;
    case kRowStringArray:
      carrier = ReadArrayConstant(element, ArrayForChildrenOf<CSMLayerConstantStringArray>(element));
      break;
    case kRowStringItem:
      ReadStringItem(element, parent);
      break;
    case kRowImage:
      ReadImage(element, parent);
      break;
    case kRowPackedImage:
      carrier = ReadPackedImage(element);
      break;
    case kRowImageItem:
      ReadImageItem(element, parent);
      break;
    case kRowAnimationSequence:
      carrier = ReadArrayConstant(element, ArrayForChildrenOf<CSMLayerConstantAniSeqArray>(element));
      break;
    case kRowFrame:
      ReadKeyFrame(element, parent);
      break;
    case kRowSound:
      ReadSound(element, false);
      break;
    case kRowMusic:
      ReadSound(element, true);
      break;
    case kRowFontFile:
      ReadFontFile(element);
      break;
    case kRowFont:
      ReadFont(element);
      break;
    case kRowText:
      ReadText(element, parent);
      break;
    case kRowButton:
      children_parent = ReadButton(element);
      break;
    case kRowPopupHelp:
      ReadPopupHelp(element, parent);
      break;
    case kRowCheckBox:
      ReadCheckBox(element);
      break;
    case kRowSlider:
      ReadSlider(element);
      break;
    case kRowListBox:
      ReadListBox(element);
      break;
    case kRowTextEntry:
      ReadTextEntry(element);
      break;
    case kRowNone:
    case kRowOther:
      break;
    default: {
      LayerElementReader reader = GetLayerElementReader(ExtensionOf(row));
      // Without a registered reader the element is passed over together with its children, and
      // this does not count as a failure.
      if (reader == nullptr) return true;
      // The reader chooses the parent for the element's children. It may be null, which makes them
      // read as if at the top level.
      children_parent = reader(*this, element, parent);
      break;
    }
  }
  // Set even when no carrier was made: the children then have no parent, and are not mistaken for
  // children of the enclosing item. The carrier is freed when this call returns, so the children
  // may use it during the loop below but must not keep a pointer to it.
  if (row == kRowConstant || row == kRowStringArray || row == kRowPackedImage ||
      row == kRowAnimationSequence) {
    children_parent = carrier.get();
  }
  const int count = element.GetChildCount();
  // The children's results are dropped on purpose of the loop: one bad element does not stop its
  // siblings, while `over_budget_` ends the loops at every level.
  for (int i = 0; i < count && !over_budget_; ++i) ReadNode(element.GetChild(i), children_parent);
  return !over_budget_;
}

// ---- Files ------------------------------------------------------------------

bool CSMLayerContent::ResolveFile(const char* name, CSMString& path, const char* folder) const {
  MakeFilePath(name, path, folder);
  if (StaysInsideAppFolder(path.view())) return true;
  // Several callers ignore the result, so the refused path is emptied and cannot be opened by
  // mistake.
  path = CSMString();
  return false;
}

namespace {

// The values of "ID", "Src", "LoadAlpha" and "TransparentColor".
struct ImageReferenceValues {
  const char* id;
  const char* source;
  const char* load_alpha;
  const char* colour_key;
};

// ReadImageReference for values already found.
int ImageReferenceOf(CSMLayerContent& content, const ImageReferenceValues& values, bool by_id, int load_mode,
                     const CSMLayerItem* parent) {
  // Without "Src" the element refers to an image by its ID alone: nothing is registered, and the
  // load mode is not recorded.
  if (values.source == nullptr) return CSMResourceManager::GetResourceId(values.id);
  const char* folder = nullptr;
  if (parent != nullptr && parent->kind_ == kItemGroup)
    folder = static_cast<const CSMLayerItemGroup*>(parent)->folder_;
  // One block for the paths of all images: a path is only needed until
  // its image is registered (the manager keeps copies).
  static CSMString path;
  const bool inside = content.ResolveFile(values.source, path, folder);
  // Without `by_id` the image is registered unnamed, and the element's "ID" plays no part for an
  // image that has a file.
  const char* id_name = by_id ? values.id : nullptr;
  CSMResourceManager* resources = CSMResourceManager::Current();
  int id;
  if (inside && resources != nullptr) {
    const bool alpha = values.load_alpha != nullptr && XMLEqualsNoCase(values.load_alpha, "true");
    id = resources->RegisterImage(path, id_name, alpha,
                                  static_cast<int32_t>(ParseColorValue(values.colour_key)),
                                  load_mode != kLoadAtOnce);
  } else {
    // A refused file is a missing one: an id without a picture.
    id =
        id_name != nullptr && id_name[0] != 0 ? CSMResourceManager::GetResourceId(id_name) : NextResourceId();
  }
  // Any mode other than kLoadAtOnce leaves a note under the image's id, refused files included. A
  // later element with the same id overwrites it and starts its second value at 0 again.
  if (load_mode != kLoadAtOnce) content.deferred_images_[id] = DeferredImageUse{load_mode, 0};
  return id;
}

}  // namespace

int CSMLayerContent::ReadImageReference(const CSMXMLNode& element, bool by_id, int load_mode,
                                        const CSMLayerItem* parent) {
  // The enumerators index `v`, so they must keep the order of the names in kNames.
  enum { kId, kSrc, kLoadAlpha, kTransparentColor };
  static constexpr XMLNameSet kNames({"ID", "Src", "LoadAlpha", "TransparentColor"});
  const char* v[kNames.size()];
  element.GetAttributes(kNames, v);
  return ImageReferenceOf(*this, {v[kId], v[kSrc], v[kLoadAlpha], v[kTransparentColor]}, by_id, load_mode,
                          parent);
}

int CSMLayerContent::ReadOptionalImage(const CSMXMLNode& element, const char* file_attribute,
                                       const char* alpha_attribute, const char* colour_key_attribute) {
  const char* file = element.GetAttribute(file_attribute);
  // 0 tells the caller that no file was named. A file that is named but refused gets a new id
  // below, so the two cases take different paths.
  if (file == nullptr || file[0] == 0) return 0;
  CSMString path;
  const bool inside = ResolveFile(file, path);
  CSMResourceManager* resources = CSMResourceManager::Current();
  if (!inside || resources == nullptr) return NextResourceId();
  // Registered without a name, and with the deferral flag off, unlike images whose element gives a
  // load mode.
  return resources->RegisterImage(path, nullptr, AttributeIsTrue(element, alpha_attribute),
                                  ReadColourAttribute(element, colour_key_attribute), false);
}

// ---- What the content keeps -----------------------------------------------------

CSMLayerConstantValue* CSMLayerContent::StoreConstant(int id, std::unique_ptr<CSMLayerConstantValue> value) {
  // Taken before the move, because `value` is empty afterwards and the caller needs the object's
  // address.
  CSMLayerConstantValue* stored = value.get();
  // Ids of new names grow through a file, so most constants go at the end.
  if (constants_.empty() || constants_.rbegin()->first < id) {
    // With 5 and 9 stored, a new 12 is appended here without a search. Another 9 fails the test
    // above and goes through the lookup below.
    constants_.emplace_hint(constants_.end(), id, std::move(value));
    return stored;
  }
  std::unique_ptr<CSMLayerConstantValue>& slot = constants_[id];
  // A redefined constant is set aside and not deleted: this method has already handed out a plain
  // pointer to it, which must stay valid. Lookups by id find the new value.
  if (slot) replaced_constants_.push_back(std::move(slot));
  slot = std::move(value);
  return stored;
}

void CSMLayerContent::AddActiveItem(std::unique_ptr<CSMLayerItemPos> item) {
  active_items_.push_back(std::move(item));
}

void CSMLayerContent::AddRadioGroup(int id, std::unique_ptr<CSMLayerItem> group) {
  if (group == nullptr) return;
  // A group with id -1 is kept but cannot be found by id. When two groups share an id, the later
  // one answers FindRadioGroup, and both stay in `radio_groups_`.
  if (id != -1) radio_group_ids_[id] = group.get();
  radio_groups_.push_back(std::move(group));
}

CSMLayerItem* CSMLayerContent::FindRadioGroup(int id) const {
  auto found = radio_group_ids_.find(id);
  return found != radio_group_ids_.end() ? found->second : nullptr;
}

// ---- The layer, includes and groups --------------------------------------------

void CSMLayerContent::ReadLayer(const CSMXMLNode& element) {
  // An included file whose root is "Layer" also arrives here, through ReadInclude and ReadNode,
  // and so works on the same offsets and folder as the file that includes it.
  XMLGetCoordinateAttribute(element, "x", offset_x_);
  XMLGetCoordinateAttribute(element, "y", offset_y_);
  const char* path = element.GetAttribute("Path");
  if (path != nullptr && path[0] != 0) {
    // The path is appended to `folder_`, so a leading backslash is dropped and a trailing one
    // added: "\Images" adds "Images\". A second "Path" extends the folder and does not replace it.
    if (path[0] == '\\') ++path;
    folder_ += path;
    if (!folder_.IsEmpty() && folder_[folder_.GetLength() - 1] != '\\') folder_ += "\\";
  }
  XMLGetBoolAttribute(element, "PaintFirst", content_first_);
}

bool CSMLayerContent::ReadInclude(const CSMXMLNode& element, CSMLayerItem* parent) {
  CSMString path;
  ResolveFile(element.GetAttribute("Src"), path);
  // Bounds the recursion between this method and ReadNode, whose depth would otherwise be up to
  // the data.
  if (static_cast<int>(include_stack_.size()) >= kMaxIncludeDepth) {
    std::fprintf(stderr, "zandric: %s: includes nest deeper than %d; skipped\n", path.c_str(),
                 kMaxIncludeDepth);
    return false;
  }
  for (const CSMString& open : include_stack_) {
    // Only files still open are compared, without regard to case. A file that leads back to itself
    // is stopped, while including the same file twice side by side is allowed.
    if (EqualsNoCase(open.view(), path.view())) {
      std::fprintf(stderr, "zandric: %s: includes itself; skipped\n", path.c_str());
      return false;
    }
  }
  // Limits the total as well as the depth: files that each include several others can multiply
  // without nesting deeply or forming a circle.
  if (!WithinBudget(path.c_str(), "includes", ++includes_read_, kMaxIncludesPerFile)) return false;
  CSMResourceManager* resources = CSMResourceManager::Current();
  if (resources == nullptr) return false;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = resources->LoadData(path, &size);
  if (!bytes) {
    ReportMissingDataFile(path);
    return false;
  }
  XMLParseResult result;
  CSMXMLNode top = CSMXMLNode::ParseString(reinterpret_cast<const char*>(bytes.get()), &result);
  // The raw text is released before the tree is read, so a chain of nested includes does not hold
  // the bytes of each file at once.
  bytes.reset();
  if (result.error != kXMLOk) {
    std::fprintf(stderr, "zandric: %s:%d: not a well-formed XML file (error %d); skipped\n", path.c_str(),
                 result.line, result.error);
    return false;
  }
  // The path stays on the stack exactly as long as its elements are being read, for the circle
  // test above and for the budget message. It must come off again whatever ReadNode returns.
  include_stack_.push_back(path);
  // The parent is passed through, so an include inside a group reads its elements as children of
  // that group.
  const bool read = ReadNode(top, parent);
  include_stack_.pop_back();
  return read;
}

CSMLayerItem* CSMLayerContent::ReadGroup(const CSMXMLNode& element) {
  auto group = std::make_unique<CSMLayerItemGroup>();
  // A group has no position fields of its own: the common reader fills a temporary image item,
  // whose values are then folded into the group's matrix or copied.
  CSMLayerItemImage scratch;
  ReadItemTransform(element, scratch, true, nullptr);
  int pivot_x = 0;
  int pivot_y = 0;
  XMLGetCoordinateAttribute(element, "xPivot", pivot_x);
  XMLGetCoordinateAttribute(element, "yPivot", pivot_y);
  BuildGroupMatrix(group->transform_, pivot_x, pivot_y, scratch.x_, scratch.y_, scratch.x_scale_,
                   scratch.y_scale_, scratch.rotation_);
  group->alpha_ = scratch.alpha_;
  group->id_ = scratch.id_;
  XMLGetBoolAttribute(element, "Visible", group->visible_);
  // Files are checked when they are resolved against the folder.
  MakeFilePath(element.GetAttribute("Path"), group->folder_);
  // The folder ends in a backslash from here on; an empty one becomes a single "\".
  if (group->folder_.IsEmpty() || group->folder_[group->folder_.GetLength() - 1] != '\\')
    group->folder_ += "\\";
  // The values as read are kept beside the live ones, so they are still known after the live ones
  // change. The copies must come after the last change to the three fields above.
  group->saved_visible_ = group->visible_;
  group->saved_transform_ = group->transform_;
  group->saved_alpha_ = group->alpha_;
  groups_.push_back(std::move(group));
  // The group is owned through a unique_ptr, so this pointer stays valid when `groups_` grows
  // while the children are read.
  return groups_.back().get();
}

// ---- Static images and texts ------------------------------------------------------

void CSMLayerContent::ReadImage(const CSMXMLNode& element, CSMLayerItem* parent) {
  // The attributes of ReadLoadMode, ReadImageReference (its "ID" is the
  // transform's) and ReadItemTransform in one pass.
  enum { kDelayLoad, kSrc, kLoadAlpha, kTransparentColor, kTransform };
  // kTransform is both the number of names before the transform's and the index of the first of
  // those. Here it is 4, so v[0] to v[3] are the image's own and v[4] starts the transform. A new
  // name needs its enumerator before kTransform.
  static constexpr XMLNameSet kNames(
      XMLJoinNames(std::array<const char*, kTransform>{"DelayLoad", "Src", "LoadAlpha", "TransparentColor"},
                   kItemTransformNames));
  const char* v[kNames.size()];
  element.GetAttributes(kNames, v);
  const char* const* transform = v + kTransform;
  const int image =
      ImageReferenceOf(*this, {transform[kTransformId], v[kSrc], v[kLoadAlpha], v[kTransparentColor]}, true,
                       LoadModeOf(v[kDelayLoad]), parent);
  // Without a usable id there is nothing to draw or refer to.
  if (image == -1) return;
  auto item = std::make_unique<CSMLayerItemImage>();
  item->id_ = image;
  // Without a full position the element only declares its image.
  if (!ApplyItemTransform(transform, *item, false, parent)) return;
  static_items_.push_back(std::move(item));
}

void CSMLayerContent::ReadText(const CSMXMLNode& element, CSMLayerItem* parent) {
  // Its own attributes, those of ReadDisplayText and those of
  // ReadItemTransform in one pass.
  enum { kFontId, kAlign, kLineHeight, kMaxWidth, kMaxHeight, kDisplayId, kDisplay, kTransform };
  // As in ReadImage, but with 7 names of its own, so the transform's values start at v[7].
  static constexpr XMLNameSet kNames(
      XMLJoinNames(std::array<const char*, kTransform>{"FontID", "Align", "LineHeight", "MaxWidth",
                                                       "MaxHeight", "DisplayID", "Display"},
                   kItemTransformNames));
  const char* v[kNames.size()];
  element.GetAttributes(kNames, v);
  CSMImageText* font = TextFont(v[kFontId]);
  // A text whose font is missing or unknown is dropped whole, so the font must be declared before
  // the texts that use it.
  if (font == nullptr) return;
  auto item = std::make_unique<CSMLayerItemText>();
  item->font_ = font;
  int dx = 0;
  int dy = 0;
  // Looks the text up by "DisplayID" or takes "Display"; dx and dy receive the position correction
  // that may come with it.
  const char* text = DisplayTextOf(v[kDisplayId], v[kDisplay], &dx, &dy);
  item->text_ = text != nullptr ? text : "";
  item->alignment_ = AlignCodeOf(v[kAlign]);
  XMLReadIntInRange(v[kLineHeight], item->line_height_, -kFileCoordinateLimit, kFileCoordinateLimit);
  XMLReadIntInRange(v[kMaxWidth], item->max_width_, -kFileCoordinateLimit, kFileCoordinateLimit);
  XMLReadIntInRange(v[kMaxHeight], item->max_height_, -kFileCoordinateLimit, kFileCoordinateLimit);
  ApplyItemTransform(v + kTransform, *item, true, parent);
  // Added after ApplyItemTransform, which fills x_ and y_; added earlier, the correction would be
  // overwritten.
  item->x_ += dx;
  item->y_ += dy;
  static_items_.push_back(std::move(item));
}

CSMImageText* CSMLayerContent::TextFont(const char* name) {
  if (name == nullptr) return nullptr;
  // One entry is enough for runs of texts in the same font, which then skip the lookup by name.
  if (text_font_.font != nullptr && text_font_.name == name) return text_font_.font;
  CSMImageText* font = FontNamed(name);
  // A failed lookup is not remembered, so a font declared further down is found by the texts after
  // it.
  if (font != nullptr) text_font_ = TextFontCache{name, font};
  return font;
}

// ---- Resources ----------------------------------------------------------------------

void CSMLayerContent::ReadSound(const CSMXMLNode& element, bool music) {
  const int id = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  CSMResourceManager* resources = CSMResourceManager::Current();
  // Without an id, a resource manager or a sound controller the element is skipped, and reading
  // the file goes on.
  if (id == -1 || resources == nullptr || resources->sound() == nullptr) return;
  CSMString file;
  ResolveFile(element.GetAttribute("Src"), file);
  const bool loop = AttributeIsTrue(element, "Loop");
  // The two elements differ just in this: music is opened as a stream and sounds as samples, under
  // ids from the same name lookup.
  if (music) {
    resources->sound()->LoadStream(id, file, loop);
  } else {
    resources->sound()->LoadSample(id, file, loop);
  }
}

void CSMLayerContent::ReadFontFile(const CSMXMLNode& element) {
  CSMResourceManager* resources = CSMResourceManager::Current();
  if (resources == nullptr) return;
  CSMString file;
  ResolveFile(element.GetAttribute("Src"), file);
  resources->LoadFontFile(element.GetAttribute("ID"), file);
}

void CSMLayerContent::ReadFont(const CSMXMLNode& element) {
  CSMResourceManager* resources = CSMResourceManager::Current();
  if (resources == nullptr) return;
  const char* name = element.GetAttribute("ID");
  const char* face = element.GetAttribute("Face");
  // A "Face" makes it a TrueType font, and "SrcImage" and "SrcData" are then not looked at.
  // Without one the font is a bitmap font made from those two files.
  if (face != nullptr && face[0] != 0) {
    // Set to 0 first, so an attribute that is absent leaves a defined value.
    int32_t point_size = 0;
    int32_t base_offset = 0;
    int32_t drop_shadow = 0;
    XMLGetCountAttribute(element, "PointSize", point_size);
    XMLGetCoordinateAttribute(element, "BaseOffset", base_offset);
    XMLGetCountAttribute(element, "DropShadow", drop_shadow);
    resources->CreateTrueTypeFont(name, face, point_size, base_offset, AttributeIsTrue(element, "Bold"),
                                  AttributeIsTrue(element, "Italic"), AttributeIsTrue(element, "Underlined"),
                                  ParseColorValue(element.GetAttribute("Color")), drop_shadow);
    return;
  }
  CSMString image;
  CSMString metrics;
  ResolveFile(element.GetAttribute("SrcImage"), image);
  ResolveFile(element.GetAttribute("SrcData"), metrics);
  resources->LoadBitmapFont(name, image, metrics, AttributeIsTrue(element, "LoadAlpha"),
                            ReadColourAttribute(element, "TransparentColor"));
}
