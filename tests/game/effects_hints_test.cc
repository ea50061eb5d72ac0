// The effects layer and the hint dialogs on the data set, without a play
// screen: Brambleby Mill's picture with its speakers under the scene form of
// the effects layer, whose owner advances the conversation on every click as
// the play layer does; the one-time hint dialogs pushed over the main menu.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dialog_screens.h"
#include "front_door.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/scene_visits.h"
#include "play/effects/effects_layer.h"
#include "play/hints/hint_dlg.h"
#include "play/hints/hint_once.h"
#include "play/hints/hint_text_effect.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/sound/sound_controller.h"
#include "support/temp_folder.h"
#include "ui/particles/particle_engine.h"

namespace {

using game_test::FrontDoorGame;
using game_test::GameDriver;
using game_test::GameOptions;
using game_test::Heard;
using game_test::OpenOver;
using game_test::Settle;

int Id(const char* name) {
  return CSMResourceManager::GetResourceId(name);
}

// The play layer's part: the scene's picture (its layer file also brings
// the speakers' faces and voices), the effects layer's owner, and a click
// during a conversation moves it on.
class TalkLayer : public CSMLayer, public CSceneEffectsOwner {
 public:
  TalkLayer() : CSMLayer("Data\\Adventures\\BMB_Layer.xml") {}
  void OnStart() override { RegisterMouse(); }
  void OnDraw() override { DrawImageById(Id("BMB_BACK"), 0, 0); }
  // Claims every point, so a click anywhere on the screen can move the conversation on.
  bool HitTest(int, int) override { return true; }
  bool OnLButtonDown(uint32_t, int, int) override {
    // The pointer is null until the screen has built both layers. With no line showing, the click
    // is reported as not handled.
    if (effects == nullptr || !effects->IsShowingLine()) return false;
    effects->AdvanceConversation(0, true);
    return true;
  }

  // Completions and pauses go into one list, so an empty list shows that neither has been
  // reported.
  void OnConversationComplete(const CSMString& id) override { heard.push_back("complete " + id.str()); }
  void OnConversationPaused(const CSMString& id, int pause) override {
    heard.push_back("paused " + id.str() + " " + std::to_string(pause));
  }
  void OnQuickContinue() override {}
  bool NextGlintTarget() override { return true; }
  int GetSceneIndex() const override { return 3; }  // BMB
  CSMLayerContent* GetOwnerContent() override { return content_; }
  bool IsVisitEnding() const override { return false; }

  CGameEffectsLayer* effects = nullptr;
  std::vector<std::string> heard;
};

class TalkScreen : public CSMScreen {
 public:
  void CreateLayers() override {
    // The order matters: the effects layer takes its owner in the constructor, so the talk layer
    // comes first, and it is bound only once both layers are attached. The talk layer gets its
    // pointer back last, because its click handler treats null as nothing to advance.
    talk = new TalkLayer;
    talk->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(talk);
    effects = new CGameEffectsLayer(talk);
    effects->AttachTo(manager_, 0, 0, this, nullptr);
    layers_.push_back(effects);
    effects->BindToOwner();
    talk->effects = effects;
  }
  TalkLayer* talk = nullptr;
  CGameEffectsLayer* effects = nullptr;
};

// Whether the sound of that id is playing in the game.
bool Playing(GameDriver& game, int id) {
  // One sound can have several channels; a single one that is playing is enough.
  for (platform::AudioHandle channel : game.Manager().SoundController->SampleChannels(id)) {
    if (game.audio().ChannelIsActive(channel) == platform::ChannelActivity::kPlaying) return true;
  }
  return false;
}

TEST(EffectsLayer, FindsEveryItemItLooksUpInTheDataSet) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  TalkScreen* screen = OpenOver(*game, new TalkScreen);
  CGameEffectsLayer& effects = *screen->effects;
  // The items have different types, so they are cast to plain pointers to be checked in one list.
  for (const void* item : {static_cast<const void*>(effects.conversation_template_),
                           static_cast<const void*>(effects.reminder_), static_cast<const void*>(effects.fizzle_),
                           static_cast<const void*>(effects.sleeping_), static_cast<const void*>(effects.start_hint_),
                           static_cast<const void*>(effects.object_found_),
                           static_cast<const void*>(effects.object_hint_),
                           static_cast<const void*>(effects.bonus_found_),
                           static_cast<const void*>(effects.text_template_), static_cast<const void*>(effects.glint_),
                           static_cast<const void*>(effects.potion_glint_)}) {
    EXPECT_NE(item, nullptr);
  }
  CSMRenderer& renderer = *game->Manager().Renderer;
  for (int image : {rid::IMG_CONVERSATION_FRAME, rid::IMG_CONVERSATION_FRAME_MAP, rid::IMG_CONVERSATION_FRAME_SCREEN,
                    rid::IMG_HINTTEXT_GLOW}) {
    EXPECT_NE(renderer.GetImage(image), nullptr) << image;
  }
  EXPECT_NE(renderer.GetFont(rid::FONT_ADVENTURE_HINT), nullptr);
  for (int sequence : {rid::AS_TEXTPOPUP_FADEOUT, rid::AS_CONVERSATION_REMINDER, rid::AS_CONVERSATION_REMINDER_LAB}) {
    // The call needs somewhere to put the count; only the returned sequence is checked.
    int count = 0;
    EXPECT_NE(effects.GetAnimationSequence(sequence, count), nullptr) << sequence;
  }
  CSMSoundController& sound = *game->Manager().SoundController;
  for (int sample : {rid::IDR_OGG_FOUND_OBJECT, rid::IDR_OGG_HINT_END, rid::IDR_OGG_POTION_FIZZLE}) {
    EXPECT_TRUE(sound.HasSample(sample)) << sample;
  }
  EXPECT_NE(effects.FindChild(rid::BTN_QUICK_CONTINUE), nullptr);

