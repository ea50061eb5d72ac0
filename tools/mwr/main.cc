// mwr: builds, lists and unpacks the resource archive "Resources.mwr".
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/linux/linux_files.h"
#include "platform/service.h"
#include "runtime/resources/resource_archive.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "Usage:\n"
    "  mwr pack FOLDER ARCHIVE     pack every file below FOLDER into ARCHIVE\n"
    "  mwr list ARCHIVE            print each member's name and size, one a line\n"
    "  mwr extract ARCHIVE FOLDER  write every member back as a file below FOLDER\n"
    "  mwr --help                  show this text\n"
    "\n"
    "A member is named by its path below FOLDER with a leading backslash, as the\n"
    "game looks it up below its program folder: FOLDER/Data/Global.xml becomes\n"
    "\\Data\\Global.xml. Pack the program folder (the one that holds Data) to make\n"
    "the game's Resources.mwr; files the archive lacks are read from disk.\n"
    "Names, and files whose names contain \".xml\", \".txt\" or \".inc\", are stored\n"
    "scrambled; extract gives back every file byte for byte. ARCHIVE is replaced\n"
    "only when it has been written completely.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "mwr: %s\n", message.c_str());
  return 1;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "mwr: %s\n\n%s", problem, kUsage);
  return 2;
}

int Pack(const std::string& folder, const std::string& archive) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return Fail(folder + ": not a folder");
  fs::path archive_path = fs::absolute(archive, error);
  std::vector<CSMResourceArchiveSource> members;
  fs::recursive_directory_iterator walk(folder, error), end;
  if (error) return Fail(folder + ": " + error.message());
  for (; walk != end; walk.increment(error)) {
    if (error) return Fail(folder + ": " + error.message());
    if (!walk->is_regular_file(error)) continue;
    // The archive itself may lie inside the folder it packs.
    if (fs::exists(archive_path) && fs::equivalent(walk->path(), archive_path, error)) continue;
    std::string relative = walk->path().lexically_relative(folder).generic_string();
    if (relative.find('\\') != std::string::npos) {
      return Fail(walk->path().string() + ": a backslash in a file name cannot be stored");
    }
    std::string name = "\\" + relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    members.push_back({name, walk->path().string()});
  }
  std::sort(
      members.begin(), members.end(),
      [](const CSMResourceArchiveSource& a, const CSMResourceArchiveSource& b) { return a.name < b.name; });
  std::string message;
  if (!WriteResourceArchive(platform::Use<platform::Files>(), members, archive, &message))
    return Fail(message);
  return 0;
}

bool OpenArchive(const std::string& path, CSMResourceArchive* archive, std::string* message) {
  if (!platform::Use<platform::Files>().Exists(path)) {
    *message = path + ": no such file";
    return false;
  }
  if (!archive->Open(path)) {
    *message = path + ": not a resource archive, or its index is damaged";
    return false;
  }
  return true;
}

int List(const std::string& path) {
  CSMResourceArchive archive;
  std::string message;
  if (!OpenArchive(path, &archive, &message)) return Fail(message);
  for (const CSMResourceArchiveEntry& entry : archive.entries()) {
    std::printf("%s %u\n", entry.name.c_str(), static_cast<unsigned>(entry.size));
  }
  return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the listing");
}

// The relative host path of a member, or "" when its name could leave the
// target folder ("..", an empty part, a slash).
std::string MemberPath(const std::string& name) {
  if (name.size() < 2 || name[0] != '\\') return {};
  std::string path;
  size_t pos = 1;
  while (pos <= name.size()) {
    size_t end = name.find('\\', pos);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(pos, end - pos);
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return {};
    path += (path.empty() ? "" : "/") + part;
    pos = end + 1;
  }
  return path;
}

int Extract(const std::string& path, const std::string& folder) {
  CSMResourceArchive archive;
  std::string message;
  if (!OpenArchive(path, &archive, &message)) return Fail(message);
  for (const CSMResourceArchiveEntry& entry : archive.entries()) {
    if (MemberPath(entry.name).empty()) return Fail(path + ": unsafe member name \"" + entry.name + "\"");
  }
  platform::Files& files = platform::Use<platform::Files>();
  for (const CSMResourceArchiveEntry& entry : archive.entries()) {
    fs::path target = fs::path(folder) / MemberPath(entry.name);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) return Fail(target.parent_path().string() + ": " + error.message());
    std::unique_ptr<uint8_t[]> bytes = archive.ReadMember(entry, IsScrambledResourceName(entry.name));
    if (!bytes) return Fail(path + ": cannot read member " + entry.name);
    if (!files.WriteAll(target.string(), {bytes.get(), entry.size}))
      return Fail("cannot write " + target.string());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::LinuxFiles files;
  platform::Install<platform::Files>(&files);
  if (argc < 2) return Usage("no command given");
  std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
  if (command == "pack" || command == "list" || command == "extract")
    return Usage("wrong number of arguments");
  return Usage(("unknown command \"" + command + "\"").c_str());
}
