// The game's document factory, the logo button's web address and the
// players written at exit.
#include "gamedata/app/base_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "gamedata/app/game_documents.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/scene/adventure_text.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/scene/zandric_scene.h"
#include "platform/headless/memory_files.h"
#include "platform/headless/memory_settings.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"

namespace {

TEST(GameDocuments, RootNamesWithoutRegardToCase) {
  struct Case {
    const char* root;
    const std::type_info* type;  // null: no object
  } cases[] = {
      {"Adventure", &typeid(CXMLZandricScene)},         {"ADVENTURE", &typeid(CXMLZandricScene)},
      {"SceneVisits", &typeid(CXMLSceneVisits)},        {"scenevisits", &typeid(CXMLSceneVisits)},
      {"AdventureText", &typeid(CXMLAdventureText)},    {"adventuretext", &typeid(CXMLAdventureText)},
      {"Layer", nullptr},  {"Strings", nullptr},  {"Adventures", nullptr},  {"", nullptr},  {nullptr, nullptr},
  };
  // The factory hands over a raw pointer, so each result goes straight into a unique_ptr that
  // deletes it. "Adventures" is among the null cases because the whole root name has to match, not
  // just its beginning.
  for (const Case& c : cases) {
    std::unique_ptr<CSMXMLBase> object(CreateGameXMLObject(c.root));
    const std::string root = c.root != nullptr ? c.root : "(null)";
    if (c.type == nullptr) {
      EXPECT_EQ(object, nullptr) << root;
    } else {
      ASSERT_NE(object, nullptr) << root;
      // typeid on the dereferenced pointer gives the dynamic type, so a class derived from the
      // expected one would fail too, which a dynamic_cast would let through.
      EXPECT_EQ(typeid(*object), *c.type) << root;
    }
  }
}

TEST(GameDocuments, TheLoaderReadsAdventureTextsWrittenInLowerCase) {
  // The game's roots are registered before the text is parsed, since this test goes through the
  // general loader and not straight to the factory.
  RegisterGameDocuments();
  std::unique_ptr<CSMXMLBase> document = CreateXMLContent(
      "<adventuretext><Defaults><String ID='HELLO' Display='Hello there'/></Defaults></adventuretext>");
  auto* texts = dynamic_cast<CXMLAdventureText*>(document.get());
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->GetString("HELLO"), "Hello there");
  // A root that is not the game's is refused.
  EXPECT_EQ(CreateXMLContent("<Adventurer/>"), nullptr);
}

// The company and product names are globals, so the constructor keeps the old values and the
// destructor puts them back. The settings are declared before the service that points at them:
// members are destroyed in reverse order, so the service goes first.
class PartnerUrlTest : public ::testing::Test {
 protected:
  PartnerUrlTest() : saved_company_(CompanyName), saved_key_(ProductKeyName) {
    CompanyName = "Marrowick";
    ProductKeyName = "Zandric";
  }
  ~PartnerUrlTest() override {
    CompanyName = saved_company_;
    ProductKeyName = saved_key_;
  }
  // The key path repeats the two names set in the constructor; if one changes, the other has to
  // follow, or the lookup finds nothing.
  void SetAddress(const char* address) {
    settings_.tree(platform::SettingsRoot::kMachine)
        .Write("Software\\Marrowick\\Zandric", "PartnerURL", platform::SettingValue::Text(address));
  }

  platform::MemorySettings settings_;
  platform::ScopedService<platform::Settings> install_{&settings_};
  CSMString saved_company_;
  CSMString saved_key_;
};

TEST_F(PartnerUrlTest, OnlyWebAddressesAreAnswered) {
  EXPECT_EQ(GetPartnerURL(), "") << "no value";
  struct Case {
    const char* stored;
    const char* answered;
  } cases[] = {
      {"https://marrowick.example/zandric", "https://marrowick.example/zandric"},
      {"HTTP://marrowick.example", "HTTP://marrowick.example"},
      {"", ""},
      {"file:///etc/passwd", ""},
      {"/usr/bin/xterm", ""},
      {"marrowick.example", ""},
      {"javascript:alert(1)", ""},
      {"https://", ""},
      {"https://marrowick.example/a b", ""},
  };
  // Each round overwrites the same value, so the cases do not add up.
  for (const Case& c : cases) {
    SetAddress(c.stored);
    EXPECT_EQ(GetPartnerURL(), c.answered) << c.stored;
  }
  // The address is machine-wide: the same value in the player's own
  // settings is not read.
  settings_.tree(platform::SettingsRoot::kMachine) = platform::SettingsTree();
  // The machine tree was just emptied, so this well-formed address is the only one stored. An
  // empty answer therefore means that the user tree was not consulted.
  settings_.tree(platform::SettingsRoot::kUser)
      .Write("Software\\Marrowick\\Zandric", "PartnerURL", platform::SettingValue::Text("https://user.example"));
  EXPECT_EQ(GetPartnerURL(), "");
}

// A player made while the list could not be written: the exit writes the
// list again, so that the list names the player's file.
TEST(BaseAppPlayers, TheExitWritesTheListWhenItsLastSaveFailed) {
  platform::MemoryFiles files;
  platform::ScopedService<platform::Files> install(&files);
  ASSERT_TRUE(files.CreateFolder("\\players"));
  const CSMString saved_folder = SharedFolder;
  // The folder ends in a backslash because file names are appended to it directly.
  SharedFolder = "\\players\\";
  UserList = CUserListData();
  // A default player has id -1, and saving it succeeds without writing a file, so only the list
  // matters in this test.
  CurrentUser = CUserData();
  ASSERT_EQ(UserList.AddPlayer("Ann"), 0);
  UserList.CurrentPlayerId = 0;
  // This save puts a list with only Ann on disk. Bo is added afterwards and his save fails, so he
  // exists in memory alone until the exit.
  ASSERT_TRUE(UserList.Save());
  ASSERT_EQ(UserList.AddPlayer("Bo"), 1);
  files.set_fail_writes(true);
  EXPECT_FALSE(UserList.Save());
  // Writing has to work again before the exit, or the second attempt would fail like the first.
  files.set_fail_writes(false);
  {
    CBaseApp app;
    app.SaveUserData();
  }
  // A separate object reads the file, so finding player 1 proves that the list was written after
  // the failed save.
  CUserListData read;
  EXPECT_TRUE(read.Load());
  EXPECT_NE(read.FindPlayer(1), nullptr) << "Bo is listed";
  // A list whose last save went through is not written again.
  const std::vector<uint8_t> written = *files.GetFile("\\players\\list.usr");
  // The name is changed directly in the entry, with no save tried. The unchanged bytes below show
  // that the exit goes by the result of the last save and does not compare contents.
  UserList.Entries.back()->Name = "Cy";
  {
    CBaseApp app;
    app.SaveUserData();
  }
  EXPECT_EQ(*files.GetFile("\\players\\list.usr"), written);
  UserList = CUserListData();
  SharedFolder = saved_folder;
}

}  // namespace
