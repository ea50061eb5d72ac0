// The frame's damage: what the record pass finds changed, and that a frame
// drawn only inside its damage gives the picture a whole frame gives, pixel
// for pixel, on both paths (SDL's software renderer standing in for the
// display adapter, on the dummy video driver).
#include "runtime/draw/frame_damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "runtime/core/app_globals.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/image_draw.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/draw/painted_image.h"
#include "tests/runtime/render/renderer_test_support.h"
#include "tests/runtime/render/sdl_renderer_services.h"

namespace {

// ---- The comparison alone ---------------------------------------------------------

DrawOpKey Key(uint32_t id) {
  DrawOpKey key;
  key.Add(id);
  return key;
}

struct Op {
  uint32_t id;
  RECT bounds;
};

// The damage of `now` after `before`, as the record passes find it.
DamageRects DamageOf(const std::vector<Op>& before, const std::vector<Op>& now) {
  CSMFrameDamage damage;
  for (const std::vector<Op>* frame : {&before, &now}) {
    damage.BeginRecord();
    for (const Op& op : *frame) damage.Record(op.bounds, Key(op.id));
    damage.EndRecord();
  }
  return damage.damage();
}

bool Covers(const DamageRects& damage, const RECT& rect) {
  int64_t area = 0;
  for (const RECT& part : damage) {
    RECT common;
    if (IntersectRect(&common, part, rect)) area += int64_t{common.Width()} * common.Height();
  }
  return area == int64_t{rect.Width()} * rect.Height();
}

int64_t Area(const DamageRects& damage) {
  int64_t area = 0;
  for (const RECT& part : damage) area += int64_t{part.Width()} * part.Height();
  return area;
}

TEST(FrameDamage, FindsWhatChangedAndNothingElse) {
  const RECT background{0, 0, 1024, 768}, a{10, 10, 50, 50}, b{30, 30, 90, 90}, c{600, 400, 640, 440};
  const std::vector<Op> frame = {{1, background}, {2, a}, {3, b}, {4, c}};
  struct Case {
    const char* name;
    std::vector<Op> now;
    std::vector<RECT> changed;  // must be damaged
    int64_t at_most;            // damaged area
  };
  const Case cases[] = {
      {"the same frame", frame, {}, 0},
      {"one op changed", {{1, background}, {2, a}, {30, b}, {4, c}}, {b}, 60 * 60},
      {"one op moved",
       {{1, background}, {2, a}, {3, b}, {4, {700, 400, 740, 440}}},
       {c, {700, 400, 740, 440}},
       2 * 40 * 40},
      {"two ops changed their order", {{1, background}, {3, b}, {2, a}, {4, c}}, {a}, 60 * 60 + 40 * 40},
      {"an op gone", {{1, background}, {2, a}, {4, c}}, {b}, 60 * 60},
      {"an op new",
       {{1, background}, {2, a}, {3, b}, {5, {5, 600, 25, 620}}, {4, c}},
       {{5, 600, 25, 620}},
       20 * 20},
      {"the background changed", {{9, background}, {2, a}, {3, b}, {4, c}}, {background}, 1024 * 768},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const DamageRects damage = DamageOf(frame, test.now);
    for (const RECT& rect : test.changed) EXPECT_TRUE(Covers(damage, rect));
    EXPECT_LE(Area(damage), test.at_most);
    // The rectangles never overlap: a part drawn twice would blend twice.
    for (size_t i = 0; i < damage.size(); ++i) {
      for (size_t j = i + 1; j < damage.size(); ++j) {
        RECT common;
        EXPECT_FALSE(IntersectRect(&common, damage[i], damage[j]));
      }
    }
  }
}

TEST(FrameDamage, ManyScatteredChangesBecomeFewRectangles) {
  std::vector<Op> before = {{1, {0, 0, 1024, 768}}}, now = before;
  for (uint32_t i = 0; i < 300; ++i) {
    const int32_t x = static_cast<int32_t>(i * 37 % 1000), y = static_cast<int32_t>(i * 53 % 740);
    before.push_back({100 + i, {x, y, x + 8, y + 8}});
    now.push_back({100 + i, {x + 3, y - 5, x + 11, y + 3}});
  }
  CSMFrameDamage damage;
  for (const std::vector<Op>* frame : {&before, &now}) {
    damage.BeginRecord();
    for (const Op& op : *frame) damage.Record(op.bounds, Key(op.id));
    damage.EndRecord();
  }
  EXPECT_LE(damage.damage().size(), 24u);
  for (size_t i = 1; i < now.size(); ++i) {
    EXPECT_TRUE(Covers(damage.damage(), before[i].bounds));
    EXPECT_TRUE(Covers(damage.damage(), now[i].bounds));
  }
}

TEST(FrameDamage, AFrameNotKnownIsDamagedEverywhere) {
  CSMFrameDamage damage;
  damage.BeginRecord();
  damage.Record({0, 0, 10, 10}, Key(1));
  EXPECT_TRUE(damage.EndRecord()) << "the first frame";
  EXPECT_TRUE(damage.everything());
  damage.BeginRecord();
  damage.Record({0, 0, 10, 10}, Key(1));
  EXPECT_FALSE(damage.EndRecord());
  damage.Forget();
  damage.BeginRecord();
  damage.Record({0, 0, 10, 10}, Key(1));
  EXPECT_TRUE(damage.EndRecord());
  EXPECT_TRUE(damage.everything());
}

TEST(FrameDamage, APartAnOpaqueOpPaintsWholeIsCovered) {
  struct Case {
    const char* what;
    RECT cover;  // of the op that changes; empty: it covers nothing
    bool covered;
  };
  const Case cases[] = {
      {"a cover holding the damage", {0, 0, 100, 100}, true},
      {"a cover of exactly the damage", {10, 10, 31, 31}, true},
      {"a cover of part of the damage", {10, 10, 30, 31}, false},
      {"an op that covers nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSMFrameDamage damage;
    for (uint32_t id : {1u, 2u}) {
      damage.BeginRecord();
      damage.RecordCovering({10, 10, 31, 31}, Key(id), c.cover);
      damage.EndRecord();
    }
    ASSERT_EQ(damage.damage().size(), 1u);
    EXPECT_EQ(damage.Covered(0), c.covered);
  }
  // Everything damaged (a frame not known) has no covered part.
  CSMFrameDamage fresh;
  fresh.BeginRecord();
  fresh.RecordCovering({0, 0, 10, 10}, Key(1), {0, 0, 10, 10});
  fresh.EndRecord();
  EXPECT_FALSE(fresh.Covered(0));
}

// ---- Frames drawn inside their damage ------------------------------------------------

class DamagedFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRendererGlobals();
    ASSERT_TRUE(sdl_.system.started());
    background_ = renderer_.CreateImage(1024, 768);
    sprite_ = renderer_.CreateImage(120, 100);
    PaintSmooth(background_, 24, false, 40);
    PaintSmooth(sprite_, 32, true, 200);
  }
  void TearDown() override {
    delete background_;
    delete sprite_;
  }

