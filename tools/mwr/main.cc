// mwr: builds, lists and unpacks the resource archive "Resources.mwr".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/linux/linux_files.h"
#include "platform/service.h"
#include "runtime/core/string.h"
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

// Returns the exit status 1 for a command that failed; Usage returns 2 for a command line that was
// wrong.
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
  // Made absolute so that the walk below can compare each file with it.
  fs::path archive_path = fs::absolute(archive, error);
  std::vector<CSMResourceArchiveSource> members;
  fs::recursive_directory_iterator walk(folder, error), end;
  if (error) return Fail(folder + ": " + error.message());
  for (; walk != end; walk.increment(error)) {
    if (error) return Fail(folder + ": " + error.message());
    // Folders get no member of their own, so an empty folder leaves no trace in the archive.
    if (!walk->is_regular_file(error)) continue;
    // The archive itself may lie inside the folder it packs.
    if (fs::exists(archive_path) && fs::equivalent(walk->path(), archive_path, error)) continue;
    // For FOLDER/Data/Global.xml this is "Data/Global.xml", which becomes "\Data\Global.xml"
    // below.
    std::string relative = walk->path().lexically_relative(folder).generic_string();
    // The separators turn into backslashes, so a file called "a\b" would get the same member name
    // as the file b in the folder a.
    if (relative.find('\\') != std::string::npos) {
      return Fail(walk->path().string() + ": a backslash in a file name cannot be stored");
    }
    std::string name = "\\" + relative;
    std::replace(name.begin(), name.end(), '/', '\\');
    // Only the name and the path are collected; the contents are not read in this loop.
    members.push_back({name, walk->path().string()});
  }
  // In the reader's key order, which it then need not sort.
  std::sort(members.begin(), members.end(),
            [](const CSMResourceArchiveSource& a, const CSMResourceArchiveSource& b) {
              const int order = CompareTextNoCase(a.name, b.name);
              // Names that differ only in case compare as equal, so the exact bytes decide. The
              // order then does not depend on the order in which the folder was walked.
              return order != 0 ? order < 0 : a.name < b.name;
            });
  std::string message;
  if (!WriteResourceArchive(platform::Use<platform::Files>(), members, archive, &message))
    return Fail(message);
  return 0;
}

bool OpenArchive(const std::string& path, CSMResourceArchive* archive, std::string* message) {
  // Asked first because Open answers only yes or no, and a missing file deserves another message
  // than a damaged one.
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
  // Output is buffered, so a failed write may show only at this flush. The exit status then tells
  // a script that the listing is incomplete.
  return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the listing");
}

// The relative host path of a member, or "" when its name could leave the
// target folder ("..", an empty part, a slash).
std::string MemberPath(const std::string& name) {
  // The shortest name that can pass is a backslash and one character.
  if (name.size() < 2 || name[0] != '\\') return {};
  std::string path;
  size_t pos = 1;
  // The bound includes the size itself so that a trailing backslash gives one more, empty part.
  // "\a\" is therefore refused rather than read as "a".
  while (pos <= name.size()) {
    size_t end = name.find('\\', pos);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(pos, end - pos);
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return {};
    // "\Data\Global.xml" comes out as "Data/Global.xml", the form that TargetTree splits again at
    // its slashes.
    path += (path.empty() ? "" : "/") + part;
    pos = end + 1;
  }
  return path;
}

