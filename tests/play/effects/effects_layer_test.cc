// The effects layer with a fake owner on a test screen: conversations line
// by line with their pauses, delays, voices and reminders, what the owner
// hears and in which order, the face panel, the single text popups, the
// effects and the glint timer.
#include "play/effects/effects_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "play/hints/hint_text_effect.h"
#include "play/play_fixture.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

using Log = std::vector<std::string>;

// Runs the effects layer on the fixture's screen and clock, and checks what it shows against what
// it tells its owner. Two fake owners, one for scenes and one for the map, write the events they
// receive to a log, so one comparison covers wording, order and number. A test adds a layer,
// starts a conversation or an effect, moves time on with RunFor or RunTo, then reads the layer's
// members. Tests that loop over cases delete the layers at the end of each round, before that
// round's owner goes out of scope.
class FakeSceneOwner : public CSceneEffectsOwner {
 public:
  explicit FakeSceneOwner(int scene_index = 3) : scene_index(scene_index) {}
  void OnConversationComplete(const CSMString& id) override {
    log.push_back("complete " + id.str());
    // The entry is logged before the hook runs, so whatever the hook sets off is logged after the
    // completion that caused it.
    if (on_complete) on_complete();
  }
  void OnConversationPaused(const CSMString& id, int pause) override {
    log.push_back("paused " + id.str() + " " + std::to_string(pause));
  }
  void OnQuickContinue() override { log.push_back("quick continue"); }
  bool NextGlintTarget() override {
    log.push_back("glint");
    // Always reports a target, so the log counts how often the timer asked, not how often
    // something could glint.
    return true;
  }
  int GetSceneIndex() const override { return scene_index; }
  CSMLayerContent* GetOwnerContent() override { return nullptr; }
  bool IsVisitEnding() const override { return visit_ending; }

  // The index selects the layer's variant: these tests use 29 for the lab, 26 for the short TRB1
  // reminder and 3 for a scene without special rules.
  int scene_index;
  bool visit_ending = false;
  Log log;
  // Empty unless a test sets it; it lets a test call back into the layer from inside the
  // completion callback.
  std::function<void()> on_complete;
};

// Its log words differ from the scene owner's, so an expected log also shows which of the two
// interfaces the layer called.
class FakeMapOwner : public CMapEffectsOwner {
 public:
  void OnConversationDone(const CSMString& id) override { log.push_back("done " + id.str()); }
  void OnConversationLine(const CSMString& id, int pause) override {
    log.push_back("line " + id.str() + " " + std::to_string(pause));
  }
  void FinishBugMovers() override { log.push_back("bugs"); }
  Log log;
};

class EffectsLayerTest : public play_test::PlayTest {
 protected:
  // The layer is put on the screen first and bound to its owner second. Map tests use AddTop
  // alone, without the binding step.
  CGameEffectsLayer* SceneLayer(FakeSceneOwner& owner) {
    CGameEffectsLayer* layer = AddTop(new CGameEffectsLayer(&owner));
    layer->BindToOwner();
    return layer;
  }
  static std::string Shown(const CGameEffectsLayer& layer) {
    // A missing popup becomes a readable word, so a failed comparison prints text where a null
    // pointer would have crashed the test.
    return layer.line_popup_ != nullptr ? layer.line_popup_->text_.str() : std::string("(none)");
  }
  // The layer's text effects, faded-out ones included.
  static int TextEffects(const CGameEffectsLayer& layer) {
    int count = 0;
    for (CSMFrameProcessor* processor : layer.frame_processors_) {
      // The comparison adds 1 for a text effect and 0 for any other kind of processor in the same
      // list.
      count += dynamic_cast<CHintTextAniEffect*>(processor) != nullptr;
    }
    return count;
  }
};

