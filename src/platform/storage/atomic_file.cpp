#include "platform/storage/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hf {

namespace {

std::string Describe(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

bool SyncFolder(const std::string& folder, std::string* error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = Describe("cannot open folder", folder);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  if (!ok) *error = Describe("cannot flush folder", folder);
  ::close(fd);
  return ok;
}

}  // namespace

std::string AtomicTempPrefix(const std::string& name) { return name + ".tmp-"; }

bool ReplaceFileAtomically(const std::string& folder, const std::string& name,
                           const std::string& bytes, std::string* error) {
  const std::string path = folder + "/" + name;
  const std::string temp = folder + "/" + AtomicTempPrefix(name) + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = Describe("cannot create", temp);
    return false;
  }
  bool ok = true;
  if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, bytes)) {
    *error = Describe("cannot write", temp);
    ok = false;
  } else if (::fsync(fd) != 0) {
    *error = Describe("cannot flush", temp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    *error = Describe("cannot close", temp);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    *error = Describe("cannot replace", path);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  return SyncFolder(folder, error);
}

int RemoveAtomicLeftovers(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const std::string prefix = AtomicTempPrefix(name);
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) removed++;
  }
  ::closedir(dir);
  return removed;
}

bool MakeFolders(const std::string& folder, std::string* error) {
  if (folder.empty()) {
    *error = "no folder given";
    return false;
  }
  for (size_t pos = 1; pos <= folder.size(); pos++) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = Describe("cannot create folder", part);
      return false;
    }
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = "not a folder: " + folder;
    return false;
  }
  return true;
}

}  // namespace hf
