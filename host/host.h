#pragma once
// The reference host: its services, object pool, channel and windows, and the
// business module it loads.
#include <memory>
#include <string>
#include <vector>

#include "channel.h"
#include "hostapi/entry.h"
#include "pooled.h"
#include "profile.h"
#include "services.h"
#include "system/dynlib.h"
#include "windows.h"

namespace host {

class Host {
 public:
  // The host answers the module's requests from `backend`.
  explicit Host(IBackEnd& backend);
  ~Host();

  // Fills the services from a profile (replacing what they held).
  void ApplyProfile(const HostProfile& profile);

  // Opens a layout window "M" + menu id, owned by the host's main window.
  LayoutWindow* OpenLayout(int menuId);
  // Closes and frees a layout window and the business windows on it.
  void CloseLayout(LayoutWindow* layout);

  TCustomForm* MainForm() const { return main_; }
  ServiceDirectory& Services() { return services_; }

  KeyValueService personal;
  KeyValueService namedVars;
  DictionaryService dictionary;
  BranchListService branches;
  BusinessListService businesses;
  FunctionListService functions;
  AuditListService auditList;
  FlagService commandLine;
  UIManageService uiManage;
  OnlineHelpService help;
  PopupMessageService popups;
  RatingDeviceService rating;
  AckNoticeService ackNotice;
  ObjectPool pool;
  Channel channel;
  std::unique_ptr<OpenLayoutService> openLayout;
  // Layout windows opened through "OpenBizLayOutFormByID", by id.
  std::vector<LayoutWindow*> layouts;

 private:
  ServiceDirectory services_;
  TCustomForm* main_;
};

// A business module loaded from its shared library.
class ModuleLibrary {
 public:
  bool Load(const std::string& path);
  const std::string& Error() const { return lib_.LastError(); }
  bool Loaded() const { return lib_.Loaded(); }
  void Unload() { lib_.Unload(); }

  BizGetDevInfoFn GetDevInfo = nullptr;
  BizInitFn Init = nullptr;
  BizUninitFn Uninit = nullptr;
  BizGetCategoryFn GetCategory = nullptr;
  BizGetAllEntryFn GetAllEntry = nullptr;
  BizGetLayoutFn GetLayout = nullptr;
  BizEntryFn Entry = nullptr;

 private:
  sys::DynLib lib_;
};

// Masks what must never be shown: the values of columns whose names contain
// "password", and raw business data. One line per column.
std::string DescribeRequest(const Request& request);

}  // namespace host
