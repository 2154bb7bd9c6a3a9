#pragma once
#include <optional>
#include <string>

namespace sys {

// The process environment.
std::optional<std::string> GetEnv(const std::string& name);
void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

}  // namespace sys
