// A story and a scene script of the tests' own for the potion shelf:
// Brambleby Mill's first visit is an adventure that shows the shelf, and
// its script takes Resolve Dissolve on the mill wheel and Lucky Bunny
// drunk; a visit of the stream (SRO, its third) in the mill's picture has
// Shrink, Shrank, Shrunk drunk from the shelf. The script keeps every
// potion it is told of and every event, with the shelf's clock at the
// shelf's own events. The headless shelf tests and the shelf's window test
// share it.
#pragma once

#include <string>
#include <vector>

#include "lab/potion_inventory/potion_inventory_layer.h"
#include "play/layer/zandric_layer.h"
#include "play/screens/zandric_screen.h"
#include "runtime/resources/resource_manager.h"

namespace potion_test {

inline constexpr int32_t kBrambleby = 3;
inline constexpr int32_t kStream = 24;

inline constexpr const char* kStory = R"(<?xml version="1.0" encoding="utf-8"?>
<SceneVisits DefaultConversationDelay="1000">
  <SceneVisit Scene="BMB" Index="1">
    <Adventure ShowPotionsInventory="true"><Goal Display="Mend the mill wheel."/></Adventure>
  </SceneVisit>
  <SceneVisit Scene="SRO" Index="1"><Adventure/></SceneVisit>
  <SceneVisit Scene="SRO" Index="2"><Adventure/></SceneVisit>
  <SceneVisit Scene="SRO" Index="3">
    <Adventure ShowPotionsInventory="true"><Goal Display="Get small."/></Adventure>
  </SceneVisit>
</SceneVisits>
)";

class PotionScriptLayer : public CGameZandricLayer {
 public:
  using CGameZandricLayer::CGameZandricLayer;

  // The mill wheel takes part.
  void SetUpAdventure() override {
    scene()->SetAdventureObjectState(CSMResourceManager::GetResourceId("BMB_MILLWHEEL"), kStateActive);
  }
  bool OnPotionUsed(const CSMString& potion, const CSMString& target, int x, int y) override {
    const std::string used = potion.str() + " on " + (target.IsEmpty() ? std::string("nothing") : target.str());
    const bool takes = used == "POTION_RESOLVE_DISSOLVE on BMB_MILLWHEEL" || used == "POTION_LUCKY_BUNNY on nothing" ||
                       (takes_shrinking && used == "POTION_SHRINK_SHRANK_SHRUNK on nothing");
    if (ProbeMode) {
      ProbeResult = ProbeResult || takes;
      return false;
    }
    uses.push_back(used);
    drops.push_back(POINT{x, y});
    return takes || CGameZandricLayer::OnPotionUsed(potion, target, x, y);
  }
  void OnScriptEvent(const ScriptEvent& event) override {
    events.push_back(event.kind.str());
    CGameZandricLayer::OnScriptEvent(event);
  }
  void OnPotionInventoryOpening() override {
    opened_at.push_back(potion_inventory_->GetTime());
    CGameZandricLayer::OnPotionInventoryOpening();
  }
  void OnPotionInventoryClosing() override {
    closed_at.push_back(potion_inventory_->GetTime());
    CGameZandricLayer::OnPotionInventoryClosing();
  }

  // Whether drinking Shrink, Shrank, Shrunk does something.
  bool takes_shrinking = true;
  std::vector<std::string> uses;
  std::vector<POINT> drops;
  std::vector<std::string> events;
  std::vector<int> opened_at;
  std::vector<int> closed_at;
};

// The play screen with the test's script, in the mill's picture whatever
// the scene.
class PotionScriptScreen : public CGameZandricScreen {
 public:
  PotionScriptScreen() : CGameZandricScreen(false) {}
  CGameZandricLayer* CreatePlayLayer() override {
    return new PotionScriptLayer("Data\\Adventures\\BMB_Layer.xml", "Data\\Adventures\\BMB_Scene.xml",
                                 CurrentSceneIndex);
  }
  PotionScriptLayer& script() { return static_cast<PotionScriptLayer&>(*main_layer_); }
};

}  // namespace potion_test
