// The story: "Data\SceneVisits.xml" lists every visit to a scene (or to the
// lab) in order, each a sequence of activities (an adventure, a hidden-object
// search, an ingredient collection) with their rewards, together with every
// illustrated conversation of the game and the default delay before one
// starts. CXMLSceneVisits reads it once; the document cache keeps it for the
// run and SceneVisitsCache points at it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/string.h"
#include "runtime/xml/xml_document.h"

class CSMResourceManager;

// What CActivityBase::GetKind answers.
enum ActivityKind : int32_t {
  kAdventureActivity = 0,
  kHiddenObjectActivity = 1,
  kIngredientCollectionActivity = 2,
};

class CActivityBase {
 public:
  virtual ~CActivityBase() = default;
  virtual ActivityKind GetKind() const = 0;
  // Whether the potion inventory is offered while the activity runs.
  virtual bool ShowsPotionsInventory() const { return false; }

  // The reward attributes, each read only when present.
  void ParseRewards(const CSMXMLNode& node);

  // Rewards: an IngredientIndex (64 none) and PotionIndexes (14 none).
  int32_t ingredient_ = 64;
  int32_t potion_card_ = 14;
  int32_t potion_ = 14;
  // Set by "InProgressPotion" even when its name is unknown.
  bool has_in_progress_potion_ = false;
  // The potion the player starts to brew after the activity.
  int32_t in_progress_potion_ = 14;
};

class CActivityAdventure : public CActivityBase {
 public:
  static std::unique_ptr<CActivityAdventure> Create(const CSMXMLNode& node);
  ActivityKind GetKind() const override { return kAdventureActivity; }
  bool ShowsPotionsInventory() const override { return show_potions_inventory_; }

  bool show_potions_inventory_ = true;
  // The goal text shown when the adventure starts, perhaps only after the
  // opening conversation.
  CSMString goal_;
  bool show_after_initial_conversation_ = false;
};

// An activity that shows some adventure items while it runs.
class CActivityCollection : public CActivityBase {
 public:
  // The rewards and the "VisibleAdventureItem" children.
  void Parse(const CSMXMLNode& node);

  // Resource names of the adventure objects that stay visible.
  std::vector<CSMString> visible_adventure_items_;
};

class CActivityHiddenObject : public CActivityCollection {
 public:
  static std::unique_ptr<CActivityHiddenObject> Create(const CSMXMLNode& node);
  ActivityKind GetKind() const override { return kHiddenObjectActivity; }

  // Resource names of the collection objects the find list must hold, and
  // of those never chosen at random.
  std::vector<CSMString> required_items_;
  std::vector<CSMString> excluded_items_;
};

class CActivityIngredientCollection : public CActivityCollection {
 public:
  static std::unique_ptr<CActivityIngredientCollection> Create(const CSMXMLNode& node);
  ActivityKind GetKind() const override { return kIngredientCollectionActivity; }

  // Resource name of the scene object the activity is about.
  CSMString sample_object_id_;
};

// The activity of a visit's child element ("IngredientCollection",
// "HiddenObject" or "Adventure", without regard to case); null for any
// other element.
std::unique_ptr<CActivityBase> CreateActivity(const CSMXMLNode& node);

class CSceneVisit {
 public:
  virtual ~CSceneVisit() = default;

  CActivityBase* GetActivity(int index) const;
  int GetActivityCount() const { return static_cast<int>(activities_.size()); }

  // 0..27 a scene, 29 the lab.
  int32_t scene_index_ = 0;
  // 0-based ("Index" less 1); -1 without "Index".
  int32_t visit_index_ = -1;
  std::vector<std::unique_ptr<CActivityBase>> activities_;
};

struct ConversationLine {
  int32_t x = 0;
  int32_t y = 0;
  // Resource ids; -1 for none.
  int32_t character_id = -1;
  int32_t face_image_id = -1;
  int32_t sound_id = -1;
  CSMString display;
  bool pause = false;
  bool click_through = false;
};

struct Conversation {
  CSMString id;
  std::vector<ConversationLine> lines;
};

// Appends a copy of the line at the end of the conversation.
void AddConversationLine(Conversation& conversation, ConversationLine line);

class CXMLSceneVisits : public CSMXMLBase {
 public:
  CXMLSceneVisits();
  ~CXMLSceneVisits() override;

  // Reads the visits and conversations, then groups the visits by scene.
  // Never refuses a document that parsed.
  bool ReadElement(const CSMXMLNode& root) override;
  void ParseSceneVisit(const CSMXMLNode& node);

  // The visit at that position among the scene's visits in file order (not
  // by its "Index"); null when there is none.
  CSceneVisit* GetVisit(int32_t scene_index, int32_t visit_index) const;
  int GetVisitCount() const { return static_cast<int>(visits_.size()); }
  // Every visit in file order.
  const std::vector<std::unique_ptr<CSceneVisit>>& GetVisits() const { return visits_; }
  // The conversation of that "ID" (exact text), from whatever visit; null
  // when the file has none.
  const Conversation* FindConversation(const char* id) const;
  // Milliseconds before a conversation started with a negative delay; 0 or
  // more.
  int32_t GetDefaultConversationDelay() const { return default_conversation_delay_; }

 private:
  void ParseConversation(const CSMXMLNode& node);
  static void ParseConversationLine(Conversation& conversation, const CSMXMLNode& node);

  std::vector<std::unique_ptr<CSceneVisit>> visits_;
  std::map<int32_t, std::vector<CSceneVisit*>> visits_by_scene_;
  std::map<std::string, std::unique_ptr<Conversation>> conversations_;
  int32_t default_conversation_delay_ = 0;
};

// The story's document, null until it has been loaded; the document cache
// owns it.
extern CXMLSceneVisits* SceneVisitsCache;
// SceneVisitsCache, loaded from "Data\SceneVisits.xml" through the document
// cache when it is still null. Null when the file is missing or is not a
// "SceneVisits" document; the next call tries again.
CXMLSceneVisits* LoadSceneVisits(CSMResourceManager& resources);
