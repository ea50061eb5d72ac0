// Drawing a layer tree on the recording render device: the order of a
// layer's own drawing, its processors and children, the alpha of screen and
// layer, clips, packed images, the drawn bounds, and the fills and lines.
#include <string>
#include <vector>

#include "tests/runtime/screen/screen_manager_fakes.h"
#include "tests/ui/layers/layer_world.h"

namespace layer_test {
namespace {

// The tests draw small layer trees and check the result from two sides: the order of the calls,
// which the layers and processors below log into this vector, and the quads or rectangles that
// reached the device. The vector is shared and outlives each test, so a test that compares it
// clears it just before the frame. Tests of single draw calls skip the whole-tree frame: they
// clear the device log, call the layer's draw methods between BeginFrame and EndFrame, and then
// read the log back.
std::vector<std::string> events;

// Draws one image at its origin and logs its own drawing and its overlay.
class ImageLayer : public CSMLayer {
 public:
  ImageLayer(std::string name, int image_id) : name_(std::move(name)), image_id_(image_id) {}
  void OnDraw() override {
    events.push_back(name_);
    // An id of 0 gives a layer that only logs, so the order test can run without loading images.
    if (image_id_ != 0) DrawImageById(image_id_, 0, 0);
  }
  void OnDrawOver() override { events.push_back(name_ + " over"); }

 private:
  std::string name_;
  int image_id_;
};

class LoggingProcessor : public CSMFrameProcessor {
 public:
  explicit LoggingProcessor(std::string name) : name_(std::move(name)) {}
  void Pause(bool) override {}
  bool Update(int) override { return false; }
  void Draw() override { events.push_back(name_); }
  void Suspend(bool) override {}

 private:
  std::string name_;
};

// What reached the device: the pixels each textured draw covers (the quads
// come cut to the clip) and its alpha (the vertices' colour).
struct Drawn {
  RECT area;
  int alpha;
};
std::vector<Drawn> DrawsOf(const platform::HeadlessRenderDevice& device) {
  std::vector<Drawn> out;
  for (const auto& draw : device.draws()) {
    // The box starts inside out, so the first vertex replaces all four edges.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const auto& v : draw.vertices) {
      left = std::min(left, v.x), top = std::min(top, v.y);
      right = std::max(right, v.x), bottom = std::max(bottom, v.y);
    }
    // Adding 0.5 before the cast rounds a non-negative coordinate to the nearest pixel, so 109.6
    // becomes 110 instead of 109. The alpha is the top byte of the first vertex's colour, so a
    // draw must have at least one vertex, and its vertices are taken to share one alpha.
    out.push_back({RECT{static_cast<int>(left + 0.5f), static_cast<int>(top + 0.5f), static_cast<int>(right + 0.5f),
                        static_cast<int>(bottom + 0.5f)},
                   static_cast<int>(draw.vertices[0].color >> 24)});
  }
  return out;
}

TEST(LayerDraw, OwnDrawingProcessorsChildrenAndTheChildOnTop) {
  struct Case {
    // Moves only the root's own drawing, from before P1 and P2 to after them; the children still
    // follow both, and the root's overlay still comes last.
    bool self_over_processors;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {false, {"root", "P1", "P2", "a", "a over", "c", "c over", "d", "d over", "b", "b over", "root over"}},
      {true, {"P1", "P2", "root", "a", "a over", "c", "c over", "d", "d over", "b", "b over", "root over"}},
  };
  for (const Case& c : cases) {
    LayerWorld world;
    auto* root = world.AddTop<ImageLayer>(0, 0, "root", 0);
    root->draw_self_over_processors_ = c.self_over_processors;
    root->AddFrameProcessor(new LoggingProcessor("P1"));
    root->AddFrameProcessor(new LoggingProcessor("P2"));
    auto* drawn_by_owner = new LoggingProcessor("never");
    // This flag takes the processor out of the layer's own walk, so "never" appears in neither
    // expected order.
    drawn_by_owner->drawn_by_owner_ = true;
    root->AddFrameProcessor(drawn_by_owner);
    world.AddChild<ImageLayer>(root, 0, 0, "a", 0);
    // The first child with the flag, b, is drawn after all its siblings. c has the flag too but
    // keeps its place between a and d.
    world.AddChild<ImageLayer>(root, 0, 0, "b", 0)->draw_on_top_ = true;  // held back
    world.AddChild<ImageLayer>(root, 0, 0, "c", 0)->draw_on_top_ = true;  // only one is
    world.AddChild<ImageLayer>(root, 0, 0, "d", 0);
    events.clear();
    world.DrawFrame();
    EXPECT_EQ(events, c.order);
  }
}

TEST(LayerDraw, HiddenLayersDrawNothingBelowThem) {
  LayerWorld world;
  world.SolidImage(1000, 10, 10, 0xFFFFFFFF);
  auto* root = world.AddTop<ImageLayer>(0, 0, "root", 1000);
  auto* panel = world.AddChild<ImageLayer>(root, 20, 0, "panel", 1000);
  auto* button = world.AddChild<ImageLayer>(panel, 5, 5, "button", 1000);
  world.DrawFrame();
  RECT tree;
  root->GetTreeBounds(tree);
  // The union of the three 10 x 10 images: the root at (0, 0), the panel at (20, 0) and the button
  // at (20 + 5, 0 + 5), which reaches to (35, 15).
  EXPECT_EQ(tree, (RECT{0, 0, 35, 15}));
  EXPECT_EQ(button->drawn_bounds_, (RECT{25, 5, 35, 15}));

  panel->SetVisible(false);  // the subtree is out of the hit tests at once
  // No frame is drawn between the hiding and this check, so SetVisible itself must empty the
  // bounds. The point (30, 10) lay inside the button's old bounds.
  EXPECT_TRUE(button->drawn_bounds_.Empty());
  EXPECT_FALSE(button->HitTest(30, 10));
  events.clear();
  world.DrawFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"root", "root over"}));

  // Showing the root again does not show what lies below the hidden panel.
  root->SetVisible(false);
  root->SetVisible(true);
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_FALSE(button->IsVisible());
  events.clear();
  world.DrawFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"root", "root over"}));
  // The button was never hidden in its own right, so it comes back with its parent.
  panel->SetVisible(true);
  EXPECT_TRUE(button->IsVisible());
}

