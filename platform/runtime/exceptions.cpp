/*
 * Keeps each message by move and defines the destructors out of line, one for every exception
 * class.
 */
#include "runtime/exceptions.h"

namespace rt {

Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::~Exception() = default;
EConvertError::~EConvertError() = default;
EVariantError::~EVariantError() = default;
EIntfCastError::~EIntfCastError() = default;
EAbort::~EAbort() = default;

}  // namespace rt
