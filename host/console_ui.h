#pragma once
// The host program's UI driver: prints every box and modal form, and answers
// from a session script (one answer a line: OK, CANCEL, YES, NO, or text for an
// input box), then with the default button.
#include <deque>
#include <string>

#include "forms/application.h"

namespace host {

class ConsoleUI : public IUIDriver {
 public:
  void LoadScript(const std::string& path);
  int ShowDialog(const TDialogRequest& request) override;
  int RunModal(TCustomForm& form) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool ChoosePath(const TPathRequest& request, std::string& path) override;

 private:
  std::string Next();
  std::deque<std::string> answers_;
};

}  // namespace host
