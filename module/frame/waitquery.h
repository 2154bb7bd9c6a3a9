#pragma once
// The wait box: a borderless, modeless box asking the operator to wait, that a
// window shows over itself during a long query. While it is shown the window
// it covers is disabled. There is at most one at a time.
//
// Headless, the box has no window region or colour key, and its animation is
// not played: the animation component only names the file ("Wait.avi" in the
// host folder).
#include <string>

#include "forms/form.h"
#include "forms/stdctrls.h"

class TfrmWaitQuery : public TCustomForm {
 public:
  explicit TfrmWaitQuery(TComponent* owner);
  ~TfrmWaitQuery() override;
  const char* ClassName() const override { return "TfrmWaitQuery"; }
  void DeclareLayout(THandlerTable& table) override;

  // Shows the text in the given style over `window` (null: keeps the window it
  // covers), disabling that window. A box moving to another window enables the
  // first one again before it disables the second.
  void Cover(TCustomForm* window, const std::string& text, int style);
  // The window the box covers; null when there is none or it is gone.
  TCustomForm* Covered() const;
  int Style() const { return style_; }

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TAnimate* Animate1 = nullptr;

 private:
  // The form that owns the box (null when it has none).
  TCustomForm* OwnerForm() const;
  void FormShow(TComponent* sender);
  void ColourLabels();
  HWND covered_ = 0;  // by handle: the window may go while the box is shown
  int style_ = 0;
};

// Shows the wait box over the application's active window (nothing when there
// is none), or gives the box already shown the new text and style.
void ShowWaitQuery(const std::string& Text, int Style);
// The same; the first argument is not used.
void ShowWaitQueryFor(TComponent* Unused, const std::string& Text, int Style);
// Frees the box shown, enables the window it covered again and makes that the
// active window; nothing without a box.
void HideWaitQuery();
// The box shown, or null.
TfrmWaitQuery* WaitQuery();

// The wait box for as long as the scope lives: shown with the text and style
// when it begins, hidden when it ends, whatever ended it.
class TWaitQueryScope {
 public:
  TWaitQueryScope(const std::string& Text, int Style) { ShowWaitQuery(Text, Style); }
  ~TWaitQueryScope() { HideWaitQuery(); }
  TWaitQueryScope(const TWaitQueryScope&) = delete;
  TWaitQueryScope& operator=(const TWaitQueryScope&) = delete;
};
