/*
 * Links controls into a parent tree that exists beside the ownership tree, and answers questions
 * about form, visibility, focus and input by walking up the parents. Text changes made through
 * SetText are counted and then raise OnChange, while a layout sets its values through SetProperty
 * without events. Destruction has to serve both trees: a window control empties its child list
 * first, and the component destructor then frees what is owned.
 */
#include "forms/controls.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/form.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"

// ---- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Calls RemoveControl directly, so the parent's list holds no pointer to a dead control; the loop
// in ~TWinControl counts on this to end.
TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  // A control that moves goes to the end of the new parent's list.
  parent_ = parent;
  if (parent_) parent_->AddControl(this);
}

TCustomForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c) {
    if (auto* f = dynamic_cast<const TCustomForm*>(c)) {
      // A form embedded in another control is still its own controls' form.
      return const_cast<TCustomForm*>(f);
    }
    c = c->Parent();
  }
  return nullptr;
}

void TControl::SetVisible(bool v) { visible_ = v; }

// Stops at the nearest form, so the parents of an embedded form are not asked. A visible button on
// a hidden panel gives false; a visible chain that ends without a form gives true.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->Parent()) {
    if (!c->visible_) return false;
    if (dynamic_cast<const TCustomForm*>(c)) return true;
  }
  return true;
}

void TControl::SetEnabled(bool v) { enabled_ = v; }

void TControl::SetText(const std::string& s) {
  if (s == text_) return;
  text_ = s;
  // The text and the count are both new before OnChange runs, so a handler reads the new state.
  Touched();
  Changed();
}

bool TControl::TakesInput() const {
  TCustomForm* form = ParentForm();
  // A control without a form, or on a form without a guard, takes input.
  THandlerGuard* guard = form ? form->HandlerGuard() : nullptr;
  return !guard || guard->TakesInput(this);
}

bool TControl::TypeIn(const std::string& s) {
  if (!TakesInput()) return false;
  // Typing the text already there still returns true, but SetText then neither counts a change nor
  // raises OnChange.
  SetText(s);
  return true;
}

void TControl::Changed() {
  if (OnChange && !Destroying()) OnChange(this);
}

void TControl::Click() {
  if (enabled_ && OnClick) OnClick(this);
}

bool TControl::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Caption" || n == "Text") {
    // Writes the field directly, so OnChange stays silent; unlike SetText, it counts a change even
    // when the text is equal.
    text_ = v.AsStr(n);
    Touched();
  }
  else if (n == "Visible") visible_ = v.AsBool(n);
  else if (n == "Enabled") enabled_ = v.AsBool(n);
  else if (n == "Hint") hint_ = v.AsStr(n);
  else if (n == "ShowHint") ShowHint = v.AsBool(n);
  else if (n == "Left") Left = static_cast<int>(v.AsInt(n));
  else if (n == "Top") Top = static_cast<int>(v.AsInt(n));
  else if (n == "Width") Width = static_cast<int>(v.AsInt(n));
  else if (n == "Height") Height = static_cast<int>(v.AsInt(n));
  else if (n == "TabOrder") TabOrder = static_cast<int>(v.AsInt(n));
  else if (n == "Color") Color = static_cast<TColor>(v.AsInt(n));
  else if (n == "Font.Name") Font.Name = v.AsStr(n);
  else if (n == "Font.Size") Font.Size = static_cast<int>(v.AsInt(n));
  else if (n == "Font.Height") Font.Height = static_cast<int>(v.AsInt(n));
  else if (n == "Font.Color") Font.Color = static_cast<TColor>(v.AsInt(n));
  else if (n == "Font.Bold") Font.Bold = v.AsBool(n);
  else return TComponent::SetProperty(n, v);
  return true;
}

rt::Variant TControl::GetProperty(const std::string& n) const {
  if (n == "Caption" || n == "Text") return Text();
  if (n == "Visible") return visible_;
  if (n == "Enabled") return enabled_;
  if (n == "Hint") return hint_;
  if (n == "Left") return Left;
  if (n == "Top") return Top;
  if (n == "Width") return Width;
  if (n == "Height") return Height;
  if (n == "TabOrder") return TabOrder;
  if (n == "Font.Color") return Font.Color;
  if (n == "Font.Name") return Font.Name;
  return TComponent::GetProperty(n);
}

void TControl::DescribeProperties(TPropertyList& out) const {
  TComponent::DescribeProperties(out);
  if (!Text().empty()) out.emplace_back("Text", Text());
  if (!visible_) out.emplace_back("Visible", false);
  if (!enabled_) out.emplace_back("Enabled", false);
  if (!hint_.empty()) out.emplace_back("Hint", hint_);
}

// Get raises before the assignment when the handler is unknown or of the wrong type, so the event
// keeps its earlier handler.
bool TControl::BindEvent(const std::string& e, const std::string& h, const THandlerTable& t) {
  if (e == "OnClick") OnClick = t.Get<TNotifyEvent>(h);
  else if (e == "OnDblClick") OnDblClick = t.Get<TNotifyEvent>(h);
  else if (e == "OnChange") OnChange = t.Get<TNotifyEvent>(h);
  else return TComponent::BindEvent(e, h, t);
  return true;
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) { handle_ = Application().AllocateHandle(this); }

TWinControl::~TWinControl() {
  // The parent link still stands here, as ~TControl runs later. For a form in this destructor, the
  // cast in ParentForm no longer matches the form itself, so the walk goes on to its parent.
  TCustomForm* form = ParentForm();
  if (form && form != this && form->ActiveControl() == this) form->SetActiveControlDirect(nullptr);
  // Child controls go with their parent, as in the window system.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    // A child already marked is only detached, because its deletion is under way or still to come
    // from its owner. If a form owns a panel and is freed, BeforeDestruction has marked the panel,
    // this loop unlinks it, and the form's ~TComponent deletes it. Freeing it here as well could
    // delete it twice.
    if (c->Destroying()) {
      c->SetParent(nullptr);
      continue;
    }
    TComponent::Free(c);
  }
  Application().ReleaseHandle(handle_);
}

void TWinControl::WndProc(TMessage&) {}

bool TWinControl::Focused() const {
  TCustomForm* f = ParentForm();
  return f && f->ActiveControl() == this;
}

bool TWinControl::CanFocus() const { return Showing() && Enabled(); }

void TWinControl::SetFocus() {
  TCustomForm* f = ParentForm();
  // A form is not made its own active control.
  if (!f || f == this) return;
  f->FocusControl(this);
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

bool TWinControl::BindEvent(const std::string& e, const std::string& h, const THandlerTable& t) {
  if (e == "OnEnter") OnEnter = t.Get<TNotifyEvent>(h);
  else if (e == "OnExit") OnExit = t.Get<TNotifyEvent>(h);
  else if (e == "OnKeyDown") OnKeyDown = t.Get<TKeyEvent>(h);
  else if (e == "OnKeyPress") OnKeyPress = t.Get<TKeyPressEvent>(h);
  else return TControl::BindEvent(e, h, t);
  return true;
}

void TWinControl::AddControl(TControl* c) { controls_.push_back(c); }

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
}

TComponent* FindComponentDeep(const TComponent* root, const std::string& name) {
  if (!root) return nullptr;
  // Checks the whole list of root before going deeper, then searches each branch in creation
  // order. If root owns A and X, and A owns another X, root's own X is returned.
  if (TComponent* c = root->FindComponent(name)) return c;
  for (TComponent* c : root->ComponentList())
    if (TComponent* d = FindComponentDeep(c, name)) return d;
  return nullptr;
}