TEST_F(EffectsLayerTest, LinesShowOneByOneAndTheLastAdvanceTellsTheOwner) {
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  EXPECT_FALSE(layer->IsShowingLine());

  // With three lines, AdvanceConversation returns true twice, for lines two and three, and false
  // on the third call, which ends the conversation. The owner hears nothing before that last call.
  layer->StartConversation("TEST_THREE", 0, true);
  EXPECT_EQ(Shown(*layer), "The first line.");
  EXPECT_EQ(layer->face_, Id("TEST_FACE"));
  EXPECT_EQ(layer->character_, Id("CHAR_MILLER"));
  EXPECT_TRUE(layer->face_wanted_);
  // In a scene the line lies 66 pixels right of its template.
  EXPECT_EQ(layer->line_popup_->base_x_, 300 + 66);
  EXPECT_EQ(layer->line_popup_->base_y_, 600);
  EXPECT_TRUE(layer->line_popup_->speech_frame());
  // The line appears and stays at its last key frame: time never advances it.
  RunFor(30000);
  EXPECT_EQ(Shown(*layer), "The first line.");
  EXPECT_TRUE(layer->line_popup_->paused_);
  EXPECT_FALSE(layer->IsConversationFinished());

  EXPECT_TRUE(layer->AdvanceConversation(0, true));
  EXPECT_EQ(Shown(*layer), "The second line,\non two lines.");
  EXPECT_TRUE(layer->AdvanceConversation(0, true));
  EXPECT_EQ(Shown(*layer), "The third line.");
  // The third line names no face, so -1 replaces the face of the lines before it.
  EXPECT_EQ(layer->face_, -1);
  // Finished means that no further line follows; the last line is still on show and the owner has
  // not been told yet.
  EXPECT_TRUE(layer->IsConversationFinished());
  EXPECT_TRUE(owner.log.empty());

  EXPECT_FALSE(layer->AdvanceConversation(0, true));
  EXPECT_EQ(owner.log, Log{"complete TEST_THREE"});
  EXPECT_FALSE(layer->IsShowingLine());
  EXPECT_FALSE(layer->face_wanted_);
  // Both outputs start with values that cannot be right, so the checks prove that the call resets
  // them even when it returns false.
  CSMString id = "x";
  int pauses = -1;
  EXPECT_FALSE(layer->GetConversationState(&id, &pauses));
  EXPECT_TRUE(id.IsEmpty());
  EXPECT_EQ(pauses, 0);
  // The lines shown fade out and go; an advance with nothing running says
  // nothing to the owner.
  RunFor(1000);
  EXPECT_EQ(TextEffects(*layer), 0);
  EXPECT_FALSE(layer->AdvanceConversation(0, true));
  EXPECT_EQ(owner.log.size(), 1u);
}

TEST_F(EffectsLayerTest, APausingLineIgnoresAdvancesUntilResumed) {
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  layer->StartConversation("TEST_PAUSE", 0, true);
  // Clicks are held back by an ordinary line and let through by a pausing one, so that the player
  // can do what the conversation waits for.
  EXPECT_FALSE(layer->LineLetsClicksThrough());
  EXPECT_TRUE(layer->AdvanceConversation(0, true));
  EXPECT_EQ(Shown(*layer), "Waits for the game.");
  EXPECT_EQ(owner.log, Log{"paused TEST_PAUSE 1"});
  EXPECT_TRUE(layer->IsConversationPaused());
  EXPECT_TRUE(layer->LineLetsClicksThrough());
  // An advance during a pause still returns true, since the conversation goes on, but it changes
  // neither the line nor the owner's log.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(layer->AdvanceConversation(0, true));
  EXPECT_EQ(Shown(*layer), "Waits for the game.");

  CSMString id;
  int pauses = 0;
  EXPECT_TRUE(layer->GetConversationState(&id, &pauses));
  EXPECT_EQ(id.str(), "TEST_PAUSE");
  EXPECT_EQ(pauses, 1);

  // The play layer's resume: the pause is cleared, then the next line.
  layer->ClearConversationPause();
  EXPECT_TRUE(layer->AdvanceConversation(0, true));
  EXPECT_EQ(Shown(*layer), "After the pause.");
  // The return value is true only during the wait. The count stays at 1 after the resume, as it
  // tells how many pauses the conversation has reached.
  EXPECT_FALSE(layer->GetConversationState(&id, &pauses));
  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(layer->AdvanceConversation(0, true));
  EXPECT_EQ(owner.log, (Log{"paused TEST_PAUSE 1", "complete TEST_PAUSE"}));
}

