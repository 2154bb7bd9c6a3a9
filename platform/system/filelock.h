#pragma once
// Byte-range locks on open files. The locks belong to the open file (an open
// file description), not to the process: two handles of one file exclude each
// other inside one process as well as across processes. A range may lie beyond
// the end of the file.
#include <cstdint>

namespace sys {

enum class TLockResult {
  Locked,  // the range is ours
  Busy,    // somebody else holds an overlapping lock: try again later
  Failed,  // the lock cannot be had on this handle at all
};

// One attempt at an exclusive lock of `length` bytes from `start` on the open
// file `fd` (opened for writing); it never waits.
TLockResult TryLockRange(int fd, std::int64_t start, std::int64_t length);
// Releases that range; false when the system refused.
bool UnlockRange(int fd, std::int64_t start, std::int64_t length);

}  // namespace sys
