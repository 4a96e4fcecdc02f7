/*
 * Replaces a file by writing a temporary one beside it, flushing it, renaming it over the old one
 * and flushing the folder, in that order. Each step runs only if the one before succeeded, and a
 * failure before the rename removes the temporary file. Faulty sits in front of the real calls so
 * that a chosen step can fail with a chosen errno. The other functions create the folder and clear
 * out temporary files left behind.
 */
#include "platform/storage/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hf {

namespace {

AtomicWriteStep gFaultStep = AtomicWriteStep::None;
int gFaultErrno = 0;

// True when the step is to fail now (errno set as the system would).
bool Faulty(AtomicWriteStep step) {
  if (gFaultStep != step) return false;
  errno = gFaultErrno;
  return true;
}

std::string Describe(const char* what, const std::string& path) {
  // Reads errno, so call it right after the failing call, before a close or unlink can change it.
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // A write may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the loop
    // tries the other 6.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal came before any byte was written; the same write is tried again.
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
  bool ok = !Faulty(AtomicWriteStep::FlushFolder) && ::fsync(fd) == 0;
  if (!ok) *error = Describe("cannot flush folder", folder);
  ::close(fd);
  return ok;
}

}  // namespace

std::string AtomicTempPrefix(const std::string& name) { return name + ".tmp-"; }

void InjectAtomicWriteFault(AtomicWriteStep step, int err) {
  // The fault stays set for later writes until this is called again with None.
  gFaultStep = step;
  gFaultErrno = err;
}

bool ReplaceFileAtomically(const std::string& folder, const std::string& name,
                           const std::string& bytes, std::string* error, bool* replaced) {
  if (replaced) *replaced = false;
  const std::string path = folder + "/" + name;
  const std::string temp = folder + "/" + AtomicTempPrefix(name) + std::to_string(::getpid());
  // Never through a name someone else made: a link planted there would have us write and
  // chmod its target. One left by a crashed save of this pid is removed (a link itself, not
  // what it points to) and the name taken afresh.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0)
    fd = ::open(temp.c_str(), kFlags, 0600);
  if (fd < 0) {
    *error = Describe("cannot create", temp);
    return false;
  }
  bool ok = true;
  // The umask can take bits away from the mode given to open; fchmod sets exactly 0600.
  if (::fchmod(fd, 0600) != 0 || Faulty(AtomicWriteStep::Write) || !WriteAll(fd, bytes)) {
    *error = Describe("cannot write", temp);
    ok = false;
  } else if (Faulty(AtomicWriteStep::Flush) || ::fsync(fd) != 0) {
    *error = Describe("cannot flush", temp);
    ok = false;
  }
  // The descriptor is closed even after a failure, but a close error is reported only if nothing
  // failed earlier, so *error keeps the first reason.
  if (::close(fd) != 0 && ok) {
    *error = Describe("cannot close", temp);
    ok = false;
  }
  if (ok && (Faulty(AtomicWriteStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0)) {
    *error = Describe("cannot replace", path);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Set before the folder flush, so a false return with *replaced true means the new file is
  // already in place.
  if (replaced) *replaced = true;
  return SyncFolder(folder, error);
}

int RemoveAtomicLeftovers(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const std::string prefix = AtomicTempPrefix(name);
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    // Matches the temporary files of every pid, including a save still running in another process,
    // so the caller must know that none is.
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
  // Starts at 1 to skip a leading slash: "/a/b" makes "/a" at 2 and "/a/b" at 4.
  for (size_t pos = 1; pos <= folder.size(); pos++) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = Describe("cannot create folder", part);
      return false;
    }
  }
  struct stat st;
  // mkdir also gives EEXIST for a plain file, so the last part is checked to be a folder.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = "not a folder: " + folder;
    return false;
  }
  return true;
}

}  // namespace hf
