// The stand-in image module. Beside its own file it reads c_imagedesk.cfg,
// lines "key=value":
//   cache=<id>                   the client's image cache (none: no cache)
//   config.<image no>=<set><format>
//                                a configured image number
//   scan=<scan image id>         a scan succeeds: the local file gets
//                                "scanned <image no>" (none: scans fail)
//   download.<remote file>=<file>
//                                the archive has that image: it is stored in
//                                the local file, or in <file> (beside the
//                                module) when no local file was given
// Every call is appended to c_imagedesk.log beside it (a zero character shows
// as "#0"; "window" and "panel" say whether a handle was given):
//   GetImageCacheId <client> [<in>] -> <0|1> [<out>]
//   GetImageConfig <image no> -> <0|1> <set><format>
//   Scan <image no> branch=<n> client=<id> local=<file> set=<c> format=<c>
//        option=<c> existed=<0|1> -> <0|1> <scan image id>
//   DownLoadImage up=<c> branch=<n> one=<c> set=<c> password=<c> remote=<r>
//        md5=<m> local=[<in>] -> <0|1> [<out>]
//   ShowClientImage client=<id> fund=<account> branch=<n> operator=<code>
//        menu=<n> appdir=<set|empty> window=<set|0> panel=<set|0>
//   FreeClientImage
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "services/imagedesk.h"
#include "standin_files.h"

namespace {

void Log(const std::string& line) { standin::AppendLine("c_imagedesk.log", line); }

std::map<std::string, std::string> Config() { return standin::ReadValues("c_imagedesk.cfg"); }

std::string Ch(char c) { return c == '\0' ? std::string("#0") : std::string(1, c); }
std::string Str(const char* s) { return s ? s : ""; }
std::string Set(std::uintptr_t handle) { return handle ? "set" : "0"; }

// Replaces an out text: at most size - 1 bytes and a terminating zero.
void Assign(char* out, int size, const std::string& value) {
  if (!out || size <= 0) return;
  const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

STANDIN_EXPORT int GetImageCacheId(std::uintptr_t, const char* clientId, char* cacheId, int cacheIdSize) {
  const auto cfg = Config();
  const std::string in = Str(cacheId);
  auto it = cfg.find("cache");
  if (it != cfg.end()) Assign(cacheId, cacheIdSize, it->second);
  const bool found = it != cfg.end();
  Log("GetImageCacheId " + Str(clientId) + " [" + in + "] -> " + (found ? "1" : "0") + " [" + Str(cacheId) + "]");
  return found ? 1 : 0;
}

STANDIN_EXPORT int GetImageConfig(std::uintptr_t, const char* imageNo, char* imageSet, char* imageFormat,
                                  std::int32_t* setting1, std::int32_t* setting2) {
  const auto cfg = Config();
  auto it = cfg.find("config." + Str(imageNo));
  const bool found = it != cfg.end() && it->second.size() >= 2;
  if (found) {
    *imageSet = it->second[0];
    *imageFormat = it->second[1];
    *setting1 = 1;
    *setting2 = 2;
  }
  Log("GetImageConfig " + Str(imageNo) + " -> " + (found ? "1 " + it->second.substr(0, 2) : std::string("0")));
  return found ? 1 : 0;
}

STANDIN_EXPORT int Scan(std::uintptr_t, const char* imageNo, std::int32_t branchNo, const char* clientId,
                        const char* localFile, char imageSet, char imageFormat, char* scanImageId,
                        int scanImageIdSize, char option) {
  const auto cfg = Config();
  const std::string local = Str(localFile);
  const bool existed = !local.empty() && FileExists(local);
  auto it = cfg.find("scan");
  const bool scanned = it != cfg.end();
  if (scanned) {
    WriteFile(local, "scanned " + Str(imageNo));
    Assign(scanImageId, scanImageIdSize, it->second);
  }
  Log("Scan " + Str(imageNo) + " branch=" + std::to_string(branchNo) + " client=" + Str(clientId) + " local=" + local +
      " set=" + Ch(imageSet) + " format=" + Ch(imageFormat) + " option=" + Ch(option) +
      " existed=" + (existed ? "1" : "0") + " -> " + (scanned ? "1 " + it->second : std::string("0")));
  return scanned ? 1 : 0;
}

STANDIN_EXPORT int DownLoadImage(std::uintptr_t, char upFlag, std::int32_t branchNo, char one, char imageSet,
                                 char passwordFlag, const char* remoteFile, const char* fileMd5, char* localFile,
                                 int localFileSize) {
  const auto cfg = Config();
  const std::string in = Str(localFile);
  auto it = cfg.find("download." + Str(remoteFile));
  const bool stored = it != cfg.end();
  if (stored) {
    std::string target = in;
    if (target.empty()) target = standin::Folder() + "/" + it->second;
    WriteFile(target, "downloaded " + Str(remoteFile));
    Assign(localFile, localFileSize, target);
  }
  Log("DownLoadImage up=" + Ch(upFlag) + " branch=" + std::to_string(branchNo) + " one=" + Ch(one) +
      " set=" + Ch(imageSet) + " password=" + Ch(passwordFlag) + " remote=" + Str(remoteFile) +
      " md5=" + Str(fileMd5) + " local=[" + in + "] -> " + (stored ? "1" : "0") + " [" + Str(localFile) + "]");
  return stored ? 1 : 0;
}

STANDIN_EXPORT void ShowClientImage(std::uintptr_t window, const TImageCommonInfo* info, std::uintptr_t panel,
                                    const char* clientId) {
  std::string line = "ShowClientImage client=" + Str(clientId);
  if (info) {
    line += " fund=" + Str(info->FundAccount) + " branch=" + std::to_string(info->BranchNo) +
            " operator=" + Str(info->OperCode) + " menu=" + std::to_string(info->MenuId) +
            " appdir=" + (Str(info->AppDir).empty() ? "empty" : "set");
  }
  Log(line + " window=" + Set(window) + " panel=" + Set(panel));
}

STANDIN_EXPORT void FreeClientImage() { Log("FreeClientImage"); }