  // A scene at a moment: a background, sprites that move, turn and fade, a
  // fill and a fade over part of the picture.
  void DrawScene(int t) {
    if (sliding_) {
      DrawSlide(t);
      return;
    }
    if (fading_) {
      DrawFadingBlack(t);
      return;
    }
    FillScreenRect(0x102030, nullptr);
    auto draw = [](CSMImage* image, float x, float y, int alpha, float turn, float scale) {
      CSMMatrix3 m;
      m.Translate(-image->width_ / 2.0f, -image->height_ / 2.0f);
      m.Scale(scale, scale);
      m.Rotate(turn);
      m.Translate(x, y);
      image->DrawToScreen(RECT{0, 0, image->width_, image->height_}, m, alpha, nullptr);
    };
    CSMMatrix3 none;
    background_->DrawToScreen(RECT{0, 0, 1024, 768}, none, 255, nullptr);
    draw(sprite_, 200.0f + 7.3f * t, 200, 255, 0, 1);
    draw(sprite_, 500, 300, 90 + 20 * t, 0.1f * t, 1.0f + 0.05f * t);
    draw(sprite_, 800, 600, 255, 0.7f, 1.4f);
    const RECT clip{700, 100, 900, 200};
    CSMMatrix3 moved;
    moved.Translate(650.0f + 3 * t, 90);
    sprite_->DrawToScreen(RECT{0, 0, 120, 100}, moved, 200, &clip);
    const RECT band{0, 700, 1024, 730};
    FadeScreenRect(60 + 30 * t, &band, 0x000000);
    const RECT box{40 + 10 * t, 500, 90 + 10 * t, 540};
    FillScreenRect(0x00FF00, &box);
  }

  // An opaque picture sliding by whole pixels, which paints over all it
  // reaches (no clear needed there), with a translucent sprite over its
  // edge and over the bare picture beside it (the clear seen there).
  void DrawSlide(int t) {
    CSMMatrix3 slid;
    slid.Translate(static_cast<float>(100 + 10 * t), 60);
    background_->DrawToScreen(RECT{0, 0, 1024, 768}, slid, 255, nullptr);
    CSMMatrix3 moved;
    moved.Translate(static_cast<float>(40 + 25 * t), 20);
    sprite_->DrawToScreen(RECT{0, 0, 120, 100}, moved, 255, nullptr);
  }

