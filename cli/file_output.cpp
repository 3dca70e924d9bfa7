// Whole-or-nothing writing of the tool's files: a new file beside the target, synced and
// renamed over it (see file_output.hpp for what is written where and what is refused).
#include "file_output.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "cli_parse.hpp"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace astrekon::cli {
namespace {

[[noreturn]] void cannot_write(const std::string& path, const std::string& why) {
  throw OutputError("cannot write -o " + quoted(path) + ": " + why);
}

std::string error_text(int error) {
  return error != 0 ? std::strerror(error) : "unknown error";
}

// The folder of a path ("." for a bare name) and the name in it.
void split(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

// The new files' names: ".NAME.astrekon-PID-RANDOM.tmp".
constexpr std::string_view kTag = ".astrekon-";
constexpr std::string_view kSuffix = ".tmp";

// Standard output failing is a failed run (exit status 1), not a refused path.
void write_standard_output(std::string_view content) {
  const bool written = std::fwrite(content.data(), 1, content.size(), stdout) == content.size();
  if (!written || std::fflush(stdout) != 0) {
    throw std::runtime_error("cannot write the output: " + error_text(errno));
  }
}

#if defined(_WIN32)

void replace(const std::string& path, const std::string& folder, const std::string& name,
             std::string_view content) {
  (void)folder;
  (void)name;
  struct _stat64 st {};
  if (_stat64(path.c_str(), &st) == 0 && (st.st_mode & _S_IFMT) != _S_IFREG) {
    cannot_write(path, "not a regular file (-o - writes standard output)");
  }
  std::random_device entropy;
  const std::string temporary = path + ".astrekon-" + std::to_string(entropy()) + ".tmp";
  const int fd =
      _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) cannot_write(path, error_text(errno));
  bool ok = true;
  for (std::size_t done = 0; ok && done < content.size();) {
    const int n = _write(fd, content.data() + done, static_cast<unsigned>(content.size() - done));
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && _commit(fd) == 0;
  ok = _close(fd) == 0 && ok;
  if (!ok || MoveFileExA(temporary.c_str(), path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    _unlink(temporary.c_str());
    cannot_write(path, "the write failed");
  }
}

#else

// The new file being written, removed by the signal handlers: a fixed buffer, since a handler
// may only call async-signal-safe functions such as unlink.
char g_temporary[4096];
volatile std::sig_atomic_t g_armed = 0;

extern "C" void remove_and_reraise(int signal) {
  if (g_armed != 0) unlink(g_temporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the new file on the signals while it exists; the old handlers come back after.
class SignalGuard {
 public:
  explicit SignalGuard(const std::string& temporary) {
    std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
    struct sigaction on {};
    on.sa_handler = remove_and_reraise;
    sigemptyset(&on.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      // A signal ignored from the start (nohup, a background job) stays ignored.
      sigaction(kSignals[i], nullptr, &old_[i]);
      if (old_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &on, nullptr);
    }
  }
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;
  // Called once the new file is gone or renamed: nothing is left to remove.
  void disarm() { g_armed = 0; }
  void arm() { g_armed = 1; }
  ~SignalGuard() {
    g_armed = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &old_[i], nullptr);
  }

 private:
  struct sigaction old_[std::size(kSignals)]{};
};

// Removes the new files of earlier runs for the same name that were killed before they could
// remove their own: of the pattern, regular, the user's, of a process that no longer exists,
// and not locked (a writer holds a lock on its new file until it is renamed, so that a writer
// of another PID namespace sharing the folder keeps its file).  Their time does not matter: a
// run killed a moment ago left a file as stale as one of last year.
void remove_stale(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = "." + name + std::string(kTag);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view file = entry->d_name;
    if (file.size() <= prefix.size() + kSuffix.size() || file.substr(0, prefix.size()) != prefix ||
        file.substr(file.size() - kSuffix.size()) != kSuffix) {
      continue;
    }
    const std::string_view rest = file.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos) continue;
    long pid = 0;
    bool digits = true;
    for (const char ch : rest.substr(0, dash)) {
      digits = digits && ch >= '0' && ch <= '9' && pid < 100000000;
      pid = pid * 10 + (ch - '0');
    }
    if (!digits) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const int fd =
        openat(dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
    close(fd);
  }
  closedir(dir);
}

bool write_all(int fd, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void replace(const std::string& path, const std::string& folder, const std::string& name,
             std::string_view content) {
  struct stat old {};
  const bool exists = lstat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) cannot_write(path, error_text(errno));
  if (exists) {
    if (S_ISLNK(old.st_mode)) cannot_write(path, "a symbolic link (give its target)");
    if (S_ISDIR(old.st_mode)) cannot_write(path, "a directory");
    if (!S_ISREG(old.st_mode)) {
      cannot_write(path, "not a regular file (-o - writes standard output)");
    }
    if (old.st_nlink > 1) cannot_write(path, "a file with other hard links");
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      cannot_write(path, "not writable");
    }
  }
  remove_stale(folder, name);

  std::random_device entropy;
  std::string temporary;
  int fd = -1;
  const std::string stem = (folder == "/" ? "/" : folder + "/") + "." + name + std::string(kTag) +
                           std::to_string(static_cast<long>(getpid())) + "-";
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    char random[16];
    std::snprintf(random, sizeof random, "%08x", entropy());
    temporary = stem + random + std::string(kSuffix);
    if (temporary.size() >= sizeof g_temporary) cannot_write(path, "the path is too long");
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) cannot_write(path, error_text(errno));
  }
  if (fd < 0) cannot_write(path, "cannot create a new file beside it");
  // Held until the file is closed: the sign, beside the live PID, that it is being written.
  flock(fd, LOCK_EX | LOCK_NB);

  SignalGuard guard(temporary);
  guard.arm();
  const auto give_up = [&](const std::string& why) {
    unlink(temporary.c_str());
    guard.disarm();
    cannot_write(path, why);
  };
  // The mode of the file replaced, or of a new file; the owner and group where permitted.
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not the owner's to give: keep at least the group where the user belongs to it.
      if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) mode &= ~static_cast<mode_t>(06000);
    }
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) {
    const int error = errno;
    close(fd);
    give_up(error_text(error));
  }
  if (!write_all(fd, content)) {
    const int error = errno;
    close(fd);
    give_up("the write failed: " + error_text(error));
  }
  if (fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    give_up("the file could not be synced: " + error_text(error));
  }
  if (close(fd) != 0) give_up("the file could not be closed: " + error_text(errno));
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    give_up("the file could not be moved into place: " + error_text(errno));
  }
  guard.disarm();
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const bool synced = fsync(dir) == 0;
    close(dir);
    if (!synced) cannot_write(path, "written, but its folder could not be synced");
  }
}

#endif

}  // namespace

void write_file(const std::string& path, std::string_view content) {
  if (path == "-") {
    write_standard_output(content);
    return;
  }
  std::string folder;
  std::string name;
  split(path, folder, name);
  if (name.empty() || name == "." || name == "..") cannot_write(path, "not a file name");
  replace(path, folder, name, content);
}

}  // namespace astrekon::cli
