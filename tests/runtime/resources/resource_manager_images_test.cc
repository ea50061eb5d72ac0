#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "runtime/core/app_globals.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/screen/screen_manager_fakes.h"
#include "support/tga_image.h"

namespace {

TEST(ResourceManagerImagesTest, RegistrationAndUseCountsOfDeferredImages) {
  platform::HeadlessPlatform platform;
  AppFolder = "/game\\";
  platform.files.SetFile("/game/Data/Rock.tga", test_support::SolidTga(4, 3));
  platform.files.SetFile("/game/Data/Tree.tga", test_support::SolidTga(2, 2));
  CSMRenderer renderer;
  CSMResourceManager manager(nullptr, &renderer);
  const char* rock = "/game\\Data\\Rock.tga";
  const char* tree = "/game\\Data\\Tree.tga";

  // The same path gives the same id and is read once, under its name or
  // none.
  const int32_t rock_id = manager.RegisterImage(rock, "IMG_ROCK", false, -1, false);
  EXPECT_EQ(rock_id, CSMResourceManager::GetResourceId("IMG_ROCK"));
  ASSERT_NE(renderer.GetImage(rock_id), nullptr);
  EXPECT_EQ(renderer.GetImage(rock_id)->GetWidth(), 4);
  EXPECT_EQ(manager.RegisterImage(rock, "IMG_ROCK", false, -1, false), rock_id);
  EXPECT_EQ(manager.RegisterImage(rock, "", false, -1, false), rock_id);
  EXPECT_EQ(platform.files.open_reads(), 1u);
  // Another ID name of the file gets the picture under its own id (a
  // second layer file naming the same picture otherwise shows nothing by
  // that name); the path keeps its first id.
  const int32_t other_id = manager.RegisterImage(rock, "IMG_OTHER", false, -1, false);
  EXPECT_EQ(other_id, CSMResourceManager::GetResourceId("IMG_OTHER"));
  ASSERT_NE(renderer.GetImage(other_id), nullptr);
  EXPECT_EQ(renderer.GetImage(other_id)->GetWidth(), 4);
  EXPECT_NE(renderer.GetImage(other_id), renderer.GetImage(rock_id));
  EXPECT_EQ(manager.RegisterImage(rock, nullptr, false, -1, false), rock_id);
  EXPECT_EQ(platform.files.open_reads(), 2u);
  // A missing file keeps its id too and is not looked for again.
  const int32_t missing = manager.RegisterImage("/game\\Data\\None.tga", "", false, -1, false);
  EXPECT_GE(missing, kFirstCounterResourceId);
  EXPECT_EQ(manager.RegisterImage("/game\\Data\\None.tga", "", false, -1, false), missing);
  EXPECT_EQ(renderer.GetImage(missing), nullptr);

  // Deferred under an empty ID name: a new id each time, nothing loaded.
  const size_t reads = platform.files.open_reads();
  const int32_t first = manager.RegisterImage(tree, "", false, -1, true);
  const int32_t second = manager.RegisterImage(tree, nullptr, false, -1, true);
  EXPECT_NE(first, second);
  EXPECT_EQ(platform.files.open_reads(), reads);

  // Acquired by two contents: loaded once, freed when both have let go, and
  // loaded again by the next acquisition.
  const int32_t tree_id = manager.RegisterImage(tree, "IMG_TREE", false, -1, true);
  DeferredImageUses menu{{tree_id, {1, 0}}};
  DeferredImageUses dialog{{tree_id, {2, 0}}};
  manager.AcquireContentImages(menu);
  EXPECT_TRUE(menu[tree_id].held);
  ASSERT_NE(renderer.GetImage(tree_id), nullptr);
  manager.AcquireContentImages(dialog);  // manual entries wait for code
  EXPECT_FALSE(dialog[tree_id].held);
  manager.AcquireImage(tree_id, dialog);
  EXPECT_TRUE(dialog[tree_id].held);
  EXPECT_EQ(platform.files.open_reads(), reads + 1);
  manager.ReleaseContentImages(menu);
  EXPECT_FALSE(menu[tree_id].held);
  EXPECT_NE(renderer.GetImage(tree_id), nullptr);
  manager.ReleaseContentImages(dialog);
  EXPECT_EQ(renderer.GetImage(tree_id), nullptr);
  manager.ReleaseContentImages(dialog);  // nothing held: no count below zero
  manager.AcquireContentImages(menu);
  EXPECT_NE(renderer.GetImage(tree_id), nullptr);
  EXPECT_EQ(platform.files.open_reads(), reads + 2);

  // Two layers built from one content: each holds a use of its own, and
  // the image goes only with the second.
  manager.ReleaseContentImages(menu);
  ASSERT_EQ(renderer.GetImage(tree_id), nullptr);
  manager.AcquireContentImages(menu);
  manager.AcquireContentImages(menu);
  manager.ReleaseContentImages(menu);
  EXPECT_NE(renderer.GetImage(tree_id), nullptr) << "the second layer still shows it";
  manager.ReleaseContentImages(menu);
  EXPECT_EQ(renderer.GetImage(tree_id), nullptr) << "released by both layers";
  EXPECT_FALSE(menu[tree_id].held);

  // An id without a deferred record is not the counting's business.
  DeferredImageUses other;
  manager.AcquireImage(rock_id, other);
  EXPECT_TRUE(other.empty());
  ResetAppGlobals();
  ResetResourceNames();
}

}  // namespace

namespace {

std::vector<std::string>* steps_seen = nullptr;

void LoadStep() {
  // The names are in and the manager to read through is there, although
  // the screen manager is still starting.
  steps_seen->push_back("load " + GetResourceName(kHardware3DConfirmTextId) +
                        (CSMResourceManager::Current() != nullptr ? " with a manager" : ""));
}
void FreeStep() {
  steps_seen->push_back("free");
}

TEST(ResourceManagerImagesTest, GlobalDocumentsLoadAtStartAndGoWithTheManager) {
  std::vector<std::string> steps;
  steps_seen = &steps;
  SetGlobalDocumentSteps(&LoadStep, &FreeStep);
  {
    screen_test::ManagerWorld world;
    ASSERT_TRUE(world.started);
    EXPECT_EQ(steps, (std::vector<std::string>{"load IDS_3DHARDWARE_CONFIRM with a manager"}));
  }
  EXPECT_EQ(steps.back(), "free");
  SetGlobalDocumentSteps(nullptr, nullptr);
  steps_seen = nullptr;
  ResetResourceNames();
}

}  // namespace
