#pragma once
// A table file whose write lock another handle holds, for tests of what
// happens while the module waits for that lock.
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "frame/qddbf.h"
#include "runtime/stringlist.h"
#include "system/filelock.h"

namespace th {

class LockedFile {
 public:
  // Locks the range every read and write of a table locks, on a handle of its
  // own; raises std::runtime_error when the file cannot be opened or locked.
  explicit LockedFile(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (fd_ < 0 || sys::TryLockRange(fd_, TQdDBF::LockStart, TQdDBF::LockLength) != sys::TLockResult::Locked)
      throw std::runtime_error("cannot lock " + path);
  }
  ~LockedFile() {
    Release();
    ::close(fd_);
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  void Release() {
    if (locked_) sys::UnlockRange(fd_, TQdDBF::LockStart, TQdDBF::LockLength);
    locked_ = false;
  }

  // An empty table of one text field at path; the path.
  static std::string MakeTable(const std::string& path) {
    rt::TStringList defs;
    defs.Add("name|C|10");
    if (!CreateDBFFile(path, defs)) throw std::runtime_error("cannot make " + path);
    return path;
  }

 private:
  int fd_;
  bool locked_ = true;
};

}  // namespace th
