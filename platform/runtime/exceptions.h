#pragma once
// The runtime's exception family. Errors the module raises and catches travel as
// these; their Message is the text an operator sees.
#include <exception>
#include <string>

namespace rt {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message);
  ~Exception() override;
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// A text, number or date that cannot be converted.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  ~EConvertError() override;
};

// A variant that cannot take the type asked of it.
class EVariantError : public Exception {
 public:
  using Exception::Exception;
  ~EVariantError() override;
};

// An interface asked of an object that does not implement it.
class EIntfCastError : public Exception {
 public:
  using Exception::Exception;
  ~EIntfCastError() override;
};

// The silent exception: callers unwind without showing anything.
class EAbort : public Exception {
 public:
  using Exception::Exception;
  ~EAbort() override;
};

}  // namespace rt