TEST(LayerDraw, ScreenAndLayerAlphaMultiply) {
  struct Case {
    int screen_alpha, layer_alpha, image_alpha, drawn;
  };
  const Case cases[] = {
      {128, 128, 255, 64},  // 255 x 128 / 255 = 128, then 128 x 128 / 255 = 64
      {255, 128, 255, 128}, {128, 255, 255, 128}, {255, 255, 100, 100}, {128, 128, 200, 50},
  };
  for (const Case& c : cases) {
    LayerWorld world;
    world.SolidImage(1000, 10, 10, 0xFFFFFFFF);
    auto* layer = world.AddTop<CSMLayer>(40, 30);
    world.screen->alpha_ = c.screen_alpha;
    layer->alpha_ = c.layer_alpha;
    world.device.ClearLog();
    ASSERT_TRUE(world.manager->Renderer->BeginFrame(true));
    layer->DrawImageById(1000, 0, 0, nullptr, nullptr, c.image_alpha);
    world.manager->Renderer->EndFrame();
    std::vector<Drawn> drawn = DrawsOf(world.device);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].alpha, c.drawn) << c.screen_alpha << " " << c.layer_alpha << " " << c.image_alpha;
    // The integer division cuts the fraction: 128 x 128 / 255 is 64. In the last case the image's
    // 200 becomes 100 after one factor of 128 and 50 after the other.
    EXPECT_EQ(layer->GetEffectiveAlpha(), c.screen_alpha * c.layer_alpha / 255);
  }
}

