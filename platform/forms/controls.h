#pragma once
// Controls: components with a place in the parent tree of a window. A windowed
// control has a handle that messages are sent and posted to; freeing it frees
// its child controls.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/component.h"

class TWinControl;
class TCustomForm;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  const char* ClassName() const override { return "TControl"; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The form the control sits on (itself for a form without parent form).
  TCustomForm* ParentForm() const;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  // Visible itself and every parent up to the form.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);

  // Caption and Text are one window text, as in the window system.
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& s) { SetText(s); }
  virtual std::string Text() const { return text_; }
  virtual void SetText(const std::string& s);

  // The operator's input. A control of a form whose guard takes no input now
  // (a business window waiting for an answer) does not take it: TypeIn is
  // refused (false) and the text stays; choosing and ticking (the lists'
  // Select, SelectItem, Tick, the account edit's ChooseSubAccount) do
  // nothing. Ours: the window system would have the window disabled.
  bool TakesInput() const;
  // The operator types a text into the control (SetText once taken).
  bool TypeIn(const std::string& s);
  // Counts the changes of what the control shows (its text, its selection,
  // its rows): a value accepted once is told from the same value typed
  // again. Ours.
  std::uint64_t Revision() const { return revision_; }

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h) { hint_ = h; }

  int Left = 0, Top = 0, Width = 0, Height = 0;
  int TabOrder = -1;
  TColor Color = clBtnFace;
  TFont Font;
  bool ShowHint = false;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnChange;

  // Raises OnClick when the control is enabled.
  virtual void Click();

  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
  void DescribeProperties(TPropertyList& out) const override;
  bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table) override;

 protected:
  void Changed();  // raises OnChange
  // What the control shows changed (Revision).
  void Touched() { ++revision_; }
  std::string text_;

 private:
  TWinControl* parent_ = nullptr;
  bool visible_ = true;
  bool enabled_ = true;
  std::string hint_;
  std::uint64_t revision_ = 0;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  const char* ClassName() const override { return "TWinControl"; }

  HWND Handle() const { return handle_; }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(i); }
  const std::vector<TControl*>& ControlList() const { return controls_; }

  // Handles a message sent or posted to the control's handle.
  virtual void WndProc(TMessage& msg);

  // Focus is the form's active control.
  bool Focused() const;
  virtual bool CanFocus() const;
  virtual void SetFocus();
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

  // A key pressed while the control has the focus.
  virtual void KeyDown(std::uint16_t& key, TShiftState shift);

  bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table) override;

 private:
  friend class TControl;
  void AddControl(TControl* c);
  void RemoveControl(TControl* c);

  HWND handle_ = 0;
  std::vector<TControl*> controls_;
};

// Looks for an owned component by name below `root` (owned components, then
// their owned components), and casts it.
TComponent* FindComponentDeep(const TComponent* root, const std::string& name);
template <typename T>
T* FindAs(const TComponent* root, const std::string& name) {
  return dynamic_cast<T*>(FindComponentDeep(root, name));
}