// For the default delay of 1000 ms the panel is still down at 980 ms. At 1480 ms it is partly up
// with no voice or line yet, and at 1540 ms it is fully up, at 255, and the voice plays.
TEST_F(EffectsLayerTest, TheStartDelayHoldsTheFacePanelAndTheFirstLineFollowsHalfASecondLater) {
  // The sample is loaded under the id of the line's voice; any sound will do, because only whether
  // it plays is checked.
  sound_.LoadSample(Id("VO_TEST_1"), "/game/Data/Snd/click.wav", false);
  struct Case {
    int delay;
    int panel_wait;  // ms the panel stays down
  };
  // A negative delay is the story file's default (1000 ms).
  for (const Case c : {Case{-1, 1000}, Case{0, 0}, Case{200, 200}}) {
    SCOPED_TRACE(c.delay);
    FakeSceneOwner owner;
    CGameEffectsLayer* layer = SceneLayer(owner);
    // The clock runs on from one case to the next, so each time is counted from the start of its
    // own conversation.
    const int start = manager_.GameTime;
    layer->StartConversation("TEST_THREE", c.delay, true);
    EXPECT_EQ(layer->face_delay_, c.panel_wait);
    EXPECT_EQ(layer->line_popup_->start_delay_, c.panel_wait + 500);
    // With no delay, the moment 20 ms before the panel moves would lie before the start, so this
    // check is left out.
    if (c.panel_wait > 32) {
      RunTo(start + c.panel_wait - 20);
      EXPECT_EQ(layer->FacePanelProgress(), 0);
    }
    // The voice and the line come 500 ms after the panel starts to rise,
    // which takes 500 ms.
    RunTo(start + c.panel_wait + 480);
    EXPECT_GT(layer->FacePanelProgress(), 0);
    EXPECT_FALSE(Playing(Id("VO_TEST_1")));
    EXPECT_FALSE(layer->line_popup_->visible_ && layer->line_popup_->alpha_ > 0);
    RunTo(start + c.panel_wait + 540);
    EXPECT_EQ(layer->FacePanelProgress(), 255);
    EXPECT_TRUE(Playing(Id("VO_TEST_1")));
    // The voice must be silent before the next case, which begins by expecting that it does not
    // play.
    sound_.StopSamples();
    screen_.DeleteLayers();
  }
}

