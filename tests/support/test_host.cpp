/*
 * Builds a complete host in one object and takes it down again, so that tests in one program do
 * not see each other's state. The constructor puts the test's clock, UI driver and temporary
 * folder into program-wide settings before the host is created, and the destructor withdraws them
 * after the host has gone. Because those settings point into the TestHost, only one should be
 * alive at a time. The free functions at the end drive controls by component name.
 */
#include "test_host.h"

#include <stdexcept>
#include <filesystem>

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/entry.h"
#include "services/longinfo.h"
#include "services/passwdpop.h"
#include "vouchers/autoprt.h"
#include "system/files.h"

namespace th {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so this must be a writable array.
  char tmpl[] = "/tmp/rimo-test-XXXXXX";
  char* p = ::mkdtemp(tmpl);
  if (!p) throw std::runtime_error("cannot make a temporary folder");
  path_ = p;
}

TempDir::~TempDir() {
  // With an error_code a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& relative) const {
  std::string rel = relative;
  for (char& c : rel)
    if (c == '\\') c = '/';
  std::string full = path_ + "/" + rel;
  // Makes only the folder part: for "in\a.txt" the folder "in" exists afterwards, but a.txt does
  // not.
  sys::ForceDirectories(sys::ExtractFilePath(full));
  return full;
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  std::string f = File(relative);
  if (!sys::WriteFileBytes(f, bytes)) throw std::runtime_error("cannot write " + f);
  return f;
}

// A window of the test's own: each message posted to it runs one call.
class TestHost::Caller : public TWinControl {
 public:
  Caller() : TWinControl(nullptr) {}
  static constexpr std::uint32_t kCall = WM_USER + 0x7E1;
  void WndProc(TMessage& m) override {
    if (m.Msg != kCall) return TWinControl::WndProc(m);
    if (calls.empty()) return;
    // Moved out and erased first, since fn may call Later, which can reallocate the vector, or
    // pump messages and come back here.
    std::function<void()> fn = std::move(calls.front());
    calls.erase(calls.begin());
    fn();
  }
  std::vector<std::function<void()>> calls;
};

TestHost::TestHost() : TestHost(host::HostProfile::Sample()) {}

namespace {
// What the module keeps for its whole lifetime: each test host starts and ends
// with none of it, whichever tests ran before in the same program.
void ForgetModuleState() {
  FreeVoucherObjects();
  ResetQPassState();
  ResetClientLongInfoSettings();
}
}  // namespace

TestHost::TestHost(const host::HostProfile& profile) {
  ForgetModuleState();
  sys::SetClock(&clock);
  Application().SetUIDriver(&ui);
  sys::SetHostFolder(dir.Path());
  host = std::make_unique<host::Host>(backend);
  host::HostProfile p = profile;
  // An AppDir that is empty or names the program folder is redirected to the temporary folder,
  // with a trailing slash; another explicit value is kept.
  for (auto& [k, v] : p.namedVars)
    if (k == "AppDir" && (v.empty() || v == sys::ProgramFolder())) v = dir.Path() + "/";
  host->ApplyProfile(p);
}

TestHost::~TestHost() {
  // Calls that never ran go with this window, before the host they may refer to.
  if (caller_) TComponent::Free(caller_.release());
  host.reset();
  ForgetModuleState();
  // Messages left over from the teardown are handled while the test's driver and clock are still
  // installed.
  Application().ProcessMessages();
  Application().SetUIDriver(nullptr);
  sys::SetHostFolder("");
  sys::SetClock(nullptr);
}

host::LayoutWindow* TestHost::Layout(int menuId) {
  for (host::LayoutWindow* l : host->layouts)
    if (l->MenuId() == menuId) return l;
  return host->OpenLayout(menuId);
}

TCustomForm* TestHost::OpenEntry(const std::string& name, int menuId) {
  host::LayoutWindow* l = Layout(menuId);
  TCustomForm* form = ::CreateBizWindow(name.c_str(), l);
  if (!form) return nullptr;
  l->Embed(form);
  Pump();
  return form;
}

void TestHost::Pump() { Application().ProcessMessages(); }

void TestHost::Later(std::function<void()> fn) {
  if (!caller_) caller_ = std::make_unique<Caller>();
  // One message is posted for each queued call, so calls run in the order they were added.
  caller_->calls.push_back(std::move(fn));
  Application().PostMessage(caller_->Handle(), Caller::kCall, 0, 0);
}

bool TestHost::PressHotKey(std::uint16_t key, int menuId) {
  // The result is taken before pumping, so it says nothing about work done by messages the key
  // posted.
  bool r = Layout(menuId)->PressHotKey(key);
  Pump();
  return r;
}

TComponent& Find(const TComponent* root, const std::string& name) {
  TComponent* c = FindComponentDeep(root, name);
  if (!c) throw std::runtime_error("no component " + name);
  return *c;
}

void Type(const TComponent* root, const std::string& name, const std::string& text) {
  auto* c = dynamic_cast<TControl*>(&Find(root, name));
  if (!c) throw std::runtime_error(name + " is not a control");
  c->TypeIn(text);
}

bool Validate(const TComponent* root, const std::string& name) {
  return Get<TQd08Validating>(root, name).Validate();
}

bool Enter(const TComponent* root, const std::string& name, const std::string& text) {
  // The text is already in the control when validation runs, and stays there if Validate raises
  // because the control has none.
  Type(root, name, text);
  return Validate(root, name);
}

void Click(const TComponent* root, const std::string& name) { Get<TControl>(root, name).Click(); }

void Choose(const TComponent* root, const std::string& name, int index) {
  TComponent& c = Find(root, name);
  if (auto* cb = dynamic_cast<TQd08ComboBox*>(&c)) return cb->Select(index);
  if (auto* lb = dynamic_cast<TQd08ListBox*>(&c)) return lb->Select(index);
  if (auto* lv = dynamic_cast<TQd08ListView*>(&c)) return lv->SelectItem(index);
  if (auto* sl = dynamic_cast<TQd08SwitchLabel*>(&c)) return sl->SetItemIndex(index);
  throw std::runtime_error(name + " has no items to choose from");
}

std::string Text(const TComponent* root, const std::string& name) { return Get<TControl>(root, name).Text(); }

}  // namespace th