  // A splash's frames: black fading over nothing, then over a translucent
  // logo, partly under a black box, that moves and shrinks and goes, over
  // a black fade of part of the picture, then over an opaque title.
  void DrawFadingBlack(int t) {
    if (t > 0) FillScreenRect(0, nullptr);
    if (t >= 2 && t <= 4) {
      CSMMatrix3 m;
      m.Scale(1.0f - 0.3f * static_cast<float>(t - 2), 1.0f - 0.3f * static_cast<float>(t - 2));
      m.Translate(300.0f + 97.0f * static_cast<float>(t - 2), 200.0f + 31.0f * static_cast<float>(t - 2));
      sprite_->DrawToScreen(RECT{0, 0, 120, 100}, m, 255, nullptr);
      const RECT box{330, 220, 380, 240};
      FillScreenRect(0x000000, &box);
    }
    if (t == 4) {
      const RECT part{450, 200, 700, 300};
      FadeScreenRect(100, &part, 0x000000);
    }
    if (t >= 6) {
      CSMMatrix3 none;
      background_->DrawToScreen(RECT{0, 0, 1024, 768}, none, 255, nullptr);
    }
    FadeScreenRect(250 - 35 * t, nullptr, 0x000000);
  }

  // The picture after frames 0 .. t, each recorded and drawn only where it
  // changed; and the last frame drawn whole. Counts what the last frame
  // found changed.
  std::vector<uint32_t> Tracked(int t, size_t* damage_rects) {
    std::vector<uint32_t> picture;
    for (int frame = 0; frame <= t; ++frame) {
      renderer_.BeginRecord();
      DrawScene(frame);
      if (renderer_.EndRecord()) {
        EXPECT_TRUE(renderer_.BeginFrame(true));
        DrawScene(frame);
        renderer_.EndFrame();
        renderer_.Present();
      }
    }
    *damage_rects = FrameDamage.everything() ? 0 : FrameDamage.damage().size();
    int32_t width = 0, height = 0;
    EXPECT_TRUE(renderer_.CapturePicture(&picture, &width, &height));
    return picture;
  }
  std::vector<uint32_t> Whole(int t) {
    return CaptureFrame(renderer_, [&] { DrawScene(t); });
  }

  // Frames `first` .. `last`, each after the frames before it, against the
  // same frame drawn whole.
  void CompareOnBothPaths(int first = 3, int last = 3) {
    for (bool accelerated : {true, false}) {
      SCOPED_TRACE(accelerated ? "accelerated" : "software");
      RememberTestOutcome(sdl_.display.DesktopMode(), true);
      HardwareAcceleration = accelerated ? 1 : 0;
      ASSERT_EQ(renderer_.InitDevice(false, false, nullptr, &sdl_.window, true), 0);
      ASSERT_EQ(Renderer3D != 0, accelerated);
      for (int t = first; t <= last; ++t) {
        SCOPED_TRACE(t);
        size_t rects = 0;
        const std::vector<uint32_t> tracked = Tracked(t, &rects);
        if (t == last) {
          EXPECT_GT(rects, 0u) << "the last frame was drawn in parts";
        }
        const std::vector<uint32_t> whole = Whole(t);
        ASSERT_EQ(tracked.size(), whole.size());
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += tracked[i] != whole[i];
        EXPECT_EQ(differ, 0u);
      }
      renderer_.ReleaseDevice(true);
    }
  }

  bool sliding_ = false;
  bool fading_ = false;
  SdlRendererServices<> sdl_;
  CSMRenderer renderer_;
  CSMImage* background_ = nullptr;
  CSMImage* sprite_ = nullptr;
};

TEST_F(DamagedFrames, DrawnInPartsTheyGiveTheWholeFramesPicture) {
  CompareOnBothPaths();
}

TEST_F(DamagedFrames, PartsAnOpaquePictureCoversGiveTheWholeFramesPictureToo) {
  sliding_ = true;
  CompareOnBothPaths();
}

TEST_F(DamagedFrames, ABlackFadeGivesTheWholeFramesPictureWhereverWhatShowsThroughGoes) {
  fading_ = true;
  CompareOnBothPaths(0, 7);
}

TEST_F(DamagedFrames, InSoftwareABlackFadeOverBlackChangesNothing) {
  fading_ = true;
  HardwareAcceleration = 0;
  ASSERT_EQ(renderer_.InitDevice(false, false, nullptr, &sdl_.window, true), 0);
  ASSERT_FALSE(Renderer3D);
  size_t rects = 0;
  Tracked(1, &rects);
  renderer_.BeginRecord();
  FillScreenRect(0, nullptr);
  FadeScreenRect(30, nullptr, 0x000000);
  EXPECT_FALSE(renderer_.EndRecord()) << "black faded over black stays black";
  // A logo under the fade: only around it, not the whole picture.
  renderer_.BeginRecord();
  DrawScene(2);
  EXPECT_TRUE(renderer_.EndRecord());
  ASSERT_FALSE(FrameDamage.everything());
  int64_t area = 0;
  for (const RECT& part : FrameDamage.damage()) area += int64_t{part.Width()} * part.Height();
  EXPECT_LT(area, int64_t{kPictureWidth} * kPictureHeight / 10);
  renderer_.ReleaseDevice(true);
}

}  // namespace
