/*
 * Turns the story document into visits, activities and conversations, and answers lookups on them.
 * LoadSceneVisits brings the document in once, and ReadElement then walks the root's children.
 * Each visit element becomes a CSceneVisit whose activities come from CreateActivity, while
 * conversations go into one shared map by ID, whether they stand inside a visit or directly under
 * the root. The visits are owned by one list in file order; a second index by scene holds bare
 * pointers into it and is built only after all children are read, so GetVisit finds nothing before
 * that.
 */
#include "gamedata/scene/scene_visits.h"

#include <algorithm>
#include <utility>

#include "gamedata/scene/xml_reading.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "runtime/core/file_limits.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_attributes.h"

CXMLSceneVisits* SceneVisitsCache = nullptr;

namespace {

// An absent attribute counts as false, and case does not matter: "TRUE" is true, while "1" or
// "yes" is false.
bool IsTrue(const CSMXMLNode& node, const char* attribute) {
  return AttributeIs(node, attribute, "true");
}

// Appends the attribute of every child of that name to the list.
void AppendChildAttributes(const CSMXMLNode& node, const char* child_name, const char* attribute,
                           std::vector<CSMString>& list) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CSMXMLNode child = node.GetChild(i);
    if (NameIs(child, child_name)) list.emplace_back(child.GetAttribute(attribute));
  }
}

}  // namespace

// An absent attribute leaves the field at its "none" value, 64 for the ingredient and 14 for the
// potions, so callers can test for a reward without a separate flag. The in-progress potion does
// have a flag, because the attribute's presence matters even when the name gives no potion.
void CActivityBase::ParseRewards(const CSMXMLNode& node) {
  if (const char* name = node.GetAttribute("Ingredient")) ingredient_ = FindIngredientIndex(name);
  if (const char* name = node.GetAttribute("PotionCard")) potion_card_ = PotionIndexByName(name);
  if (const char* name = node.GetAttribute("Potion")) potion_ = PotionIndexByName(name);
  if (node.HasAttribute("InProgressPotion")) {
    has_in_progress_potion_ = true;
    in_progress_potion_ = PotionIndexByName(node.GetAttribute("InProgressPotion"));
  }
}

void CActivityCollection::Parse(const CSMXMLNode& node) {
  ParseRewards(node);
  AppendChildAttributes(node, "VisibleAdventureItem", "ID", visible_adventure_items_);
}

std::unique_ptr<CActivityAdventure> CActivityAdventure::Create(const CSMXMLNode& node) {
  auto activity = std::make_unique<CActivityAdventure>();
  activity->ParseRewards(node);
  // Any text but "true" switches the potion inventory off, the empty one too.
  if (node.HasAttribute("ShowPotionsInventory"))
    activity->show_potions_inventory_ = IsTrue(node, "ShowPotionsInventory");
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CSMXMLNode goal = node.GetChild(i);
    // Children other than goals are skipped. With several goals the last one wins, and its text
    // and its flag replace the earlier pair together.
    if (!NameIs(goal, "Goal")) continue;
    activity->goal_ = goal.GetAttribute("Display");
    activity->show_after_initial_conversation_ = IsTrue(goal, "ShowAfterInitialConversation");
  }
  return activity;
}

std::unique_ptr<CActivityHiddenObject> CActivityHiddenObject::Create(const CSMXMLNode& node) {
  auto activity = std::make_unique<CActivityHiddenObject>();
  AppendChildAttributes(node, "RequiredItem", "ObjectID", activity->required_items_);
  AppendChildAttributes(node, "ExcludedItem", "ObjectID", activity->excluded_items_);
  activity->Parse(node);
  return activity;
}

std::unique_ptr<CActivityIngredientCollection> CActivityIngredientCollection::Create(const CSMXMLNode& node) {
  auto activity = std::make_unique<CActivityIngredientCollection>();
  activity->sample_object_id_ = node.GetAttribute("SampleObjectID");
  activity->Parse(node);
  return activity;
}

// The element name alone picks the class. The null for any other name is what lets ParseSceneVisit
// pass over elements it does not know.
std::unique_ptr<CActivityBase> CreateActivity(const CSMXMLNode& node) {
  if (NameIs(node, "IngredientCollection")) return CActivityIngredientCollection::Create(node);
  if (NameIs(node, "HiddenObject")) return CActivityHiddenObject::Create(node);
  if (NameIs(node, "Adventure")) return CActivityAdventure::Create(node);
  return nullptr;
}

CActivityBase* CSceneVisit::GetActivity(int index) const {
  // An index one past the last activity gives null rather than a read outside the vector, so a
  // caller can step forward until null.
  if (index < 0 || index >= GetActivityCount()) return nullptr;
  return activities_[index].get();
}

