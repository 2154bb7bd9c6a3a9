#pragma once
// The host profile: who the operator is and what the host's lists hold. A UTF-8
// ini file:
//
//   [PersonalData]   key=value         the operator ("PersonalData")
//   [NamedVar]       key=value         named variables; AppDir relative to the file
//   [Dictionary]     name=code|caption;code|caption
//   [Branches]       branch=name|sysnode|kind
//   [Businesses]     code=name
//   [Functions]      id=name|password kind|flags
//   [Audit]          Functions=id,id   (no section: the host has no audit list)
//   [Host]           CommandLine=0|1, OperPasswordEnv=NAME
//
// The operator's password may come from an environment variable named by
// [Host] OperPasswordEnv instead of the file.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/services.h"

namespace host {

struct HostProfile {
  std::vector<std::pair<std::string, std::string>> personal;
  std::vector<std::pair<std::string, std::string>> namedVars;
  struct DictEntry {
    std::string name, code, caption;
  };
  std::vector<DictEntry> dictionary;
  std::vector<TBranchItem> branches;
  std::vector<std::pair<int, std::string>> businesses;
  struct Function {
    TFunctionItem item;
    char passwordKind = '0';
  };
  std::vector<Function> functions;
  std::optional<std::vector<int>> auditList;
  bool commandLine = false;

  // Reads a profile file; raises rt::Exception when it cannot be read.
  static HostProfile Load(const std::string& path);
  // A small profile for tests and the first run: branch 8, operator 1001, the
  // exchange types, an audit list.
  static HostProfile Sample();
};

}  // namespace host
