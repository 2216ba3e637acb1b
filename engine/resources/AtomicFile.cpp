/*
 * Writes a file by filling a temporary sibling and renaming it into place. Write runs in a fixed
 * order: check the target, create the temporary, write, copy the mode, fsync, close, rename, sync
 * the folder. A failure before or at the rename removes the temporary and returns the system's
 * reason; the outcome of the folder sync is not reported.
 */
#include "engine/resources/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace bt {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::strerror(error); }

// A name no other writer of this process or another one will pick.
fs::path TemporaryName(const fs::path& file) {
  // The counter separates writes within the process, the pid separates running processes, and the
  // random salt helps when a pid is reused while an old temporary is still lying around.
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  std::string name = "." + file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(salt ^ counter.fetch_add(1)) + ".part";
  return file.parent_path() / name;
}

// write may accept fewer bytes than asked, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated. Empty data succeeds at once.
bool WriteAll(int fd, const char* data, size_t size, int& error) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself survive a power cut; a folder that cannot be opened
// for this (some file systems) still has the new file in place.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> AtomicFile::CheckWritable(const fs::path& file) {
  // lstat looks at the link itself, where stat would follow it and report its target.
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return std::nullopt;  // not there yet
  if (S_ISLNK(st.st_mode)) return file.string() + " is a symbolic link; not written through it";
  if (!S_ISREG(st.st_mode)) return file.string() + " is not a regular file";
  return std::nullopt;
}

Result<bool> AtomicFile::Write(const fs::path& file, std::span<const uint8_t> bytes) {
  return Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<bool> AtomicFile::Write(const fs::path& file, std::string_view bytes) {
  using R = Result<bool>;
  if (auto why = CheckWritable(file)) return R::Fail(*why);

  struct stat old {};
  const bool replacing = ::lstat(file.c_str(), &old) == 0;

  fs::path temp;
  int fd = -1;
  // Only a name collision (EEXIST) earns another try, up to 8 in all; other errors would just
  // repeat.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = TemporaryName(file);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return R::Fail("cannot write " + file.string() + ": " + Reason(errno));

  int error = 0;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), error);
  // The mode given to open is reduced by the umask, so the old bits are set explicitly. A new file
  // keeps the umask's result.
  if (ok && replacing) ::fchmod(fd, old.st_mode & 07777);
  // Must come before the rename: otherwise the new name could reach the disk ahead of the data,
  // and a crash would leave an empty or partial file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  // Closes even after an earlier failure, but keeps that first error.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return R::Fail("cannot write " + file.string() + ": " + Reason(error));
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    // Saved first, since unlink may change errno.
    error = errno;
    ::unlink(temp.c_str());
    return R::Fail("cannot replace " + file.string() + ": " + Reason(error));
  }
  SyncFolder(file.parent_path());
  return true;
}

}  // namespace bt
