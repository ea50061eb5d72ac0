// A layer file of 1,000 items (images, texts, constants, key-frame
// sequences): reading it into a content once its XML is parsed, laying it
// out, and building a layer's children from it, beside the plain XML parse
// of the same text by our parser and by pugixml. Reading a layer file costs
// the parse plus the content step (reading and laying out a content); the
// content step should cost less than the parse. BM_ContentStepPerParse
// times the two in turns and gives their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/core/app_globals.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/resources/resource_names.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/sound/sound_controller.h"
#include "runtime/xml/xml_node.h"
#include "tests/support/tga_image.h"
#include "ui/content/global_documents.h"
#include "ui/content/layer_content.h"
#include "ui/layers/layer.h"

#ifdef HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

constexpr int kItems = 1000;
constexpr int kImageFiles = 20;

// 250 images over 20 files (some turned, some in groups), 250 texts, 250
// constants of every kind and 250 sequences of three key frames.
std::string LayerFile() {
  std::string text = "<?xml version=\"1.0\"?>\n<Layer Path=\"Data\" PaintFirst=\"false\">\n";
  text += "  <Font ID=\"FONT_BENCH\" Face=\"Bench Sans\" PointSize=\"14\"/>\n";
  char line[512];
  for (int i = 0; i < kItems / 4; ++i) {
    if (i % 25 == 0) {
      std::snprintf(line, sizeof line, "  <Group ID=\"GRP_%d\" x=\"%d\" y=\"%d\" Path=\"Img\">\n", i, i,
                    i / 2);
      text += line;
    }
    std::snprintf(
        line, sizeof line,
        "    <Image ID=\"IMG_%d\" Src=\"image%d.tga\" x=\"%d\" y=\"%d\" Rotate=\"%d\" Alpha=\"%d\"/>\n"
        "    <Text ID=\"TEXT_%d\" FontID=\"FONT_BENCH\" Display=\"Label number %d\" Align=\"ALIGN_%s\" "
        "x=\"%d\" y=\"%d\"/>\n",
        i, i % kImageFiles, i * 3 % 1024, i * 7 % 768, i % 4 == 0 ? 15 : 0, 128 + i % 128, i, i,
        i % 2 ? "LEFT" : "CENTER", i % 1000, i % 700);
    text += line;
    if (i % 25 == 24) text += "  </Group>\n";
    static const char* const kConstants[] = {
        "<Constant ID=\"INT_%d\" Type=\"INT\" Value=\"%d\"/>",
        "<Constant ID=\"RECT_%d\" Type=\"RECT\" Left=\"%d\" Top=\"1\" Right=\"20\" Bottom=\"30\"/>",
        "<Constant ID=\"COLOR_%d\" Type=\"COLOR\" Value=\"%d,128,0\"/>",
        "<Constant ID=\"PTARRAY_%d\" Type=\"POINT_ARRAY\"><Item x=\"%d\" y=\"2\"/><Item x=\"3\" "
        "y=\"4\"/></Constant>",
    };
    std::snprintf(line, sizeof line, kConstants[i % 4], i, i);
    text += "  ";
    text += line;
    text += "\n";
    std::snprintf(
        line, sizeof line,
        "  <AnimationSequence ID=\"AS_%d\"><Frame Index=\"0\" Alpha=\"0\"/>"
        "<Frame Index=\"%d\" x=\"10\" xScale=\"1.5\" Rotate=\"20\"/><Frame Index=\"200\" Visible=\"false\"/>"
        "</AnimationSequence>\n",
        i, 100 + i % 50);
    text += line;
  }
  text += "</Layer>\n";
  return text;
}

// The game's resources in memory; the images and the font are registered by
// the first read and found again by every later one, as at run time.
struct World {
  World() {
    InstallLayerFiles();
    RegisterResourceNames();
    AppFolder = "/game\\";
    for (int i = 0; i < kImageFiles; ++i) {
      platform.files.SetFile("/game/Data/Img/image" + std::to_string(i) + ".tga",
                             test_support::SolidTga(16 + i, 16 + i));
    }
    tree = CSMXMLNode::ParseString(text.c_str());
    CSMLayerContent warm_up;
    warm_up.ReadElement(XMLDocumentRoot(tree));
  }
  platform::HeadlessPlatform platform;
  CSMScreenManager manager;  // not started: its renderer, sounds and resources
  std::string text = LayerFile();
  CSMXMLNode tree;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_ParseOurs(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) benchmark::DoNotOptimize(CSMXMLNode::ParseString(world.text.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * world.text.size()));
}
BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMicrosecond);

