#pragma once
// Business windows for the frame's tests: one with account edits whose own
// initialisation and validation record what they did, and helpers to look at
// what went to the back end.
#include <functional>
#include <string>
#include <vector>

#include "forms/layout.h"
#include "forms/stdctrls.h"
#include "catalogue/flow.h"
#include "frame/busiform.h"
#include "frame/resources.h"
#include "test_host.h"

namespace probe {

class TfrmAccountProbe : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmAccountProbe"; }
  void DeclareLayout(THandlerTable& t) override {
    t.On("hedAccountValidate", this, &TfrmAccountProbe::hedAccountValidate);
  }
  // The window's own initialisation: it takes a working object.
  void InitBizForm() override {
    TBusiForm::InitBizForm();
    ownInitRan = true;
    GetBizPacker();
  }
  void hedAccountValidate(TComponent*, bool&) { ++validations; }

  // Stands for operator input that starts a second request.
  static constexpr std::uint32_t kMsgRequest = WM_USER + 77;
  void WndProc(TMessage& m) override {
    if (m.Msg == kMsgRequest) {
      nestedResults.push_back(SendRequest(250300, 0, true, false, 0));
      return;
    }
    TBusiForm::WndProc(m);
  }

  bool ownInitRan = false;
  int validations = 0;
  std::vector<int> nestedResults;
};

// The certificate edit comes first: the tip goes to the first edit of each kind.
inline const char kAccountProbeLayout[] = R"(object frmAccountProbe: TfrmAccountProbe
  object hedCert: TQd08IDRZEdit
  end
  object hedAccount: TQd08IDEdit
    OnValidate = hedAccountValidate
  end
  object hedSecond: TQd08IDEdit
  end
end
)";

// A probe window made from its layout text, embedded and initialised.
template <typename T>
T* OpenProbe(th::TestHost& t, const char* layout, int menuId) {
  auto* f = new T(t.Layout(menuId));
  f->LoadLayout(ParseLayout(layout, f->ClassName()), ModuleClasses());
  t.Layout(menuId)->Embed(f);
  t.Pump();
  return f;
}

inline TfrmAccountProbe* OpenAccountProbe(th::TestHost& t, int menuId = 830303) {
  return OpenProbe<TfrmAccountProbe>(t, kAccountProbeLayout, menuId);
}

// A business window with nothing of its own: no components, no working
// objects, no requests of its own.
class TfrmPlainProbe : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmPlainProbe"; }
};

inline TfrmPlainProbe* OpenPlain(th::TestHost& t, int menuId = 830303) {
  auto* f = new TfrmPlainProbe(t.Layout(menuId));
  f->LoadLayout(ParseLayout("object frmPlainProbe: TfrmPlainProbe\nend\n", "plain"), ModuleClasses());
  t.Layout(menuId)->Embed(f);
  t.Pump();
  return f;
}

// A business window whose OK sends a split (audited first) of the amount typed,
// for the operation guard: what its handlers did, and hooks that run inside
// the operation.
class TfrmOperationProbe : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmOperationProbe"; }
  void DeclareLayout(THandlerTable& t) override {
    t.On("hedAmountValidate", this, &TfrmOperationProbe::hedAmountValidate);
    t.On("hedAmountChange", this, &TfrmOperationProbe::hedAmountChange);
    t.On("btnOKClick", this, &TfrmOperationProbe::btnOKClick);
    t.On("btnCancelClick", this, &TfrmOperationProbe::btnCancelClick);
    t.On("tmrPollTimer", this, &TfrmOperationProbe::tmrPollTimer);
  }
  void hedAmountValidate(TComponent*, bool&) { ++validations; }
  void hedAmountChange(TComponent*) { ++changes; }
  void btnOKClick(TComponent*);
  // Closes the window when it is idle, as the business windows' Cancel does.
  void btnCancelClick(TComponent*) {
    ++cancels;
    cancelIdle.push_back(IdleWhenClicked());
    if (IdleWhenClicked()) CloseBizForm();
  }
  void tmrPollTimer(TComponent*) { ++ticks; }
  bool IsIdle() const override { return idle; }
  // Buttons without Cancel whose clicks the window holds too.
  std::vector<const TButton*> alsoHeld;
  bool HoldsClick(const TButton* button) const override {
    for (const TButton* b : alsoHeld)
      if (b == button) return true;
    return TBusiForm::HoldsClick(button);
  }

  std::function<void()> afterSend;  // runs inside OK, after the split was sent
  std::vector<int> results;
  int validations = 0, changes = 0, cancels = 0, ticks = 0;
  bool idle = true;
  std::vector<bool> cancelIdle;  // IdleWhenClicked of each Cancel
};

inline const char kOperationProbeLayout[] = R"(object frmOperationProbe: TfrmOperationProbe
  object hedAmount: TQd08Edit
    OnValidate = hedAmountValidate
    OnChange = hedAmountChange
  end
  object btnOK: TQd08BitBtn
    OnClick = btnOKClick
  end
  object btnCancel: TQd08BitBtn
    Cancel = True
    OnClick = btnCancelClick
  end
  object tmrPoll: TTimer
    Interval = 1000
    OnTimer = tmrPollTimer
  end
end
)";

inline TfrmOperationProbe* OpenOperationProbe(th::TestHost& t, int menuId = 830303) {
  return OpenProbe<TfrmOperationProbe>(t, kOperationProbeLayout, menuId);
}

inline std::vector<std::string> ColumnNames(const host::Packet& p) {
  std::vector<std::string> out;
  for (const auto& c : p.columns) out.push_back(c.name);
  return out;
}

inline const host::Column& ColumnOf(const host::Packet& p, const std::string& name) {
  int i = p.IndexOf(name);
  if (i < 0) throw std::runtime_error("no column " + name);
  return p.columns[i];
}

inline void TfrmOperationProbe::btnOKClick(TComponent*) {
  ResetFields();
  SetField("fund_account", "100200");
  SetField("entrust_amount", th::Text(this, "hedAmount"));
  results.push_back(CallTradeFunction(this, 250201, true, true));
  if (afterSend) afterSend();
}

}  // namespace probe
