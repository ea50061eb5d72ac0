// The script interface and the inventory bar on the data set: a test script
// registered for Brambleby Mill, whose first visit gets an adventure before
// its search. The hay cart is taken into the bar, carried and used on the
// mill wheel, which plays its animation and ends the adventure; probes,
// callbacks, the state words with the bar, object texts, and the bar's
// places, scrolling, carrying and save are checked on the same screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/tables/potion_tables.h"
#include "play/bar/adventure_ui_layer.h"
#include "play/panels/inventory_panels.h"
#include "play/scripts/script_helpers.h"
#include "play/scripts/script_table.h"
#include "play_route.h"
#include "runtime/core/archive.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation_effect.h"

namespace {

using game_test::FrontDoorGame;
using game_test::kBrambleby;
using game_test::OpenVisit;
using game_test::PointOn;

int32_t Id(const char* name) { return CSMResourceManager::GetResourceId(name); }

// What the test script saw.
struct ScriptLog {
  std::vector<std::string> events;
  int loop_calls = 0;
};
ScriptLog log;

void TestSetUp(CGameZandricLayer& layer) {
  layer.SetObjectState("BMB_HAYCART", 0);
  layer.SetObjectState("BMB_MILLWHEEL", 0);
}

bool TestClick(CGameZandricLayer& layer, const CSMString& object, const CSMString& held, int, int) {
  if (object == "BMB_HAYCART" && held.IsEmpty()) {
    layer.SetObjectState(object, 5);
    return true;
  }
  if (object == "BMB_MILLWHEEL" && held == "BMB_HAYCART") {
    layer.SetObjectState(held, 10);
    layer.AnimateObject(object, 4, 400, true);
    return true;
  }
  // Probe cases.
  if (object == "P_PLAY") return layer.PlayAnimation("P_ANI"), true;
  if (object == "P_NOTIFY") return layer.PlayAnimation("P_ANI_N", true), true;
  if (object == "P_CALLBACK") return layer.PostCallback("P_CB", 500), true;
  if (object == "P_SILENT") {
    layer.ShowAdventureText("CLEAR_2");
    layer.PlaySoundByName("IDR_OGG_PICKUP");
    layer.SetScriptVar("P_VAR", 5);
    layer.StartConversation("CONVO_ITEM_BUSY");
    return true;
  }
  if (object == "P_READ") {
    if (layer.GetObjectState("BMB_HAYCART") == 0 && layer.GetScriptVar("P_VAR") == 0) layer.SetObjectState(object, 9);
    return true;
  }
  if (object == "P_LOOP") return layer.PostCallback("P_LOOP", 0), true;
  if (object == "P_DEEP") return layer.PostCallback("P_DEEP_1", 0), true;
  return false;
}

bool TestPotion(CGameZandricLayer& layer, const CSMString& potion, const CSMString& target, int, int) {
  if (target.IsEmpty() && potion == PotionNameByIndex(2)) layer.SetObjectState("BMB_HAYCART", 9);
  return true;
}

void TestEvent(CGameZandricLayer& layer, const ScriptEvent& event) {
  log.events.push_back(event.name.str() + "/" + event.kind.str());
  if (event.kind == "ANI_COMPLETE" && event.name == "BMB_MILLWHEEL") NextActivity(layer);
  if (event.kind == "ANI_COMPLETE" && event.name == "P_ANI_N") layer.SetObjectState("BMB_MILLWHEEL", 9);
  if (event.kind == "CALLBACK" && event.name == "P_CB") layer.SetObjectState("BMB_MILLWHEEL", 9);
  if (event.kind == "CALLBACK" && event.name == "P_LOOP") {
    ++log.loop_calls;
    layer.PostCallback("P_LOOP", 0);
  }
  // A chain five deep, then a mark.
  const std::string name = event.name.str();
  if (event.kind == "CALLBACK" && name.rfind("P_DEEP_", 0) == 0) {
    const int depth = std::stoi(name.substr(7));
    if (depth < 5) {
      layer.PostCallback(("P_DEEP_" + std::to_string(depth + 1)).c_str(), 0);
    } else {
      layer.SetObjectState("BMB_MILLWHEEL", 9);
    }
  }
}

const ScriptRow kTestRows[] = {
    {kBrambleby, VisitSet({0}),
     SceneScript{.set_up = &TestSetUp, .object_click = &TestClick, .potion_used = &TestPotion,
                 .script_event = &TestEvent}},
};

class ScriptsBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log = ScriptLog{};
    ASSERT_TRUE(game_.Start());
    game_test::MakeCurrentPlayer("Ada");
    CurrentSceneIndex = kBrambleby;
    CurrentVisitIndex = 0;
    visit_ = CurrentSceneVisit();
    ASSERT_NE(visit_, nullptr);
    auto adventure = std::make_unique<CActivityAdventure>();
    adventure->goal_ = "Bring the hay cart to the mill wheel.";
    adventure->show_potions_inventory_ = false;
    visit_->activities_.insert(visit_->activities_.begin(), std::move(adventure));
    screen_ = OpenVisit(*game_, kBrambleby, 0);
    ASSERT_NE(screen_, nullptr) << game_->DescribeScreens();
    ASSERT_TRUE(Layer().ActivityRunning);
  }
  void TearDown() override {
    if (visit_ != nullptr && !visit_->activities_.empty() &&
        visit_->activities_.front()->GetKind() == kAdventureActivity)
      visit_->activities_.erase(visit_->activities_.begin());
  }
  CGameZandricLayer& Layer() { return *screen_->main_layer_; }
  CGameAdventureUILayer& Bar() { return *screen_->bar_; }
  CAdventureObject& Object(const char* name) { return *Layer().scene()->FindAdventureObject(Id(name)); }
  // The centre of the slot of the item, in picture coordinates.
  POINT SlotPoint(int32_t item) {
    const InventorySlot* slot = Bar().FindItemSlot(item);
    const POINT origin = Bar().GetScreenPosition();
    return POINT{(slot->bar_rect.left + slot->bar_rect.right) / 2 + origin.x,
                 (slot->bar_rect.top + slot->bar_rect.bottom) / 2 + origin.y};
  }
  // A click on the item's slot picks it up.
  void PickUp(int32_t item) {
    const POINT slot = SlotPoint(item);
    game_->Click(slot.x, slot.y);
    game_->RunFor(400);
    ASSERT_EQ(Bar().HeldItem(), item);
  }
  void ClickOn(const char* name) {
    std::optional<POINT> at = PointOn(Layer(), Object(name));
    ASSERT_TRUE(at.has_value()) << name;
    game_->Click(at->x, at->y);
    game_->Frame();
  }

  ScopedScriptRows rows_{kTestRows};
  FrontDoorGame game_;
  CSceneVisit* visit_ = nullptr;
  CGameZandricScreen* screen_ = nullptr;
};

