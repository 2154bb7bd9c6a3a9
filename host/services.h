/*
 * Implements the module's host interfaces with plain in-memory containers. A test fills a service
 * through its Add or Set methods, lets the module use it, and then reads the public vectors to see
 * what was asked. ServiceDirectory ties the services together, since an object is registered there
 * under a name and looked up by that name. The containers take no locks, so filling a service and
 * asking it must not overlap on different threads.
 */
#pragma once
// The reference host's named services. Each records what the module asked of it
// where a test wants to see that.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hostapi/services.h"

namespace host {

class KeyValueService : public IKeyValueService {
 public:
  rt::Variant ReadValue(const std::string& key) override;
  // A key already held gets the new value, and Erase on a key that is not held does nothing.
  void Set(const std::string& key, const rt::Variant& v) { values_[key] = v; }
  void Erase(const std::string& key) { values_.erase(key); }
  // The reference shows later Set and Erase calls too, so copy the map to compare a state before
  // and after.
  const std::map<std::string, rt::Variant>& Values() const { return values_; }
  std::vector<std::string> reads;

 private:
  std::map<std::string, rt::Variant> values_;
};

class DictionaryService : public IDictionary {
 public:
  std::string ItemsText(const std::string& name, std::int32_t mode) override;
  std::string ItemsTextOfCodes(const std::string& name, const std::string& codes, std::int32_t mode) override;
  std::string ItemsTextWithout(const std::string& name, const std::string& codes) override;
  bool Caption(const std::string& name, const std::string& code, std::string& caption) override;

  void Add(const std::string& name, const std::string& code, const std::string& caption);
  struct Call {
    std::string op, name, codes;
    std::int32_t mode;
  };
  std::vector<Call> calls;

 private:
  // The inner vector keeps its pairs in the order stored and, unlike a map, has room for the same
  // code twice.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> entries_;
};

class BranchListService : public IBranchList {
 public:
  bool BranchName(std::int32_t branchNo, std::string& name) override;
  bool BranchNoList(std::string& text) override;
  std::int32_t Count() override { return static_cast<std::int32_t>(items_.size()); }
  std::int32_t IndexOfBranch(std::int32_t branchNo) override;
  const TBranchItem* Item(std::int32_t index) override;
  // Appending can move the whole vector, so a pointer to an element taken before an Add must not
  // be used after it.
  void Add(const TBranchItem& item) { items_.push_back(item); }

 private:
  std::vector<TBranchItem> items_;
};

class BusinessListService : public IBusinessList {
 public:
  bool BusinessName(std::int32_t code, std::string& name) override;
  void Add(std::int32_t code, const std::string& name) { names_[code] = name; }

 private:
  std::map<std::int32_t, std::string> names_;
};

class FunctionListService : public IFunctionList {
 public:
  char PasswordKind(std::int32_t functionId, const std::string& operCode, std::int32_t branchNo) override;
  std::int32_t IndexOfFunction(std::int32_t functionId) override;
  const TFunctionItem* Item(std::int32_t index) override;
  void Add(const TFunctionItem& item, char passwordKind);

  struct Call {
    std::int32_t functionId;
    std::string operCode;
    std::int32_t branchNo;
  };
  std::vector<Call> passwordCalls;

 private:
  std::vector<TFunctionItem> items_;
  // Keyed by function id, so this map holds one kind per function and has no room for a difference
  // by operator or branch.
  std::map<std::int32_t, char> kinds_;
};

class AuditListService : public IAuditList {
 public:
  std::int32_t Count() override { return static_cast<std::int32_t>(ids_.size()); }
  // The ids are a set, so adding 5 twice leaves Count at 1 and Contains(5) at 1.
  std::int32_t Contains(std::int32_t functionId) override { return ids_.count(functionId) ? 1 : 0; }
  void Add(std::int32_t functionId) { ids_.insert(functionId); }
  void Clear() { ids_.clear(); }

 private:
  std::set<std::int32_t> ids_;
};

class FlagService : public IFlagService {
 public:
  explicit FlagService(bool v = false) : value(v) {}
  bool Value() override { return value; }
  // Public so that a test can flip the flag between calls; Value reads it anew each time.
  bool value;
};

class UIManageService : public IUIManage {
 public:
  void ApplyToForm(TCustomForm* form) override { forms.push_back(form); }
  // Both vectors grow together, so entry i of each belongs to the same call.
  void SetInputMode(char clientInput, IDictionary* dictionary) override {
    inputModes.push_back(clientInput);
    dictionaries.push_back(dictionary);
  }
  // Borrowed pointers. An entry stays after its form is destroyed, so compare it but do not follow
  // it unless the form is known to live.
  std::vector<TCustomForm*> forms;
  std::vector<char> inputModes;
  std::vector<IDictionary*> dictionaries;
};

class OnlineHelpService : public IOnlineHelp {
 public:
  void ShowHelp(std::int32_t menuId, const void*) override { shown.push_back(menuId); }
  std::vector<std::int32_t> shown;
};

class OpenLayoutService : public IOpenLayoutService {
 public:
  explicit OpenLayoutService(std::function<ILayoutForm*(std::int32_t)> open) : open_(std::move(open)) {}
  void OpenLayoutById(std::int32_t id, ILayoutForm*& layout) override;
  std::vector<std::int32_t> opened;

 private:
  // Calling an empty std::function throws std::bad_function_call, so the constructor should be
  // given a real target.
  std::function<ILayoutForm*(std::int32_t)> open_;
};

class PopupMessageService : public IPopupMessage {
 public:
  struct Popup_ {
    std::string title, caption, text;
  };
  void Popup(const std::string& title, const std::string& caption, const std::string& text) override {
    popups.push_back({title, caption, text});
  }
  std::vector<Popup_> popups;
};

class RatingDeviceService : public IRatingDevice {
 public:
  std::intptr_t RatingHandle() override { return 0x5A; }
  bool WaitForRating(std::intptr_t handle, std::uint8_t (&block)[25], std::int32_t timeoutMs) override;
  // The next answers: a rating byte, or -1 for no rating in time, -2 for a
  // device failure (raises).
  std::vector<int> ratings;
  std::vector<std::int32_t> timeouts;
};

class AckNoticeService : public IAckNotice {
 public:
  // The question is logged like the actions, so calls shows their relative order, for example
  // "Enabled", "Clear", "ShowNotice 1001 3".
  bool Enabled() override {
    calls.push_back("Enabled");
    return enabled;
  }
  void SetOwnerForm(TCustomForm*) override { calls.push_back("SetOwnerForm"); }
  void Clear() override { calls.push_back("Clear"); }
  void ShowNotice(TCustomForm*, const std::string& clientId, std::int32_t code) override {
    calls.push_back("ShowNotice " + clientId + " " + std::to_string(code));
  }
  bool enabled = true;
  std::vector<std::string> calls;
};

// The service directory of a host: names to services (owned elsewhere).
class ServiceDirectory : public IBizServices {
 public:
  IHostService* GetService(const std::string& name) override;
  // Only the pointer is kept, so a service must outlive its entry or be removed first. A name
  // added again points to the new service.
  void Add(const std::string& name, IHostService* service) { services_[name] = service; }
  void Remove(const std::string& name) { services_.erase(name); }
  // Leaves lookups untouched, so a test can ask this without disturbing the record.
  bool Has(const std::string& name) const { return services_.count(name) != 0; }
  std::vector<std::string> lookups;

 private:
  std::map<std::string, IHostService*> services_;
};

}  // namespace host
