// A game folder of a test's own, made from the data set of this build: its
// Data folder shared (a link) or copied without some files, and any other
// files the test writes into it. It holds no archive, so everything is read
// from disk.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "game_driver.h"
#include "support/temp_folder.h"

namespace game_test {

class GameFolder {
 public:
  // The data set's Data folder, shared.
  GameFolder() { std::filesystem::create_directory_symlink(DataSet() / "Data", folder_.path() / "Data"); }
  // A copy of the data set's Data folder without the files named (paths
  // below the game folder, "Data/Music/MainMenu.ogg").
  explicit GameFolder(const std::set<std::string>& left_out) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataSet() / "Data")) {
      if (!entry.is_regular_file()) continue;
      std::filesystem::path relative = entry.path().lexically_relative(DataSet());
      if (left_out.count(relative.generic_string()) != 0) continue;
      std::filesystem::create_directories((folder_.path() / relative).parent_path());
      std::filesystem::copy_file(entry.path(), folder_.path() / relative);
    }
  }

  // A game folder with nothing in it: no Data folder, no archive.
  struct Empty {};
  explicit GameFolder(Empty) {}

  const std::filesystem::path& path() const { return folder_.path(); }
  GameOptions Options() const {
    GameOptions options;
    options.game_folder = folder_.path().string();
    return options;
  }

 private:
  static std::filesystem::path DataSet() { return ZANDRIC_GAME_FOLDER; }
  TempFolder folder_;
};

}  // namespace game_test