TEST_F(ScriptsBarTest, TheHayCartIsCarriedToTheMillWheelAndEndsTheAdventure) {
  EXPECT_EQ(Layer().GetObjectState("BMB_HAYCART"), 0);
  ClickOn("BMB_HAYCART");
  const int32_t cart = Id("BMB_HAYCART");
  ASSERT_NE(Bar().FindItemSlot(cart), nullptr);
  EXPECT_EQ(Layer().GetObjectState("BMB_HAYCART"), 5);
  // The cart flies to its place and shows there when it lands.
  EXPECT_FALSE(Bar().FindItemSlot(cart)->shown);
  game_->RunFor(2500);
  EXPECT_TRUE(Bar().FindItemSlot(cart)->shown);
  game_->SavePicture("bar_item_in_place");

  // A click picks it up and it stays on the pointer.
  ASSERT_NO_FATAL_FAILURE(PickUp(cart));
  std::optional<POINT> wheel = PointOn(Layer(), Object("BMB_MILLWHEEL"));
  ASSERT_TRUE(wheel.has_value());
  game_->MoveMouse(wheel->x, wheel->y);
  game_->RunFor(200);
  game_->SavePicture("bar_item_carried");

  // Used on the wheel, it is spent; the wheel's animation ends the adventure.
  game_->Click(wheel->x, wheel->y);
  game_->Frame();
  EXPECT_EQ(Bar().HeldItem(), -1);
  EXPECT_EQ(Bar().CountItems(), 0);
  EXPECT_EQ(Layer().GetObjectState("BMB_HAYCART"), 10);
  EXPECT_EQ(CurrentActivityIndex, 0);
  game_->RunFor(1000);
  EXPECT_NE(std::find(log.events.begin(), log.events.end(), "BMB_MILLWHEEL/ANI_COMPLETE"), log.events.end());
  EXPECT_EQ(CurrentActivityIndex, 1);
  EXPECT_TRUE(screen_->large_panel_->IsVisible());
}