// Each wait is bracketed by 40 ms: a reminder due after 5000 ms must be still at 4960 ms and
// playing at 5040 ms. The table shows that the short wait needs the first line of TRB1 and a
// scene; the same line on the map waits 20000 ms.
TEST_F(EffectsLayerTest, TheReminderComesAfterItsWait) {
  struct Case {
    const char* what;
    const char* conversation;
    int advances;     // lines taken after the first
    int scene_index;  // -1: the map form
    int wait;         // ms; 0: never
    const char* sequence;
  };
  const Case cases[] = {
      {"first line of TRB1", "TRB1_CONVO_1", 0, 26, 5000, "AS_CONVERSATION_REMINDER"},
      {"later line of TRB1", "TRB1_CONVO_1", 1, 26, 20000, "AS_CONVERSATION_REMINDER"},
      {"any other conversation", "TEST_THREE", 0, 3, 20000, "AS_CONVERSATION_REMINDER"},
      {"TRB1 in the lab", "TRB1_CONVO_1", 0, 29, 5000, "AS_CONVERSATION_REMINDER_LAB"},
      {"TRB1 on the map", "TRB1_CONVO_1", 0, -1, 20000, "AS_CONVERSATION_REMINDER_LAB"},
      {"a pause holds", "TEST_PAUSE", 1, 3, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both owners are made in every round, but the layer gets only one: a negative scene index
    // selects the map owner.
    FakeSceneOwner owner(c.scene_index);
    FakeMapOwner map_owner;
    CGameEffectsLayer* layer =
        c.scene_index < 0 ? AddTop(new CGameEffectsLayer(&map_owner)) : SceneLayer(owner);
    ASSERT_NE(layer->reminder_, nullptr);
    layer->StartConversation(c.conversation, 0, true);
    for (int i = 0; i < c.advances; ++i) layer->AdvanceConversation(0, true);
    // The wait counts from the line now showing, so the time is taken after the advances and not
    // at the start of the conversation.
    const int shown = manager_.GameTime;
    // A case without a reminder runs for 30000 ms, well past the longest wait of 20000 ms.
    RunTo(shown + (c.wait > 0 ? c.wait - 40 : 30000));
    EXPECT_FALSE(layer->reminder_->IsPlaying());
    if (c.wait > 0) {
      RunTo(shown + c.wait + 40);
      EXPECT_TRUE(layer->reminder_->IsPlaying());
      int count = 0;
      // The key frames tell which sequence is playing, the lab's or the ordinary one; the count is
      // needed only for the call.
      EXPECT_EQ(layer->reminder_->key_frames_, layer->GetAnimationSequence(Id(c.sequence), count));
      // The next line puts it away.
      layer->AdvanceConversation(0, true);
      EXPECT_FALSE(layer->reminder_->IsPlaying());
    }
    screen_.DeleteLayers();
  }
}

TEST_F(EffectsLayerTest, AConversationWithoutLinesEndsAtOnceAndTellsTheOwner) {
  // Also one the story file does not hold: the scripts waiting for its end
  // go on.
  for (const char* id : {"NO_SUCH_CONVERSATION", "TEST_EMPTY"}) {
    SCOPED_TRACE(id);
    FakeSceneOwner owner;
    CGameEffectsLayer* layer = SceneLayer(owner);
    // The delay of -1 asks for the default second, yet the end is reported inside this call: with
    // no line to show, there is nothing to delay.
    layer->StartConversation(id, -1, true);
    EXPECT_EQ(owner.log, Log{std::string("complete ") + id});
    EXPECT_FALSE(layer->IsShowingLine());
    EXPECT_FALSE(layer->face_wanted_);
    // The conversation is already over, so an advance must not report its end a second time.
    EXPECT_FALSE(layer->AdvanceConversation(0, true));
    EXPECT_EQ(owner.log.size(), 1u);
    screen_.DeleteLayers();
  }
}

TEST_F(EffectsLayerTest, AnOwnerMayStartTheNextConversationWhenOneEnds) {
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  owner.on_complete = [&] {
    owner.on_complete = nullptr;
    layer->StartConversation("TEST_PAUSE", 0, true);
  };
  // TEST_EMPTY ends inside this call, and its callback starts TEST_PAUSE before the call returns.
  // The outer call must leave the inner conversation's line and face panel alone on its way out.
  layer->StartConversation("TEST_EMPTY", 0, true);
  EXPECT_EQ(Shown(*layer), "Before the pause.");
  EXPECT_TRUE(layer->face_wanted_);
  // A running conversation is replaced at once, without its end.
  layer->StartConversation("TEST_THREE", 0, true);
  EXPECT_EQ(Shown(*layer), "The first line.");
  // TEST_PAUSE was replaced before its end, so it leaves no entry; the log still holds the one
  // completion.
  EXPECT_EQ(owner.log, Log{"complete TEST_EMPTY"});
}

TEST_F(EffectsLayerTest, ALineWithoutTextShowsNoPopupButItsFaceAndVoice) {
  sound_.LoadSample(Id("VO_TEST_1"), "/game/Data/Snd/click.wav", false);
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  layer->StartConversation("TEST_SILENT", 0, false);
  ASSERT_TRUE(layer->IsShowingLine());
  // The popup exists even without text, placed far off the screen, so the line counts as showing
  // and can be advanced like any other.
  EXPECT_EQ(layer->line_popup_->base_x_, -2000);
  EXPECT_EQ(layer->line_popup_->base_y_, -2000);
  EXPECT_EQ(layer->face_, Id("TEST_FACE"));
  // The voice starts 500 ms after the panel, so 600 ms is enough to hear it.
  RunFor(600);
  EXPECT_TRUE(Playing(Id("VO_TEST_1")));
}

TEST_F(EffectsLayerTest, WithoutTheAppearFlagALineSkipsItsFirstSecond) {
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  layer->StartConversation("TEST_THREE", 0, true);
  RunFor(600);
  // No time passes between this call and the checks, so full opacity can come only from the
  // skipped second, which covers the whole fade-in.
  layer->AdvanceConversation(0, false);
  // The line template's 300 ms fade-in is already over.
  EXPECT_EQ(layer->line_popup_->alpha_, 255);
  EXPECT_EQ(layer->line_popup_->start_delay_, 0);
}

TEST_F(EffectsLayerTest, TheMapFormTellsTheMapLayer) {
  FakeMapOwner owner;
  CGameEffectsLayer* layer = AddTop(new CGameEffectsLayer(&owner));
  // The map form has no template for single text popups.
  EXPECT_EQ(layer->text_template_, nullptr);
  layer->StartConversation("TEST_PAUSE", 0, true);
  // On the map the line lies 45 pixels above its template.
  EXPECT_EQ(layer->line_popup_->base_x_, 300);
  EXPECT_EQ(layer->line_popup_->base_y_, 600 - 45);
  // The advances go to the pausing line, then past it once the pause is cleared, then to the end.
  // The map owner hears of the pause as a line with its number and of the end as done.
  layer->AdvanceConversation(0, true);
  layer->ClearConversationPause();
  layer->AdvanceConversation(0, true);
  layer->AdvanceConversation(0, true);
  // Sent through the screen, the command reaches the layer, which answers it on the map by calling
  // FinishBugMovers.
  EXPECT_TRUE(screen_.PropagateCommand(rid::BTN_QUICK_CONTINUE));
  EXPECT_EQ(owner.log, (Log{"line TEST_PAUSE 1", "done TEST_PAUSE", "bugs"}));
}

TEST_F(EffectsLayerTest, TextPopupsReplaceOneAnotherAndTheirEndLowersTheFacePanel) {
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  layer->ShowTextPopup("The mill wheel creaks.");
  // The pointer is kept to look at the old popup after its replacement. It is read only before
  // time moves on, since the layer removes the effect once its fade is over.
  CHintTextAniEffect* first = layer->text_popup_;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id_, rid::FONT_ADVENTURE_HINT);
  EXPECT_EQ(first->font_, renderer_.GetFont(rid::FONT_ADVENTURE_HINT));
  EXPECT_EQ(first->base_x_, 460);
  EXPECT_TRUE(first->speech_frame());

  layer->ShowTextPopup("The hay smells sweet.");
  ASSERT_NE(layer->text_popup_, nullptr);
  EXPECT_NE(layer->text_popup_, first);
  EXPECT_EQ(layer->text_popup_->text_.str(), "The hay smells sweet.");
  // The old one fades out and no longer reports.
  EXPECT_FALSE(first->notify_layer_);
  int count = 0;
  EXPECT_EQ(first->key_frames_, layer->GetAnimationSequence(rid::AS_TEXTPOPUP_FADEOUT, count));

  // The panel is raised by hand, so that its lowering can be traced to the popup's end and not to
  // a conversation.
  layer->SetFacePanel(true, 0);
  RunFor(1000);
  EXPECT_NE(layer->text_popup_, nullptr);
  EXPECT_TRUE(layer->face_wanted_);
  // The popup is still there after 1000 ms and gone by 3000 ms; its end clears both the pointer
  // and the wish for the panel.
  RunFor(2000);
  EXPECT_EQ(layer->text_popup_, nullptr);
  EXPECT_FALSE(layer->face_wanted_);
  // The panel sinks gradually after it is no longer wanted; 600 ms is enough for it to reach 0.
  RunFor(600);
  EXPECT_EQ(layer->FacePanelProgress(), 0);
  EXPECT_EQ(TextEffects(*layer), 0);
}

