// Drawing a scene's objects and finding them by their pixels.
#include <gtest/gtest.h>

#include "gamedata/scene/fake_play_layer.h"
#include "gamedata/scene/scene_fixtures.h"
#include "gamedata/scene/zandric_scene.h"
#include "runtime/core/file_limits.h"

namespace {

// All three colours have full alpha, so an equality check against PixelAt also proves that the
// pixel is opaque.
constexpr uint32_t kRed = 0xFF0000FF;  // 0xAABBGGRR
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

// The pixel's colour as 0xAABBGGRR.
uint32_t PixelAt(const CSMImage& image, int x, int y) {
  // A pixel takes four bytes in the order blue, green, red, alpha, so the bytes 00 00 FF FF come
  // out as 0xFF0000FF, which is kRed.
  const uint8_t* p = image.Row(y) + x * 4;
  // The casts come before the shifts because a uint8_t is promoted to a signed int, and an alpha
  // of 255 shifted by 24 would not fit into one.
  return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
         static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// Holds one fake play layer, one target picture and the scene under test. The layer and the target
// live for the whole test while Load may replace the scene, so registered images, recorded blits
// and counters carry over from one scene to the next.
class SceneDrawTest : public SceneDataTest {
 protected:
  // Replaces the whole scene: pointers from an earlier Find or Adventure are dead afterwards, and
  // highlights have to be set again on the new objects.
  void Load(const char* text) { scene_ = ReadDocument<CXMLZandricScene>(text); }
  CGameBaseObject* Find(const char* name) const { return scene_->FindObject(Id(name)); }
  CAdventureObject* Adventure(const char* name) const { return scene_->FindAdventureObject(Id(name)); }
  // Draws into the shared target, which is not cleared first, so pixels of an earlier draw stay
  // where nothing covers them. The default zoom of -1 stands for the main picture, outside any
  // zoom.
  void Draw(int zoom = -1, const CGameBaseObject* rollover = nullptr) {
    scene_->DrawObjects(layer_, &target_, zoom, true, rollover);
  }
  // A fatal failure here keeps the test body from running, so the tests can use target_ without
  // checking it.
  void SetUp() override { ASSERT_TRUE(FakePlayLayer::MakeImage(target_, 200, 200)); }

  FakePlayLayer layer_;
  CSMImage target_;
  std::unique_ptr<CXMLZandricScene> scene_;
};

// A covers 10 to 30 and B covers 20 to 40 on both axes. The point (25, 25) therefore lies in both
// and shows which one wins, while (35, 35) lies in B alone.
TEST_F(SceneDrawTest, TheFirstObjectOfTheFileLiesOnTopAndIsHitFirst) {
  Load(
      "<Adventure><Object Type='ADVENTURE' ID='A' State='ACTIVE' x='10' y='10'/>"
      "<Object Type='ADVENTURE' ID='B' State='ACTIVE' x='20' y='20'/></Adventure>");
  layer_.AddSolidImage(Id("A"), 20, 20, RECT{0, 0, 20, 20}, kRed);
  layer_.AddSolidImage(Id("B"), 20, 20, RECT{0, 0, 20, 20}, kBlue);
  // Rectangles are empty until the first draw that refreshes them.
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 25, 25), nullptr);
  // This draw also stores each object's rectangle, which the hit checks below depend on; the same
  // query at (25, 25) found nothing before it.
  Draw();
  EXPECT_EQ(PixelAt(target_, 25, 25), kRed);
  EXPECT_EQ(PixelAt(target_, 35, 35), kBlue);
  EXPECT_EQ(Find("A")->rect_, (RECT{10, 10, 30, 30}));
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 25, 25), Find("A"));
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAdventureObjectKind, 35, 35), Find("B"));
  // A lies under this point but is an adventure object, so the kind filter rejects it.
  EXPECT_EQ(scene_->FindObjectAt(layer_, kHintObjectKind, 25, 25), nullptr);
  // Drawing order: B first, A over it.
  ASSERT_EQ(layer_.blits.size(), 2u);
  EXPECT_EQ(layer_.blits[0].id, Id("B"));
}

