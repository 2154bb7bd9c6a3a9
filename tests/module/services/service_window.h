#pragma once
// What the services tests share: a business window embedded in the test host
// (the window the services work through), configuration items answered by
// number, and the column list of a request as text.
#include <functional>
#include <map>
#include <string>

#include "forms/application.h"
#include "frame/busiform.h"
#include "test_host.h"

namespace svc {

// A business window with nothing of its own, opened on a menu's layout window.
inline TBusiForm* OpenWindow(th::TestHost& t, int menuId = 830303) {
  host::LayoutWindow* l = t.Layout(menuId);
  auto* w = new TBusiForm(l);
  l->Embed(w);
  t.Pump();
  return w;
}

// Answers every 110006 from a table of items: the item's row carries the asked
// branch and the value in all three value columns; an item not in the table
// gets an answer without rows (not found).
inline void AnswerConfigs(host::ScriptedBackEnd& backend, std::map<int, std::string> items) {
  backend.Compute(110006, [items](const host::Request& r) {
    auto it = items.find(std::stoi(r.Str("config_no")));
    if (it == items.end()) return host::Reply::Empty();
    return host::Reply::Rows(host::RowsOf({"branch_no", "char_config", "int_config", "str_config"},
                                          {{std::stoi(r.Str("branch_no")), it->second, it->second, it->second}}));
  });
}

// The config_no of every 110006 request, in order.
inline std::vector<int> ConfigsAsked(const host::ScriptedBackEnd& backend) {
  std::vector<int> out;
  for (const auto& r : backend.RequestsOf(110006)) out.push_back(std::stoi(r.Str("config_no")));
  return out;
}

// "name:I name:S18 name:F2 ..." in declared order.
inline std::string ColumnsOf(const host::Request& r) {
  std::string out;
  for (const host::Column& c : r.body.columns) {
    if (!out.empty()) out += ' ';
    out += c.name + ":" + static_cast<char>(c.type);
    if (c.type != host::ColType::Int) out += std::to_string(c.width);
  }
  return out;
}

// Runs `during` from a message handled while the window waits for the answer
// of a request of its own (function 250202, whose answer comes on the second
// receive attempt and carries `answer`); returns that request's result.
inline int WhileWaiting(th::TestHost& t, TBusiForm* w, std::function<void()> during,
                        host::Packet answer = host::Packet{}) {
  class Probe : public TCustomForm {
   public:
    using TCustomForm::TCustomForm;
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_USER + 50) run();
      else TCustomForm::WndProc(m);
    }
    std::function<void()> run;
  };
  auto* probe = new Probe(w);
  probe->run = std::move(during);
  host::Reply late = host::Reply::Rows(std::move(answer));
  late.lateAttempts = 1;
  t.backend.On(250202, late);
  IBizPacker* p = w->GetBizPacker();
  p->BeginPack();
  p->AddIntField("function_id");
  p->EndPack();
  Application().PostMessage(probe->Handle(), WM_USER + 50, 0, 0);
  return w->SendRequest(250202, 0, true, false, 0);
}

}  // namespace svc
