/*
 * Takes one scripted line from the front of a queue for every box, input, path or modal form
 * shown, so the script's order must match the order in which they come up. Once the queue is
 * empty, dialogs fall back to the default driver, while modal forms are cancelled and the input
 * and path prompts return false.
 */
#include "console_ui.h"

#include <cstdio>
#include <fstream>

#include "forms/form.h"
#include "forms/layout.h"
#include "runtime/strings.h"

namespace host {

void ConsoleUI::LoadScript(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    line = rt::Trim(line);
    if (!line.empty() && line[0] != '#') answers_.push_back(line);
  }
}

std::string ConsoleUI::Next() {
  // Blank lines are never queued, so an empty result always means the script has run out.
  if (answers_.empty()) return {};
  std::string a = answers_.front();
  answers_.pop_front();
  return a;
}

int ConsoleUI::ShowDialog(const TDialogRequest& r) {
  std::string text = r.text;
  for (std::size_t p; (p = text.find("\n\r")) != std::string::npos;) text.replace(p, 2, " / ");
  std::printf("  [%s] %s\n", r.caption.c_str(), text.c_str());
  std::string a = rt::UpperCase(Next());
  if (a == "CANCEL") return IDCANCEL;
  if (a == "NO") return IDNO;
  if (a == "YES") return IDYES;
  if (a == "OK") return IDOK;
  // A word that fits none of these is used up too.
  TDefaultUIDriver d;
  return d.ShowDialog(r);
}

int ConsoleUI::RunModal(TCustomForm& form) {
  std::printf("  [modal %s]\n%s", form.Caption().c_str(), DescribeTree(form).c_str());
  std::string a = rt::UpperCase(Next());
  return a == "OK" ? mrOk : mrCancel;
}

bool ConsoleUI::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  std::printf("  [%s] %s\n", caption.c_str(), prompt.c_str());
  std::string a = Next();
  if (a.empty()) return false;
  value = a;
  return true;
}

bool ConsoleUI::ChoosePath(const TPathRequest& r, std::string& path) {
  std::printf("  [%s] %s\n", r.title.c_str(), r.initial.c_str());
  std::string a = Next();
  if (a.empty()) return false;
  path = a;
  return true;
}

}  // namespace host
