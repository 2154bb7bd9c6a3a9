/*
 * Reads and changes environment variables; reading returns a copy, so later changes to the
 * variable do not touch it.
 */
#include "system/env.h"

#include <cstdlib>

namespace sys {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

void SetEnv(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void UnsetEnv(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace sys
