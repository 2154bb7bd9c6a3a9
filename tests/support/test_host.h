#pragma once
// The test host every window test builds on: a reference host over a scripted
// back end, a scripted UI driver, a clock that only moves when told (or when
// somebody waits on it) and a host folder of its own. See docs/testing.md.
#include <functional>
#include <memory>
#include <string>

#include "forms/layout.h"
#include "frame/appform.h"
#include "host.h"
#include "scripted_backend.h"
#include "scripted_ui.h"
#include "system/clock.h"

namespace th {

// A folder that is removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }
  // Path() + "/" + relative (backslashes become slashes); folders are made.
  std::string File(const std::string& relative) const;
  // Writes a file below the folder (bytes as given).
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string path_;
};

class TestHost {
 public:
  // A host with the sample profile (branch 8, operator 1001, audit list).
  TestHost();
  explicit TestHost(const host::HostProfile& profile);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // The layout window "M" + menu id, opened on first use.
  host::LayoutWindow* Layout(int menuId = 830303);

  // Creates a window class from its layout, owned by the layout window, embeds
  // it (notification 0) and handles the messages that follow.
  template <typename T>
  T* Open(int menuId = 830303) {
    host::LayoutWindow* l = Layout(menuId);
    T* form = TAppForm::CreateForm<T>(l);
    l->Embed(form);
    Pump();
    return form;
  }
  // The same for an entry name (null when the entry creates nothing).
  TCustomForm* OpenEntry(const std::string& name, int menuId = 830303);
  // Handles every pending message.
  void Pump();
  // Runs fn when the message loop next handles messages: what the operator (or
  // the host) does while a window pumps, for instance during a wait. Calls
  // still pending when the test host goes are dropped.
  void Later(std::function<void()> fn);
  // A hot key pressed in a layout window.
  bool PressHotKey(std::uint16_t key, int menuId = 830303);

  host::ScriptedBackEnd backend;
  ScriptedUI ui;
  sys::ManualClock clock;
  TempDir dir;
  std::unique_ptr<host::Host> host;

 private:
  class Caller;
  std::unique_ptr<Caller> caller_;
};

// ---- driving a window by component name (raises std::runtime_error when the
// component is missing or of another kind)

TComponent& Find(const TComponent* root, const std::string& name);
template <typename T>
T& Get(const TComponent* root, const std::string& name) {
  auto* c = dynamic_cast<T*>(&Find(root, name));
  if (!c) throw std::runtime_error(name + " is not of the expected class");
  return *c;
}
// Types a text into an edit or combo (no validation).
void Type(const TComponent* root, const std::string& name, const std::string& text);
// Types and confirms: the control's validation runs; returns its result.
bool Enter(const TComponent* root, const std::string& name, const std::string& text);
bool Validate(const TComponent* root, const std::string& name);
void Click(const TComponent* root, const std::string& name);
// Chooses an item of a combo box or list by index.
void Choose(const TComponent* root, const std::string& name, int index);
std::string Text(const TComponent* root, const std::string& name);

}  // namespace th
