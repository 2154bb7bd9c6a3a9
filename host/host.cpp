/*
 * Builds the host around a back end: it makes the main window, registers the services by name in
 * one directory and hands that directory to each layout window it opens. The services are members
 * registered by address, so a profile replaces their contents and not the objects. Open layout
 * windows are kept in a list that opening and closing must keep in step. The module's functions
 * are looked up by name, and a request can be printed with its passwords masked.
 */
#include "host.h"

#include <algorithm>

#include "forms/application.h"
#include "runtime/strings.h"

namespace host {

Host::Host(IBackEnd& backend) : channel(backend) {
  main_ = new TCustomForm(nullptr);
  main_->SetName("frmHostMain");
  main_->SetCaption("营业部柜台");
  Application().MainForm = main_;
  // The service goes through OpenLayout, so windows it opens join the layouts list and the
  // destructor closes them too.
  openLayout = std::make_unique<OpenLayoutService>([this](std::int32_t id) -> ILayoutForm* {
    LayoutWindow* w = OpenLayout(id);
    return w;
  });
  services_.Add("PersonalData", &personal);
  services_.Add("NamedVar", &namedVars);
  services_.Add("Dictionary", &dictionary);
  services_.Add("BranchList", &branches);
  services_.Add("BusinessList", &businesses);
  services_.Add("Functions", &functions);
  services_.Add("ObjectPool", &pool);
  services_.Add("W4Comm", &channel);
  services_.Add("OnLineHelp", &help);
  services_.Add("UIManage", &uiManage);
  services_.Add("OpenBizLayOutFormByID", openLayout.get());
  services_.Add("PopupMsg", &popups);
  services_.Add("Auditionlist", &auditList);
  services_.Add("G_CommandLine", &commandLine);
  services_.Add("G_Cact", &rating);
  services_.Add("QD_ACKNOTICE", &ackNotice);
}

Host::~Host() {
  // CloseLayout erases from layouts, so the loop walks a copy. The layout windows go before main_,
  // which owns them.
  for (LayoutWindow* w : std::vector<LayoutWindow*>(layouts)) CloseLayout(w);
  TComponent::Free(main_);
  Application().ProcessMessages();
}

void Host::ApplyProfile(const HostProfile& p) {
  // Assigning a fresh object empties the service but keeps the address given to the directory in
  // the constructor.
  personal = KeyValueService();
  for (const auto& [k, v] : p.personal) personal.Set(k, v);
  namedVars = KeyValueService();
  for (const auto& [k, v] : p.namedVars) namedVars.Set(k, v);
  dictionary = DictionaryService();
  for (const auto& e : p.dictionary) dictionary.Add(e.name, e.code, e.caption);
  branches = BranchListService();
  for (const auto& b : p.branches) branches.Add(b);
  businesses = BusinessListService();
  for (const auto& [code, name] : p.businesses) businesses.Add(code, name);
  functions = FunctionListService();
  for (const auto& f : p.functions) functions.Add(f.item, f.passwordKind);
  auditList.Clear();
  // No list and an empty list differ: without one the service leaves the directory, while an empty
  // one stays registered with no ids. Adding it again is needed after an earlier profile removed
  // it.
  if (p.auditList) {
    for (int id : *p.auditList) auditList.Add(id);
    services_.Add("Auditionlist", &auditList);
  } else {
    services_.Remove("Auditionlist");
  }
  commandLine.value = p.commandLine;
}

LayoutWindow* Host::OpenLayout(int menuId) {
  auto* w = new LayoutWindow(main_, menuId, &services_);
  layouts.push_back(w);
  w->Show();
  return w;
}

void Host::CloseLayout(LayoutWindow* layout) {
  // Taken off the list before it is freed, so layouts never holds a pointer to a freed window.
  layouts.erase(std::remove(layouts.begin(), layouts.end(), layout), layouts.end());
  TComponent::Free(layout);
  Application().ProcessMessages();
}

bool ModuleLibrary::Load(const std::string& path) {
  if (!lib_.Load(path)) return false;
  GetDevInfo = lib_.Function<BizGetDevInfoFn>("BizGetDevInfo");
  Init = lib_.Function<BizInitFn>("BizInit");
  Uninit = lib_.Function<BizUninitFn>("BizUninit");
  GetCategory = lib_.Function<BizGetCategoryFn>("BizGetCategory");
  GetAllEntry = lib_.Function<BizGetAllEntryFn>("BizGetAllEntry");
  GetLayout = lib_.Function<BizGetLayoutFn>("BizGetLayout");
  Entry = lib_.Function<BizEntryFn>("BizEntry");
  // One function not found is enough for false, though the library itself did load.
  return GetDevInfo && Init && Uninit && GetCategory && GetAllEntry && GetLayout && Entry;
}

std::string DescribeRequest(const Request& r) {
  std::string out = "function " + std::to_string(r.functionId) + " branch " + std::to_string(r.destBranch) +
                    " node " + std::to_string(r.sysNode) + " wait " + std::to_string(r.waitTimeout) + "\n";
  if (!r.readable) return out + "  (body not a packet)\n";
  for (std::size_t i = 0; i < r.body.columns.size(); ++i) {
    const Column& c = r.body.columns[i];
    std::string value;
    // The name is lowered first, so "Fund_Password" is masked too. This test comes before the raw
    // one, so a raw password column does not even show its size.
    if (rt::LowerCase(c.name).find("password") != std::string::npos) value = "******";
    else if (c.type == ColType::Raw || c.name == "business_data") value = "(" + std::to_string(r.body.Get(0, c.name).ToBytes().size()) + " bytes)";
    else value = r.body.Get(0, c.name).ToStr();
    out += "  " + c.name + " " + static_cast<char>(c.type) + std::to_string(c.width) + " = " + value + "\n";
  }
  return out;
}

}  // namespace host
