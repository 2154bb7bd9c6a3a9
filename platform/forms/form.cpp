#include "forms/form.h"

#include "forms/application.h"
#include "forms/layout.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  SetVisible(false);
  Screen().AddForm(this);
}

TCustomForm::~TCustomForm() { Screen().RemoveForm(this); }

void TCustomForm::BeforeDestruction() {
  if (OnDestroy) OnDestroy(this);
  TWinControl::BeforeDestruction();
}

void TCustomForm::LoadLayout(const TLayoutNode& layout, const TClassRegistry& classes) {
  THandlerTable table;
  DeclareLayout(table);
  table.SetGuard(HandlerGuard());
  // A layout that breaks off part-way leaves a form that was never built: the
  // destruction hook it bound must not run over fields it did not bind.
  const TNotifyEvent onDestroy = OnDestroy;
  try {
    LayoutLoader::Apply(*this, layout, classes, table);
  } catch (...) {
    OnDestroy = onDestroy;
    throw;
  }
  if (OnCreate) OnCreate(this);
}

void TCustomForm::SetVisible(bool v) {
  bool was = Visible();
  TWinControl::SetVisible(v);
  if (v && !was) {
    // An embedded form is part of its host window, not a window of its own.
    if (!Parent()) Screen().Activate(this);
    if (OnShow) OnShow(this);
  } else if (!v && was) {
    if (OnHide) OnHide(this);
    Screen().Deactivate(this);
  }
}

void TCustomForm::Show() { SetVisible(true); }
void TCustomForm::Hide() { SetVisible(false); }

int TCustomForm::ShowModal() {
  modal_ = true;
  modalResult_ = mrNone;
  Show();
  int r = Application().RunModalLoop(*this);
  if (modalResult_ == mrNone) modalResult_ = r != mrNone ? r : mrCancel;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  Hide();
  modal_ = false;
  return modalResult_;
}

void TCustomForm::Close() {
  if (modal_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  Hide();
  if (action == TCloseAction::caFree) Release();
}

void TCustomForm::Release() {
  if (released_) return;
  released_ = true;
  Application().PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    case WM_CLOSE: Close(); break;
    case CM_RELEASE: TComponent::Free(this); break;
    default: TWinControl::WndProc(msg);
  }
}

void TCustomForm::FocusControl(TWinControl* c) {
  if (c == activeControl_) return;
  TWinControl* old = activeControl_;
  activeControl_ = c;
  if (old && old->OnExit) old->OnExit(old);
  if (c && c->OnEnter) c->OnEnter(c);
}

void TCustomForm::PressKey(std::uint16_t key, TShiftState shift) {
  if (KeyPreview && OnKeyDown) {
    OnKeyDown(this, key, shift);
    if (key == 0) return;
  }
  if (activeControl_) {
    activeControl_->KeyDown(key, shift);
    if (key == 0) return;
  }
  if (key == VK_ESCAPE || key == VK_RETURN) {
    for (TComponent* c : ComponentList()) {
      auto* b = dynamic_cast<TButton*>(c);
      if (b && b->Showing() && b->Enabled() && ((key == VK_ESCAPE && b->Cancel) || (key == VK_RETURN && b->Default))) {
        b->Click();
        return;
      }
    }
  }
}

bool TCustomForm::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "BorderStyle") {
    std::string s = v.AsIdent(n);
    BorderStyle = s == "bsDialog" ? TBorderStyle::bsDialog
                  : s == "bsNone" ? TBorderStyle::bsNone
                  : s == "bsSingle" ? TBorderStyle::bsSingle
                  : s == "bsToolWindow" ? TBorderStyle::bsToolWindow
                                        : TBorderStyle::bsSizeable;
  } else if (n == "Position") {
    std::string s = v.AsIdent(n);
    Position = s == "poScreenCenter" ? TPosition::poScreenCenter
               : s == "poOwnerFormCenter" ? TPosition::poOwnerFormCenter
               : s == "poMainFormCenter" ? TPosition::poMainFormCenter
               : s == "poDefault" ? TPosition::poDefault
                                  : TPosition::poDesigned;
  } else if (n == "BorderIcons") {
    BorderIcons = v.AsList(n);
  } else if (n == "KeyPreview") {
    KeyPreview = v.AsBool(n);
  } else if (n == "DragKind") {
    DragKind = v.AsIdent(n);
  } else if (n == "DragMode") {
    DragMode = v.AsIdent(n);
  } else if (n == "WindowState") {
    WindowState = v.AsIdent(n);
  } else if (n == "ClientWidth") {
    Width = static_cast<int>(v.AsInt(n));
  } else if (n == "ClientHeight") {
    Height = static_cast<int>(v.AsInt(n));
  } else if (n == "Visible") {
    // A form is shown by its opener, never by its layout.
    (void)v.AsBool(n);
  } else {
    return TWinControl::SetProperty(n, v);
  }
  return true;
}

rt::Variant TCustomForm::GetProperty(const std::string& n) const {
  if (n == "ModalResult") return modalResult_;
  if (n == "KeyPreview") return KeyPreview;
  if (n == "DragKind") return DragKind;
  return TWinControl::GetProperty(n);
}

bool TCustomForm::BindEvent(const std::string& e, const std::string& h, const THandlerTable& t) {
  if (e == "OnCreate") OnCreate = t.Get<TNotifyEvent>(h, THandlerKind::Form);
  else if (e == "OnShow") OnShow = t.Get<TNotifyEvent>(h, THandlerKind::Form);
  else if (e == "OnHide") OnHide = t.Get<TNotifyEvent>(h, THandlerKind::Form);
  else if (e == "OnDestroy") OnDestroy = t.Get<TNotifyEvent>(h, THandlerKind::Form);
  else if (e == "OnClose") OnClose = t.Get<TCloseEvent>(h, THandlerKind::Form);
  else if (e == "OnCloseQuery") OnCloseQuery = t.Get<TCloseQueryEvent>(h, THandlerKind::Form);
  else if (e == "OnActivate") OnActivate = t.Get<TNotifyEvent>(h, THandlerKind::Form);
  else return TWinControl::BindEvent(e, h, t);
  return true;
}
