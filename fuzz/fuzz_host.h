#pragma once
// What the fuzz targets share: one test host for the whole run (a reference
// host over a scripted back end, a scripted UI and a host folder of its own),
// made on first use and kept, and the bytes of an input as a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>

#include "test_host.h"

namespace fz {

// The run's host. Each input starts with its boxes and requests forgotten.
inline th::TestHost& Host() {
  // Kept to the end of the run (the module's windows may still refer to it);
  // only its folder is removed when the run ends.
  static th::TestHost* t = [] {
    auto* host = new th::TestHost();
    static std::string folder = host->dir.Path();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return host;
  }();
  t->ui.Clear();
  t->backend.Clear();
  return *t;
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fz
