/*
 * Stands in for a windowing system: it maps handles to controls, delivers sent and posted
 * messages, polls timers and tracks which form is active. Sent messages run at once, while posted
 * ones wait in a queue until ProcessMessages or HandleOneMessage takes them. Both ways end in
 * Deliver, which looks up the control and turns handler errors into message boxes. Dialogs and
 * modal forms go to a replaceable driver, with a default that answers without showing anything.
 */
#include "forms/application.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"
#include "system/clock.h"

IUIDriver::~IUIDriver() = default;

// Answers as if the default button were pressed: Yes/No gives Yes, or No when MB_DEFBUTTON2 is
// set. The mask keeps the button set and drops icon and default-button flags.
int TDefaultUIDriver::ShowDialog(const TDialogRequest& r) {
  if (r.kind == TDialogRequest::Kind::MessageDlg) return (r.buttons & mbYes) ? IDYES : IDOK;
  switch (r.flags & 0x0F) {
    case MB_YESNO: return (r.flags & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_YESNOCANCEL: return (r.flags & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

int TDefaultUIDriver::RunModal(TCustomForm&) { return mrCancel; }

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

TApplication& Application() {
  static TApplication app;
  return app;
}

HWND TApplication::AllocateHandle(TWinControl* control) {
  HWND h = next_++;
  handles_[h] = control;
  return h;
}

void TApplication::ReleaseHandle(HWND handle) { handles_.erase(handle); }

// Gives null for an unknown or released handle, so callers must test the result.
TWinControl* TApplication::FindControl(HWND handle) const {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : it->second;
}

// The handle is looked up at delivery, so a message posted to a control released since then is
// dropped.
void TApplication::Deliver(HWND handle, TMessage& msg) {
  TWinControl* c = FindControl(handle);
  if (!c) return;
  // An error a message handler raises ends the handling; the application
  // shows it (the silent abort excepted), as the form library does.
  try {
    c->WndProc(msg);
  } catch (const rt::EAbort&) {
  } catch (const std::exception& e) {
    HandleException(e.what());
  }
}

void TApplication::HandleException(const std::string& message) {
  MessageBox(message, Title, MB_OK | MB_ICONHAND);
}

// Runs the handler before returning. The result stays 0 when the handle is unknown.
LRESULT TApplication::SendMessage(HWND handle, std::uint32_t m, WPARAM w, LPARAM l) {
  TMessage msg{m, w, l, 0};
  Deliver(handle, msg);
  return msg.Result;
}

bool TApplication::PostMessage(HWND handle, std::uint32_t m, WPARAM w, LPARAM l) {
  if (!IsWindow(handle)) return false;
  queue_.push_back(Posted{handle, TMessage{m, w, l, 0}});
  return true;
}

namespace {
// Counts nested dispatching; the destructor lowers the count even when an exception leaves the
// scope.
struct Depth {
  int& n;
  explicit Depth(int& d) : n(d) { ++n; }
  ~Depth() { --n; }
};
}  // namespace

void TApplication::ProcessMessages() {
  Depth depth(dispatching_);
  RunTimers();
  // Messages posted while these are handled wait for the next round, so a
  // window posting to itself cannot hold the loop.
  std::size_t n = queue_.size();
  // With three messages queued and a handler posting two more, three are handled and two remain.
  // The empty test is needed because a handler may itself take messages from the queue.
  while (n-- > 0 && !queue_.empty()) {
    // Copied and removed before delivery, since the handler may change the queue.
    Posted p = queue_.front();
    queue_.pop_front();
    Deliver(p.handle, p.msg);
  }
}

int TApplication::RunModalLoop(TCustomForm& form) {
  Depth depth(dispatching_);
  return UI().RunModal(form);
}

bool TApplication::HandleOneMessage(HWND handle) {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->handle == handle) {
      Posted p = *it;
      // Erased before delivery, and the loop is left right after it, because a handler that posts
      // would invalidate the iterator.
      queue_.erase(it);
      Depth depth(dispatching_);
      Deliver(p.handle, p.msg);
      return true;
    }
  }
  return false;
}

std::size_t TApplication::PendingMessages(HWND handle) const {
  return static_cast<std::size_t>(
      std::count_if(queue_.begin(), queue_.end(), [handle](const Posted& p) { return p.handle == handle; }));
}

// The same name gets the same number each time, so separate callers can agree on a message by
// name.
std::uint32_t TApplication::RegisterWindowMessage(const std::string& name) {
  auto it = registered_.find(name);
  if (it != registered_.end()) return it->second;
  std::uint32_t id = nextRegistered_++;
  registered_[name] = id;
  return id;
}

IUIDriver& TApplication::UI() { return driver_ ? *driver_ : defaultDriver_; }

// Null brings back the default driver. The caller keeps ownership and must keep the driver alive
// while it is set.
void TApplication::SetUIDriver(IUIDriver* driver) { driver_ = driver; }

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  TDialogRequest r;
  r.kind = TDialogRequest::Kind::MessageBox;
  r.text = text;
  r.caption = caption;
  r.flags = flags;
  return UI().ShowDialog(r);
}

int TApplication::MessageDlg(const std::string& text, TMsgDlgType type, int buttons) {
  TDialogRequest r;
  r.kind = TDialogRequest::Kind::MessageDlg;
  r.text = text;
  r.dlgType = type;
  r.buttons = buttons;
  switch (type) {
    case TMsgDlgType::mtWarning: r.caption = "Warning"; break;
    case TMsgDlgType::mtError: r.caption = "Error"; break;
    case TMsgDlgType::mtInformation: r.caption = "Information"; break;
    case TMsgDlgType::mtConfirmation: r.caption = "Confirm"; break;
    case TMsgDlgType::mtCustom: r.caption = Title; break;
  }
  return UI().ShowDialog(r);
}

void TApplication::ShowMessage(const std::string& text) { MessageDlg(text, TMsgDlgType::mtCustom, mbOK); }

void TApplication::AddTimer(TTimer* t) {
  // A timer added twice is stored once, so it is polled once a round.
  if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void TApplication::RemoveTimer(TTimer* t) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

void TApplication::RunTimers() {
  std::uint32_t now = sys::Ticks();
  // Walks a copy because a poll may add or remove timers. Added ones wait for the next round, and
  // removed ones are skipped before their pointer is used.
  for (TTimer* t : std::vector<TTimer*>(timers_)) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;  // gone meanwhile
    t->Poll(now);
  }
}

// ---- TScreen

TScreen& Screen() {
  static TScreen s;
  return s;
}

void TScreen::AddForm(TCustomForm* f) { forms_.push_back(f); }

// Clears every pointer kept here to the form, and MainForm too, so none is left dangling once the
// form is destroyed.
void TScreen::RemoveForm(TCustomForm* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  active_.erase(std::remove(active_.begin(), active_.end(), f), active_.end());
  if (Application().MainForm == f) Application().MainForm = nullptr;
}

// Moves the form to the end of the list, the active place: with A, B, activating A gives B, A.
// OnActivate runs afterwards, so its handler already sees the form as active.
void TScreen::Activate(TCustomForm* f) {
  active_.erase(std::remove(active_.begin(), active_.end(), f), active_.end());
  active_.push_back(f);
  if (f->OnActivate) f->OnActivate(f);
}

// The form activated before it becomes active again, without its OnActivate being called.
void TScreen::Deactivate(TCustomForm* f) {
  active_.erase(std::remove(active_.begin(), active_.end(), f), active_.end());
}

TCustomForm* TScreen::ActiveForm() const { return active_.empty() ? nullptr : active_.back(); }

TWinControl* TScreen::ActiveControl() const {
  TCustomForm* f = ActiveForm();
  return f ? f->ActiveControl() : nullptr;
}
