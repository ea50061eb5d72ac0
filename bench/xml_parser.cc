// Our XML parser beside expat and pugixml on the same documents: a generated
// layer-style file of about 1 MB and real XML files that Debian installs.
// Ours and pugixml build a tree; expat only reports the elements to empty
// handlers. After the run a table gives our time as a ratio of theirs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "runtime/xml/xml_node.h"

#ifdef HAVE_EXPAT
#include <expat.h>
#endif
#ifdef HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

struct Document {
  std::string name;
  std::vector<std::string> texts;  // one or more files parsed per iteration
  size_t bytes = 0;
};

// A layer file as the game's screens have them, repeated to about 1 MB:
// images, buttons, texts with entities, constants, groups with key frames.
std::string LayerStyleFile() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Layer Name=\"Generated\" PaintFirst=\"true\">\n";
  char line[2048];
  for (int i = 0; text.size() < 1000000; ++i) {
    std::snprintf(
        line, sizeof line,
        "\t<!-- group %d -->\n"
        "\t<Group ID=\"GRP_PANEL_%d\" x=\"%d\" y=\"%d\" Visible=\"true\">\n"
        "\t\t<Image ID=\"IMG_PANEL_%d\" Src=\"Data\\Panels\\Panel%d.png\" x=\"%d\" y=\"%d\" Alpha=\"255\"/>\n"
        "\t\t<Button ID=\"BTN_PANEL_%d\" Src=\"Data\\Buttons\\Button%d.png\" x=\"12\" y=\"40\" "
        "Sound=\"IDR_OGG_CLICK\" HitMask=\"true\"/>\n"
        "\t\t<Text ID=\"TEXT_PANEL_%d\" Font=\"FONT_BODY\" Align=\"ALIGN_LEFT_TOP\" Color=\"255,240,%d\">"
        "Potion &amp; ingredient %d &lt;new&gt;</Text>\n"
        "\t\t<KeyFrame x=\"%d\" y=\"0\" ScaleX=\"1.0\" ScaleY=\"1.0\" Rotation=\"%d\" Alpha=\"128~255\" "
        "Duration=\"250\"/>\n"
        "\t\t<Constant ID=\"RECT_PANEL_%d\" Type=\"Rect\" Value=\"%d,%d,%d,%d\"/>\n"
        "\t</Group>\n",
        i, i, i % 1024, i % 768, i, i % 40, i % 300, i % 200, i, i % 12, i, i % 256, i, i % 50, i % 360, i, i,
        i + 10, i + 100, i + 40);
    text += line;
  }
  text += "</Layer>\n";
  return text;
}

// The file's text without an internal DTD subset ("<!DOCTYPE x [ ... ]>"):
// the game's parser ends a DOCTYPE at its first ">", as its data expects, so
// every parser gets the document without it.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t doctype = text.find("<!DOCTYPE");
  if (doctype != std::string::npos) {
    size_t subset = text.find('[', doctype);
    size_t first_close = text.find('>', doctype);
    if (subset != std::string::npos && subset < first_close) {
      size_t end = text.find("]>", subset);
      if (end != std::string::npos) text.erase(doctype, end + 2 - doctype);
    }
  }
  return text;
}

std::vector<Document> Documents() {
  std::vector<Document> documents;
  auto add = [&](std::string name, std::vector<std::string> texts) {
    Document d{std::move(name), std::move(texts)};
    for (const std::string& t : d.texts) d.bytes += t.size();
    if (d.bytes > 0) documents.push_back(std::move(d));
  };
  add("layer_1mb", {LayerStyleFile()});
  const char* files[][2] = {
      {"freedesktop_mime", "/usr/share/mime/packages/freedesktop.org.xml"},
      {"xkb_evdev", "/usr/share/X11/xkb/rules/evdev.xml"},
      {"iso_639_3", "/usr/share/xml/iso-codes/iso_639-3.xml"},
  };
  for (const auto& file : files) {
    if (std::filesystem::exists(file[1])) add(file[0], {ReadFile(file[1])});
  }
  std::vector<std::string> icons;
  std::error_code error;
  const std::filesystem::path icon_folder = "/usr/share/icons/Adwaita/scalable";
  if (std::filesystem::exists(icon_folder, error)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(icon_folder, error)) {
      if (entry.path().extension() == ".svg") icons.push_back(ReadFile(entry.path()));
    }
  }
  add("adwaita_svg_files", std::move(icons));
  return documents;
}

void ParseOurs(benchmark::State& state, const Document& document) {
  for (auto _ : state) {
    for (const std::string& text : document.texts) {
      XMLParseResult result;
      CSMXMLNode node = CSMXMLNode::ParseString(text.c_str(), &result);
      benchmark::DoNotOptimize(node.GetChildCount());
      if (result.error != kXMLOk) state.SkipWithError("parse error");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes));
}

#ifdef HAVE_EXPAT
void ParseExpat(benchmark::State& state, const Document& document) {
  for (auto _ : state) {
    for (const std::string& text : document.texts) {
      XML_Parser parser = XML_ParserCreate(nullptr);
      int elements = 0;
      XML_SetUserData(parser, &elements);
      XML_SetElementHandler(
          parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<int*>(data); },
          [](void*, const XML_Char*) {});
      XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
      if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_OK) {
        state.SkipWithError("expat parse error");
      }
      benchmark::DoNotOptimize(elements);
      XML_ParserFree(parser);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes));
}
#endif

#ifdef HAVE_PUGIXML
void ParsePugixml(benchmark::State& state, const Document& document) {
  for (auto _ : state) {
    for (const std::string& text : document.texts) {
      pugi::xml_document tree;
      pugi::xml_parse_result result = tree.load_buffer(text.data(), text.size());
      if (!result) state.SkipWithError("pugixml parse error");
      benchmark::DoNotOptimize(tree.first_child());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.bytes));
}
#endif

// Keeps every result's time per iteration and prints our ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      // With repetitions, the median of them.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      std::string name = run.run_name.function_name;
      size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      times_[name.substr(slash + 1)][name.substr(0, slash)] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-20s %14s %14s   (our time / theirs: below 1 is faster)\n", "document", "ours/expat",
                "ours/pugixml");
    for (const auto& [document, by_parser] : times_) {
      auto ratio = [&](const char* other) -> std::string {
        auto ours = by_parser.find("ours");
        auto theirs = by_parser.find(other);
        if (ours == by_parser.end() || theirs == by_parser.end() || theirs->second <= 0) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", ours->second / theirs->second);
        return text;
      };
      std::printf("%-20s %14s %14s\n", document.c_str(), ratio("expat").c_str(), ratio("pugixml").c_str());
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<Document> documents = Documents();
  for (const Document& document : documents) {
    auto configure = [](benchmark::internal::Benchmark* b) {
      // The machine may be busy: the median of five runs steadies the ratios.
      b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    configure(benchmark::RegisterBenchmark(("ours/" + document.name).c_str(), ParseOurs, document));
#ifdef HAVE_EXPAT
    configure(benchmark::RegisterBenchmark(("expat/" + document.name).c_str(), ParseExpat, document));
#endif
#ifdef HAVE_PUGIXML
    configure(benchmark::RegisterBenchmark(("pugixml/" + document.name).c_str(), ParsePugixml, document));
#endif
  }
  // Repetitions of the three parsers run interleaved, so that a busy
  // machine slows them alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