  // Every line of the scene's conversations has its face and its voice.
  const CXMLSceneVisits* visits = LoadSceneVisits(*game->Manager().ResourceManager);
  ASSERT_NE(visits, nullptr);
  const Conversation* intro = visits->FindConversation("BMB1_CONVO_INTRO");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->lines.size(), 3u);
  for (const ConversationLine& line : intro->lines) {
    EXPECT_NE(renderer.GetImage(line.face_image_id), nullptr) << line.display;
    // Voices are looked up as streams, while the effect sounds above are looked up as samples.
    EXPECT_TRUE(sound.HasStream(line.sound_id)) << line.display;
    EXPECT_FALSE(line.display.IsEmpty());
  }
}

TEST(EffectsLayer, BramblebyMillsConversationIsHeardThroughToItsEnd) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  TalkScreen* screen = OpenOver(*game, new TalkScreen);
  CGameEffectsLayer& effects = *screen->effects;
  effects.StartConversation("BMB1_CONVO_INTRO", -1, true);
  // The story's default delay, then the panel rises and the first line
  // comes with its voice.
  game->RunFor(800);
  // After 800 ms the delay still holds, so the panel is fully down and silent. By 2000 ms it is
  // fully up, at 255, and the first voice is playing.
  EXPECT_EQ(effects.FacePanelProgress(), 0);
  EXPECT_FALSE(Playing(*game, Id("BMB1_VO_INTRO_1")));
  game->RunFor(1200);
  EXPECT_EQ(effects.FacePanelProgress(), 255);
  EXPECT_TRUE(Playing(*game, Id("BMB1_VO_INTRO_1")));
  EXPECT_EQ(effects.face_, Id("BMB_FACE_MILLER"));
  game->SavePicture("conversation_line");

  // Each click moves it on, with the next speaker's face and voice.
  const char* voices[] = {"BMB1_VO_INTRO_2", "BMB1_VO_INTRO_3"};
  const char* faces[] = {"BMB_FACE_WREN", "BMB_FACE_MILLER"};
  // The first of the three lines is already showing, so two clicks reach the last: i = 0 brings
  // the second line with Wren's face, i = 1 the third with the miller's again.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    game->Click(512, 300);
    game->RunFor(400);
    EXPECT_TRUE(Playing(*game, Id(voices[i])));
    EXPECT_EQ(effects.face_, Id(faces[i]));
  }
  // On the last line the conversation already counts as finished, but the owner has not been told.
  // That takes one more click, which is why the list is still empty here and holds one entry after
  // it.
  EXPECT_TRUE(effects.IsConversationFinished());
  EXPECT_TRUE(screen->talk->heard.empty());
  game->Click(512, 300);
  EXPECT_EQ(screen->talk->heard, std::vector<std::string>{"complete BMB1_CONVO_INTRO"});
  // The owner hears of the end at the click itself; the panel needs this time to go down.
  game->RunFor(700);
  EXPECT_EQ(effects.FacePanelProgress(), 0);
  EXPECT_FALSE(effects.IsShowingLine());
}

