// The fountain of tests/data (Data\Fountain.xml) played on the software
// drawing path: a layer built from the file runs its engine frame by frame;
// the recorded frames show the jet rising, falling back into the basin and
// fading, with sparkles about its top. ZANDRIC_TEST_PICTURES names a folder
// to write the frames to, for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/numbers.h"
#include "tests/ui/content/layer_picture_fixture.h"
#include "ui/layers/layer.h"
#include "ui/particles/particle_engine.h"
#include "ui/particles/particle_state.h"

namespace {

// A round sprite of one colour (0xRRGGBB) whose alpha falls off toward its
// rim.
std::vector<uint8_t> RoundTga(int size, uint32_t rgb) {
  CSMImage image;
  image.width_ = image.height_ = size;
  image.bits_per_pixel_ = 32;
  std::vector<uint8_t> bytes;
  if (!image.AllocPixels()) return bytes;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
      const float d = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
      uint8_t* p = image.Row(y) + 4 * x;
      p[0] = static_cast<uint8_t>(rgb), p[1] = static_cast<uint8_t>(rgb >> 8),
      p[2] = static_cast<uint8_t>(rgb >> 16);
      p[3] = static_cast<uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
    }
  }
  image.EncodeTGA(&bytes);
  return bytes;
}

// The night behind the fountain (0x101830 in the picture).
class NightLayer : public CSMLayer {
 public:
  using CSMLayer::CSMLayer;
  void OnDraw() override { FillRect(RECT{0, 0, 1024, 768}, 0x301810); }
};

class FountainTest : public LayerPictureTest {
 protected:
  FountainTest() : LayerPictureTest(0x101830) {
    platform::SeedRand(2024);
    CSMParticleStatePool::Reset();
    ScreenListChanged = 0;
    platform_.files.SetFile("/game/Data/Img/drop.tga", RoundTga(10, 0x8CD0FF));
    platform_.files.SetFile("/game/Data/Img/spark.tga", RoundTga(7, 0xFFFFB0));
    platform_.files.SetFile("/game/Data/Img/basin.tga", test_support::SolidTga(400, 40, 0xFF706050));
  }

  // The picture after the frame at `time` ms.
  void FrameAt(CSMLayer& layer, int time) {
    manager_.GameTime = time;
    layer.Update(time);
    layer.Draw();
  }
};

TEST_F(FountainTest, TheFountainRisesFallsBackAndFades) {
  {
    NightLayer layer("Data\\Fountain.xml");
    ASSERT_NE(layer.content_, nullptr);
    layer.AttachTo(&manager_, 0, 0, nullptr, nullptr);
    CSMParticleEngine* engine = FindParticleEngine(layer, Id("PE_FOUNTAIN"));
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->running_);
    layer.Start(0);

    const RECT jet{452, 390, 572, 590};     // straight above the basin
    const RECT crown{412, 300, 612, 400};   // about the top of the jet
    const RECT left_night{0, 0, 300, 580};  // nothing out there
    const RECT into_basin{312, 560, 712, 596};
    for (int time = 0; time <= 3000; time += 16) {
      FrameAt(layer, time);
      if (time == 160) {
        SavePicture("particle_fountain_0160ms");
        // Thrown up, not yet at the top.
        EXPECT_GT(Lit(RECT{452, 480, 572, 600}), 200);
        EXPECT_EQ(Lit(crown), 0);
      }
      if (time == 992) SavePicture("particle_fountain_0992ms");
    }
    SavePicture("particle_fountain_3000ms");
    // The whole arc: the jet, its crown with the sparkles, water falling
    // back into the basin, and nothing far off.
    EXPECT_GT(Lit(jet), 2000);
    EXPECT_GT(Lit(crown), 200);
    EXPECT_GT(Lit(into_basin), 200);
    EXPECT_EQ(Lit(left_night), 0);
    // The basin is drawn first, the water over it.
    EXPECT_EQ(At(512, 625), 0x706050u);
    int wet = 0;
    for (int y = 596; y < 606; ++y) {
      for (int x = 452; x < 572; ++x) wet += At(x, y) != 0x706050u;
    }
    EXPECT_GT(wet, 20);
    const int particles = engine->ParticleCount();
    EXPECT_GT(particles, 400);
    EXPECT_LT(particles, 600);  // steady: as many born as die
  }
  EXPECT_EQ(CSMParticleStatePool::InUseCount(), 0);
}

}  // namespace