TEST_F(EffectsLayerTest, TheLabUsesItsOwnTextTemplate) {
  FakeSceneOwner owner(29);
  CGameEffectsLayer* layer = SceneLayer(owner);
  layer->ShowTextPopup("Pour slowly.");
  ASSERT_NE(layer->text_popup_, nullptr);
  // The same call in scene 3 places the text at 460, so 650 shows that the lab's template was
  // used.
  EXPECT_EQ(layer->text_popup_->base_x_, 650);
}

TEST_F(EffectsLayerTest, EffectsBurstWhereTheyAreAsked) {
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  ASSERT_NE(layer->object_found_, nullptr);
  // The particle effects already belong to the list, so a burst reuses one of them and only the
  // swelling picture adds an entry.
  const size_t before = layer->frame_processors_.size();

  layer->ShowFoundEffect(100, 200, Id("TEST_FOUND"));
  // The picture swells just below the particles, which burst from its
  // centre.
  EXPECT_EQ(layer->frame_processors_.size(), before + 1);
  auto found = std::find(layer->frame_processors_.begin(), layer->frame_processors_.end(), layer->object_found_);
  // The entry before this one is read next, which needs the particles not to be first in the list.
  ASSERT_NE(found, layer->frame_processors_.begin());
  auto* swell = dynamic_cast<CSMAnimationEffect*>(*std::prev(found));
  ASSERT_NE(swell, nullptr);
  EXPECT_EQ(swell->key_frame_count_, 6);
  EXPECT_EQ(swell->base_x_, 100);
  // The picture's corner is at 100, 200; half its size, 20 across and 15 down, gives the centre at
  // 120, 215.
  EXPECT_EQ(layer->object_found_->x_, 120);
  EXPECT_EQ(layer->object_found_->y_, 215);
  EXPECT_TRUE(layer->object_found_->running_);
  RunFor(1200);
  EXPECT_EQ(layer->frame_processors_.size(), before) << "the swell is gone after 1150 ms";

  // The picture and the particles have separate positions here: the burst follows the last two
  // numbers, not 300, 300.
  layer->ShowHintPulse(Id("TEST_FOUND"), 300, 300, 10, 20);
  EXPECT_EQ(layer->object_hint_->x_, 10);
  EXPECT_EQ(layer->object_hint_->y_, 20);
  EXPECT_TRUE(layer->object_hint_->running_);
  layer->FizzleAt(50, 60);
  EXPECT_EQ(layer->fizzle_->x_, 50);
  EXPECT_TRUE(layer->fizzle_->running_);

  // The sleeping gnome: started with the burst of a hint used, then its
  // 750 ms fade-out when the gauge is full; a new start ends a fade.
  layer->ShowSleeping(37, 607, true);
  // The last argument asks for the extra burst, which starts at the same point as the gnome.
  EXPECT_TRUE(layer->sleeping_->running_);
  EXPECT_TRUE(layer->start_hint_->running_);
  EXPECT_EQ(layer->start_hint_->x_, 37);
  RunFor(2000);
  layer->EndSleeping();
  // The two steps lie on either side of the 750 ms fade: at 700 ms it still runs, partly
  // transparent, and at 800 ms it has stopped.
  RunFor(700);
  EXPECT_TRUE(layer->sleeping_->running_);
  EXPECT_LT(layer->sleeping_->alpha_, 255);
  RunFor(100);
  EXPECT_FALSE(layer->sleeping_->running_);
  layer->ShowSleeping(37, 607, false);
  // Running for far longer than a fade at full opacity shows that nothing of the earlier fade is
  // left to stop the new start.
  RunFor(3000);
  EXPECT_TRUE(layer->sleeping_->running_);
  EXPECT_EQ(layer->sleeping_->alpha_, 255);
}