// Let go over empty sky, the cart flies back to its place; a click on the
// wheel during that flight is a click with nothing held, and the cart can be
// used once it is picked up again.
TEST_F(ScriptsBarTest, AnItemFlyingBackToTheBarIsNotUsedByAClick) {
  ClickOn("BMB_HAYCART");
  const int32_t cart = Id("BMB_HAYCART");
  ASSERT_TRUE(game_->RunUntil([&] { return Bar().FindItemSlot(cart)->shown; }, 4000));
  ASSERT_NO_FATAL_FAILURE(PickUp(cart));
  std::optional<POINT> wheel = PointOn(Layer(), Object("BMB_MILLWHEEL"));
  ASSERT_TRUE(wheel.has_value());
  game_->Click(900, 60);
  ASSERT_TRUE(Bar().IsHeldItemReturning());
  game_->Click(wheel->x, wheel->y);
  EXPECT_EQ(Layer().GetObjectState("BMB_HAYCART"), 5);
  EXPECT_EQ(Layer().GetObjectState("BMB_MILLWHEEL"), 0);
  game_->RunFor(500);
  EXPECT_EQ(Bar().HeldItem(), -1);
  ASSERT_NE(Bar().FindItemSlot(cart), nullptr);
  ASSERT_NO_FATAL_FAILURE(PickUp(cart));
  game_->Click(wheel->x, wheel->y);
  game_->Frame();
  EXPECT_EQ(Layer().GetObjectState("BMB_HAYCART"), 10);
}

TEST_F(ScriptsBarTest, ProbesAnswerWhetherAHandlerWouldActAndChangeNothing) {
  CGameZandricLayer& layer = Layer();
  struct Case {
    const char* object;
    bool acts;
  } cases[] = {
      {"BMB_HAYCART", true},   // state marks
      {"P_PLAY", false},       // play without notify never marks
      {"P_NOTIFY", true},      // the notify's handler marks
      {"P_CALLBACK", true},    // the callback's handler marks, at once
      {"P_SILENT", false},     // texts, sounds, variables, conversations
      {"P_READ", true},        // reads answer as always
      {"P_LOOP", false},       // an endless chain stops at the cap
      {"P_DEEP", true},        // a chain five deep is followed to its end
      {"P_NOTHING", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layer.TestObjectClick(Id(c.object), 0, 0, 0), c.acts) << c.object;
    EXPECT_FALSE(layer.ProbeMode);
  }
  EXPECT_EQ(log.loop_calls, CGameZandricLayer::kProbeDepthCap);
  // Nothing changed.
  EXPECT_EQ(layer.GetObjectState("BMB_HAYCART"), 0);
  EXPECT_EQ(layer.GetObjectState("BMB_MILLWHEEL"), 0);
  EXPECT_EQ(layer.GetScriptVar("P_VAR"), 0);
  EXPECT_TRUE(layer.pending_callbacks_.empty());
  EXPECT_EQ(Bar().CountItems(), 0);
  // A potion drunk with no target.
  EXPECT_TRUE(layer.TestPotionWithoutTarget(2));
  EXPECT_FALSE(layer.TestPotionWithoutTarget(3));
  // An object of another close-up than the one in front: no handler runs.
  const size_t seen = log.events.size();
  layer.ActiveZoom = 1;
  EXPECT_FALSE(layer.TestObjectClick(Id("BMB_HAYCART"), 0, 0, 0));
  layer.ActiveZoom = -1;
  EXPECT_EQ(log.events.size(), seen);
}

