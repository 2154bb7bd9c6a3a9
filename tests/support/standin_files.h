#pragma once
// What the stand-ins of outside libraries share: the folder of their own file,
// and the files beside it they answer from and record their calls in.
#include <dlfcn.h>

#include <fstream>
#include <map>
#include <string>

namespace standin {
namespace {

// The folder of the stand-in's own file ("." when it cannot be told).
[[maybe_unused]] std::string Folder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&Folder), &info) || !info.dli_fname) return ".";
  std::string path = info.dli_fname;
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Appends a line to the file of that name beside the stand-in.
[[maybe_unused]] void AppendLine(const std::string& name, const std::string& line) {
  std::ofstream out(Folder() + "/" + name, std::ios::app | std::ios::binary);
  out << line << "\n";
}

// The "key=value" lines of the file of that name beside the stand-in, as they
// are written (the first line of a key counts); none when it is missing.
[[maybe_unused]] std::map<std::string, std::string> ReadValues(const std::string& name) {
  std::map<std::string, std::string> values;
  std::ifstream in(Folder() + "/" + name, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return values;
}

}  // namespace
}  // namespace standin