TEST_F(EffectsLayerTest, TheGlintTimerAsksTheOwnerWhileNoLineShows) {
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  ASSERT_NE(layer->glint_, nullptr);
  // A glint asked for directly starts at once and does not go through the owner, so it leaves no
  // log entry.
  layer->GlintAt(400, 300);
  EXPECT_TRUE(layer->glint_->running_);
  EXPECT_EQ(layer->glint_->x_, 400);

  RunFor(9100);
  EXPECT_EQ(owner.log, Log{"glint"});
  layer->StartConversation("TEST_THREE", 0, true);
  RunFor(9000);
  EXPECT_EQ(owner.log, Log{"glint"}) << "not while a line shows";
  // This replaces the running conversation and ends at once, so no line shows and the timer may
  // ask again. It also logs a completion, which is cleared to leave only glints.
  layer->StartConversation("TEST_EMPTY", 0, true);
  owner.log.clear();
  RunFor(9000);
  EXPECT_EQ(owner.log, Log{"glint"});
  // The visit ends: the timer stops for good.
  owner.visit_ending = true;
  RunFor(9000);
  // Clearing the flag separates a removed timer from one that merely waits: a waiting timer would
  // ask again within the next 20000 ms.
  owner.visit_ending = false;
  RunFor(20000);
  EXPECT_EQ(owner.log, Log{"glint"});
  EXPECT_TRUE(layer->timers_.empty());

  // No glint in the lab.
  screen_.DeleteLayers();
  FakeSceneOwner lab(29);
  EXPECT_TRUE(SceneLayer(lab)->timers_.empty());
}

