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

// A file below the game folder (a path in either form), read whole at once.
inline std::string ReadGameFile(const std::string& name) {
  std::string path = GameFolder() + "/" + name;
  std::replace(path.begin(), path.end(), '\\', '/');
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The font files "Data\\Global.xml" names (its FontFile elements): resource
// name and path below the program folder.
inline std::vector<std::pair<std::string, std::string>> GlobalFontFiles() {
  const std::string text = ReadGameFile("Data/Global.xml");
  static const std::regex kFontFile("<FontFile\\s+ID=\"([^\"]+)\"\\s+Src=\"([^\"]+)\"");
  std::vector<std::pair<std::string, std::string>> files;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), kFontFile); match != std::sregex_iterator();
       ++match) {
    files.emplace_back((*match)[1].str(), "Data\\" + (*match)[2].str());
  }
  return files;
}

// An attribute of an element's text, or "" without it.
inline std::string AttributeOf(const std::string& element, const std::string& name) {
  const std::regex attribute("\\s" + name + "=\"([^\"]*)\"");
  std::smatch match;
  return std::regex_search(element, match, attribute) ? match[1].str() : std::string();
}

// A text of the main menu's first frame, in the font "Data\\Global.xml"
// defines for it.
struct MenuText {
  std::string text;
  int x = 0, y = 0;
  std::string face;
  int point_size = 0;
  bool bold = false, italic = false;
  uint32_t colour = 0;  // 0xRRGGBB
  int shadow = 0;       // the drop shadow's width
};

// The texts the main menu's first frame shows: each button's label in its
// font, and the player button's greeting before a player is chosen (its
// format without a name) in the book face the menu gives it.
inline std::vector<MenuText> MenuFirstFrameTexts() {
  const std::string global = ReadGameFile("Data/Global.xml");
  const std::string front = ReadGameFile(kMenuLayerFiles[1]);
  auto with_font = [&global](MenuText text, const std::string& font_id) {
    static const std::regex kFont("<Font\\s[^>]*>");
    for (auto match = std::sregex_iterator(global.begin(), global.end(), kFont);
         match != std::sregex_iterator(); ++match) {
      const std::string element = match->str();
      if (AttributeOf(element, "ID") != font_id) continue;
      text.face = AttributeOf(element, "Face");
      text.point_size = std::atoi(AttributeOf(element, "PointSize").c_str());
      text.bold = AttributeOf(element, "Bold") == "true";
      text.italic = AttributeOf(element, "Italic") == "true";
      text.shadow = std::atoi(AttributeOf(element, "DropShadow").c_str());
      int r = 0, g = 0, b = 0;
      std::sscanf(AttributeOf(element, "Color").c_str(), "%d,%d,%d", &r, &g, &b);
      text.colour = static_cast<uint32_t>(r << 16 | g << 8 | b);
    }
    return text;
  };
  std::vector<MenuText> texts;
  static const std::regex kButton("<Button\\s[^>]*>");
  for (auto match = std::sregex_iterator(front.begin(), front.end(), kButton); match != std::sregex_iterator();
       ++match) {
    const std::string element = match->str();
    MenuText text;
    text.text = AttributeOf(element, "Display");
    text.x = std::atoi(AttributeOf(element, "x").c_str());
    text.y = std::atoi(AttributeOf(element, "y").c_str());
    if (text.text.empty()) continue;
    texts.push_back(with_font(text, AttributeOf(element, "FontID")));
    if (AttributeOf(element, "ID") == "BTN_MAIN_CHANGE_NAME") {
      static const std::regex kWelcome("ID=\"STRING_WELCOME_PLAYER\"\\s+Display=\"([^\"]*)%s");
      std::smatch welcome;
      if (std::regex_search(front, welcome, kWelcome)) {
        text.text = welcome[1].str();
        texts.push_back(with_font(text, "FONT_CONVERSATION"));
      }
    }
  }
  return texts;
}

}  // namespace bench
