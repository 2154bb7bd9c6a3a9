#pragma once
// Paths and files. Relative names written with backslashes ("Trade\Data\x.ini")
// become slash-separated paths under their folder, and a path that does not
// exist as written is matched against the file system without regard to case.
#include <string>
#include <vector>

namespace sys {

// folder + "/" + relative, backslashes turned into slashes; the result is then
// resolved without regard to case when it does not exist as written.
std::string JoinPath(const std::string& folder, const std::string& relative);
// The existing path that equals `path` but for case, or `path` itself.
std::string ResolveExisting(std::string path);
// A ".dll" name becomes the ".so" of the same stem; other names are kept.
std::string SharedLibraryName(const std::string& name);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool ForceDirectories(const std::string& path);
bool DeleteFile(const std::string& path);
long long FileSize(const std::string& path);  // -1 when missing
bool ReadFileBytes(const std::string& path, std::string& bytes);
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// Everything after the last '/' or '\'.
std::string ExtractFileName(const std::string& path);
// Everything up to and including the last '/' or '\'.
std::string ExtractFilePath(const std::string& path);
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// The running program's file, and its folder (with a trailing '/').
std::string ProgramFileName();
std::string ProgramFolder();
// The host folder: the folder of the host's program file, unless a host (or a
// test standing in for one) has named another.
std::string HostFolder();
void SetHostFolder(const std::string& folder);
// The file of the shared object that holds `address` (the module's own file
// when given an address inside the module).
std::string ModuleFileOf(const void* address);

}  // namespace sys
