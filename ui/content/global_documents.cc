/*
 * Fills the two sets of data shared by the whole run, the global layer content and the global
 * string table, and connects layer files to the modules that use them. InstallLayerFiles has to
 * run before the documents load: it registers the maker for "Layer" roots and hands the load and
 * free steps to the resource manager. Both loaders go through ReadDocument and then check the root
 * name before they cast the document to its concrete class.
 */
#include "ui/content/global_documents.h"

#include "runtime/core/app_globals.h"
#include "runtime/resources/missing_files.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/shell/app.h"
#include "runtime/xml/xml_document.h"
#include "ui/animation/animation_items.h"
#include "ui/content/layer_content.h"
#include "ui/particles/particle_items.h"
#include "ui/widgets/list_box.h"
#include "ui/widgets/text_entry.h"
#include "ui/widgets/widget_items.h"

GlobalStrings* GlobalStringTable = nullptr;

namespace {

// The document of a file through the resource manager, or null.
std::unique_ptr<CSMXMLBase> ReadDocument(const char* path) {
  CSMResourceManager* resources = CSMResourceManager::Current();
  if (resources == nullptr) return nullptr;
  int32_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = resources->LoadData(path, &size);
  if (!bytes) {
    ReportMissingDataFile(path);
    return nullptr;
  }
  return CreateXMLContent(bytes.get(), static_cast<size_t>(size));
}

CSMXMLBase* MakeLayerContent() {
  return new CSMLayerContent;
}

// The shell's text source gives a string object, so a missing document or constant becomes an
// empty text here.
CSMString HardwareConfirmText() {
  const char* text = GetHardwareConfirmText();
  return CSMString(text != nullptr ? text : "");
}

}  // namespace

bool LoadGlobalLayerContent(const char* path) {
  // The old content goes before the new file is read, so a failed load leaves null and not the
  // previous document.
  delete GlobalLayerContent;
  GlobalLayerContent = nullptr;
  std::unique_ptr<CSMXMLBase> document = ReadDocument(path);
  // The root name decides the cast: MakeLayerContent is registered for "Layer", so such a document
  // is a CSMLayerContent.
  if (document != nullptr && document->GetRootName().CompareNoCase("Layer") == 0) {
    GlobalLayerContent = static_cast<CSMLayerContent*>(document.release());
  }
  return GlobalLayerContent != nullptr;
}

bool LoadGlobalStrings(const char* path) {
  std::unique_ptr<CSMXMLBase> document = ReadDocument(path);
  if (document == nullptr) return false;
  if (document->GetRootName().CompareNoCase("Strings") == 0) {
    if (GlobalStringTable == nullptr) GlobalStringTable = new GlobalStrings;
    // try_emplace leaves an existing ID alone, and a document with another root adds nothing yet
    // still counts as read.
    for (const auto& [id, entry] : static_cast<CSMStringMap&>(*document).GetEntries()) {
      GlobalStringTable->try_emplace(id, entry);
    }
  }
  return true;
}

void FreeGlobalLayerContent() {
  delete GlobalLayerContent;
  GlobalLayerContent = nullptr;
  delete GlobalStringTable;
  GlobalStringTable = nullptr;
}

const char* GetHardwareConfirmText() {
  if (GlobalLayerContent == nullptr) return nullptr;
  return GlobalLayerContent->GetStringConstant(kHardware3DConfirmTextId, false);
}

void LoadGlobalLayerDocuments() {
  LoadGlobalLayerContent(AppFolder + "Data\\Global.xml");
  // Read before GlobalItems.xml, so its text wins when both files define the same ID.
  LoadGlobalStrings(AppFolder + "Data\\GlobalStrings.xml");
  LoadGlobalStrings(AppFolder + "Data\\GlobalItems.xml");
}

void InstallLayerFiles() {
  RegisterXMLContent("Layer", &MakeLayerContent);
  RegisterAnimationItems();
  SetGlobalDocumentSteps(&LoadGlobalLayerDocuments, &FreeGlobalLayerContent);
  SetHardwareConfirmTextSource(&HardwareConfirmText);
  InstallParticleItems();
  InstallWidgetItems();
  InstallListBoxBuilder();
  InstallTextEntryBuilder();
}
