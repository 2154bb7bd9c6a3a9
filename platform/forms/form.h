#pragma once
// Forms: top-level windows (or windows embedded in a host's page) built from a
// layout. Modal forms run through the application's UI driver.
#include <string>
#include <vector>

#include "forms/controls.h"

struct TLayoutNode;
class TClassRegistry;

enum class TBorderStyle { bsSizeable, bsDialog, bsNone, bsSingle, bsToolWindow };
enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter, poMainFormCenter, poDefault };

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  const char* ClassName() const override { return "TCustomForm"; }

  // Builds the form from a layout: the form's own handler table (DeclareLayout)
  // binds events and fields; then OnCreate. Raises rt::Exception on a class,
  // property, handler or field the layout and the form do not agree on; the
  // OnDestroy the layout bound is then dropped again.
  void LoadLayout(const TLayoutNode& layout, const TClassRegistry& classes);
  virtual void DeclareLayout(THandlerTable&) {}
  // What the handlers the layout binds run through; none by default.
  virtual THandlerGuard* HandlerGuard() { return nullptr; }

  void Show();
  void Hide();
  // Runs the form modally through the UI driver; returns the modal result.
  virtual int ShowModal();
  bool IsModal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int r) { modalResult_ = r; }
  // Asks OnCloseQuery, then OnClose; caFree frees the form later (Release).
  void Close();
  // Frees the form once the messages already queued have been handled.
  void Release();

  TWinControl* ActiveControl() const { return activeControl_; }
  // Moves the focus: OnExit of the old control, OnEnter of the new one.
  void FocusControl(TWinControl* c);
  void SetActiveControlDirect(TWinControl* c) { activeControl_ = c; }

  // A key pressed on the form: KeyPreview lets the form see it first; Esc
  // presses the Cancel button, Enter the Default button; other keys go to the
  // active control.
  void PressKey(std::uint16_t key, TShiftState shift = {});

  TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
  TPosition Position = TPosition::poDesigned;
  // The title buttons (biSystemMenu, biMinimize, biMaximize, biHelp).
  std::vector<std::string> BorderIcons = {"biSystemMenu", "biMinimize", "biMaximize"};
  bool KeyPreview = false;
  std::string DragKind = "dkDrag";
  std::string DragMode = "dmManual";
  std::string WindowState = "wsNormal";
  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnActivate;

  void WndProc(TMessage& msg) override;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
  bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table) override;
  void SetVisible(bool v) override;

 protected:
  void BeforeDestruction() override;

 private:
  bool modal_ = false;
  int modalResult_ = mrNone;
  TWinControl* activeControl_ = nullptr;
  bool released_ = false;
};

using TForm = TCustomForm;
