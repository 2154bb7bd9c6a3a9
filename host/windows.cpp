/*
 * Hosts business windows as tab pages of a layout window and carries messages between the two.
 * Embedding ties a window, its interface and its sheet together as one page, and later
 * notifications go to the page whose sheet is active. Business windows register hot keys with the
 * layout, and a pressed key returns to the active window as a notification. When a window reports
 * that it has closed, its page and keys are dropped at once, but its sheet waits for a second,
 * posted message.
 */
#include "windows.h"

#include <algorithm>

#include "forms/application.h"
#include "hostapi/services.h"

namespace host {

// WndProc posts this to its own window, so that sheets are freed in a later turn of the message
// loop.
constexpr std::uint32_t CM_FREESHEETS = WM_USER + 0x301;

// The layout is passed as owner of both the container and the page control; the container is only
// the page control's parent.
Container::Container(LayoutWindow* layout, IBizServices* services)
    : TWinControl(layout), layout_(layout), services_(services) {
  SetName("Container");
  SetParent(layout);
  pages_ = new TPageControl(layout);
  pages_->SetName("Pages");
  pages_->SetParent(this);
}

void* Container::QueryInterface(const rt::TGUID& iid) {
  // The cast moves the pointer to the IBizContainer base before it becomes void*; a bare this
  // could address another base.
  if (iid == IID_IBizContainer) return static_cast<IBizContainer*>(this);
  return TWinControl::QueryInterface(iid);
}

ILayoutForm* Container::GetLayoutForm() { return layout_; }

LayoutWindow::LayoutWindow(TComponent* owner, int menuId, IBizServices* services)
    : TCustomForm(owner), menuId_(menuId) {
  SetName("M" + std::to_string(menuId));
  container_ = new Container(this, services);
}

LayoutWindow::~LayoutWindow() {
  // Business windows go while the layout is whole: their destructors withdraw
  // their commands and tell the layout.
  std::vector<Page> pages = forms_;
  // The loop runs over a copy because a WM_BIZCLOSED that arrives while a form is being freed
  // makes WndProc erase from forms_.
  for (const Page& p : pages) TComponent::Free(p.form);
  forms_.clear();
}

void* LayoutWindow::QueryInterface(const rt::TGUID& iid) {
  if (iid == IID_ILayoutForm) return static_cast<ILayoutForm*>(this);
  return TCustomForm::QueryInterface(iid);
}

IBizForm* LayoutWindow::Embed(TCustomForm* form) {
  if (!form) return nullptr;
  auto* sheet = new TTabSheet(this);
  sheet->SetName("Sheet" + std::to_string(forms_.size() + 1));
  sheet->SetParent(container_->Pages());
  sheet->SetCaption(form->Caption());
  form->SetParent(sheet);
  auto* biz = static_cast<IBizForm*>(form->QueryInterface(IID_IBizForm));
  // The page is recorded before the window is shown and initialised, so calls it makes back, such
  // as IndexOfBizForm, already find it. A form without IBizForm still gets a page, with a null
  // biz.
  forms_.push_back(Page{form, biz, sheet});
  container_->Pages()->SetActivePage(sheet);
  form->Show();
  Application().SendMessage(form->Handle(), WM_BIZNOTIFY, BIZNOTIFY_INIT, 0);
  return biz;
}

void LayoutWindow::ActivatePage(int index) {
  // An index outside 0 to FormCount() - 1 changes no page and sends nothing.
  if (index < 0 || index >= FormCount()) return;
  container_->Pages()->SetActivePage(forms_[index].sheet);
  Application().SendMessage(forms_[index].form->Handle(), WM_BIZNOTIFY, BIZNOTIFY_ACTIVATE, 0);
}

void LayoutWindow::Notify(int code, LPARAM arg) {
  TTabSheet* active = container_->Pages()->ActivePage();
  for (const Page& p : forms_)
    if (p.sheet == active) Application().SendMessage(p.form->Handle(), WM_BIZNOTIFY, code, arg);
}

bool LayoutWindow::PressHotKey(std::uint16_t key) {
  TTabSheet* active = container_->Pages()->ActivePage();
  IBizForm* target = nullptr;
  for (const Page& p : forms_)
    if (p.sheet == active) target = p.biz;
  // The first registration of the key by the active window wins; the stored mode plays no part.
  // Looping over a copy keeps the iteration apart from registrations the command changes.
  for (const HotKey& h : std::vector<HotKey>(hotKeys_)) {
    if (h.key == key && h.form == target) {
      Application().SendMessage(target->GetForm()->Handle(), WM_BIZNOTIFY, BIZNOTIFY_HOTKEY, h.commandId);
      return true;
    }
  }
  return false;
}

TCustomForm* LayoutWindow::FormAt(int i) const { return i >= 0 && i < FormCount() ? forms_[i].form : nullptr; }

IBizForm* LayoutWindow::GetBizForm(const rt::Variant& index) {
  int i = index.ToInt();
  return i >= 0 && i < FormCount() ? forms_[i].biz : nullptr;
}

// Positions shift down when an earlier page closes, so an index kept across a close may name
// another window.
std::int32_t LayoutWindow::IndexOfBizForm(IBizForm* form) {
  for (int i = 0; i < FormCount(); ++i)
    if (forms_[i].biz == form) return i;
  return -1;
}

// For menu 27, index 2 gives "M27.A2".
TLayoutInfo LayoutWindow::GetLayoutInfoA(std::int32_t index) { return Name() + ".A" + std::to_string(index); }
TLayoutInfo LayoutWindow::GetLayoutInfoB(std::int32_t index) { return Name() + ".B" + std::to_string(index); }

void LayoutWindow::BizFormClosed() {
  ++bizFormClosedCalls;
  log.push_back("BizFormClosed");
}

std::int32_t LayoutWindow::RegisterHotKey(IBizForm* form, std::int32_t commandId, std::uint16_t key, std::uint8_t mode) {
  hotKeys_.push_back(HotKey{form, commandId, key, mode});
  log.push_back("register " + std::to_string(commandId) + " key " + std::to_string(key) + " mode " +
                std::to_string(mode));
  return 1;
}

// A commandId of -1 withdraws all the form's keys: with three registered the result is 3, and 0
// when nothing matched.
std::int32_t LayoutWindow::UnregisterHotKey(IBizForm* form, std::int32_t commandId) {
  log.push_back("unregister " + std::to_string(commandId));
  auto before = hotKeys_.size();
  hotKeys_.erase(std::remove_if(hotKeys_.begin(), hotKeys_.end(),
                                [&](const HotKey& h) {
                                  return h.form == form && (commandId == -1 || h.commandId == commandId);
                                }),
                 hotKeys_.end());
  return static_cast<std::int32_t>(before - hotKeys_.size());
}

void LayoutWindow::WndProc(TMessage& msg) {
  if (msg.Msg == WM_BIZCLOSED) {
    // The pointer serves only for comparison, because the window it names is already being
    // destroyed.
    auto* gone = reinterpret_cast<TCustomForm*>(msg.LParam);
    log.push_back("closed");
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
      if (it->form == gone) {
        hotKeys_.erase(std::remove_if(hotKeys_.begin(), hotKeys_.end(),
                                      [&](const HotKey& h) { return h.form == it->biz; }),
                       hotKeys_.end());
        // The sheet is saved first, since erasing the entry invalidates the iterator.
        emptySheets_.push_back(it->sheet);
        forms_.erase(it);
        break;
      }
    }
    // The window is still being destroyed; its sheet goes once it is gone.
    Application().PostMessage(Handle(), CM_FREESHEETS, 0, 0);
    return;
  }
  if (msg.Msg == CM_FREESHEETS) {
    // One message frees every waiting sheet. If two windows close before it arrives, the second
    // message finds the list empty.
    for (TTabSheet* s : emptySheets_) TComponent::Free(s);
    emptySheets_.clear();
    return;
  }
  TCustomForm::WndProc(msg);
}

}  // namespace host
