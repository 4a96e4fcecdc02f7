#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"
#include "platform/services/system.h"

extern char** environ;

namespace hf {

DesktopSystem::~DesktopSystem() { ReapChildren(); }

// The opener exits as soon as it has handed the address on; collect it without waiting.
void DesktopSystem::ReapChildren() {
  std::vector<int> running;
  for (int pid : children_) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
  }
  children_.swap(running);
}

bool DesktopSystem::OpenUrl(const std::string& url) {
  ReapChildren();
  if (!CheckOpenableUrl(url)) return false;
  // argv is exactly { program, url }: no shell ever sees the address.
  std::string program = program_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    HF_ERROR("cannot start %s to open %s: %s", program.c_str(), url.c_str(), std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

std::string DesktopSystem::GetLocale() {
  return LocaleFromValues(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace hf
