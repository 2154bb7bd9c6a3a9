#pragma once
// Wrappers over the host's list services (branches, businesses, functions,
// dictionary) that the whole module uses. A missing service gives the empty
// answer.
#include <string>

#include "hostapi/services.h"
#include "runtime/stringlist.h"

namespace TBranchService {
std::string GetBranchName(IBranchList* list, int branchNo);
// Comma-separated branch numbers.
std::string GetBranchNoList(IBranchList* list);
// The branch's system node, -1 when the list has no such branch.
int GetBranchSysNode(IBranchList* list, int branchNo);
// Adds "branch|name" for every branch of the system node of that kind (any kind
// for 8888).
void FillBranchItems(IBranchList* list, rt::TStringList& items, int sysNode, int kind);
}  // namespace TBranchService

namespace TBusinessService {
std::string GetBusinessName(IBusinessList* list, int code);
}

namespace TFunctionService {
char GetPasswordKind(IFunctionList* functions, int functionId, const std::string& operCode, int branchNo);
}

namespace TDictService {
// The caption of a code; the code itself when the caption is blank.
std::string GetCaption(IDictionary* dict, const std::string& name, char code);
std::string GetCaptionOfText(IDictionary* dict, const std::string& name, const std::string& code);
std::string GetCaptionOfInt(IDictionary* dict, const std::string& name, int code);
std::string GetFlagsCaption(IDictionary* dict, const std::string& name, const std::string& flags, bool perChar = false);
std::string GetListCaption(IDictionary* dict, const std::string& name, const std::string& codes);
void FillItems(IDictionary* dict, rt::TStringList& items, const std::string& name, const std::string& filter,
               int mode = 0);
void FillItemsEx(IDictionary* dict, rt::TStringList& items, const std::string& name, const std::string& codes,
                 bool byCodes);
}  // namespace TDictService

// Every contiguous substring of S, each preceded by ",", by start position and
// then by length: "abc" gives ",a,ab,abc,b,bc,c".
std::string AllSubstrings(const std::string& s);
