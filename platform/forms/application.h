#pragma once
// The application: window handles, the message queue (send, post, pump),
// registered message names, timers, the screen's forms and the UI driver that
// answers message boxes and runs modal forms.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "forms/types.h"

class TComponent;
class TControl;
class TWinControl;
class TCustomForm;
class TTimer;

// A message box or standard dialog as shown to the operator.
struct TDialogRequest {
  enum class Kind { MessageBox, MessageDlg };
  Kind kind = Kind::MessageBox;
  std::string text;
  std::string caption;
  int flags = 0;                               // message box: MB_* flags
  TMsgDlgType dlgType = TMsgDlgType::mtInformation;  // standard dialog
  int buttons = mbOK;                          // standard dialog: mb* set
};

// A file or folder the operator is asked to choose.
struct TPathRequest {
  enum class Kind { OpenFile, SaveFile, Folder };
  Kind kind = Kind::OpenFile;
  std::string title;
  std::string initial;
  std::string filter;
};

// Everything that waits for the operator goes through the driver: tests script
// its answers, the host program answers from its console or a session script.
class IUIDriver {
 public:
  virtual ~IUIDriver();
  // Returns the id of the pressed button (IDOK, IDYES, ...).
  virtual int ShowDialog(const TDialogRequest& request) = 0;
  // Acts on a modal form until it has a modal result (or gives up, returning
  // the result the form should close with).
  virtual int RunModal(TCustomForm& form) = 0;
  virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
  virtual bool ChoosePath(const TPathRequest& request, std::string& path) = 0;
};

// The driver in use when nobody installed one: OK / Yes to every box (No where
// No is the default button), Cancel to every modal form and question.
class TDefaultUIDriver : public IUIDriver {
 public:
  int ShowDialog(const TDialogRequest& request) override;
  int RunModal(TCustomForm& form) override;
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  bool ChoosePath(const TPathRequest&, std::string&) override { return false; }
};

class TApplication {
 public:
  TApplication();
  ~TApplication();

  // Handles.
  HWND AllocateHandle(TWinControl* control);
  void ReleaseHandle(HWND handle);
  TWinControl* FindControl(HWND handle) const;
  bool IsWindow(HWND handle) const { return FindControl(handle) != nullptr; }

  // Messages. SendMessage runs the message at once and returns its result;
  // PostMessage queues it (false for no window). Messages to a window that is
  // gone by the time they are handled are dropped.
  LRESULT SendMessage(HWND handle, std::uint32_t msg, WPARAM w, LPARAM l);
  bool PostMessage(HWND handle, std::uint32_t msg, WPARAM w, LPARAM l);
  // Handles every pending message and every due timer.
  void ProcessMessages();
  // Takes one pending message of that window and handles it; false when none.
  bool HandleOneMessage(HWND handle);
  std::size_t PendingMessages() const { return queue_.size(); }
  // How many pumps (ProcessMessages, HandleOneMessage, a modal form's loop)
  // are handling messages now, one inside the other: what runs at a greater
  // depth than some code came through a pump inside that code.
  int PumpDepth() const { return dispatching_; }
  // Runs a modal form's loop through the UI driver: what the operator does
  // there comes through a pump.
  int RunModalLoop(TCustomForm& form);
  std::size_t PendingMessages(HWND handle) const;

  // Registered message names: one number per name (from 0xC000), the same
  // name giving the same number.
  std::uint32_t RegisterWindowMessage(const std::string& name);

  // Message boxes and dialogs through the UI driver.
  int MessageBox(const std::string& text, const std::string& caption, int flags);
  int MessageDlg(const std::string& text, TMsgDlgType type, int buttons);
  void ShowMessage(const std::string& text);
  // Shows an error that a message handler raised.
  void HandleException(const std::string& message);
  IUIDriver& UI();
  // Installs a driver (the caller keeps it); nullptr puts the default back.
  void SetUIDriver(IUIDriver* driver);

  // Timers run from ProcessMessages on the clock's ticks.
  void AddTimer(TTimer* t);
  void RemoveTimer(TTimer* t);

  TCustomForm* MainForm = nullptr;
  std::string Title;

 private:
  struct Posted {
    HWND handle;
    TMessage msg;
  };
  void Deliver(HWND handle, TMessage& msg);
  void RunTimers();

  HWND next_ = 0x1000;
  std::map<HWND, TWinControl*> handles_;
  std::deque<Posted> queue_;
  std::map<std::string, std::uint32_t> registered_;
  std::uint32_t nextRegistered_ = 0xC000;
  IUIDriver* driver_ = nullptr;
  TDefaultUIDriver defaultDriver_;
  std::vector<TTimer*> timers_;
  int dispatching_ = 0;
};

TApplication& Application();

// The screen: every form in creation order, the active form and the icon font.
class TScreen {
 public:
  const std::vector<TCustomForm*>& Forms() const { return forms_; }
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* ActiveForm() const;
  TWinControl* ActiveControl() const;
  TFont IconFont;

  void AddForm(TCustomForm* f);
  void RemoveForm(TCustomForm* f);
  void Activate(TCustomForm* f);
  void Deactivate(TCustomForm* f);

 private:
  std::vector<TCustomForm*> forms_;
  std::vector<TCustomForm*> active_;  // the last is the active form
};

TScreen& Screen();
