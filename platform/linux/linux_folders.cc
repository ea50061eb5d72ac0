/*
 * Finds the program file and the per-user folders by asking the kernel and the environment anew on
 * each call, with nothing cached. The three user folders share one lookup, which takes the XDG
 * variable first and, where a fallback is named, a folder under the home directory second. An
 * empty string means that no answer was found.
 */
#include "platform/linux/linux_folders.h"

#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "platform/paths.h"

namespace platform {
namespace {

// realpath allocates its result with malloc, hence free as the deleter; a path that does not exist
// gives an empty string.
std::string Canonical(const std::string& path) {
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgFolder(const char* variable, const char* home_relative) {
  const char* value = getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  // The runtime folder has no fallback under home.
  if (home_relative == nullptr) return {};
  const char* home = getenv("HOME");
  std::string base;
  if (home != nullptr && home[0] == '/') {
    base = home;
  } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    base = entry->pw_dir;
  }
  if (base.empty()) return {};
  return base + "/" + home_relative;
}

}  // namespace

std::string LinuxFolders::ProgramFile() {
  return Canonical("/proc/self/exe");
}

std::string LinuxFolders::DataFolderOverride() {
  const char* value = getenv("ZANDRIC_DIR");
  if (value == nullptr || value[0] == 0) return {};
  std::string canonical = Canonical(value);
  // A folder not made yet cannot be resolved, so its name is returned as given.
  return canonical.empty() ? std::string(value) : canonical;
}

std::string LinuxFolders::UserConfigFolder() {
  return XdgFolder("XDG_CONFIG_HOME", ".config");
}
std::string LinuxFolders::UserDataFolder() {
  return XdgFolder("XDG_DATA_HOME", ".local/share");
}
std::string LinuxFolders::RuntimeFolder() {
  return XdgFolder("XDG_RUNTIME_DIR", nullptr);
}
bool LinuxFolders::CreateFolder(const std::string& path) {
  return CreateOwnerOnlyFolders(path);
}
bool LinuxFolders::FolderExists(const std::string& path) {
  return NativeFolderExists(path);
}

}  // namespace platform