TEST(ScriptTable, HandlersAreBoundByScenesAndVisitsWithTheDefaultsElsewhere) {
  const ScriptRow rows[] = {
      {2, VisitSet({2}), SceneScript{.set_up = &TestSetUp, .potion_used = &TestPotion}},
      {2, VisitSet({2, 3}), SceneScript{.object_click = &ScriptNotHandled, .script_event = &TestEvent}},
      {27, kAllVisits, SceneScript{.set_up = &TestSetUp}},
  };
  const SceneScript visit2 = ResolveSceneScript(rows, 2, 2);
  EXPECT_EQ(visit2.set_up, &TestSetUp);
  EXPECT_EQ(visit2.potion_used, &TestPotion);
  EXPECT_EQ(visit2.object_click, &ScriptNotHandled);
  EXPECT_EQ(visit2.start, nullptr);
  const SceneScript visit3 = ResolveSceneScript(rows, 2, 3);
  EXPECT_EQ(visit3.set_up, nullptr);
  EXPECT_EQ(visit3.script_event, &TestEvent);
  const SceneScript visit0 = ResolveSceneScript(rows, 2, 0);
  EXPECT_EQ(visit0.object_click, nullptr);
  // Above the last scripted scene everything takes the defaults.
  EXPECT_EQ(ResolveSceneScript(rows, 27, 0).set_up, nullptr);
  // The game's table: Brambleby has no script; BDL's set-up serves its two
  // visits.
  EXPECT_EQ(ResolveSceneScript(GameScriptRows(), kBrambleby, 0).object_click, nullptr);
  EXPECT_NE(ResolveSceneScript(GameScriptRows(), 5, 1).set_up, nullptr);
  EXPECT_EQ(ResolveSceneScript(GameScriptRows(), 5, 2).set_up, nullptr);
}

TEST_F(ScriptsBarTest, CallbacksTakeConsecutiveIdsAndStartAgainOnceNoneIsPending) {
  CGameZandricLayer& layer = Layer();
  layer.PostCallback("FIRST", 100);
  layer.PostCallback("SECOND", 200);
  ASSERT_EQ(layer.pending_callbacks_.size(), 2u);
  EXPECT_EQ(layer.pending_callbacks_.begin()->first, play_timer::kFirstCallback);
  EXPECT_EQ(layer.pending_callbacks_.rbegin()->first, play_timer::kFirstCallback + 1);
  game_->RunFor(400);
  EXPECT_TRUE(layer.pending_callbacks_.empty());
  EXPECT_NE(std::find(log.events.begin(), log.events.end(), "SECOND/CALLBACK"), log.events.end());
  layer.PostCallback("THIRD", 100);
  EXPECT_EQ(layer.pending_callbacks_.begin()->first, play_timer::kFirstCallback);
}

