// A user data folder of the game's own, in a fresh temporary folder, with
// the real files service: what the player files, the list and their tests
// read and write.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/linux_files.h"
#include "platform/paths.h"
#include "platform/service.h"
#include "runtime/core/app_globals.h"
#include "runtime/core/archive.h"
#include "support/temp_folder.h"

using Bytes = std::vector<uint8_t>;

// The standard CRC-32 of `body`, carried on over `key` without the final
// complement: the check value that ends a player file; with an empty key
// the plain CRC-32 that ends the player list.
inline uint32_t CheckValue(const Bytes& body, std::string_view key) {
  auto step = [](uint32_t crc, uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    return crc;
  };
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t byte : body) crc = step(crc, byte);
  crc = ~crc;
  for (char ch : key) crc = step(crc, static_cast<uint8_t>(ch));
  return crc;
}

// A file whose last four bytes are replaced by the right check value.
inline Bytes Rechecked(Bytes file, std::string_view key) {
  file.resize(file.size() - 4);
  uint32_t check = CheckValue(file, key);
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(check >> shift));
  return file;
}

class PlayerFolderTest : public ::testing::Test {
 protected:
  PlayerFolderTest() : saved_shared_(SharedFolder), saved_key_(ProductKeyName) {
    SharedFolder = CSMString(std::string_view(platform::ToEnginePath(folder_.path().string()) + "\\"));
    ProductKeyName = "Zandric";
  }
  ~PlayerFolderTest() override {
    SharedFolder = saved_shared_;
    ProductKeyName = saved_key_;
  }

  std::string HostPath(const std::string& name) const { return folder_ / name; }
  Bytes ReadBytes(const std::string& name) const {
    std::string text = folder_.Read(name);
    return Bytes(text.begin(), text.end());
  }
  void WriteBytes(const std::string& name, const Bytes& bytes) const {
    folder_.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.path() / name); }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Writes a record through the archive as it stands, checks or not.
  template <class Record>
  void WriteRecord(const std::string& name, Record& record) const {
    CSMArchive archive;
    ASSERT_TRUE(archive.OpenWrite((SharedFolder + name.c_str()).c_str()));
    record.Serialize(archive);
    ASSERT_TRUE(archive.Close());
  }

  TempFolder folder_;
  platform::LinuxFiles files_;
  platform::ScopedService<platform::Files> install_files_{&files_};

 private:
  CSMString saved_shared_;
  CSMString saved_key_;
};
