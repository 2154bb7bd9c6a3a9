#pragma once
// The host program's operator session: after the windows have been shown, one
// split on "rimofc" as an operator does it. The account, the code and the
// amount are typed into the window's components and OK is pressed; the
// password box gets the client's password, and the voucher goes to a text file
// (the file channel of the voucher templates the session writes into its host
// folder), whose name the session gives when asked. What the operator saw is
// printed: the boxes (through the console), the window's labels after each
// step and the voucher file.
#include <string>

#include "console_ui.h"
#include "host.h"
#include "sim_backoffice.h"

namespace host {

class SessionUI : public IUIDriver {
 public:
  SessionUI(ConsoleUI& console, std::string password, std::string voucherFile)
      : console_(console), password_(std::move(password)), voucherFile_(std::move(voucherFile)) {}
  int ShowDialog(const TDialogRequest& request) override { return console_.ShowDialog(request); }
  // The password box gets the client's password; other forms go to the console.
  int RunModal(TCustomForm& form) override;
  // The voucher's output file is the session's; other questions go to the console.
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool ChoosePath(const TPathRequest& request, std::string& path) override { return console_.ChoosePath(request, path); }

 private:
  ConsoleUI& console_;
  std::string password_;
  std::string voucherFile_;
};

// Runs the split on a new "rimofc" window of the layout window, with `folder`
// (made if missing) as the host folder, for the back office's first client and
// fund. Returns 1 when the session could not run (no host folder, no window);
// whether the split went through is what the operator saw.
int RunSplitSession(ModuleLibrary& module, LayoutWindow* layout, SimBackOffice& backOffice, ConsoleUI& console,
                    const std::string& folder);

}  // namespace host
