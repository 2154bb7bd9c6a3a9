#include "frame/hostservices.h"

#include "runtime/strings.h"

namespace TBranchService {

std::string GetBranchName(IBranchList* list, int branchNo) {
  std::string name;
  if (list) list->BranchName(branchNo, name);
  return name;
}

std::string GetBranchNoList(IBranchList* list) {
  std::string text;
  if (list) list->BranchNoList(text);
  return text;
}

int GetBranchSysNode(IBranchList* list, int branchNo) {
  if (!list) return -1;
  const TBranchItem* item = list->Item(list->IndexOfBranch(branchNo));
  return item ? item->SysNode : -1;
}

void FillBranchItems(IBranchList* list, rt::TStringList& items, int sysNode, int kind) {
  if (!list) return;
  int n = list->Count();
  for (int i = 0; i < n; ++i) {
    const TBranchItem* item = list->Item(i);
    if (!item || item->SysNode != sysNode) continue;
    if (kind == 8888 || item->Kind == kind) items.Add(std::to_string(item->BranchNo) + "|" + item->BranchName);
  }
}

}  // namespace TBranchService

namespace TBusinessService {

std::string GetBusinessName(IBusinessList* list, int code) {
  std::string name;
  if (list) list->BusinessName(code, name);
  return name;
}

}  // namespace TBusinessService

namespace TFunctionService {

char GetPasswordKind(IFunctionList* functions, int functionId, const std::string& operCode, int branchNo) {
  return functions ? functions->PasswordKind(functionId, operCode, branchNo) : '0';
}

}  // namespace TFunctionService

namespace TDictService {

namespace {
std::string RawCaption(IDictionary* dict, const std::string& name, const std::string& code) {
  std::string caption;
  if (dict) dict->Caption(name, code, caption);
  return caption;
}
}  // namespace

std::string GetCaptionOfText(IDictionary* dict, const std::string& name, const std::string& code) {
  std::string caption = RawCaption(dict, name, code);
  return rt::Trim(caption).empty() ? code : caption;
}

std::string GetCaption(IDictionary* dict, const std::string& name, char code) {
  return GetCaptionOfText(dict, name, std::string(1, code));
}

std::string GetCaptionOfInt(IDictionary* dict, const std::string& name, int code) {
  return GetCaptionOfText(dict, name, std::to_string(code));
}

std::string GetFlagsCaption(IDictionary* dict, const std::string& name, const std::string& flags, bool perChar) {
  static const char* const perCharNames[] = {"en_entrust_way", "entrust_way",         "restriction",
                                             "client_rights",  "holder_rights",       "holder_restriction",
                                             "ofholder_restriction", "deputy_rights"};
  for (const char* n : perCharNames)
    if (name == n) perChar = true;
  std::string result;
  if (perChar) {
    for (char c : flags) {
      std::string code(1, c);
      std::string caption = RawCaption(dict, name, code);
      if (caption != code && !rt::Trim(caption).empty()) result += (result.empty() ? "" : ",") + caption;
    }
  } else {
    result = RawCaption(dict, name, flags);
  }
  return rt::Trim(result).empty() ? flags : result;
}

std::string GetListCaption(IDictionary* dict, const std::string& name, const std::string& codes) {
  std::string result;
  for (const std::string& part : rt::SplitString(codes, ',')) {
    if (part.empty()) continue;
    std::string caption = RawCaption(dict, name, part);
    if (!rt::Trim(caption).empty()) result += caption + ",";
  }
  if (!result.empty()) result.pop_back();
  return result;
}

void FillItems(IDictionary* dict, rt::TStringList& items, const std::string& name, const std::string& filter,
               int mode) {
  if (!dict) return;
  if (rt::Trim(filter).empty()) items.SetText(dict->ItemsText(name, mode));
  else items.SetText(dict->ItemsTextOfCodes(name, AllSubstrings(filter), mode));
}

void FillItemsEx(IDictionary* dict, rt::TStringList& items, const std::string& name, const std::string& codes,
                 bool byCodes) {
  if (!dict) return;
  if (byCodes) items.SetText(dict->ItemsTextOfCodes(name, codes, 0));
  else items.SetText(dict->ItemsTextWithout(name, codes));
}

}  // namespace TDictService

std::string AllSubstrings(const std::string& s) {
  std::string out;
  for (std::size_t start = 0; start < s.size(); ++start)
    for (std::size_t len = 1; start + len <= s.size(); ++len) out += "," + s.substr(start, len);
  return out;
}
