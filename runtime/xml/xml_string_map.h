// CSMStringMap: a string table document (root "Strings"): the texts of its
// "Text" elements by their ID, each with a position.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/xml/xml_document.h"

class CSMStringMap : public CSMXMLBase {
 public:
  struct Entry {
    std::string text;
    int32_t x = 0;
    int32_t y = 0;
  };

  CSMStringMap();
  ~CSMStringMap() override;

  // "Strings" reads its children in order; a "Text" with a non-empty ID
  // stores its first text part (a later entry with the same ID replaces an
  // earlier one); anything else is skipped. Never rejects the document.
  bool ReadElement(const CSMXMLNode& element) override;

  // IDs are compared with regard to case.
  const Entry* Find(const std::string& id) const;
  const std::map<std::string, Entry>& GetEntries() const { return entries_; }
  std::map<std::string, Entry>& GetEntries() { return entries_; }

 private:
  std::map<std::string, Entry> entries_;
};
