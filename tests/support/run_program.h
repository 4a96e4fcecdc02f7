#pragma once
// Runs a command line through the shell, as a player would type it, and keeps what it printed
// (standard error too) with its exit code (-1 when it did not exit normally).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace hf::test {

struct ProgramResult {
  int code = -1;
  std::string out;
};

inline ProgramResult RunProgram(const std::string& commandLine) {
  ProgramResult r;
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace hf::test
