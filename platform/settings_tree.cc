/*
 * Holds settings in nested maps and converts them from and to the text of a settings file. Lookups
 * use names folded to lower case, while a spelling as written is kept beside each for the output.
 * Texts are CP1252 in memory and UTF-8 in the file, and the conversion happens only in Parse and
 * Serialize. Serialize writes in the order of the folded names, so comments, skipped lines and the
 * order of a parsed file do not come back.
 */
#include "platform/settings_tree.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/text_encoding.h"

namespace platform {
namespace {

// The cast to unsigned char is needed because tolower is undefined for the negative values that
// bytes from 0x80 up have where char is signed.
std::string Fold(std::string_view text) {
  std::string folded(text);
  for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The carriage return goes too, so lines ending in CRLF parse like those ending in a line feed.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Reads a quoted text starting at text[0] == '"'; answers the position after
// the closing quote, or npos when the quote is not closed. "\xNN" is the
// byte NN; a backslash before any other character keeps that character.
size_t ReadQuoted(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 1; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\\' && i + 1 < text.size()) {
      // Both hex digits must be there: \x0A gives byte 10, while \xZZ falls to the branch below
      // and gives a plain x followed by ZZ.
      if (text[i + 1] == 'x' && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
        out->push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16)));
        i += 3;
      } else {
        out->push_back(text[++i]);
      }
    } else if (ch == '"') {
      return i + 1;
    } else {
      out->push_back(ch);
    }
  }
  return std::string_view::npos;
}

// The quoted form of a text: one line, nothing lost (control characters
// become "\xNN").
std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (char ch : text) {
    unsigned char byte = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == '"') {
      quoted.push_back('\\');
      quoted.push_back(ch);
    } else if (byte < 0x20 || byte == 0x7F) {
      // A line feed has to be escaped because Parse splits the text into lines before it looks at
      // quotes. Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
    } else {
      quoted.push_back(ch);
    }
  }
  quoted.push_back('"');
  return quoted;
}

}  // namespace

// Adds to what the tree already holds and clears nothing; a value read here replaces one of the
// same folded name.
void SettingsTree::Parse(std::string_view text) {
  Key* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      // Forgetting the key first means that the values under a malformed header are skipped
      // instead of landing in the key before it.
      current = nullptr;
      if (line.back() != ']' || line.size() < 3) continue;
      std::string path(line.substr(1, line.size() - 2));
      Key& key = keys_[Fold(path)];
      if (key.name.empty()) key.name = path;
      // The pointer stays good while more keys are added, since inserting into a std::map does not
      // move its elements.
      current = &key;
      continue;
    }
    if (current == nullptr || line[0] != '"') continue;
    std::string name;
    size_t after = ReadQuoted(line, &name);
    if (after == std::string_view::npos || name.empty()) continue;
    std::string_view rest = Trim(line.substr(after));
    if (rest.empty() || rest[0] != '=') continue;
    rest = Trim(rest.substr(1));
    SettingValue value;
    if (rest.substr(0, 6) == "dword:") {
      std::string digits(rest.substr(6));
      // Eight hex digits are the most that fit 32 bits: 00000064 is 100.
      if (digits.empty() || digits.size() > 8) continue;
      char* digits_end = nullptr;
      unsigned long number = std::strtoul(digits.c_str(), &digits_end, 16);
      // strtoul stops at the first character it cannot use, so 64zz is skipped as a whole and not
      // read as 0x64.
      if (*digits_end != '\0') continue;
      value = SettingValue::Number(static_cast<uint32_t>(number));
    } else if (!rest.empty() && rest[0] == '"') {
      std::string utf8;
      // Only the closing quote is required; whatever follows it on the line is ignored.
      if (ReadQuoted(rest, &utf8) == std::string_view::npos) continue;
      value = SettingValue::Text(Utf8ToCp1252(utf8));
    } else {
      continue;
    }
    current->values[Fold(name)] = {name, value};
  }
}

std::string SettingsTree::Serialize() const {
  std::string text = "; Zandric settings. One [key] a section, one \"name\"=value a line.\n";
  for (const auto& [folded, key] : keys_) {
    text += "\n[" + key.name + "]\n";
    for (const auto& [folded_name, entry] : key.values) {
      const SettingValue& value = entry.second;
      text += Quote(entry.first) + "=";
      if (value.type == SettingValue::Type::kNumber) {
        char hex[16];
        // Padding to eight digits stays within the limit Parse sets.
        std::snprintf(hex, sizeof hex, "dword:%08x", value.number);
        text += hex;
      } else {
        // Only the text changes encoding; the name is written with the bytes it has, and Parse
        // reads it back the same way.
        text += Quote(Cp1252ToUtf8(value.text));
      }
      text += "\n";
    }
  }
  return text;
}

bool SettingsTree::KeyExists(std::string_view key) const {
  return keys_.count(Fold(key)) != 0;
}

std::optional<SettingValue> SettingsTree::Read(std::string_view key, std::string_view name) const {
  auto found_key = keys_.find(Fold(key));
  if (found_key == keys_.end()) return std::nullopt;
  auto found = found_key->second.values.find(Fold(name));
  if (found == found_key->second.values.end()) return std::nullopt;
  return found->second.second;
}

void SettingsTree::Write(std::string_view key, std::string_view name, const SettingValue& value) {
  Key& entry = keys_[Fold(key)];
  if (entry.name.empty()) entry.name = std::string(key);
  auto& slot = entry.values[Fold(name)];
  // The first spelling stays: writing soundsvolume over SoundsVolume changes the value, and its
  // type if that differs, but not the name in the file.
  if (slot.first.empty()) slot.first = std::string(name);
  slot.second = value;
}

}  // namespace platform
