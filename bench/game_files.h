// The game folder of this build (bin/Data, bin/Resources.mwr) and the files of
// the main menu in it, for the benchmarks that open the menu.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace bench {

inline std::string GameFolder() {
  return ZANDRIC_GAME_FOLDER;
}

// The menu's two layer files, as the screen names them.
inline constexpr const char* kMenuLayerFiles[] = {"Data\\MainMenuBack.xml", "Data\\MainMenuFront.xml"};

// The image files the two layer files name (their Src attributes), read from
// the loose copies beside the archive.
inline std::vector<std::string> MenuImageFiles() {
  std::set<std::string> names;
  for (const char* layer_file : kMenuLayerFiles) {
    std::string path = GameFolder() + "/" + layer_file;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex kSource("Src=\"([^\"]+)\"");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kSource);
         match != std::sregex_iterator(); ++match) {
      names.insert((*match)[1].str());
    }
  }
  if (names.empty()) {
    std::fprintf(stderr, "no images found in the menu's layer files below %s\n", GameFolder().c_str());
    std::abort();
  }
  return {names.begin(), names.end()};
}

}  // namespace bench
