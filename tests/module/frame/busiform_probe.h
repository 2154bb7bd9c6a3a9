#pragma once
// Business windows for the frame's tests: one with account edits whose own
// initialisation and validation record what they did, and helpers to look at
// what went to the back end.
#include <string>
#include <vector>

#include "forms/layout.h"
#include "forms/stdctrls.h"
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

inline TfrmAccountProbe* OpenAccountProbe(th::TestHost& t, int menuId = 830303) {
  auto* f = new TfrmAccountProbe(t.Layout(menuId));
  f->LoadLayout(ParseLayout(kAccountProbeLayout, "probe"), ModuleClasses());
  t.Layout(menuId)->Embed(f);
  t.Pump();
  return f;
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

}  // namespace probe
