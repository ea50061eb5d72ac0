/*
 * Writes a lookup miss to stderr at most once per file and item pair, remembering the pairs in a
 * static set; null names count as empty.
 */
#include "frontend/missing_items.h"

#include <cstdio>
#include <set>
#include <string>

void ReportMissingItem(const char* layer_file, const char* item_name) {
  static std::set<std::string> named;
  const std::string file = layer_file != nullptr ? layer_file : "";
  const std::string item = item_name != nullptr ? item_name : "";
  if (!named.insert(file + '\n' + item).second) return;
  std::fprintf(stderr, "zandric: %s has no item %s\n", file.c_str(), item.c_str());
}
