#pragma once
// A UI driver for tests: records every box, dialog and modal form, and answers
// from what the test queued (else as the default driver would).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "forms/application.h"

namespace th {

class ScriptedUI : public IUIDriver {
 public:
  int ShowDialog(const TDialogRequest& request) override;
  int RunModal(TCustomForm& form) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool ChoosePath(const TPathRequest& request, std::string& path) override;

  // The answer (IDOK, IDYES, IDNO, IDCANCEL ...) of the next box or dialog.
  ScriptedUI& Answer(int buttonId);
  // What the next modal form of that class (any class for "") does; the
  // handler returns the modal result, or mrNone to leave the form's own.
  ScriptedUI& OnModal(const std::string& className, std::function<int(TCustomForm&)> handler);
  ScriptedUI& AnswerInput(const std::string& value);  // "" cancels
  ScriptedUI& AnswerPath(const std::string& path);    // "" cancels

  std::vector<TDialogRequest> dialogs;
  std::vector<std::string> modals;  // class names, in the order shown
  std::vector<std::string> prompts;

  // Texts of the boxes shown, in order.
  std::vector<std::string> Texts() const;
  const TDialogRequest& Last() const { return dialogs.back(); }
  void Clear();

 private:
  std::deque<int> answers_;
  std::deque<std::pair<std::string, std::function<int(TCustomForm&)>>> modal_;
  std::deque<std::string> inputs_;
  std::deque<std::string> paths_;
};

}  // namespace th
