#include "system/filelock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "test_host.h"

// Locks belong to the open file, so two handles of one process exclude each
// other; ranges beyond the end of the file and above 2 GiB can be locked.
TEST(FileLock, HandlesOfOneProcessExcludeEachOther) {
  th::TempDir dir;
  std::string path = dir.Write("t.dbf", "x");
  int a = ::open(path.c_str(), O_RDWR);
  int b = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  const std::int64_t start = 0x40000000, length = 0xC0000000;
  EXPECT_EQ(sys::TryLockRange(a, start, length), sys::TLockResult::Locked);
  EXPECT_EQ(sys::TryLockRange(a, start, length), sys::TLockResult::Locked);  // again on the same handle
  EXPECT_EQ(sys::TryLockRange(b, start, length), sys::TLockResult::Busy);
  EXPECT_EQ(sys::TryLockRange(b, 0xFFFFFFFF, 1), sys::TLockResult::Busy);
  EXPECT_EQ(sys::TryLockRange(b, 0, start), sys::TLockResult::Locked);  // the range below is free
  EXPECT_EQ(sys::TryLockRange(b, 0x100000000, 1), sys::TLockResult::Locked);  // and the one above
  EXPECT_TRUE(sys::UnlockRange(a, start, length));
  EXPECT_EQ(sys::TryLockRange(b, start, length), sys::TLockResult::Locked);
  // Closing a handle lets its locks go.
  ::close(b);
  EXPECT_EQ(sys::TryLockRange(a, start, length), sys::TLockResult::Locked);
  ::close(a);
  EXPECT_EQ(sys::TryLockRange(-1, start, length), sys::TLockResult::Failed);
}