// Uses a picture with a single solid pixel, so a hit can only come from searching around the
// click, not from the object's 41 by 41 rectangle.
TEST_F(SceneDrawTest, ClicksFindSolidPixelsWithinTheRadius) {
  Load("<Adventure><Object Type='ADVENTURE' ID='DOT' State='ACTIVE' x='100' y='100'/></Adventure>");
  CSMImage* dot = layer_.AddImage(Id("DOT"), 41, 41);
  // The right and bottom edges are exclusive, so this fills just the pixel (20, 20); with the
  // object at (100, 100) it lands at (120, 120).
  FakePlayLayer::FillPixels(*dot, RECT{20, 20, 21, 21}, kRed);
  Draw();
  struct Case {
    int dx, dy;
    bool hit;
  };
  // The solid pixel is at (120, 120); a click 4 pixels away in any direction
  // finds it, one 6 pixels away does not.
  const Case cases[] = {{0, 0, true},   {4, 0, true},  {-4, 0, true},  {0, 4, true},
                        {0, -4, true},  {6, 0, false}, {-6, 0, false}, {0, 6, false},
                        {0, -6, false}, {4, 4, true},  {5, 0, true},   {-5, 0, false}};
  // The searched area is a square, not a circle: (4, 4) hits although it is about 5.7 pixels away,
  // while (-5, 0) misses. It is also one pixel wider to the left of the click than to the right: a
  // click at x = 125 reaches the pixel at 120, one at 115 does not.
  for (const Case& c : cases) {
    const CGameBaseObject* found = scene_->FindObjectAt(layer_, kAnyObjectKind, 120 + c.dx, 120 + c.dy);
    EXPECT_EQ(found != nullptr, c.hit) << c.dx << ", " << c.dy;
  }
}

// Being drawn and being hit are separate properties, and each object here stands for another
// combination of them. The objects are placed apart so that every sampled pixel belongs to one
// object only.
TEST_F(SceneDrawTest, WhatIsDrawnAndWhatIsHit) {
  Load(
      "<Adventure><Object Type='ADVENTURE' ID='MASK' State='ACTIVE_MASK' x='0' y='0'/>"
      "<Object Type='ADVENTURE' ID='SHOWN' State='VISIBLE' x='40' y='0'/>"
      "<Zoom Index='1'><Object Type='ADVENTURE' ID='CLOSE' State='ACTIVE' x='80' y='0'/></Zoom>"
      "<Object Type='HINT' ID='HINT' x='120' y='0'/>"
      "<Object Type='COLLECTION' ID='BONUS_ITEM' x='0' y='100'/></Adventure>");
  for (const char* name : {"MASK", "SHOWN", "CLOSE", "HINT", "BONUS_ITEM"}) {
    layer_.AddSolidImage(Id(name), 20, 20, RECT{0, 0, 20, 20}, kBlue);
  }
  auto* hint = dynamic_cast<CHintObject*>(Find("HINT"));
  // The overlay is set up by hand: half as wide as the hint object's picture, it shows green at x
  // = 120 to 129 and leaves blue visible from 130 on.
  hint->overlay_image_ = std::make_unique<CSMImage>();
  FakePlayLayer::MakeImage(*hint->overlay_image_, 20, 20);
  FakePlayLayer::FillPixels(*hint->overlay_image_, RECT{0, 0, 10, 20}, kGreen);
  hint->has_overlay_ = true;
  // The document gives this object the type COLLECTION, yet it must be a CBonusObject; otherwise
  // the cast would give null and the next line would fail.
  auto* bonus = dynamic_cast<CBonusObject*>(Find("BONUS_ITEM"));
  bonus->visible_ = true;
  // Deliberately smaller than the 20 by 20 picture. The pixel (10, 110) checked below lies outside
  // this rectangle, so drawing cannot be relying on it, and a refresh would show as a changed
  // value.
  bonus->rect_ = RECT{0, 100, 5, 105};

  Draw();
  // Only the alpha is compared: the target starts out transparent, so an alpha of 0 means that
  // nothing was drawn here.
  EXPECT_EQ(PixelAt(target_, 10, 10) >> 24, 0u) << "a click area is not drawn";
  EXPECT_EQ(PixelAt(target_, 50, 10), kBlue);
  EXPECT_EQ(PixelAt(target_, 90, 10) >> 24, 0u) << "another zoom's object is not drawn";
  EXPECT_EQ(PixelAt(target_, 125, 10), kGreen) << "the overlay lies over its hint object";
  EXPECT_EQ(PixelAt(target_, 135, 10), kBlue);
  EXPECT_EQ(PixelAt(target_, 10, 110), kBlue) << "the bonus item is drawn";
  EXPECT_EQ(bonus->rect_, (RECT{0, 100, 5, 105})) << "its rectangle is never refreshed";

  // The click area left no pixel in the target but is still hit, because the search reads the
  // object's own picture rather than the drawn result.
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 10, 10), Find("MASK"));
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 50, 10), nullptr) << "drawn only";
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 125, 10), Find("HINT"));

  // In zoom 1 the zoom's object is drawn and hit, and the main picture's
  // objects are drawn but not hit; the default hint object still is.
  layer_.zoom = 1;
  // The zoom is given twice: the draw takes it as an argument, while FindObjectAt has no such
  // parameter and follows layer_.zoom.
  Draw(1);
  EXPECT_EQ(PixelAt(target_, 90, 10), kBlue);
  // Set by hand to the place of the 20 by 20 picture at (80, 0), so the hit check does not depend
  // on what the draw stored.
  Find("CLOSE")->rect_ = RECT{80, 0, 100, 20};
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 90, 10), Find("CLOSE"));
  // The same point found MASK while the main picture was shown.
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 10, 10), nullptr);
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 125, 10), Find("HINT"));
}

