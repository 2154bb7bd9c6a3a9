#include "system/filelock.h"

#include <fcntl.h>

#include <cerrno>

namespace sys {

namespace {

bool SetLock(int fd, short type, std::int64_t start, std::int64_t length, int& error) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required for open-file-description locks
  int rc;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  error = rc == 0 ? 0 : errno;
  return rc == 0;
}

}  // namespace

TLockResult TryLockRange(int fd, std::int64_t start, std::int64_t length) {
  int error = 0;
  if (SetLock(fd, F_WRLCK, start, length, error)) return TLockResult::Locked;
  // EAGAIN and EACCES: held by another; ENOLCK: the lock table is full for now.
  if (error == EAGAIN || error == EACCES || error == ENOLCK) return TLockResult::Busy;
  return TLockResult::Failed;
}

bool UnlockRange(int fd, std::int64_t start, std::int64_t length) {
  int error = 0;
  return SetLock(fd, F_UNLCK, start, length, error);
}

}  // namespace sys
