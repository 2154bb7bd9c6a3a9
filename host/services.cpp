#include "services.h"

#include <algorithm>

#include "runtime/exceptions.h"
#include "runtime/strings.h"

namespace host {

rt::Variant KeyValueService::ReadValue(const std::string& key) {
  reads.push_back(key);
  auto it = values_.find(key);
  return it == values_.end() ? rt::Variant() : it->second;
}

void DictionaryService::Add(const std::string& name, const std::string& code, const std::string& caption) {
  entries_[name].emplace_back(code, caption);
}

namespace {
std::string Lines(const std::vector<std::pair<std::string, std::string>>& items,
                  const std::function<bool(const std::string&)>& keep) {
  std::string out;
  for (const auto& [code, caption] : items)
    if (keep(code)) out += code + "|" + caption + "\r\n";
  return out;
}

bool InList(const std::string& codes, const std::string& code) {
  for (const auto& c : rt::SplitString(codes, ','))
    if (c == code) return true;
  return false;
}
}  // namespace

std::string DictionaryService::ItemsText(const std::string& name, std::int32_t mode) {
  calls.push_back({"ItemsText", name, "", mode});
  auto it = entries_.find(name);
  if (it == entries_.end()) return {};
  return Lines(it->second, [](const std::string&) { return true; });
}

std::string DictionaryService::ItemsTextOfCodes(const std::string& name, const std::string& codes, std::int32_t mode) {
  calls.push_back({"ItemsTextOfCodes", name, codes, mode});
  auto it = entries_.find(name);
  if (it == entries_.end()) return {};
  return Lines(it->second, [&](const std::string& c) { return InList(codes, c); });
}

std::string DictionaryService::ItemsTextWithout(const std::string& name, const std::string& codes) {
  calls.push_back({"ItemsTextWithout", name, codes, 0});
  auto it = entries_.find(name);
  if (it == entries_.end()) return {};
  return Lines(it->second, [&](const std::string& c) { return !InList(codes, c); });
}

bool DictionaryService::Caption(const std::string& name, const std::string& code, std::string& caption) {
  auto it = entries_.find(name);
  if (it == entries_.end()) return false;
  for (const auto& [c, cap] : it->second)
    if (c == code) {
      caption = cap;
      return true;
    }
  return false;
}

bool BranchListService::BranchName(std::int32_t branchNo, std::string& name) {
  for (const auto& b : items_)
    if (b.BranchNo == branchNo) {
      name = b.BranchName;
      return true;
    }
  return false;
}

bool BranchListService::BranchNoList(std::string& text) {
  text.clear();
  for (const auto& b : items_) text += (text.empty() ? "" : ",") + std::to_string(b.BranchNo);
  return true;
}

std::int32_t BranchListService::IndexOfBranch(std::int32_t branchNo) {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].BranchNo == branchNo) return static_cast<std::int32_t>(i);
  return -1;
}

const TBranchItem* BranchListService::Item(std::int32_t index) {
  if (index < 0 || index >= Count()) return nullptr;
  return &items_[index];
}

bool BusinessListService::BusinessName(std::int32_t code, std::string& name) {
  auto it = names_.find(code);
  if (it == names_.end()) return false;
  name = it->second;
  return true;
}

char FunctionListService::PasswordKind(std::int32_t functionId, const std::string& operCode, std::int32_t branchNo) {
  passwordCalls.push_back({functionId, operCode, branchNo});
  auto it = kinds_.find(functionId);
  return it == kinds_.end() ? '0' : it->second;
}

std::int32_t FunctionListService::IndexOfFunction(std::int32_t functionId) {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].FunctionId == functionId) return static_cast<std::int32_t>(i);
  return -1;
}

const TFunctionItem* FunctionListService::Item(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(items_.size())) return nullptr;
  return &items_[index];
}

void FunctionListService::Add(const TFunctionItem& item, char passwordKind) {
  items_.push_back(item);
  kinds_[item.FunctionId] = passwordKind;
}

void OpenLayoutService::OpenLayoutById(std::int32_t id, ILayoutForm*& layout) {
  opened.push_back(id);
  layout = open_ ? open_(id) : nullptr;
}

bool RatingDeviceService::WaitForRating(std::intptr_t, std::uint8_t (&block)[25], std::int32_t timeoutMs) {
  timeouts.push_back(timeoutMs);
  int r = ratings.empty() ? -1 : ratings.front();
  if (!ratings.empty()) ratings.erase(ratings.begin());
  if (r == -2) throw rt::Exception("评价器故障");
  if (r < 0) return false;
  block[24] = static_cast<std::uint8_t>(r);
  return true;
}

IHostService* ServiceDirectory::GetService(const std::string& name) {
  lookups.push_back(name);
  auto it = services_.find(name);
  return it == services_.end() ? nullptr : it->second;
}

}  // namespace host
