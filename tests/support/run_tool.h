// Runs one of the tools the build made (bin/mwr, bin/mwan ...) with its
// arguments; the tool's output and errors come back as one text.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

// The exit status of the tool, -1 when it could not run to its end.
inline int RunTool(const std::string& tool, const std::string& arguments, std::string* output = nullptr) {
  const std::string command = std::string(ZANDRIC_TOOLS_DIR) + "/" + tool + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[4096];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  const int status = pclose(pipe);
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