void AddConversationLine(Conversation& conversation, ConversationLine line) {
  conversation.lines.push_back(std::move(line));
}

CXMLSceneVisits::CXMLSceneVisits() : CSMXMLBase("SceneVisits") {}

CXMLSceneVisits::~CXMLSceneVisits() = default;

bool CXMLSceneVisits::ReadElement(const CSMXMLNode& root) {
  if (!NameIs(root, "SceneVisits")) return true;
  XMLGetIntAttribute(root, "DefaultConversationDelay", default_conversation_delay_);
  // A negative delay in the file is raised to 0, which keeps the getter's promise of 0 or more.
  default_conversation_delay_ = std::max(default_conversation_delay_, 0);
  for (int i = 0; i < root.GetChildCount(); ++i) {
    CSMXMLNode child = root.GetChild(i);
    if (NameIs(child, "SceneVisit")) {
      ParseSceneVisit(child);
    } else if (NameIs(child, "Conversation")) {
      // A conversation of no visit: the map's.
      ParseConversation(child);
    }
  }
  // The index is rebuilt from the whole of visits_, so it is emptied first to keep a visit from
  // being entered twice. The pointers stay good when visits_ grows, since the vector moves the
  // unique_ptrs and not the visits themselves.
  visits_by_scene_.clear();
  for (const auto& visit : visits_) visits_by_scene_[visit->scene_index_].push_back(visit.get());
  return true;
}

void CXMLSceneVisits::ParseSceneVisit(const CSMXMLNode& node) {
  auto visit = std::make_unique<CSceneVisit>();
  visit->scene_index_ = FindSceneIndex(node.GetAttribute("Scene"));
  // The file counts from 1 and the field from 0, so "Index" 3 is stored as 2. The range limit
  // keeps the subtraction from overflowing. Without a usable number the step is skipped and the
  // default of -1 stays.
  if (XMLGetIntAttributeInRange(node, "Index", visit->visit_index_, -kFileCountLimit, kFileCountLimit)) {
    --visit->visit_index_;
  }
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CSMXMLNode child = node.GetChild(i);
    if (NameIs(child, "Conversation")) {
      // The conversation goes to the document's map and the visit keeps no link to it, so IDs
      // share one space across all visits.
      ParseConversation(child);
    } else if (std::unique_ptr<CActivityBase> activity = CreateActivity(child)) {
      visit->activities_.push_back(std::move(activity));
    }
  }
  visits_.push_back(std::move(visit));
}

void CXMLSceneVisits::ParseConversation(const CSMXMLNode& node) {
  auto conversation = std::make_unique<Conversation>();
  conversation->id = node.GetAttribute("ID");
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CSMXMLNode child = node.GetChild(i);
    if (NameIs(child, "Line")) ParseConversationLine(*conversation, child);
  }
  // The key is copied out before the move. In the assignment below the right side is evaluated
  // first, so reading conversation->id there would go through a pointer already emptied. A
  // repeated ID replaces the earlier conversation.
  const std::string id = conversation->id.str();
  conversations_[id] = std::move(conversation);
}

void CXMLSceneVisits::ParseConversationLine(Conversation& conversation, const CSMXMLNode& node) {
  // A line without a position stands at 0, 0.
  ConversationLine line;
  XMLGetIntAttribute(node, "x", line.x);
  XMLGetIntAttribute(node, "y", line.y);
  line.character_id = ResourceIdAttribute(node, "CharacterID");
  line.face_image_id = ResourceIdAttribute(node, "FaceImageID");
  line.sound_id = ResourceIdAttribute(node, "SoundID");
  line.display = node.GetAttribute("Display");
  line.pause = IsTrue(node, "Pause");
  line.click_through = IsTrue(node, "ClickThrough");
  AddConversationLine(conversation, std::move(line));
}

// Positions count only this scene's visits. If a scene has visits with "Index" 1, 2 and 4, the
// last is found at position 2, and position 3 gives null. The end test must come first, because
// the size check reads through the iterator.
CSceneVisit* CXMLSceneVisits::GetVisit(int32_t scene_index, int32_t visit_index) const {
  auto it = visits_by_scene_.find(scene_index);
  if (it == visits_by_scene_.end() || visit_index < 0 ||
      visit_index >= static_cast<int32_t>(it->second.size())) {
    return nullptr;
  }
  return it->second[visit_index];
}

const Conversation* CXMLSceneVisits::FindConversation(const char* id) const {
  auto it = conversations_.find(id ? id : "");
  return it == conversations_.end() ? nullptr : it->second.get();
}

CXMLSceneVisits* LoadSceneVisits(CSMResourceManager& resources) {
  return LoadCachedDocument(resources, "Data\\SceneVisits.xml", SceneVisitsCache);
}
