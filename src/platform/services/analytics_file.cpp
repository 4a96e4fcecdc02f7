#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/system.h"

namespace hf {

FileAnalytics::FileAnalytics(std::string path) : path_(std::move(path)) {}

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
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    HF_ERROR("analytics: cannot create %s: %s; events are dropped", folder.c_str(),
             ec.message().c_str());
    return false;
  }
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) {
    HF_ERROR("analytics: cannot open %s: %s; events are dropped", path_.c_str(),
             std::strerror(errno));
    return false;
  }
  failed_ = false;
  return true;
}

void FileAnalytics::Record(const AnalyticsEvent& event) {
  if (!Open()) return;
  std::string line = AnalyticsEventJson(event);
  line += '\n';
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
