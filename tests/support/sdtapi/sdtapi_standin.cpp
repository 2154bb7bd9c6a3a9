// The stand-in card reader library. Beside its own file it reads sdtapi.cfg,
// lines "key=value" (values are the GBK bytes the reader would deliver):
//   port=<n>          the port InitComm connects on (none: no port answers)
//   authenticate=<n>  what Authenticate answers (default 0)
//   result=<n>        what ReadBaseInfos answers (default 0)
//   name, gender, nation, birthday, id, address, issuer, begin, end
//                     the card's texts, each cut to its buffer (a text that
//                     fills the buffer is left without terminating zero)
//   photo, front, back
//                     files beside the library that a read leaves as
//                     "photo.bmp", "1.jpg" and "2.jpg" in the current folder
// Every call is appended to sdtapi.log beside it:
//   InitComm <port> -> <0|1>
//   CloseComm
//   Authenticate -> <n>
//   ReadBaseInfos in <current folder> -> <n>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "services/idcardlib.h"
#include "standin_files.h"

namespace {

void Log(const std::string& line) { standin::AppendLine("sdtapi.log", line); }

std::map<std::string, std::string> Config() { return standin::ReadValues("sdtapi.cfg"); }

int Number(const std::map<std::string, std::string>& cfg, const std::string& key, int def) {
  auto it = cfg.find(key);
  if (it == cfg.end()) return def;
  try {
    return std::stoi(it->second);
  } catch (...) {
    return def;
  }
}

void Fill(char* buffer, int size, const std::map<std::string, std::string>& cfg, const std::string& key) {
  auto it = cfg.find(key);
  const std::string value = it == cfg.end() ? std::string() : it->second;
  const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size));
  std::memcpy(buffer, value.data(), n);
  if (n < static_cast<std::size_t>(size)) buffer[n] = '\0';
}

void LeavePicture(const std::map<std::string, std::string>& cfg, const std::string& key, const std::string& as) {
  auto it = cfg.find(key);
  if (it == cfg.end()) return;
  std::ifstream in(standin::Folder() + "/" + it->second, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::ofstream out(as, std::ios::binary | std::ios::trunc);
  out << bytes.str();
}

}  // namespace

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

STANDIN_EXPORT int InitComm(int port) {
  const bool answers = Number(Config(), "port", -1) == port;
  Log("InitComm " + std::to_string(port) + " -> " + (answers ? "1" : "0"));
  return answers ? 1 : 0;
}

STANDIN_EXPORT int CloseComm() {
  Log("CloseComm");
  return 1;
}

STANDIN_EXPORT int Authenticate() {
  const int answer = Number(Config(), "authenticate", 0);
  Log("Authenticate -> " + std::to_string(answer));
  return answer;
}

STANDIN_EXPORT int ReadBaseInfos(char* name, char* gender, char* nation, char* birthday, char* idNo, char* address,
                                 char* issuer, char* beginDate, char* endDate) {
  const auto cfg = Config();
  const int result = Number(cfg, "result", 0);
  char cwd[4096] = "";
  if (!::getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
  Log(std::string("ReadBaseInfos in ") + cwd + " -> " + std::to_string(result));
  if (result != 1) return result;
  Fill(name, kCardNameSize, cfg, "name");
  Fill(gender, kCardGenderSize, cfg, "gender");
  Fill(nation, kCardNationSize, cfg, "nation");
  Fill(birthday, kCardBirthdaySize, cfg, "birthday");
  Fill(idNo, kCardIdNoSize, cfg, "id");
  Fill(address, kCardAddressSize, cfg, "address");
  Fill(issuer, kCardIssuerSize, cfg, "issuer");
  Fill(beginDate, kCardBeginDateSize, cfg, "begin");
  Fill(endDate, kCardEndDateSize, cfg, "end");
  LeavePicture(cfg, "photo", "photo.bmp");
  LeavePicture(cfg, "front", "1.jpg");
  LeavePicture(cfg, "back", "2.jpg");
  return result;
}
