/*
 * Plays the operator for a test: queued answers are handed out oldest first, and each request is
 * recorded before it is answered. With nothing queued, a box falls through to the default driver,
 * a modal form is cancelled, and a text or path request counts as cancelled.
 */
#include "scripted_ui.h"

#include "forms/form.h"

namespace th {

int ScriptedUI::ShowDialog(const TDialogRequest& r) {
  dialogs.push_back(r);
  // The answer is returned unchecked against the buttons offered: after
  // Answer(IDYES).Answer(IDNO), the first box gets IDYES, the second IDNO, the third the default.
  if (!answers_.empty()) {
    int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  TDefaultUIDriver d;
  return d.ShowDialog(r);
}

int ScriptedUI::RunModal(TCustomForm& form) {
  modals.push_back(form.ClassName());
  for (auto it = modal_.begin(); it != modal_.end(); ++it) {
    if (it->first.empty() || it->first == form.ClassName()) {
      // Taken out of the queue before it runs, because the handler may open another modal form and
      // re-enter this method, which would invalidate the iterator.
      auto handler = std::move(it->second);
      modal_.erase(it);
      return handler(form);
    }
  }
  return mrCancel;
}

bool ScriptedUI::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  prompts.push_back(caption + ": " + prompt);
  if (inputs_.empty()) return false;
  std::string a = inputs_.front();
  inputs_.pop_front();
  // An empty entry is used up as well, and the caller's value stays untouched.
  if (a.empty()) return false;
  value = a;
  return true;
}

bool ScriptedUI::ChoosePath(const TPathRequest& r, std::string& path) {
  prompts.push_back(r.title);
  if (paths_.empty()) return false;
  std::string a = paths_.front();
  paths_.pop_front();
  if (a.empty()) return false;
  path = a;
  return true;
}

ScriptedUI& ScriptedUI::Answer(int id) {
  answers_.push_back(id);
  return *this;
}

ScriptedUI& ScriptedUI::OnModal(const std::string& className, std::function<int(TCustomForm&)> handler) {
  modal_.emplace_back(className, std::move(handler));
  return *this;
}

ScriptedUI& ScriptedUI::AnswerInput(const std::string& value) {
  inputs_.push_back(value);
  return *this;
}

ScriptedUI& ScriptedUI::AnswerPath(const std::string& path) {
  paths_.push_back(path);
  return *this;
}

std::vector<std::string> ScriptedUI::Texts() const {
  std::vector<std::string> t;
  for (const auto& d : dialogs) t.push_back(d.text);
  return t;
}

void ScriptedUI::Clear() {
  dialogs.clear();
  modals.clear();
  prompts.clear();
  answers_.clear();
  modal_.clear();
  inputs_.clear();
  paths_.clear();
}

}  // namespace th