TEST(EffectsLayer, EffectsShowOverTheScene) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  TalkScreen* screen = OpenOver(*game, new TalkScreen);
  CGameEffectsLayer& effects = *screen->effects;
  // All the effects are started before any frame runs, so the picture shows them together.
  effects.ShowTextPopup("The mill wheel creaks, but it will not turn.");
  effects.ShowSleeping(37, 607, true);
  effects.GlintAt(700, 420);
  effects.FizzleAt(500, 480);
  effects.ShowFoundEffect(300, 380, Id("BMB_TEACUP"));
  effects.ShowHintPulse(Id("BMB_KEY"), 820, 520, 840, 530);
  game->RunFor(300);
  game->SavePicture("effects_over_scene");
  // Checked before the end is asked for, so that the later check for not running proves a change.
  EXPECT_TRUE(effects.sleeping_->running_);
  EXPECT_NE(effects.text_popup_, nullptr);
  // The gauge is full: the sleeping gnome's particles fade and end.
  effects.EndSleeping();
  // Ending does not stop the engine at once; it runs on until its last particles are gone, which
  // this time covers.
  game->RunFor(900);
  EXPECT_FALSE(effects.sleeping_->running_);
  // The text has been read: it goes, and with it the face panel.
  game->RunFor(4000);
  // By now 300 + 900 + 4000 = 5200 ms have passed since the text was shown.
  EXPECT_EQ(effects.text_popup_, nullptr);
}

// ---- Hint dialogs ---------------------------------------------------------------

class ListeningLayer : public CSMLayer {
 public:
  // Each message adds one entry to both lists, so the same index in points belongs to the same
  // message in heard. The point stays packed until a test unpacks it.
  void OnNotify(int source, int event, int value1, intptr_t value2, int) override {
    heard.push_back({source, event, value1});
    points.push_back(value2);
  }
  std::vector<Heard> heard;
  std::vector<intptr_t> points;
};

// Waits until a hint dialog is on top and the screens have settled, since a dialog just returned
// by ShowHintOnce may not be the top screen yet. The result is null if none is there at the end,
// so callers check it.
CHintDlg* WaitForHint(GameDriver& game) {
  EXPECT_TRUE(game.RunUntil([&] { return game.Top<CHintDlg>() != nullptr; }));
  EXPECT_TRUE(Settle(game));
  return game.Top<CHintDlg>();
}