TEST_F(SceneDrawTest, RolloverAndHighlightGlows) {
  layer_.halo = SceneHaloSettings{0x00123456, 3, 4, 0};
  // The click area glows under the pointer: its halo at (left - S, top - S).
  Load("<Adventure><Object Type='ADVENTURE' ID='AREA' State='ACTIVE_MASK' x='50' y='50'/></Adventure>");
  layer_.AddSolidImage(Id("AREA"), 10, 10, RECT{0, 0, 10, 10});
  Draw(-1, Find("AREA"));
  EXPECT_EQ(layer_.halos_made, 1);
  // The object's left edge is at 50, so x = 48 can only have been coloured by the halo reaching
  // out beyond it.
  EXPECT_GT(PixelAt(target_, 48, 55) >> 24, 0u) << "halo beside the object";
  // The mask drops the alpha, which may vary within a halo, and leaves the colour from the
  // settings. This request is served from the kept halo, as the count of 1 below confirms.
  EXPECT_EQ(PixelAt(*scene_->GetHaloImage(layer_, Id("AREA"), false), 1, 8) & 0xFFFFFF, 0x123456u);
  Draw(-1, Find("AREA"));
  EXPECT_EQ(layer_.halos_made, 1) << "halos are kept";
  // The white halo is kept apart from the coloured one of the same object, so asking for it makes
  // a second picture.
  CSMImage* white = scene_->GetHaloImage(layer_, Id("AREA"), true);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(PixelAt(*white, 1, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(layer_.halos_made, 2);
  scene_->ClearImageCaches();
  // With the caches emptied the coloured halo has to be made again, which raises the count from 2
  // to 3.
  scene_->GetHaloImage(layer_, Id("AREA"), false);
  EXPECT_EQ(layer_.halos_made, 3);
  EXPECT_EQ(scene_->GetHaloImage(layer_, Id("NO_IMAGE"), false), nullptr);

  // A highlighted object takes the rollover object's place for the rest of
  // the pass: drawn before the rollover object, it stops that one's glow.
  struct Case {
    const char* file;
    size_t glows;
  };
  // The last object of the file is drawn first. In the first file H comes before R in drawing
  // order, takes over the rollover's place, and only H glows. In the second R is drawn with its
  // glow before H is reached, so both glow.
  const Case cases[] = {
      {"<Adventure><Object Type='ADVENTURE' ID='R' State='ACTIVE' GlowID='R_GLOW' xGlow='1' yGlow='2'/>"
       "<Object Type='ADVENTURE' ID='H' State='INACTIVE' GlowID='H_GLOW' xGlow='3' yGlow='4'/></Adventure>",
       1},
      {"<Adventure><Object Type='ADVENTURE' ID='H' State='INACTIVE' GlowID='H_GLOW' xGlow='3' yGlow='4'/>"
       "<Object Type='ADVENTURE' ID='R' State='ACTIVE' GlowID='R_GLOW' xGlow='1' yGlow='2'/></Adventure>",
       2},
  };
  for (const Case& c : cases) {
    Load(c.file);
    // Has to follow Load, which has just made new objects.
    Find("H")->SetHighlighted(true);
    // The layer outlives the scene, so the blits of the previous case would be counted again
    // without this.
    layer_.blits.clear();
    Draw(-1, Find("R"));
    size_t glows = 0;
    for (const auto& blit : layer_.blits) {
      if (blit.id == Id("H_GLOW")) {
        EXPECT_EQ((POINT{blit.x, blit.y}), (POINT{3, 4}));
      }
      if (blit.id == Id("R_GLOW")) {
        EXPECT_EQ((POINT{blit.x, blit.y}), (POINT{1, 2}));
      }
      // Each comparison adds 0 or 1, so this counts the blits of either glow picture.
      glows += blit.id == Id("H_GLOW") || blit.id == Id("R_GLOW");
    }
    EXPECT_EQ(glows, c.glows);
    scene_->ClearHighlights();
    EXPECT_FALSE(Find("H")->IsHighlighted());
  }
}

// With a reference object the scene is shifted so that the reference's glow picture starts at (0,
// 0). Without one the objects keep their scene positions.
TEST_F(SceneDrawTest, DrawingIntoAGlowPicture) {
  layer_.halo.size = 4;
  Load(
      "<Adventure><Object Type='ADVENTURE' ID='GLOWING' State='ACTIVE' x='100' y='110' GlowID='G' xGlow='90' "
      "yGlow='95'/><Object Type='ADVENTURE' ID='PLAIN' State='ACTIVE' x='30' y='40'/></Adventure>");
  struct Case {
    const char* reference;
    bool show_rollover;
    POINT plain_at;  // where PLAIN lands in the picture
    bool glow;       // the reference's glow image is drawn
  };
  // GLOWING names its glow position, (90, 95), so PLAIN lands at 30 - 90 = -60 and 40 - 95 = -55.
  // PLAIN has no glow picture; the origin is then its position less the halo size, (26, 36), which
  // puts PLAIN itself at (4, 4). Turning the rollover off drops the glow but keeps the shift.
  const Case cases[] = {
      {nullptr, true, {30, 40}, false},
      {"GLOWING", true, {-60, -55}, true},
      {"GLOWING", false, {-60, -55}, false},
      {"PLAIN", true, {4, 4}, false},
  };
  for (const Case& c : cases) {
    layer_.blits.clear();
    scene_->DrawObjectsToImage(c.reference ? Find(c.reference) : nullptr, layer_, &target_, -1,
                               c.show_rollover);
    bool glow = false;
    for (const auto& blit : layer_.blits) {
      if (blit.id == Id("PLAIN")) {
        EXPECT_EQ((POINT{blit.x, blit.y}), c.plain_at);
      }
      if (blit.id == Id("G")) {
        glow = true;
        EXPECT_EQ((POINT{blit.x, blit.y}), (POINT{0, 0}));
      }
    }
    EXPECT_EQ(glow, c.glow) << (c.reference ? c.reference : "none");
  }
  // PLAIN stands at x = 30, so a refreshed rectangle could not end at 0.
  EXPECT_EQ(Find("PLAIN")->rect_.right, 0) << "no rectangle refresh";
}

// Positions at the int limit (damaged data) saturate as they are read, so
// that zoom offsets, sizes and the origins of glow pictures add up in range.
TEST_F(SceneDrawTest, PositionsAtTheLimitSaturate) {
  Load(
      "<Adventure><Zoom Index='1' x='2147483647' y='-2147483648'><Object Type='ADVENTURE' ID='FAR' "
      "State='ACTIVE' x='2147483647' y='-2147483648' GlowID='G' xGlow='-2147483648' yGlow='2147483647'/></Zoom>"
      "<Object Type='ADVENTURE' ID='NEAR' State='ACTIVE' x='-2147483648' y='2147483647'/>"
      "<HintText x='2147483647' y='2147483647'/></Adventure>");
  layer_.AddSolidImage(Id("FAR"), 20, 20, RECT{0, 0, 20, 20}, kRed);
  layer_.AddSolidImage(Id("NEAR"), 20, 20, RECT{0, 0, 20, 20}, kRed);
  // The loop checks nothing by itself: it drives the extreme values through drawing in both views,
  // and through glow pictures with and without a glow position. The stored results are compared
  // afterwards.
  for (int zoom : {-1, 1}) {
    Draw(zoom, Find("FAR"));
    for (const char* reference : {"FAR", "NEAR"}) {
      scene_->DrawObjectsToImage(Find(reference), layer_, &target_, zoom, true);
    }
  }
  // Position and offset are each cut to the limit before they are added, so their sum is twice the
  // limit and still fits an int.
  EXPECT_EQ(Find("FAR")->rect_.left, 2 * kFileCoordinateLimit) << "the position and the zoom's offset";
  EXPECT_EQ(Find("FAR")->rect_.top, -2 * kFileCoordinateLimit);
  EXPECT_EQ(Find("NEAR")->rect_.left, -kFileCoordinateLimit);
  // The picture's height of 20 is added after the position was cut, so the bottom edge may lie
  // beyond the limit.
  EXPECT_EQ(Find("NEAR")->rect_.bottom, kFileCoordinateLimit + 20);
  EXPECT_EQ(Adventure("FAR")->glow_x_, -kFileCoordinateLimit);
  EXPECT_EQ(scene_->FindObjectAt(layer_, kAnyObjectKind, 10, 10), nullptr);
}

// Neither a draw nor BuildHitMasks comes before these searches, so they need no refreshed
// rectangles and no masks prepared in advance.
TEST_F(SceneDrawTest, HeldItemsMeetObjectsByTheirMasks) {
  Load(
      "<Adventure><Object Type='ADVENTURE' ID='TOP' State='ACTIVE' x='20' y='20'/>"
      "<Object Type='ADVENTURE' ID='UNDER' State='ACTIVE_HIDDEN' x='20' y='20'/>"
      "<Object Type='ADVENTURE' ID='OFF' State='INACTIVE' x='100' y='100'/>"
      "<Zoom Index='2'><Object Type='ADVENTURE' ID='AWAY' State='ACTIVE' x='100' "
      "y='100'/></Zoom></Adventure>");
  // TOP is solid on its right half only; UNDER everywhere.
  layer_.AddSolidImage(Id("TOP"), 20, 20, RECT{10, 0, 20, 20});
  layer_.AddSolidImage(Id("UNDER"), 20, 20, RECT{0, 0, 20, 20});
  layer_.AddSolidImage(Id("OFF"), 20, 20, RECT{0, 0, 20, 20});
  layer_.AddSolidImage(Id("AWAY"), 20, 20, RECT{0, 0, 20, 20});
  HitMask held;
  ASSERT_TRUE(AllocHitMask(4, &held, 4));
  // The low four bits of each row's word are set, which makes the held item a solid square of 4 by
  // 4 pixels.
  for (int y = 0; y < 4; ++y) held.words[y] = 0xF;

  // The point is the held item's top left corner. Here the item covers x = 32 to 35, within TOP's
  // solid half at 30 to 39.
  EXPECT_EQ(scene_->FindAdventureObjectAt(32, 25, &held, layer_), Adventure("TOP"));
  // At x = 22 to 25 TOP is on top but empty, so the search goes on to UNDER, which is solid there.
  EXPECT_EQ(scene_->FindAdventureObjectAt(22, 25, &held, layer_), Adventure("UNDER"));
  // From (17, 17) the item reaches (20, 20), the first solid pixel of UNDER. From (16, 16) it ends
  // at 19 and touches nothing.
  EXPECT_EQ(scene_->FindAdventureObjectAt(17, 17, &held, layer_), Adventure("UNDER")) << "a corner overlaps";
  EXPECT_EQ(scene_->FindAdventureObjectAt(16, 16, &held, layer_), nullptr);
  EXPECT_EQ(scene_->FindAdventureObjectAt(105, 105, &held, layer_), nullptr) << "inactive, or another zoom";
  EXPECT_EQ(scene_->FindAdventureObjectAt(35, 25, nullptr, layer_), Adventure("TOP")) << "a point";
  layer_.zoom = 2;
  EXPECT_EQ(scene_->FindAdventureObjectAt(105, 105, &held, layer_), Adventure("AWAY"));

  scene_ = ReadDocument<CXMLZandricScene>(
      "<Adventure><Object Type='ADVENTURE' ID='ON' State='ACTIVE'/><Object Type='ADVENTURE' ID='OFF' "
      "State='VISIBLE'/><Object Type='ADVENTURE' ID='NO_IMAGE' State='ACTIVE'/></Adventure>");
  // OFF still has its picture from the first half of the test, so it is its state that denies it a
  // mask. NO_IMAGE is active but has no picture to build one from.
  scene_->BuildHitMasks(layer_);
  EXPECT_EQ(Adventure("OFF")->hit_mask_, nullptr);
  EXPECT_EQ(Adventure("NO_IMAGE")->hit_mask_, nullptr);
  layer_.AddSolidImage(Id("ON"), 8, 8, RECT{0, 0, 8, 8});
  // ON had no picture during the first build. A second build picks it up, so a missing picture is
  // not remembered as final.
  scene_->BuildHitMasks(layer_);
  ASSERT_NE(Adventure("ON")->hit_mask_, nullptr);
  EXPECT_EQ(Adventure("ON")->hit_mask_->width, 8);
}

// The scene decides which objects to ask about and in what order; the play layer decides whether
// the item or potion acts on them. The fake says yes for the ids in acting_objects and records
// each question.
TEST_F(SceneDrawTest, ProbesAskThePlayLayer) {
  Load(
      "<Adventure><Object Type='ADVENTURE' ID='FIRST' State='ACTIVE' x='1' y='2'/>"
      "<Object Type='ADVENTURE' ID='SECOND' State='ACTIVE_MASK' x='3' y='4'/>"
      "<Object Type='ADVENTURE' ID='IDLE' State='VISIBLE'/></Adventure>");
  layer_.acting_objects = {Id("FIRST"), Id("SECOND"), Id("IDLE")};
  EXPECT_EQ(scene_->FindObjectForItem(layer_, 77), Adventure("FIRST"));
  // FIRST accepted, so the search ended there and SECOND was not asked.
  ASSERT_EQ(layer_.probes.size(), 1u);
  EXPECT_EQ(layer_.probes[0].item, 77);
  EXPECT_EQ((POINT{layer_.probes[0].x, layer_.probes[0].y}), (POINT{1, 2}));
  layer_.acting_objects = {Id("SECOND"), Id("IDLE")};
  layer_.probes.clear();
  EXPECT_EQ(scene_->FindObjectForPotion(layer_, 3), Adventure("SECOND"));
  // FIRST refuses and SECOND accepts, which makes two probes. IDLE would accept as well but is
  // merely visible.
  EXPECT_EQ(layer_.probes.size(), 2u) << "the topmost first, inactive ones never";
  layer_.acting_objects = {Id("IDLE")};
  EXPECT_EQ(scene_->FindObjectForItem(layer_, 0), nullptr);
}

TEST_F(SceneDrawTest, GlowAndPopupEffects) {
  layer_.halo.size = 4;
  Load(
      "<Adventure><Object Type='ADVENTURE' ID='GLOWING' State='ACTIVE' GlowID='G' xGlow='7' yGlow='8'/>"
      "<Object Type='ADVENTURE' ID='PLAIN' State='ACTIVE' x='30' y='40'/>"
      "<Object Type='ADVENTURE' ID='ASLEEP' State='INACTIVE'/></Adventure>");
  layer_.AddSolidImage(Id("PLAIN"), 10, 10, RECT{0, 0, 10, 10});
  auto* effect = reinterpret_cast<CSMAnimationEffect*>(&layer_);  // never looked into
  // An object with a glow picture passes that picture's id and its own glow position to the layer;
  // one without passes its halo image.
  EXPECT_TRUE(scene_->SetUpGlowEffect(Id("GLOWING"), layer_, 6, effect));
  EXPECT_TRUE(scene_->SetUpGlowEffect(Id("PLAIN"), layer_, 6, effect));
  EXPECT_FALSE(scene_->SetUpGlowEffect(Id("ASLEEP"), layer_, 6, effect));
  EXPECT_FALSE(scene_->SetUpGlowEffect(Id("NOBODY"), layer_, 6, effect));
  // The two refused requests, for an inactive object and an unknown id, must not reach the layer
  // at all.
  ASSERT_EQ(layer_.effect_calls.size(), 2u);
  EXPECT_EQ(layer_.effect_calls[0].image_id, Id("G"));
  EXPECT_EQ((POINT{layer_.effect_calls[0].x, layer_.effect_calls[0].y}), (POINT{7, 8}));
  EXPECT_EQ(layer_.effect_calls[1].image, scene_->GetHaloImage(layer_, Id("PLAIN"), false));
  // PLAIN stands at (30, 40) and the margin passed in is 6, which gives (24, 34); the halo size of
  // 4 set above does not enter into it.
  EXPECT_EQ((POINT{layer_.effect_calls[1].x, layer_.effect_calls[1].y}), (POINT{24, 34}));

  layer_.effect_calls.clear();
  Adventure("PLAIN")->attached_effect_ = effect;
  scene_->ReleaseAdventureEffects(layer_);
  ASSERT_EQ(layer_.effect_calls.size(), 1u);
  EXPECT_TRUE(layer_.effect_calls[0].fade_out);
  EXPECT_EQ(Adventure("PLAIN")->attached_effect_, nullptr);
  // The first release cleared the pointer, so releasing again finds nothing to fade out and the
  // count stays at 1.
  scene_->ReleaseAdventureEffects(layer_);
  EXPECT_EQ(layer_.effect_calls.size(), 1u);
}

}  // namespace
