/*
 * Handles paths and whole files for callers that may write names with backslashes or in the wrong
 * case. JoinPath normalises the separators and finishes in ResolveExisting, which searches the
 * disk for a match. File checks, reads and writes report failure through their results. HostFolder
 * gives the program's own folder until SetHostFolder stores another one in a function-local
 * static.
 */
#include "system/files.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <strings.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "runtime/strings.h"

namespace sys {

std::string JoinPath(const std::string& folder, const std::string& relative) {
  std::string rel = relative;
  for (char& c : rel)
    if (c == '\\') c = '/';
  std::string base = folder;
  for (char& c : base)
    if (c == '\\') c = '/';
  std::string path;
  // At most one slash joins the parts: "app/" with "\x.ini" gives "app/x.ini", so a leading
  // separator does not make the name absolute.
  if (base.empty()) path = rel;
  else if (!rel.empty() && rel[0] == '/') path = base + (base.back() == '/' ? rel.substr(1) : rel);
  else path = base + (base.back() == '/' ? "" : "/") + rel;
  return ResolveExisting(path);
}

// With "/data/X.ini" on disk, "/Data/x.INI" fails as written; "Data" then matches "data", "x.INI"
// matches "X.ini", and the disk's spelling is returned.
std::string ResolveExisting(std::string path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) == 0) return path;
  // Walk the components, matching each one without regard to case.
  std::vector<std::string> parts = rt::SplitString(path, '/');
  std::string cur = path[0] == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty()) continue;
    std::string candidate = cur + (cur.empty() || cur.back() == '/' ? "" : "/") + part;
    if (::stat(candidate.c_str(), &st) != 0) {
      // An empty `cur` means a relative path whose first component is still being sought, hence
      // the current folder.
      DIR* d = ::opendir(cur.empty() ? "." : cur.c_str());
      bool found = false;
      if (d) {
        while (dirent* e = ::readdir(d)) {
          if (::strcasecmp(e->d_name, part.c_str()) == 0) {
            candidate = cur + (cur.empty() || cur.back() == '/' ? "" : "/") + e->d_name;
            found = true;
            break;
          }
        }
        ::closedir(d);
      }
      // One component without a match gives back the path as passed in, not a half-corrected one,
      // so a caller can still create that file.
      if (!found) return path;
    }
    cur = candidate;
  }
  return cur;
}

std::string SharedLibraryName(const std::string& name) {
  if (name.size() >= 4 && rt::SameText(name.substr(name.size() - 4), ".dll"))
    return name.substr(0, name.size() - 4) + ".so";
  return name;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
  if (path.empty() || DirectoryExists(path)) return true;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  std::size_t slash = p.find_last_of('/');
  // Parents come first: "a/b/c" makes "a", then "a/b", then the last one. A slash at position 0
  // ends the recursion at the root.
  if (slash != std::string::npos && slash > 0 && !ForceDirectories(p.substr(0, slash))) return false;
  // The folder may have been created by somebody else since the check above, so EEXIST is no
  // failure.
  return ::mkdir(p.c_str(), 0777) == 0 || errno == EEXIST;
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

long long FileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  bytes = ss.str();
  return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << bytes;
  return static_cast<bool>(out);
}

std::string ExtractFileName(const std::string& path) {
  std::size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFilePath(const std::string& path) {
  std::size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  std::size_t slash = path.find_last_of("/\\");
  std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "a.b/c" with ".ini" becomes "a.b/c.ini".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string ProgramFileName() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, n);
}

std::string ProgramFolder() { return ExtractFilePath(ProgramFileName()); }

namespace {
std::string& HostFolderOverride() {
  static std::string folder;
  return folder;
}
}  // namespace

std::string HostFolder() {
  const std::string& f = HostFolderOverride();
  return f.empty() ? ProgramFolder() : f;
}

void SetHostFolder(const std::string& folder) {
  std::string f = folder;
  // The slash keeps the result in the same form as ProgramFolder. An empty folder stays empty,
  // which brings the program's folder back.
  if (!f.empty() && f.back() != '/') f.push_back('/');
  HostFolderOverride() = f;
}

std::string ModuleFileOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) && info.dli_fname) return info.dli_fname;
  return ProgramFileName();
}

}  // namespace sys
