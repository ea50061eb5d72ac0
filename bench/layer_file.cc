// A layer file of 1,000 items (images, texts, constants, key-frame
// sequences): reading it into a content once its XML is parsed, laying it
// out, and building a layer's children from it, beside the plain XML parse
// of the same text by our parser and by pugixml. Reading a layer file costs
// the parse plus the content step; the content step should cost less than
// the parse.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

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

BENCHMARK_MAIN();