TEST(HintDialogs, EachOneShowsOnceAndOkClosesIt) {
  struct Hint {
    uint32_t bit;
    const char* file;
    bool animated;
  };
  const Hint hints[] = {
      {hint_bits::kRollover, "Data\\HintARollover.xml", false},
      {hint_bits::kInventory, "Data\\HintAInventory.xml", true},
      {hint_bits::kReminder, "Data\\HintReminder.xml", true},
      {hint_bits::kReminder, "Data\\HintReminderLab.xml", true},
      {hint_bits::kIncorrectClicks, "Data\\HintSIncorrectClicks.xml", false},
      {hint_bits::kAdventureFirst, "Data\\HintAdventureFirst.xml", false},
      {hint_bits::kGnomeSleeping, "Data\\HintGnomeSleeping.xml", false},
      {hint_bits::kPotionReset, "Data\\HintPotionReset.xml", false},
  };
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  ListeningLayer asker;
  bool shown = false;
  for (const Hint& hint : hints) {
    SCOPED_TRACE(hint.file);
    // Two of the files share the reminder bit. Without clearing it, the second would count as
    // already shown and ShowHintOnce would return null.
    CurrentUser.ShownHintBits &= ~hint.bit;
    shown = false;
    asker.heard.clear();
    // Only the animated hints are given a layer to hear clicks. The last number, 508, comes back
    // as the source of the message the asker hears.
    CHintDlg* dialog = ShowHintOnce({&asker, false, &shown}, hint.bit, hint.file, hint.animated ? &asker : nullptr,
                                    hint.animated, 508);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shown);
    // The bit is set as soon as the hint is shown, before OK is clicked.
    EXPECT_NE(CurrentUser.ShownHintBits & hint.bit, 0u);
    ASSERT_EQ(WaitForHint(*game), dialog);
    ASSERT_NE(dialog->dialog_layer_->FindChild(rid::BTN_OK), nullptr);
    EXPECT_TRUE(Playing(*game, rid::IDR_OGG_HINT_POPUP));
    if (hint.animated) {
      // An animated hint's layer must be the click layer, with a click area that is not empty, a
      // glint and the hint's animation.
      auto* layer = dynamic_cast<CHintClickLayer*>(dialog->dialog_layer_);
      ASSERT_NE(layer, nullptr);
      EXPECT_GT(layer->click_rect_.Width(), 0);
      EXPECT_NE(layer->glint_, nullptr);
      EXPECT_NE(layer->FindFrameProcessor(rid::ANI_HINT), nullptr);
    }
    if (hint.bit == hint_bits::kInventory) game->SavePicture("hint_dialog_animated");
    if (hint.bit == hint_bits::kGnomeSleeping) game->SavePicture("hint_dialog");

    // Asked again, it shows nothing.
    EXPECT_EQ(ShowHintOnce({&asker, false, nullptr}, hint.bit, hint.file, nullptr, false, 508), nullptr);
    ASSERT_TRUE(game->Click("BTN_OK"));
    EXPECT_TRUE(Settle(*game));
    EXPECT_EQ(game->Top<CHintDlg>(), nullptr) << game->DescribeScreens();
    // Exactly one message arrives, with 511 as its value. A click that goes through the dialog
    // sends 508 there instead, as the next test shows.
    EXPECT_EQ(asker.heard, (std::vector<Heard>{Heard{508, 0, 511}}));
  }
  // Nothing while the visit ends.
  CurrentUser.ShownHintBits = 0;
  // The bit is clear, so the true flag alone holds the hint back. The bit also stays clear, so the
  // hint has not been used up and can still show later.
  EXPECT_EQ(ShowHintOnce({&asker, true, &shown}, hint_bits::kRollover, "Data\\HintARollover.xml", nullptr, false, 508),
            nullptr);
  EXPECT_EQ(CurrentUser.ShownHintBits, 0u);
}

TEST(HintDialogs, AClickOnTheBarGoesThroughTheInventoryHint) {
  FrontDoorGame game;
  ASSERT_TRUE(game.Start());
  // A listening screen lies directly under the dialog, to show that the screen below is told of
  // the click as well as the play layer.
  auto* below = OpenOver(*game, new game_test::ListeningScreen);
  ListeningLayer play_layer;
  CurrentUser.ShownHintBits = 0;
  // As the play layer's timer 32 shows it: animated, the play layer hears
  // the click.
  ASSERT_NE(ShowHintOnce({&play_layer, false, nullptr}, hint_bits::kInventory, "Data\\HintAInventory.xml",
                         &play_layer, false, 32),
            nullptr);
  ASSERT_NE(WaitForHint(*game), nullptr);
  // Away from the bar a click does nothing; on it the pointer is the
  // magnifier, and the click closes the dialog and goes through.
  game->Click(700, 100);
  EXPECT_NE(game->Top<CHintDlg>(), nullptr);
  game->MoveMouse(300, 710);
  // The cursor shape is read only after frames have run with the pointer at its new place.
  game->Frames(2);
  EXPECT_EQ(game->Manager().GetCursorShape(), kCursorMagnifier);
  game->Click(300, 710);
  EXPECT_TRUE(Settle(*game));
  EXPECT_EQ(game->Top<CHintDlg>(), nullptr);
  // A single entry also proves that the earlier click at (700, 100) sent nothing. The source is
  // the 32 passed to ShowHintOnce.
  EXPECT_EQ(play_layer.heard, (std::vector<Heard>{Heard{32, 0, 508}}));
  // The fourth value of the message carries the clicked point, packed into one number, in screen
  // coordinates.
  const POINT point = UnpackHintPoint(play_layer.points.front());
  EXPECT_EQ(point.x, 300);
  EXPECT_EQ(point.y, 710);
  EXPECT_EQ(below->heard, (std::vector<Heard>{Heard{32, 0, 508}}));
}

