// The card reader's library for the fuzz targets: its four entries answer from
// the bytes the program put in FuzzCardInput (looked up in the program when
// called), as a reader would deliver them.
//
// Input layout: byte 0 is what ReadBaseInfos returns (1 most of the time: a
// card read; other values its error codes), byte 1 what Authenticate returns;
// then for each of the nine buffers in turn one length byte and that many
// bytes (cut to the buffer's size; a buffer filled to its size is left
// without terminating zero).
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "services/idcardlib.h"

namespace {

struct Input {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

Input Bytes() {
  Input in;
  auto* data = reinterpret_cast<const unsigned char* const*>(::dlsym(RTLD_DEFAULT, "FuzzCardInput"));
  auto* size = reinterpret_cast<const std::size_t*>(::dlsym(RTLD_DEFAULT, "FuzzCardInputSize"));
  if (data && size) {
    in.data = *data;
    in.size = *size;
  }
  return in;
}

int Code(unsigned char b) {
  static const int codes[] = {1, 0, 2, -1, -2, -3, -4, -6, -8, -10, -11, 7};
  return b < 0xC0 ? 1 : codes[b % (sizeof codes / sizeof codes[0])];
}

}  // namespace

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

STANDIN_EXPORT int InitComm(int) { return 1; }
STANDIN_EXPORT int CloseComm() { return 1; }

STANDIN_EXPORT int Authenticate() {
  Input in = Bytes();
  return in.size > 1 ? in.data[1] % 3 : 1;
}

STANDIN_EXPORT int ReadBaseInfos(char* name, char* gender, char* nation, char* birthday, char* idNo,
                                 char* address, char* issuer, char* beginDate, char* endDate) {
  Input in = Bytes();
  char* const buffers[] = {name, gender, nation, birthday, idNo, address, issuer, beginDate, endDate};
  const int sizes[] = {kCardNameSize,    kCardGenderSize,  kCardNationSize,    kCardBirthdaySize, kCardIdNoSize,
                       kCardAddressSize, kCardIssuerSize, kCardBeginDateSize, kCardEndDateSize};
  std::size_t pos = 2;
  for (int i = 0; i < 9; ++i) {
    std::size_t n = pos < in.size ? in.data[pos++] : 0;
    n = std::min({n, in.size - std::min(pos, in.size), static_cast<std::size_t>(sizes[i])});
    if (n) std::memcpy(buffers[i], in.data + pos, n);
    if (n < static_cast<std::size_t>(sizes[i])) buffers[i][n] = '\0';
    pos += n;
  }
  return in.size > 0 ? Code(in.data[0]) : 1;
}
