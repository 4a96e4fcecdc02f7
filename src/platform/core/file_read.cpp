/*
 * Reads a whole regular file into memory under a size cap. The file is opened first and then
 * checked through its descriptor, so the checks and the reads concern the same file even if the
 * path is replaced meanwhile. Failures after opening clear ok and fall through to the single
 * close. On failure the output is left empty and the reason is in *error, which success does not
 * touch.
 */
#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hf {

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes,
                     std::string* error, bool* missing) {
  bytes->clear();
  if (missing) *missing = false;
  // Non-blocking, so opening a FIFO with no writer returns at once; fstat then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT;
    *error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  bool ok = true;
  if (::fstat(fd, &st) != 0) {
    *error = path + ": cannot be read (" + std::strerror(errno) + ")";
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    *error = path + ": not a regular file";
    ok = false;
  } else if (uint64_t(st.st_size) > maxBytes) {
    *error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    ok = false;
  }
  char buf[16384];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data arrived, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = path + ": cannot be read (" + std::strerror(errno) + ")";
      ok = false;
    } else if (n == 0) {
      break;
    } else if (bytes->size() + size_t(n) > maxBytes) {  // grew while being read
      *error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
      ok = false;
    } else {
      bytes->append(buf, size_t(n));
    }
  }
  ::close(fd);
  // Drops what was read before a failure, so callers never see part of a file.
  if (!ok) bytes->clear();
  return ok;
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes,
                     std::string* error) {
  std::string text;
  bool ok = ReadRegularFile(path, maxBytes, &text, error);
  bytes->assign(text.begin(), text.end());
  return ok;
}

}  // namespace hf