#ifdef HAVE_PUGIXML
void BM_ParsePugixml(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(world.text.data(), world.text.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * world.text.size()));
}
BENCHMARK(BM_ParsePugixml)->Unit(benchmark::kMicrosecond);
#endif

// The content step: the parsed tree read into a new content.
void BM_ReadContent(benchmark::State& state) {
  World& world = TheWorld();
  const CSMXMLNode root = XMLDocumentRoot(world.tree);
  for (auto _ : state) {
    CSMLayerContent content;
    benchmark::DoNotOptimize(content.ReadElement(root));
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ReadContent)->Unit(benchmark::kMicrosecond);

// The whole content step of a file that has been parsed: read, laid out
// and, as every content eventually is, freed.
void BM_ContentStep(benchmark::State& state) {
  World& world = TheWorld();
  const CSMXMLNode root = XMLDocumentRoot(world.tree);
  CSMLayer layer;
  layer.manager_ = &world.manager;
  for (auto _ : state) {
    CSMLayerContent content;
    content.ReadElement(root);
    content.LayOutItems(&layer);
    benchmark::DoNotOptimize(content.static_items_.data());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ContentStep)->Unit(benchmark::kMicrosecond);

// The parse and the content step of the same file in turns, each timed on
// its own: on a busy machine both see the same load, so the medians of the
// ratios of each pair are steadier than ratios of separate runs. The
// content step is read and laid out, as a layer file's content is once for
// the run (it lives in the document cache); freeing it is timed apart.
void BM_ContentStepPerParse(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  World& world = TheWorld();
  CSMLayer layer;
  layer.manager_ = &world.manager;
  std::vector<double> step_per_parse;
  std::vector<double> step_and_free_per_parse;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto tree = std::make_unique<CSMXMLNode>(CSMXMLNode::ParseString(world.text.c_str()));
    const auto parsed = Clock::now();
    auto content = std::make_unique<CSMLayerContent>();
    content->ReadElement(XMLDocumentRoot(*tree));
    content->LayOutItems(&layer);
    const auto laid_out = Clock::now();
    content.reset();
    const auto freed = Clock::now();
    tree.reset();
    const double parse = std::chrono::duration<double>(parsed - start).count();
    step_per_parse.push_back(std::chrono::duration<double>(laid_out - parsed).count() / parse);
    step_and_free_per_parse.push_back(std::chrono::duration<double>(freed - parsed).count() / parse);
  }
  auto median = [](std::vector<double>& values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  state.counters["step_per_parse"] = median(step_per_parse);
  state.counters["with_free_per_parse"] = median(step_and_free_per_parse);
}
BENCHMARK(BM_ContentStepPerParse)->Unit(benchmark::kMicrosecond);

// Laying the content out (once per content at run time).
void BM_LayOut(benchmark::State& state) {
  World& world = TheWorld();
  CSMLayerContent content;
  content.ReadElement(XMLDocumentRoot(world.tree));
  CSMLayer layer;
  layer.manager_ = &world.manager;
  for (auto _ : state) {
    content.laid_out_ = false;
    content.LayOutItems(&layer);
  }
  state.SetItemsProcessed(state.iterations() * kItems / 2);
}
BENCHMARK(BM_LayOut)->Unit(benchmark::kMicrosecond);

// Building a layer from a laid-out content (every screen that opens).
void BM_CreateChildren(benchmark::State& state) {
  World& world = TheWorld();
  CSMLayerContent content;
  content.ReadElement(XMLDocumentRoot(world.tree));
  for (auto _ : state) {
    CSMLayer layer;
    layer.manager_ = &world.manager;
    content.CreateChildren(&layer);
    content.ResetItemStates();
    layer.Release();
  }
}
BENCHMARK(BM_CreateChildren)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TheWorld();  // made before any timing starts
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
