#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "child_process.h"
#include "services/filemd5.h"
#include "test_host.h"

namespace {

std::string DigestOf(const std::string& bytes) {
  MD5Context c;
  MD5Init(c);
  MD5Update(c, bytes.data(), bytes.size());
  MD5Digest d;
  MD5Final(c, d);
  return MD5DigestToHex(d);
}

std::string FileDigest(const std::string& path) {
  MD5Digest d;
  d.fill(0xEE);
  MD5File(path, d);
  return MD5DigestToHex(d);
}

const char* const kEmpty = "d41d8cd98f00b204e9800998ecf8427e";

}  // namespace

TEST(MD5, TestVectorsOfTheRfc) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, digest] : cases) EXPECT_EQ(DigestOf(input), digest) << '"' << input << '"';
}

// Lengths around the padding boundaries (56 bytes modulo 64), each fed at once
// and in pieces of every size from 1 to 17, so that the input buffer is carried
// across calls at every position.
TEST(MD5, PaddingBoundariesWhetherFedAtOnceOrInPieces) {
  const std::pair<std::size_t, const char*> cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},
  };
  for (const auto& [length, digest] : cases) {
    std::string input(length, 'a');
    EXPECT_EQ(DigestOf(input), digest) << length;
    for (std::size_t piece = 1; piece <= 17; ++piece) {
      MD5Context c;
      MD5Init(c);
      for (std::size_t i = 0; i < length; i += piece) MD5Update(c, input.data() + i, std::min(piece, length - i));
      MD5Digest d;
      MD5Final(c, d);
      EXPECT_EQ(MD5DigestToHex(d), digest) << length << " in pieces of " << piece;
    }
  }
}

TEST(MD5, FinalWipesTheContext) {
  MD5Context c;
  MD5Init(c);
  MD5Update(c, "secret", 6);
  MD5Digest d;
  MD5Final(c, d);
  const auto* p = reinterpret_cast<const unsigned char*>(&c);
  EXPECT_EQ(std::count(p, p + sizeof c, 0), static_cast<long>(sizeof c));
}

TEST(MD5File, MissingEmptyAndUnreadableGiveTheDigestOfNothing) {
  th::TempDir dir;
  EXPECT_EQ(FileDigest(dir.Path() + "/missing.bmp"), kEmpty);
  EXPECT_EQ(FileDigest(dir.Write("empty.jpg", "")), kEmpty);
  EXPECT_EQ(FileDigest(dir.Path()), kEmpty);  // a folder is no file
  EXPECT_EQ(FileDigest(dir.Write("abc.txt", "abc")), "900150983cd24fb0d6963f7d28e17f72");
}

// Whatever is no regular file gives the digest of empty input at once: a named
// pipe that nobody writes to, a folder, a device. The digest is taken in a child
// process with an alarm, so that a call that blocks fails the test instead of
// hanging it.
TEST(MD5File, AnythingButARegularFileGivesTheDigestOfNothingAtOnce) {
  th::TempDir dir;
  std::string fifo = dir.Path() + "/pipe.bmp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, dir.Path(), std::string("/dev/zero"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    th::ChildResult child = th::InChild([&] { return FileDigest(path); });
    EXPECT_TRUE(child.EndedNormally()) << "the digest did not come back";
    EXPECT_EQ(child.text, kEmpty);
  }
}

// Random files, the larger ones over several read chunks and not a whole number
// of them, against the system's md5sum.
TEST(MD5File, EqualsMd5sumOnRandomFiles) {
  th::TempDir dir;
  std::mt19937 rng(20260301);
  for (std::size_t size : {std::size_t{1}, std::size_t{4097}, std::size_t{(1u << 20) - 1}, std::size_t{(3u << 20) + 17}}) {
    std::string bytes(size, '\0');
    for (char& ch : bytes) ch = static_cast<char>(rng());
    std::string path = dir.Write("random" + std::to_string(size) + ".bin", bytes);
    std::string command = "md5sum '" + path + "'";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char out[33] = {};
    std::size_t got = std::fread(out, 1, 32, p);
    ::pclose(p);
    ASSERT_EQ(got, 32u) << "md5sum gave no digest";
    EXPECT_EQ(FileDigest(path), std::string(out)) << size;
    EXPECT_EQ(DigestOf(bytes), std::string(out)) << size;
  }
}
