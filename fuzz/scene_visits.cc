// Fuzzes reading the story's cached documents, "Data\SceneVisits.xml" and
// "Data\AdventureText.xml": any bytes must read into a document (or none)
// whose visits, activities, conversations and texts can all be asked for.
#include "gamedata/scene/scene_visits.h"

#include <cstddef>
#include <cstdint>

#include "gamedata/scene/adventure_text.h"
#include "runtime/resources/resource_names.h"
#include "runtime/xml/xml_document.h"
#include "runtime/xml/xml_node.h"

// Reads one input both as the visits document and as the click-text document, whatever its root
// element is called. A broken rule is turned into a trap, while input that does not parse only has
// its resource names reset.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  XMLParseResult result;
  CSMXMLNode parsed = CSMXMLNode::ParseBytes(data, size, &result);
  if (result.error == kXMLOk) {
    CSMXMLNode root = XMLDocumentRoot(parsed);
    CXMLSceneVisits visits;
    if (!visits.ReadElement(root)) __builtin_trap();
    if (visits.GetDefaultConversationDelay() < 0) __builtin_trap();
    int found = 0;
    // Scene numbers and indexes start at -1, and the index also runs one past the last visit. With
    // 2 visits it takes -1, 0, 1 and 2, so the null answers are exercised too.
    for (int32_t scene = -1; scene <= 31; ++scene) {
      for (int32_t index = -1; index < visits.GetVisitCount() + 1; ++index) {
        CSceneVisit* visit = visits.GetVisit(scene, index);
        if (visit == nullptr) continue;
        ++found;
        if (visit->scene_index_ != scene) __builtin_trap();
        for (int i = -1; i <= visit->GetActivityCount(); ++i) {
          CActivityBase* activity = visit->GetActivity(i);
          if (activity == nullptr) continue;
          if (activity->GetKind() < 0 || activity->GetKind() > 2) __builtin_trap();
          if (activity->ingredient_ < 0 || activity->ingredient_ > 64) __builtin_trap();
          activity->ShowsPotionsInventory();
        }
      }
    }
    // Each visit must turn up exactly once: one stored under a scene outside -1 to 31, or one
    // answering to two indexes, changes the sum and traps.
    if (found != visits.GetVisitCount()) __builtin_trap();
    for (int i = 0; i < root.GetChildCount(); ++i) {
      CSMXMLNode visit = root.GetChild(i);
      for (int j = 0; j < visit.GetChildCount(); ++j) {
        const Conversation* conversation = visits.FindConversation(visit.GetChild(j).GetAttribute("ID"));
        if (conversation != nullptr && conversation->lines.size() > static_cast<size_t>(size))
          __builtin_trap();
      }
    }

    CXMLAdventureText texts;
    if (!texts.ReadElement(root)) __builtin_trap();
    // The fixed ids and the first counter ids, the ones the document named.
    for (int32_t base : {-1, kFirstCounterResourceId}) {
      for (int32_t id = base; id < base + 64; ++id) {
        // The last two arguments mix plausible and odd values: id 7 passes 3 and -1, id 8 passes 0
        // and 9, and id -1 passes -1 and 0.
        for (int kind = 0; kind <= 1; ++kind) texts.GetText(kind, id, id % 4, id % 7 == 0 ? -1 : id + 1);
      }
    }
  }
  // Names entered by this input must not carry over, or the counter ids of the next input would
  // depend on what ran before it. It also runs after a failed parse.
  ResetResourceNames();
  return 0;
}
