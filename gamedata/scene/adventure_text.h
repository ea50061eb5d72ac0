// The texts shown when the player clicks a scene object and no script takes
// the click: a "clear" text with nothing held, an "incorrect" text with an
// item held; per object, per visit and per held item, with general
// fallbacks. Read from "Data\AdventureText.xml" once, kept for the run in
// AdventureTextCache. Scene scripts also show its named texts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/string.h"
#include "runtime/xml/xml_document.h"

class CSMResourceManager;

// The two kinds of click texts.
enum AdventureTextKind : int32_t {
  kClearText = 0,
  kIncorrectText = 1,
};

// The texts of one object, as string indexes (-1 for none).
struct ObjectTextEntry {
  int32_t object_id = -1;
  int32_t default_clear = -1;
  int32_t default_incorrect = -1;
  std::map<int32_t, int32_t> incorrect_by_held_item;
  // By 0-based visit.
  std::map<int32_t, int32_t> clear_by_visit;
  std::map<int32_t, int32_t> incorrect_by_visit;
};

class CXMLAdventureText : public CSMXMLBase {
 public:
  CXMLAdventureText();
  ~CXMLAdventureText() override;

  bool ReadElement(const CSMXMLNode& root) override;

  // The text of a "String" by its ID; empty when there is none.
  CSMString GetString(const char* name) const;
  // The text for a click on the object in the visit (0-based) with the held
  // item (-1 for none): the held item's text, the visit's, the object's own,
  // else a random one of the general list of that kind.
  CSMString GetText(int32_t kind, int32_t object_id, int32_t visit, int32_t held_item) const;
  CSMString GetStringByIndex(int32_t index) const;
  // The index of a "String"; 0, which holds no text, when there is none.
  int32_t FindStringIndex(const char* name) const;

 private:
  void ParseDefaults(const CSMXMLNode& node);
  void ParseGroup(const CSMXMLNode& node);
  // Reads a "Clear" or "Incorrect" element into the entry.
  void ParseObjectText(ObjectTextEntry& entry, int32_t kind, const CSMXMLNode& node);
  // The text an element names: its own "Display" (a new index), else the
  // "String" of its "ID"; -1 for neither.
  int32_t ParseTextIndex(const CSMXMLNode& node);
  int32_t AddText(const char* text);
  // Stores the entry under its object id, replacing an earlier one.
  void StoreEntry(std::unique_ptr<ObjectTextEntry> entry);

  int32_t next_string_index_ = 1;
  std::map<std::string, int32_t> string_indexes_;
  std::map<int32_t, CSMString> texts_;
  std::map<int32_t, std::unique_ptr<ObjectTextEntry>> entries_;
  std::vector<int32_t> general_clear_;
  std::vector<int32_t> general_incorrect_;
};

// The adventure texts, null until loaded; the document cache owns them.
extern CXMLAdventureText* AdventureTextCache;
// AdventureTextCache, loaded from "Data\AdventureText.xml" through the
// document cache when it is still null; null when the file is missing or is
// not an "AdventureText" document.
CXMLAdventureText* LoadAdventureText(CSMResourceManager& resources);
