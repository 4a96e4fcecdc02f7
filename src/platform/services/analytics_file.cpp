#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/system.h"
#include "platform/storage/atomic_file.h"

namespace hf {

FileAnalytics::FileAnalytics(std::string path, long maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

FileAnalytics::~FileAnalytics() {
  if (file_) std::fclose(file_);
}

std::string FileAnalytics::DefaultPath() {
  std::string folder = DefaultStateFolder();
  return folder.empty() ? std::string() : folder + "/events.jsonl";
}

// Opened on the first event, so a game that sends none leaves no file behind.
bool FileAnalytics::Open() {
  if (file_) return true;
  if (failed_) return false;
  failed_ = true;  // until proven otherwise: report once, then stay quiet
  if (path_.empty()) {
    HF_ERROR("analytics: no folder for the event log (HOME is not set); events are dropped");
    return false;
  }
  // The log is the player's own: every folder made for it, the parents too, is private
  // whatever the umask.
  std::string folder = std::filesystem::path(path_).parent_path().string();
  std::string why;
  if (!folder.empty() && !MakeFolders(folder, &why)) {
    HF_ERROR("analytics: %s; events are dropped", why.c_str());
    return false;
  }
  // Owner-only whatever the umask, and never through a link someone put in the log's place.
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fchmod(fd, 0600) != 0)) {
    ::close(fd);
    fd = -1;
    errno = EINVAL;
  }
  file_ = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (fd >= 0 && !file_) ::close(fd);
  size_ = long(st.st_size);
  if (!file_) {
    HF_ERROR("analytics: cannot open %s: %s; events are dropped", path_.c_str(),
             std::strerror(errno));
    return false;
  }
  failed_ = false;
  return true;
}

// One older generation is kept: the log never takes more than twice its cap.
void FileAnalytics::Rotate() {
  std::fclose(file_);
  file_ = nullptr;
  const std::string old = path_ + ".1";
  if (std::rename(path_.c_str(), old.c_str()) != 0) {
    // Appending on would pass the cap; said once, like every other failure here.
    HF_ERROR("analytics: cannot move %s aside: %s; events are dropped", path_.c_str(),
             std::strerror(errno));
    failed_ = true;
  }
}

void FileAnalytics::Record(const AnalyticsEvent& event) {
  if (!Open()) return;
  std::string line = AnalyticsEventJson(event);
  line += '\n';
  if (size_ > 0 && size_ + long(line.size()) > maxBytes_) {
    Rotate();
    if (!Open()) return;
  }
  size_ += long(line.size());
  // Flushed per line: the log must survive the game being killed.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    HF_ERROR("analytics: cannot write %s: %s; events are dropped", path_.c_str(),
             std::strerror(errno));
    std::fclose(file_);
    file_ = nullptr;
    failed_ = true;
  }
}

}  // namespace hf
