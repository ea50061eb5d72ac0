// The scenes of the game's own data set, as the build lays them out: each
// scene file and its pictures (declared by the scene's layer file), and the
// first scene's visits and click texts, read through the resource archive
// like the game does. Every object is drawn and found by its own pixels; the
// picture of each drawn scene is written to test-pictures/<code>_Scene.png
// in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/resource_name_table.h"
#include "gamedata/scene/adventure_text.h"
#include "gamedata/scene/fake_play_layer.h"
#include "gamedata/scene/scene_documents.h"
#include "gamedata/scene/scene_visits.h"
#include "gamedata/scene/xml_reading.h"
#include "gamedata/scene/zandric_scene.h"
#include "gamedata/tables/potion_tables.h"
#include "gamedata/tables/scene_codes.h"
#include "platform/linux/linux_files.h"
#include "platform/service.h"
#include "runtime/codec/png_writer.h"
#include "runtime/core/app_globals.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"

namespace {

constexpr int32_t kBMB = 3;

template <class Base = ::testing::Test>
class BuiltSceneFixture : public Base {
 protected:
  void SetUp() override {
    AppFolder = ZANDRIC_GAME_FOLDER "\\";
    SetResourceNameTableFiller(&FillResourceNameTable);
    RegisterResourceNames();
    RegisterSceneDocuments();
    ASSERT_TRUE(manager_.OpenArchive(AppFolder + "Resources.mwr"))
        << "no Resources.mwr in " << ZANDRIC_GAME_FOLDER;
  }
  void TearDown() override {
    SceneVisitsCache = nullptr;
    AdventureTextCache = nullptr;
    SetResourceNameTableFiller(nullptr);
    ResetResourceNames();
    ResetAppGlobals();
  }

  // The pictures a layer file declares, each under its id, from the archive.
  void LoadDeclaredImages(const char* layer_file) {
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> text = manager_.LoadData(AppFolder + layer_file, &size);
    ASSERT_NE(text, nullptr) << layer_file;
    CSMXMLNode layer = XMLDocumentRoot(CSMXMLNode::ParseString(reinterpret_cast<const char*>(text.get())));
    ASSERT_TRUE(NameIs(layer, "Layer")) << layer_file;
    for (int i = 0; i < layer.GetChildCount(); ++i) {
      CSMXMLNode image = layer.GetChild(i);
      if (!NameIs(image, "Image")) continue;
      const char* src = image.GetAttribute("Src");
      std::unique_ptr<uint8_t[]> bytes = manager_.LoadData(AppFolder + src, &size);
      ASSERT_NE(bytes, nullptr) << src;
      auto picture = std::make_unique<CSMImage>();
      ASSERT_TRUE(
          picture->LoadFromMemory(bytes.get(), static_cast<size_t>(size), ImageTypeFromExtension(src)))
          << src;
      layer_.AdoptImage(ResourceIdAttribute(image, "ID"), std::move(picture));
    }
  }

