// The game folder of this build (bin/Data, bin/Resources.mwr) and the files of
// the main menu in it, for the benchmarks that open the menu.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace bench {

inline std::string GameFolder() {
  return ZANDRIC_GAME_FOLDER;
}

// The menu's two layer files, as the screen names them.
inline constexpr const char* kMenuLayerFiles[] = {"Data\\MainMenuBack.xml", "Data\\MainMenuFront.xml"};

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

// The image files the two layer files name (their Src attributes), read from
// the loose copies beside the archive.
inline std::vector<std::string> MenuImageFiles() {
  std::set<std::string> names;
  for (const char* layer_file : kMenuLayerFiles) {
    const std::string text = ReadGameFile(layer_file);
    const std::string key = "Src=\"";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      at += key.size();
      names.insert(text.substr(at, text.find('"', at) - at));
    }
  }
  if (names.empty()) {
    std::fprintf(stderr, "no images found in the menu's layer files below %s\n", GameFolder().c_str());
    std::abort();
  }
  return {names.begin(), names.end()};
}

// An attribute of an element's text, or "" without it.
inline std::string AttributeOf(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  size_t at = element.find(key);
  if (at == std::string::npos) at = element.find("\t" + name + "=\"");
  if (at == std::string::npos) return std::string();
  at += key.size();
  return element.substr(at, element.find('"', at) - at);
}

// The texts of a file's elements of a tag ("<Font ..."), in file order.
inline std::vector<std::string> ElementsOf(const std::string& text, const std::string& tag) {
  std::vector<std::string> elements;
  for (size_t at = text.find("<" + tag); at != std::string::npos; at = text.find("<" + tag, at + 1)) {
    const char next = at + 1 + tag.size() < text.size() ? text[at + 1 + tag.size()] : '>';
    if (next != ' ' && next != '\t' && next != '\n' && next != '\r') continue;
    elements.push_back(text.substr(at, text.find('>', at) - at));
  }
  return elements;
}

// The font files "Data\\Global.xml" names (its FontFile elements): resource
// name and path below the program folder.
inline std::vector<std::pair<std::string, std::string>> GlobalFontFiles() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& element : ElementsOf(ReadGameFile("Data/Global.xml"), "FontFile")) {
    files.emplace_back(AttributeOf(element, "ID"), "Data\\" + AttributeOf(element, "Src"));
  }
  return files;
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
  const std::vector<std::string> fonts = ElementsOf(global, "Font");
  auto with_font = [&fonts](MenuText text, const std::string& font_id) {
    for (const std::string& element : fonts) {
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
  for (const std::string& element : ElementsOf(front, "Button")) {
    MenuText text;
    text.text = AttributeOf(element, "Display");
    text.x = std::atoi(AttributeOf(element, "x").c_str());
    text.y = std::atoi(AttributeOf(element, "y").c_str());
    if (text.text.empty()) continue;
    texts.push_back(with_font(text, AttributeOf(element, "FontID")));
    if (AttributeOf(element, "ID") != "BTN_MAIN_CHANGE_NAME") continue;
    for (const std::string& string : ElementsOf(front, "String")) {
      if (AttributeOf(string, "ID") != "STRING_WELCOME_PLAYER") continue;
      const std::string format = AttributeOf(string, "Display");
      text.text = format.substr(0, format.find("%s"));
      texts.push_back(with_font(text, "FONT_CONVERSATION"));
    }
  }
  return texts;
}

}  // namespace bench
