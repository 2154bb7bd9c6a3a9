#pragma once
// A back end for fuzzing the windows' reading of answers: it asks another back
// end for the answer a request would get and then changes it as the input's
// bytes say, one byte a decision, in the order requests come. What it can do
// to an answer: turn it into an error, a lost answer or an unreadable frame;
// leave out rows or repeat them many times; per column leave it out, give it
// another type, empty its values or make them over-long. When the bytes are
// used up every answer goes through unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backend.h"

namespace fz {

class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  // The next byte; 0 when none is left.
  std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

class FuzzedBackEnd : public host::IBackEnd {
 public:
  FuzzedBackEnd(host::IBackEnd& inner, ByteSource& bytes) : inner_(inner), bytes_(bytes) {}
  host::Reply Handle(const host::Request& request) override;

 private:
  host::IBackEnd& inner_;
  ByteSource& bytes_;
};

}  // namespace fz