  platform::LinuxFiles files_;
  platform::ScopedService<platform::Files> install_{&files_};
  CSMResourceManager manager_{nullptr, nullptr};
  FakePlayLayer layer_;
};
using BuiltSceneTest = BuiltSceneFixture<>;

bool SolidAt(const CSMImage& image, int x, int y) {
  return image.IsOpaqueAt(x, y, 10, 0);
}

// The scenes without a script of their own, which play through the
// activities alone.
class PlainSceneTest : public BuiltSceneFixture<::testing::TestWithParam<const char*>> {};

TEST_P(PlainSceneTest, IsDrawnAndEveryObjectIsFoundByItsPixels) {
  const std::string code = GetParam();
  std::unique_ptr<CSMXMLBase> document(
      manager_.LoadXML(("Data\\Adventures\\" + code + "_Scene.xml").c_str(), false));
  auto* scene = dynamic_cast<CXMLZandricScene*>(document.get());
  ASSERT_NE(scene, nullptr);
  LoadDeclaredImages(("Data\\Adventures\\" + code + "_Layer.xml").c_str());

  // Every object has its picture; everything takes part, as in a scene where
  // each object is asked for at once.
  int kinds[4] = {0, 0, 0, 0};
  for (CGameBaseObject* object : scene->GetObjectList()) {
    ASSERT_NE(layer_.GetImage(object->id_), nullptr) << GetResourceName(object->id_) << " has no picture";
    ++kinds[object->GetKind()];
    if (auto* adventure = dynamic_cast<CAdventureObject*>(object)) adventure->state_ = kStateActive;
    if (auto* collection = dynamic_cast<CCollectionObject*>(object))
      collection->active_ = collection->has_name_;
    if (auto* bonus = dynamic_cast<CBonusObject*>(object)) bonus->visible_ = true;
  }
  for (int kind = 0; kind < 4; ++kind) EXPECT_GT(kinds[kind], 0) << "objects of kind " << kind;

  CSMImage picture;
  ASSERT_TRUE(FakePlayLayer::MakeImage(picture, 1024, 768));
  FakePlayLayer::FillPixels(picture, RECT{0, 0, 1024, 768}, 0xFF000000);
  scene->DrawObjects(layer_, &picture, -1, true, nullptr);

  std::vector<uint32_t> argb(1024 * 768);
  for (int y = 0; y < 768; ++y) {
    const uint8_t* row = picture.Row(y);
    for (int x = 0; x < 1024; ++x) {
      argb[y * 1024 + x] = 0xFF000000u | row[x * 4 + 2] << 16 | row[x * 4 + 1] << 8 | row[x * 4];
    }
  }
  const std::filesystem::path pictures = ZANDRIC_TEST_PICTURES;
  std::filesystem::create_directories(pictures);
  EXPECT_TRUE(WritePng((pictures / (code + "_Scene.png")).string(), argb.data(), 1024, 768));

  for (CGameBaseObject* object : scene->GetObjectList()) {
    const std::string name = GetResourceName(object->id_);
    const CSMImage& image = *layer_.GetImage(object->id_);
    if (object->GetKind() == kBonusObjectKind) {
      // Drawn, but its rectangle is never refreshed: the bonus item stays
      // where the scene file put it, without a size, and takes no clicks.
      EXPECT_TRUE(object->rect_.Empty()) << name;
      EXPECT_TRUE(
          SolidAt(picture, object->rect_.left + image.width_ / 2, object->rect_.top + image.height_ / 2));
      continue;
    }
    ASSERT_EQ(object->rect_.Width(), image.width_) << name;
    if (!object->IsClickable()) {
      EXPECT_EQ(name, code + "_BACK") << "only the painted picture takes no clicks";
      continue;
    }
    // A solid pixel of the object finds it (unless an object above covers
    // all of it, which the scene must not do).
    bool found = false;
    for (int y = 0; y < image.height_ && !found; ++y) {
      for (int x = 0; x < image.width_ && !found; ++x) {
        found = SolidAt(image, x, y) && scene->FindObjectAt(layer_, kAnyObjectKind, object->rect_.left + x,
                                                            object->rect_.top + y) == object;
      }
    }
    EXPECT_TRUE(found) << name << " cannot be found at any of its pixels";
    // A transparent pixel inside its rectangle, far from its solid ones, does
    // not find it.
    bool clear = false;
    for (int y = 0; y < image.height_ && !clear; ++y) {
      for (int x = 0; x < image.width_ && !clear; ++x) {
        if (image.IsOpaqueAt(x, y, 10, 5)) continue;
        clear = true;
        EXPECT_NE(scene->FindObjectAt(layer_, kAnyObjectKind, object->rect_.left + x, object->rect_.top + y),
                  object)
            << name << " at a transparent pixel " << x << ", " << y;
      }
    }
    EXPECT_TRUE(clear) << name << " has no transparent pixel away from its outline";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlainSceneTest, ::testing::Values("BMB", "MMG", "NBF", "TKS", "WWS"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

TEST_F(BuiltSceneTest, BrambleMillVisitsAndTexts) {
  std::unique_ptr<CSMXMLBase> document(manager_.LoadXML("Data\\Adventures\\BMB_Scene.xml", false));
  auto* scene = dynamic_cast<CXMLZandricScene*>(document.get());
  ASSERT_NE(scene, nullptr);
  CXMLSceneVisits* visits = LoadSceneVisits(manager_);
  ASSERT_NE(visits, nullptr);

  // The first visit searches: the scene offers at least twelve entries.
  CSceneVisit* search = visits->GetVisit(kBMB, 0);
  ASSERT_NE(search, nullptr);
  ASSERT_GE(search->GetActivityCount(), 1);
  auto* hidden = dynamic_cast<CActivityHiddenObject*>(search->GetActivity(0));
  ASSERT_NE(hidden, nullptr);
  // The miller thanks the player with the dandelions of Hoi Polloi.
  EXPECT_EQ(hidden->ingredient_, FindIngredientIndex("INGREDIENT_DANDELIONS"));
  int entries = 0;
  SceneObjectWalk walk;
  for (CCollectionObject* object = scene->FirstCollectionObject(walk); object;
       object = scene->NextCollectionObject(walk)) {
    entries += object->has_name_ && object->active_visit_ == 0 && object->group_ <= 1;
  }
  EXPECT_GE(entries, 12);
  for (const CSMString& name : hidden->visible_adventure_items_) {
    EXPECT_NE(scene->FindAdventureObject(CSMResourceManager::GetResourceId(name.c_str())), nullptr)
        << name.c_str();
  }

  // The second visit gathers dandelions, one group of pieces.
  auto* gathering = dynamic_cast<CActivityIngredientCollection*>(visits->GetVisit(kBMB, 1)->GetActivity(0));
  ASSERT_NE(gathering, nullptr);
  EXPECT_EQ(gathering->ingredient_, FindIngredientIndex("INGREDIENT_DANDELIONS"));
  auto* sample = dynamic_cast<CCollectionObject*>(
      scene->FindObject(CSMResourceManager::GetResourceId(gathering->sample_object_id_.c_str())));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->active_visit_, 1);
  scene->LinkGroupMembers(scene->FindGroupLeader(sample->display_name_), false);
  EXPECT_EQ(sample->CountVisiblePieces(*scene), 5);

  CXMLAdventureText* texts = LoadAdventureText(manager_);
  ASSERT_NE(texts, nullptr);
  const int32_t wheel = CSMResourceManager::GetResourceId("BMB_MILLWHEEL");
  EXPECT_EQ(texts->GetText(kClearText, wheel, 0, -1), "The wheel turns slowly in the brook.");
  EXPECT_FALSE(
      texts->GetText(kIncorrectText, CSMResourceManager::GetResourceId("BMB_KEY"), 0, wheel).IsEmpty());
}

}  // namespace