TEST_F(ScriptsBarTest, StatesMoveObjectsIntoAndOutOfTheBar) {
  CGameZandricLayer& layer = Layer();
  CGameAdventureUILayer& bar = Bar();
  const int32_t cart = Id("BMB_HAYCART");
  layer.SetObjectState("BMB_HAYCART", 5);
  ASSERT_NE(bar.FindItemSlot(cart), nullptr);
  // Again: nothing more than the sound.
  const int index = bar.IndexOf(bar.FindItemSlot(cart));
  layer.SetObjectState("BMB_HAYCART", 5);
  EXPECT_EQ(bar.CountItems(), 1);
  EXPECT_EQ(bar.IndexOf(bar.FindItemSlot(cart)), index);
  // 6: kept in the list but not drawn; the object stays in state 5.
  layer.SetObjectState("BMB_HAYCART", 6);
  EXPECT_FALSE(bar.FindItemSlot(cart)->shown);
  EXPECT_EQ(layer.GetObjectState("BMB_HAYCART"), 5);
  // Any other state takes it out.
  layer.SetObjectState("BMB_HAYCART", 9);
  EXPECT_EQ(bar.FindItemSlot(cart), nullptr);
  // 7: into the bar and onto the pointer at once, at the point given.
  layer.SetObjectState("BMB_HAYCART", 7, 300, 400);
  ASSERT_EQ(bar.HeldItem(), cart);
  EXPECT_TRUE(bar.FindItemSlot(cart)->in_scene);
  layer.SetObjectState("BMB_HAYCART", 8);
  EXPECT_EQ(bar.HeldItem(), -1);
  EXPECT_EQ(bar.FindItemSlot(cart), nullptr);
  // An id with no object goes in untilted, at its size, unnamed.
  layer.SetObjectStateById(Id("BMB_ACORN"), 5, nullptr);
  const InventorySlot* acorn = bar.FindItemSlot(Id("BMB_ACORN"));
  ASSERT_NE(acorn, nullptr);
  EXPECT_EQ(acorn->scene_rotation, 0);
  EXPECT_FLOAT_EQ(acorn->scene_scale, 1.0f);
  EXPECT_TRUE(acorn->description.IsEmpty());

  // A full bar takes nothing more, and the object stays in the scene.
  const char* items[] = {"BMB_KEY", "BMB_TEACUP", "BMB_HORSESHOE", "BMB_SPOON", "BMB_BELL",
                         "BMB_MITTEN", "BMB_CANDLE", "BMB_SNAIL", "BMB_BUTTON"};
  for (const char* item : items) EXPECT_GE(bar.AddItem(Id(item), 0, 1.0f, item, false, false, false, 0, 0), 0);
  EXPECT_EQ(bar.CountItems(), 10);
  EXPECT_EQ(bar.AddItem(Id("BMB_THIMBLE"), 0, 1.0f, "Thimble", false, false, false, 0, 0), -1);
  EXPECT_EQ(bar.AddItem(Id("BMB_KEY"), 0, 1.0f, "Key", false, false, false, 0, 0),
            bar.IndexOf(bar.FindItemSlot(Id("BMB_KEY"))));
  layer.SetObjectState("BMB_HAYCART", 5);
  EXPECT_EQ(layer.GetObjectState("BMB_HAYCART"), 8);
  EXPECT_EQ(bar.FindItemSlot(cart), nullptr);
  // A name that is no adventure object.
  EXPECT_EQ(layer.GetObjectState("NO_SUCH_THING"), 11);
}

TEST_F(ScriptsBarTest, ObjectTextsStayOnThePictureUnlessAPointIsGiven) {
  CGameZandricLayer& layer = Layer();
  CAdventureObject& cart = Object("BMB_HAYCART");
  layer.ShowObjectText("BMB_HAYCART", "A cart full of hay, waiting by the mill for someone to push it.", false,
                       -2000, -2000);
  ASSERT_NE(cart.attached_effect_, nullptr);
  const CSMAnimationEffect& popup = *cart.attached_effect_;
  EXPECT_GE(popup.base_x_ - popup.width_ / 2, 10);
  EXPECT_LE(popup.base_y_, cart.rect_.top);
  layer.CommitStateChanges();
  // One sentinel is not enough: the given point is used as it is.
  layer.scene()->ReleaseAdventureEffects(layer);
  cart.attached_effect_ = nullptr;
  layer.ShowObjectText("BMB_HAYCART", "Hay.", true, -2000, 5);
  ASSERT_NE(cart.attached_effect_, nullptr);
  EXPECT_EQ(cart.attached_effect_->base_x_, -2000);
  EXPECT_EQ(cart.attached_effect_->base_y_, 5);
}