TEST(LayerDraw, ClipsAndPackedImages) {
  LayerWorld world;
  world.SolidImage(1000, 10, 10, 0xFFFFFFFF);
  world.SolidImage(1001, 100, 100, 0xFF00FF00);
  CSMLayerContent content;
  content.packed_images_[2000] = PackedImageEntry{RECT{10, 20, 50, 60}, 1001};
  auto* parent = world.AddTop<CSMLayer>(100, 50);
  // The origins add up to (110, 60), the offset of the areas expected below. Clips are given in
  // the layer's own coordinates, so a clip edge at 5 cuts at x = 115.
  auto* layer = world.AddChild<CSMLayer>(parent, 10, 10);
  layer->content_ = &content;
  const RECT clip{0, 0, 5, 5};
  const RECT extra{2, 2, 20, 20};
  const RECT source{5, 5, 15, 30};
  world.device.ClearLog();
  ASSERT_TRUE(world.manager->Renderer->BeginFrame(true));
  layer->DrawImageById(1000, 0, 0);                          // no clip at all
  // The second argument says whether the current clip is saved for a later PopClipRect. Nothing is
  // saved here, which is why the second pop leaves no clip.
  layer->PushClipRect(&clip, false);
  layer->DrawImageById(1000, 0, 0, nullptr, nullptr, 255, &extra);  // both clips
  layer->PushClipRect(nullptr, true);                        // none, the old one kept
  layer->DrawImageById(1000, 1, 1, nullptr, nullptr, 255, &extra);
  layer->PopClipRect();                                      // the saved one back
  layer->DrawImageById(1000, 0, 0);
  layer->PopClipRect();                                      // nothing saved: none
  EXPECT_FALSE(layer->clip_.has_value());
  EXPECT_TRUE(layer->DrawPackedImageById(2000, 0, 0, &source));  // part of the entry
  EXPECT_FALSE(layer->DrawPackedImageById(2001, 0, 0));
  world.manager->Renderer->EndFrame();

  std::vector<Drawn> drawn = DrawsOf(world.device);
  // The unknown packed id 2001 returned false and added no draw.
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0].area, (RECT{110, 60, 120, 70}));
  EXPECT_EQ(drawn[1].area, (RECT{112, 62, 115, 65}));  // (2, 2, 5, 5) in the picture
  // The image at (1, 1) covers (111, 61) to (121, 71), and only the extra clip, starting at (2,
  // 2), cuts it.
  EXPECT_EQ(drawn[2].area, (RECT{112, 62, 121, 71}));
  EXPECT_EQ(drawn[3].area, (RECT{110, 60, 115, 65}));
  // The packed draw: (15, 25, 25, 50) of image 1001, a 10 x 25 part.
  EXPECT_EQ(drawn[4].area, (RECT{110, 60, 120, 85}));
  // The bounds join the clipped areas of all five draws: the right edge 121 comes from the third,
  // the bottom 85 from the packed one.
  EXPECT_EQ(layer->drawn_bounds_, (RECT{110, 60, 121, 85}));
  RECT part;
  bool packed = false;
  EXPECT_EQ(layer->ResolveImage(2000, part, packed), world.manager->Renderer->GetImage(1001));
  EXPECT_TRUE(packed);
  EXPECT_EQ(part, (RECT{10, 20, 50, 60}));
  // A packed id reports the size of its entry, 50 - 10 = 40, not that of the image holding it; an
  // unknown id reports 0.
  EXPECT_EQ(layer->GetImageInfo(2000).width, 40);
  EXPECT_EQ(layer->GetImageInfo(1001).height, 100);
  EXPECT_EQ(layer->GetImageInfo(3000).width, 0);
  // The content is declared after the world and is destroyed first, so the layer must let go of it
  // here.
  layer->content_ = nullptr;
}

// The manager's drawing of rectangles, recorded.
class FillRecorder : public screen_test::FakeDevice {
 public:
  struct Fill {
    RECT rect;
    uint32_t colour;
    int alpha;  // -1: a plain fill
    bool operator==(const Fill&) const = default;
  };
  void FillScreenRect(const RECT& rect, uint32_t colour) override { recorded.push_back({rect, colour, -1}); }
  void FadeScreenRect(const RECT& rect, uint32_t colour, int alpha) override {
    recorded.push_back({rect, colour, alpha});
  }
  std::vector<Fill> recorded;
};

TEST(LayerDraw, FillsLinesAndFrames) {
  LayerWorld world;
  FillRecorder fills;
  CSMScreenDevice* renderer_device = world.manager->Device();
  world.manager->UseDevice(&fills);
  auto* layer = world.AddTop<CSMLayer>(0, 0);
  layer->alpha_ = 10;  // a fill ignores the layer's alpha
  // The right and bottom edges lie just outside the rectangle, at x = 20 and y = 15, so the drawn
  // bounds end at (21, 16). The bottom strip runs to x = 21 and fills the corner.
  layer->DrawFrame(RECT{10, 10, 20, 15}, 0x123456);
  EXPECT_EQ(fills.recorded, (std::vector<FillRecorder::Fill>{{{10, 10, 20, 11}, 0x123456, -1},
                                                             {{20, 10, 21, 15}, 0x123456, -1},
                                                             {{10, 15, 21, 16}, 0x123456, -1},
                                                             {{10, 10, 11, 15}, 0x123456, -1}}));
  EXPECT_EQ(layer->drawn_bounds_, (RECT{10, 10, 21, 16}));

  fills.recorded.clear();
  auto* moved = world.AddTop<CSMLayer>(100, 200);
  const RECT clip{0, 0, 50, 50};
  moved->PushClipRect(&clip, false);
  moved->FillRectAlpha(RECT{40, 40, 80, 80}, 77, 0xFF);  // clipped to (40, 40, 50, 50)
  moved->FillRect(RECT{60, 60, 70, 70}, 0xFF);            // outside the clip: nothing
  moved->DrawLine(0xFF, 0, 0, 10, 10);                    // slanted: nothing
  world.screen->alpha_ = 128;
  // A vertical line becomes a rectangle one pixel wide whose end is exclusive: x 105 to 106, y 200
  // to 220.
  moved->DrawLine(0xFF, 5, 0, 5, 20);                     // blends with the screen's alpha
  EXPECT_EQ(fills.recorded, (std::vector<FillRecorder::Fill>{{{140, 240, 150, 250}, 0xFF, 77},
                                                             {{105, 200, 106, 220}, 0xFF, 128}}));
  // The recorder is destroyed before the world, so the manager must have its former device back by
  // then.
  world.manager->UseDevice(renderer_device);
}

}  // namespace
}  // namespace layer_test