// The folders below the extraction's target, opened one part at a time and
// kept open: nothing is looked up twice, no part is found by its name in
// another case, and a symbolic link that stands in the target is never
// followed.
class TargetTree {
 public:
  ~TargetTree() {
    for (auto& [path, fd] : folders_) close(fd);
  }
  bool Open(const std::string& root, std::string* message) {
    std::error_code error;
    // The error is not looked at, because the open below fails too if the folder is not there and
    // supplies the message.
    fs::create_directories(root, error);
    // Without O_NOFOLLOW: the target itself is the user's choice and may be a symbolic link,
    // unlike the folders below it.
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      *message = root + ": " + std::strerror(errno);
      return false;
    }
    root_ = root;
    // The empty path stands for the target. Folder's recursion ends at this entry, so Open must
    // have succeeded before Write is called.
    folders_[""] = fd;
    return true;
  }
  // Writes the bytes as the file at `relative` (parts joined by '/'),
  // through a temporary file renamed over any file of that name.
  bool Write(const std::string& relative, const uint8_t* bytes, size_t size, std::string* message) {
    size_t slash = relative.rfind('/');
    std::string folder = slash == std::string::npos ? "" : relative.substr(0, slash);
    std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    int dir = Folder(folder, message);
    // Folder has already filled in the message.
    if (dir < 0) return false;
    // In the same folder as the final file, with the process id in it so that two runs do not pick
    // the same name.
    std::string temporary = "." + name + ".mwr-" + std::to_string(getpid());
    // O_EXCL refuses a name that already exists, so nothing standing there is opened or
    // overwritten.
    int fd = openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(relative, message);
    size_t done = 0;
    // write may take fewer bytes than asked, hence the loop. An interrupted call is repeated, and
    // an empty member skips the loop and still makes a file.
    while (done < size) {
      ssize_t put = write(fd, bytes + done, size - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      done += static_cast<size_t>(put);
    }
    bool written = done == size;
    int saved = errno;
    written = close(fd) == 0 && written;
    // Both names are relative to the open folder, so its path is not looked up again. A symbolic
    // link with the final name is replaced itself; its target stays untouched.
    if (!written || renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) {
      if (written) saved = errno;
      unlinkat(dir, temporary.c_str(), 0);
      // Failed reads errno, which the removal above may have changed.
      errno = saved;
      return Failed(relative, message);
    }
    return true;
  }

 private:
  // The open folder at `relative`, made when missing; -1 when a part is a
  // file or a symbolic link.
  int Folder(const std::string& relative, std::string* message) {
    auto known = folders_.find(relative);
    // Each folder is opened once; later members in it use the same descriptor.
    if (known != folders_.end()) return known->second;
    size_t slash = relative.rfind('/');
    std::string parent_path = slash == std::string::npos ? "" : relative.substr(0, slash);
    std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    // Works from the target downwards: "Data/Maps" first asks for "Data", which asks for "". Each
    // part is then made and opened relative to its parent's descriptor.
    int parent = Folder(parent_path, message);
    if (parent < 0) return -1;
    int fd = -1;
    // EEXIST is no failure yet, since the name may be a folder from an earlier run. The open below
    // decides whether it is one.
    if (mkdirat(parent, name.c_str(), 0755) == 0 || errno == EEXIST) {
      fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
      // O_NOFOLLOW and O_DIRECTORY make the open fail with one of these when a link or a file has
      // the name.
      if (errno == ELOOP || errno == ENOTDIR) {
        *message = (fs::path(root_) / relative).string() + ": not a folder (a symbolic link is never followed)";
      } else {
        Failed(relative, message);
      }
      return -1;
    }
    folders_[relative] = fd;
    return fd;
  }
  // Reads errno, so it must be called before anything else can change it. It returns false so that
  // Write can return the call directly.
  bool Failed(const std::string& relative, std::string* message) {
    *message = (fs::path(root_) / relative).string() + ": " + std::strerror(errno);
    return false;
  }

  std::string root_;
  // Owns the descriptors, by path relative to the target; the destructor closes them.
  std::map<std::string, int> folders_;
};

int Extract(const std::string& path, const std::string& folder) {
  CSMResourceArchive archive;
  std::string message;
  if (!OpenArchive(path, &archive, &message)) return Fail(message);
  // Every name is checked before anything is written: names the game would
  // take for one another (the same apart from letter case) are refused, as
  // pack refuses such files.
  std::set<std::string> keys;
  for (const CSMResourceArchiveEntry& entry : archive.entries()) {
    if (MemberPath(entry.name).empty()) return Fail(path + ": unsafe member name \"" + entry.name + "\"");
    // insert answers false in `second` when the key is already there.
    if (!keys.insert(MakeArchiveKey(entry.name)).second) {
      return Fail(path + ": two members have the same name apart from letter case: \"" + entry.name + "\"");
    }
  }
  TargetTree tree;
  if (!tree.Open(folder, &message)) return Fail(message);
  // Holds one member in memory at a time. When one fails, the files written before it stay in
  // place.
  for (const CSMResourceArchiveEntry& entry : archive.entries()) {
    std::unique_ptr<uint8_t[]> bytes = archive.ReadMember(entry, IsScrambledResourceName(entry.name));
    if (!bytes) return Fail(path + ": cannot read member " + entry.name);
    if (!tree.Write(MemberPath(entry.name), bytes.get(), entry.size, &message)) return Fail(message);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::LinuxFiles files;
  // Must come before any command runs, as they fetch the file service through platform::Use. The
  // object lives in main and so outlasts them.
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
  // Reached by a known command only when its argument count did not match above, which separates
  // that mistake from an unknown command.
  if (command == "pack" || command == "list" || command == "extract")
    return Usage("wrong number of arguments");
  return Usage(("unknown command \"" + command + "\"").c_str());
}