TEST_F(ScriptsBarTest, TheBarPlacesScrollsCarriesAndSavesItsItems) {
  CGameAdventureUILayer& bar = Bar();
  // Places: 82 apart from the left edge, centred in 85 x 80.
  EXPECT_EQ(bar.PlaceRect(0, 45, 30).left, 80 + 20);
  EXPECT_EQ(bar.PlaceRect(2, 45, 30).top, 25 - 15);
  EXPECT_EQ(bar.PlaceRect(2, 45, 30).left, 164 + 80 + 20);
  // Fitting: as it is when it fits or lies in the scene, else scaled down.
  struct Fit {
    int w1, h1;
    bool at_point;
    int w, h;
  } fits[] = {{85, 80, false, 85, 80},  {170, 80, false, 85, 40}, {100, 160, false, 50, 80},
              {200, 100, false, 85, 42}, {300, 300, true, 300, 300}, {86, 10, false, 85, 9}};
  for (const Fit& f : fits) {
    int w = 0;
    int h = 0;
    const float scale = CGameBaseUILayer::FitToPlace(f.w1, f.h1, f.at_point, w, h);
    EXPECT_EQ(w, f.w) << f.w1 << "x" << f.h1;
    EXPECT_EQ(h, f.h) << f.w1 << "x" << f.h1;
    EXPECT_FLOAT_EQ(scale, static_cast<float>(f.w) / f.w1);
  }

  // Seven items: the right arrow brings the last in from the left, the left
  // arrow sends the first out and the one out to the right end.
  const char* items[] = {"BMB_KEY", "BMB_TEACUP", "BMB_HORSESHOE", "BMB_SPOON", "BMB_BELL", "BMB_MITTEN", "BMB_CANDLE"};
  for (const char* item : items) bar.AddItem(Id(item), 0, 1.0f, item, false, false, false, 0, 0);
  game_->RunFor(3000);
  auto position = [&](const char* item) { return bar.FindItemSlot(Id(item))->position; };
  EXPECT_EQ(position("BMB_CANDLE"), 6);
  ASSERT_TRUE(bar.OnCommand(rid::BTN_RIGHTARROW));
  EXPECT_EQ(position("BMB_CANDLE"), 0);
  EXPECT_EQ(position("BMB_KEY"), 1);
  EXPECT_LT(bar.FindItemSlot(Id("BMB_CANDLE"))->bar_rect.right, bar.FindItemSlot(Id("BMB_KEY"))->bar_rect.left);
  EXPECT_FALSE(bar.OnCommand(rid::BTN_LEFTARROW));  // still sliding
  game_->RunFor(3000);
  ASSERT_TRUE(bar.OnCommand(rid::BTN_LEFTARROW));
  EXPECT_EQ(position("BMB_CANDLE"), -1);
  game_->RunFor(3000);
  ASSERT_TRUE(bar.OnCommand(rid::BTN_LEFTARROW));
  EXPECT_EQ(position("BMB_CANDLE"), 5);
  EXPECT_EQ(position("BMB_KEY"), -1);
  // The one that wrapped stands at the right end at once.
  const InventorySlot& candle = *bar.FindItemSlot(Id("BMB_CANDLE"));
  const InventorySlot& before = *bar.FindItemSlot(Id("BMB_MITTEN"));
  EXPECT_EQ((candle.bar_rect.left + candle.bar_rect.right) / 2 - (before.bar_rect.left + before.bar_rect.right) / 2,
            82);
  game_->RunFor(3000);
  ASSERT_TRUE(bar.OnCommand(rid::BTN_LEFTARROW));
  EXPECT_EQ(position("BMB_KEY"), 5);
  game_->RunFor(3000);

  // A drag longer than 300 ms tries the item where it is let go: over empty
  // sky it flies back. While locked it stays on the pointer.
  const int32_t teacup = Id("BMB_HORSESHOE");
  EXPECT_EQ(position("BMB_HORSESHOE"), 0);
  const POINT cup = SlotPoint(teacup);
  game_->Drag(cup.x, cup.y, 900, 60, 30);
  game_->RunFor(500);
  EXPECT_EQ(bar.HeldItem(), -1);
  EXPECT_NE(std::find(log.events.begin(), log.events.end(), "BMB_HORSESHOE/DROPPED_ITEM"), log.events.end());
  game_->Click(cup.x, cup.y);
  ASSERT_EQ(bar.HeldItem(), teacup);
  Layer().LockHeldItem();
  game_->Click(900, 60);
  game_->RunFor(500);
  EXPECT_EQ(bar.HeldItem(), teacup);
  bar.locked_ = false;
  bar.SetHeldItemFrozen(true);
  game_->Click(900, 60);
  EXPECT_EQ(bar.HeldItem(), teacup);
  bar.SetHeldItemFrozen(false);
  game_->Click(900, 60);
  game_->RunFor(500);
  EXPECT_EQ(bar.HeldItem(), -1);

  // The save keeps the items a script gave a picture of their own.
  Layer().SetBarItemImage("BMB_HORSESHOE", "BMB_ACORN", false);
  const std::string path = (game_->user_folder() / "bar.sav").string();
  CSMArchive out;
  ASSERT_TRUE(out.OpenWrite(path.c_str()));
  bar.Serialize(out);
  ASSERT_TRUE(out.Close());
  CGameAdventureUILayer restored(nullptr);
  CSMArchive in;
  ASSERT_TRUE(in.OpenRead(path.c_str()));
  restored.Serialize(in);
  ASSERT_EQ(restored.restored_slots_.size(), 1u);
  EXPECT_EQ(restored.restored_slots_[0].item, teacup);
  EXPECT_EQ(restored.restored_slots_[0].carried_image, Id("BMB_ACORN"));
  EXPECT_EQ(restored.restored_slots_[0].carried_animation, -1);
}

