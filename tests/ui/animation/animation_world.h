// What the frame processor tests share: the layer world with a layer that
// keeps its processors' reports, a settable game time, and the textured
// quads the recording device received.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "platform/numbers.h"
#include "tests/ui/layers/layer_world.h"
#include "ui/animation/frame_processor.h"

namespace animation_test {

using layer_test::LayerWorld;

struct Report {
  int source;
  int event;
  int value1;
  intptr_t value2;
  bool operator==(const Report&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Report& r) {
  return out << "{" << r.source << ", " << r.event << ", " << r.value1 << ", " << r.value2 << "}";
}

// A layer that keeps every report of its processors.
class ListeningLayer : public CSMLayer {
 public:
  void OnNotify(int source, int event, int value1, intptr_t value2, int) override {
    reports.push_back({source, event, value1, value2});
  }
  // The reports since the last call.
  std::vector<Report> Take() {
    std::vector<Report> out;
    out.swap(reports);
    return out;
  }
  std::vector<Report> reports;
};

// A started world with one listening layer at the origin; random numbers
// start from a known seed.
struct ProcessorWorld : LayerWorld {
  explicit ProcessorWorld(bool accelerated = true) : LayerWorld(accelerated) {
    platform::SeedRand(1);
    layer = AddTop<ListeningLayer>(0, 0);
  }
  // The processor joins the layer and reports to it.
  template <class Processor>
  Processor* Attach(Processor* processor) {
    processor->notify_layer_ = true;
    layer->AddFrameProcessor(processor);
    return processor;
  }
  // The game time becomes `now` and the processor takes its update.
  bool Tick(CSMFrameProcessor& processor, int now) {
    manager->GameTime = now;
    return processor.Update(now);
  }
  // One picture with only the processors' drawing.
  void DrawProcessors() {
    device.ClearLog();
    DrawFrame();
  }

  ListeningLayer* layer = nullptr;
};

// One textured quad the device drew: its corners (top-left, bottom-left,
// top-right, bottom-right of the source; the device's positions lie half a
// pixel up and left), texture coordinates and alpha.
struct Quad {
  platform::Vertex corners[4];
  int alpha;
  float left() const { return std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}); }
  float top() const { return std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}); }
};
inline std::vector<Quad> QuadsOf(const platform::HeadlessRenderDevice& device) {
  std::vector<Quad> quads;
  for (const auto& draw : device.draws()) {
    // Two triangles 0 1 2 and 2 1 3 of the quad's corners.
    if (draw.texture == 0 || draw.vertices.size() != 6) continue;
    Quad quad{};
    const size_t corner[4] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i) quad.corners[i] = draw.vertices[corner[i]];
    quad.alpha = static_cast<int>(draw.vertices[0].color >> 24);
    quads.push_back(quad);
  }
  return quads;
}

}  // namespace animation_test