TEST_F(EffectsLayerTest, QuickContinueIsTheOnlyCommandItTakes) {
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  CSMLayer* button = layer->FindChild(rid::BTN_QUICK_CONTINUE);
  ASSERT_NE(button, nullptr);
  // The button is hidden, yet its command is still taken, so the command does not depend on the
  // button being seen.
  EXPECT_FALSE(button->visible_);
  EXPECT_TRUE(screen_.PropagateCommand(rid::BTN_QUICK_CONTINUE));
  // The bar's arrows reach the screen's other listeners.
  EXPECT_FALSE(screen_.PropagateCommand(rid::BTN_LEFTARROW));
  EXPECT_EQ(owner.log, Log{"quick continue"});
}

TEST_F(EffectsLayerTest, TheFacePanelRisesInASceneAndSlidesInFromTheLeftInTheLab) {
  play_test::SoftwarePictureScope picture;
  // The top byte is masked off because the drawn pixels are compared by their lower 24 bits alone.
  const uint32_t frame = kFrameColour & 0xFFFFFF;
  const uint32_t face = kFaceColour & 0xFFFFFF;
  struct Case {
    int scene_index;
    POINT frame_point;  // on the frame's border when the panel is up
    POINT face_point;   // inside the face
  };
  for (const Case c : {Case{3, {68, 600}, {100, 590}}, Case{29, {2, 560}, {30, 550}}}) {
    SCOPED_TRACE(c.scene_index);
    FakeSceneOwner owner(c.scene_index);
    CGameEffectsLayer* layer = SceneLayer(owner);
    layer->StartConversation("TEST_THREE", 0, true);
    // The picture is cleared before each drawing, so a pixel left from an earlier panel position
    // cannot pass for a new one.
    auto draw = [&] {
      picture.Clear(0);
      screen_.Draw();
    };
    draw();
    EXPECT_EQ(picture.At(c.frame_point.x, c.frame_point.y), 0u) << "down at the start";
    // Half of the 500 ms rise should give about 127 of 255; the range of 100 to 200 leaves room
    // for the length of a frame.
    RunFor(250);
    draw();
    EXPECT_GT(layer->FacePanelProgress(), 100);
    EXPECT_LT(layer->FacePanelProgress(), 200);
    // Nothing is drawn outside the panel's window.
    const int window_bottom = c.scene_index == 29 ? 615 : 660;
    for (int x = 0; x < 260; ++x) EXPECT_EQ(picture.At(x, window_bottom), 0u) << x;
    // Together with the first 250 ms this makes 550 ms, just past the end of the rise.
    RunFor(300);
    draw();
    EXPECT_EQ(picture.At(c.frame_point.x, c.frame_point.y), frame);
    EXPECT_EQ(picture.At(c.face_point.x, c.face_point.y), face);
    picture.Save(c.scene_index == 29 ? "effects_face_panel_lab" : "effects_face_panel");
    screen_.DeleteLayers();
  }
}

TEST_F(EffectsLayerTest, ALineOfTwoTextLinesDrawsTwoFrames28PixelsApart) {
  play_test::SoftwarePictureScope picture;
  FakeSceneOwner owner;
  CGameEffectsLayer* layer = SceneLayer(owner);
  layer->StartConversation("TEST_THREE", 0, true);
  const uint32_t red = kGlowColour & 0xFFFFFF;
  // The frame's rows at x = 10 pixels into the text.
  auto framed_rows = [&] {
    picture.Clear(0);
    screen_.Draw();
    std::vector<int> rows;
    for (int y = 500; y < 768; ++y) {
      // The text starts at 300 + 66 = 366, and only pure red counts, so a frame still fading in
      // would not be found.
      if (picture.At(366 + 10, y) == red) rows.push_back(y);
    }
    return rows;
  };
  // The first line comes half a second after the panel starts to rise.
  RunFor(900);
  const std::vector<int> one = framed_rows();
  ASSERT_FALSE(one.empty());
  layer->AdvanceConversation(0, true);
  RunFor(400);
  const std::vector<int> two = framed_rows();
  picture.Save("effects_conversation_line");
  ASSERT_FALSE(two.empty());
  EXPECT_EQ(two.front(), one.front());
  // The top row stays and the bottom row moves down by 28: if one frame ended at row 630, two
  // would end at 658. Only the first and last rows are compared, so gaps between the frames do not
  // matter.
  EXPECT_EQ(two.back(), one.back() + 28);
}

}  // namespace
