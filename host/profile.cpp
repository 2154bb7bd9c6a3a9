#include "profile.h"

#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/env.h"
#include "system/files.h"
#include "system/ini.h"

namespace host {

namespace {

std::vector<std::pair<std::string, std::string>> Pairs(const sys::IniFile& ini, const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& line : ini.ReadSectionValues(section)) {
    std::size_t eq = line.find('=');
    out.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return out;
}

std::string Part(const std::vector<std::string>& parts, std::size_t i) { return i < parts.size() ? parts[i] : ""; }

}  // namespace

HostProfile HostProfile::Load(const std::string& path) {
  sys::IniFile ini(path, sys::TextEncoding::Utf8);
  if (!ini.Exists()) throw rt::Exception("host profile not found: " + path);
  HostProfile p;
  p.personal = Pairs(ini, "PersonalData");
  p.namedVars = Pairs(ini, "NamedVar");
  std::string folder = sys::ExtractFilePath(ini.Path());
  for (auto& [k, v] : p.namedVars)
    if (rt::SameText(k, "AppDir") && !v.empty() && v[0] != '/') v = sys::JoinPath(folder, v);
  std::string pwEnv = ini.ReadString("Host", "OperPasswordEnv", "");
  if (!pwEnv.empty()) {
    if (auto pw = sys::GetEnv(pwEnv)) {
      bool set = false;
      for (auto& [k, v] : p.personal)
        if (k == "Password") v = *pw, set = true;
      if (!set) p.personal.emplace_back("Password", *pw);
    }
  }
  for (const auto& [name, items] : Pairs(ini, "Dictionary"))
    for (const std::string& item : rt::SplitString(items, ';')) {
      if (item.empty()) continue;
      auto cc = rt::SplitString(item, '|');
      p.dictionary.push_back({name, Part(cc, 0), Part(cc, 1)});
    }
  for (const auto& [no, spec] : Pairs(ini, "Branches")) {
    auto f = rt::SplitString(spec, '|');
    p.branches.push_back(TBranchItem{rt::StrToIntDef(no, 0), Part(f, 0), rt::StrToIntDef(Part(f, 1), 0),
                                     rt::StrToIntDef(Part(f, 2), 0)});
  }
  for (const auto& [code, name] : Pairs(ini, "Businesses")) p.businesses.emplace_back(rt::StrToIntDef(code, 0), name);
  for (const auto& [id, spec] : Pairs(ini, "Functions")) {
    auto f = rt::SplitString(spec, '|');
    Function fn;
    fn.item.FunctionId = rt::StrToIntDef(id, 0);
    fn.item.Name = Part(f, 0);
    fn.passwordKind = Part(f, 1).empty() ? '0' : Part(f, 1)[0];
    fn.item.Flags = Part(f, 2);
    p.functions.push_back(fn);
  }
  if (ini.SectionExists("Audit")) {
    std::vector<int> ids;
    for (const std::string& s : rt::SplitString(ini.ReadString("Audit", "Functions", ""), ','))
      if (auto v = rt::TryStrToInt(rt::Trim(s))) ids.push_back(*v);
    p.auditList = ids;
  }
  p.commandLine = ini.ReadBool("Host", "CommandLine", false);
  return p;
}

HostProfile HostProfile::Sample() {
  HostProfile p;
  p.personal = {{"BranchNo", "8"},         {"OperCode", "1001"},      {"OperName", "柜员甲"},
                {"Password", "112233"},    {"InitDate", "20261226"},  {"mac", "00-16-3E-12-34-56"},
                {"OperatorKind", "0"},     {"ClientInput", "0"},      {"MainBranchNo", "8"},
                {"MainBranchName", "总部营业部"}, {"LoginType", "1"},   {"SysID", "2"},
                {"OperNodeID", "1"}};
  p.namedVars = {{"AppDir", sys::HostFolder()}};
  for (auto [code, caption] : std::vector<std::pair<std::string, std::string>>{
           {"1", "上海A股"}, {"2", "深圳A股"}, {"9", "特转A"}, {"A", "特转B"}, {"H", "沪港通"}})
    p.dictionary.push_back({"open_exchange_type", code, caption});
  for (auto [code, caption] : std::vector<std::pair<std::string, std::string>>{
           {"0", "身份证"}, {"1", "护照"}, {"2", "军官证"}})
    p.dictionary.push_back({"id_kind", code, caption});
  for (auto [code, caption] : std::vector<std::pair<std::string, std::string>>{
           {"0", "正常"}, {"1", "冻结"}, {"2", "挂失"}, {"3", "销户"}})
    p.dictionary.push_back({"fundacct_status", code, caption});
  p.branches = {TBranchItem{8, "总部营业部", 2, 0}, TBranchItem{9, "东城营业部", 2, 1}, TBranchItem{12, "西城营业部", 3, 0}};
  p.businesses = {{22085, "基金分拆"}, {22086, "基金合并"}, {22036, "基金转换"}, {22099, "撤单"}};
  p.functions = {Function{TFunctionItem{250201, "基金分拆", "0"}, '2'},
                 Function{TFunctionItem{250200, "基金合并", "0"}, '2'},
                 Function{TFunctionItem{250203, "基金转换", "1"}, '2'}};
  p.auditList = std::vector<int>{121000};
  return p;
}

}  // namespace host
