// Paths inside the engine keep their Windows form ("Data\\Global.xml", a
// folder ends in a backslash); the platform maps them to Linux paths at the
// boundary.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "\\home\\ann\\game\\Data\\Global.xml" -> "/home/ann/game/Data/Global.xml".
std::string ToNativePath(std::string_view engine_path);
// "/home/ann/game" -> "\\home\\ann\\game" (no separator is added).
std::string ToEnginePath(std::string_view native_path);

// Small POSIX helpers shared by the services that keep files.
bool NativeFolderExists(const std::string& path);
// Creates the folder and any missing parents, each owner-only (0700); an
// existing folder is no error.
bool CreateOwnerOnlyFolders(const std::string& path);
// Opens a regular file for reading; -1 (errno set) for anything else: a
// FIFO, a device or a folder is refused without being opened for reading,
// where a FIFO would wait for a writer that never comes.
int OpenRegularFile(const std::string& path);
// Reads a whole regular file; false when it cannot be opened or read.
bool ReadNativeFile(const std::string& path, std::string* contents);
// Writes a file safely: a new temporary file in the same folder under a
// name nobody can guess, written, flushed and closed, then renamed over the
// old one (a link in the file's place is replaced, never followed). On any failure the old
// file is left as it was and false comes back, with errno telling why.
bool WriteNativeFileAtomically(const std::string& path, std::string_view contents, int mode = 0600);
// Removes the temporary files of WriteNativeFileAtomically for `path` that
// processes left behind when they were killed mid-write (those whose process
// no longer runs).
void RemoveStaleTemporaryFiles(const std::string& path);

}  // namespace platform