TEST(HintDialogs, ClicksInTheIgnoredPartOfTheClickAreaDoNothing) {
  // The file is written into the game's folder before Start, so it is in place when the hint asks
  // for it by name.
  FrontDoorGame game;
  // A dialog of the test's own: the click area is the lower half of the
  // picture, but for a square in its middle.
  std::ofstream(game.folder().path() / "HintTest.xml") << R"(<Layer>
  <Include Src="Data\HintFrame.inc"/>
  <Button ID="BTN_OK" Src="Data\Dialogs\Button.png" x="437" y="402" States="4"/>
  <Constant ID="RECT_HINT_CLICK" Type="RECT" Left="0" Top="500" Right="1024" Bottom="768"/>
  <Constant ID="RECT_HINT_CLICK_IGNORE" Type="RECT" Left="400" Top="600" Right="600" Bottom="700"/>
</Layer>)";
  ASSERT_TRUE(game.Start());
  ListeningLayer owner;
  CurrentUser.ShownHintBits = 0;
  ASSERT_NE(ShowHintOnce({&owner, false, nullptr}, 0x1000000, "HintTest.xml", &owner, false, 77), nullptr);
  CHintDlg* dialog = WaitForHint(*game);
  ASSERT_NE(dialog, nullptr);
  // The fifth argument was false, yet this is still a click layer: here a layer to hear the clicks
  // was passed.
  auto* layer = dynamic_cast<CHintClickLayer*>(dialog->dialog_layer_);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->glint_, nullptr) << "no glint in this file";
  // The point (500, 650) is inside the click area, 0 to 1024 by 500 to 768, but also inside the
  // ignored part, 400 to 600 by 600 to 700, and the ignored part wins.
  game->Click(500, 650);
  game->Frames(2);
  EXPECT_EQ(game->Top<CHintDlg>(), dialog);
  EXPECT_TRUE(owner.heard.empty());
  // At the same height but left of 400, this point is only in the click area, so the dialog closes
  // and passes it on.
  game->Click(100, 650);
  EXPECT_TRUE(Settle(*game));
  EXPECT_EQ(game->Top<CHintDlg>(), nullptr);
  EXPECT_EQ(owner.heard, (std::vector<Heard>{Heard{77, 0, 508}}));
  EXPECT_EQ(UnpackHintPoint(owner.points.front()).x, 100);
}

TEST(HintDialogs, AHintShownOnceStaysShownAfterTheGameStartsAgain) {
  // Declared before both games, so the folder and the player saved in it outlive the first game
  // and are there for the second.
  TempFolder home;
  GameOptions options;
  options.user_folder = home.path();
  {
    FrontDoorGame game(options);
    ASSERT_TRUE(game.Start());
    // The bits belong to the current player, so a named one is made first, for the second game to
    // load again.
    game_test::MakeCurrentPlayer("Hilda");
    ListeningLayer asker;
    ASSERT_NE(ShowHintOnce({&asker, false, nullptr}, hint_bits::kIncorrectClicks, "Data\\HintSIncorrectClicks.xml",
                           nullptr, false, 508),
              nullptr);
    ASSERT_NE(WaitForHint(*game), nullptr);
    ASSERT_TRUE(game->Click("BTN_OK"));
    EXPECT_TRUE(Settle(*game));
    game->Quit();  // the player is written at the end
  }
  FrontDoorGame game(options);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(CurrentUser.Name, "Hilda");
  EXPECT_NE(CurrentUser.ShownHintBits & hint_bits::kIncorrectClicks, 0u);
  ListeningLayer asker;
  // Null here comes from the bit read back from the saved player, as this game has not shown the
  // hint itself.
  EXPECT_EQ(ShowHintOnce({&asker, false, nullptr}, hint_bits::kIncorrectClicks, "Data\\HintSIncorrectClicks.xml",
                         nullptr, false, 508),
            nullptr);
  // Another hint still shows.
  EXPECT_NE(ShowHintOnce({&asker, false, nullptr}, hint_bits::kRollover, "Data\\HintARollover.xml", nullptr, false,
                         508),
            nullptr);
}

}  // namespace