TEST(ArcPath, FlightsTakeTheirTimeFromTheirLengthAndPeakByTheirHeights) {
  AnimationKeyFrame frames[4];
  // Across 300 at one height: 400 + 2 x 500 ms, the apex 100 above.
  CGameBaseUILayer::SetArcPath(frames, true, 0, 0, 300, 0);
  EXPECT_EQ(frames[1].duration + frames[2].duration, 1400);
  EXPECT_EQ(frames[1].y, -100);
  EXPECT_EQ(frames[2].x, 300);
  // Down to a lower end the apex comes before half the time, up to a higher
  // one after it.
  CGameBaseUILayer::SetArcPath(frames, true, 0, 0, 300, 200);
  EXPECT_LT(frames[1].duration * 2, frames[1].duration + frames[2].duration);
  EXPECT_EQ(frames[1].y, -100);
  CGameBaseUILayer::SetArcPath(frames, true, 0, 200, 300, 0);
  EXPECT_GT(frames[1].duration * 2, frames[1].duration + frames[2].duration);
  // Straight: the apex frame lies at the end, and the end comes 1 ms later.
  CGameBaseUILayer::SetArcPath(frames, false, 0, 0, 300, 0);
  EXPECT_EQ(frames[1].x, 300);
  EXPECT_EQ(frames[1].y, 0);
  EXPECT_EQ(frames[2].duration, 1);
}

}  // namespace
