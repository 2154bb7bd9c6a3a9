#pragma once
// TfrmFaceAudit: the counter-audit dialog "临柜复核". A second operator at the
// desk signs in (checked by the back end with CheckAuditor) and, when the
// caller asks for them, confirms up to two verification values.
//
// What its inputs have had accepted is its own chain: the auditor, the
// password the back end accepted for him, and the values that matched. OK
// confirms, in that order, what was typed and not confirmed, as leaving each
// edit would; the first one not accepted keeps the focus and OK ends there.
// While the check waits the dialog takes no input; 取消 pressed then ends it
// cancelled, whatever the check answered.
#include <string>
#include <vector>

#include "forms/form.h"
#include "frame/acceptance.h"
#include "frame/windowguard.h"

class TPanel;
class TGroupBox;
class TLabel;
class TQd08Edit;
class TQd08PassEdit;
class TQd08BitBtn;

class TfrmFaceAudit : public TCustomForm {
 public:
  explicit TfrmFaceAudit(TComponent* owner) : TCustomForm(owner) {}
  const char* ClassName() const override { return "TfrmFaceAudit"; }
  // Its handlers run through the guard of the window it belongs to.
  THandlerGuard* HandlerGuard() override { return BusinessWindowGuard(Owner()); }
  void DeclareLayout(THandlerTable& table) override;
  void Loaded() override;

  // An empty caption hides its entry; with both hidden the "复核参数" group
  // goes and the dialog is shorter by its height. The kinds are kept, not
  // evaluated.
  void SetAuditParams(const std::string& caption1, const std::string& expected1, char kind1,
                      const std::string& caption2, const std::string& expected2, char kind2);

  // True when the back end accepted the operator and password now in the
  // edits and every given verification value matches: only then does OK close
  // the dialog, and only then does its OK count.
  bool Accepted() const;

  int ProcessId = 0;
  std::string Auditor;
  TAcceptChain Inputs;

  TPanel* pnlBase = nullptr;
  TGroupBox* gbxAuditOperator = nullptr;
  TLabel* lbOperator = nullptr;
  TQd08Edit* hedOperator = nullptr;
  TLabel* lbPassword = nullptr;
  TQd08PassEdit* hedPassword = nullptr;
  TGroupBox* gbxAuditParams = nullptr;
  TLabel* lbName1 = nullptr;
  TQd08Edit* hedValue1 = nullptr;
  TLabel* lbName2 = nullptr;
  TQd08Edit* hedValue2 = nullptr;
  TQd08BitBtn* hbtnOK = nullptr;
  TQd08BitBtn* hbtnCancel = nullptr;

 private:
  struct TVerification {
    bool given = false;
    std::string caption;
    std::string expected;
    char kind = ' ';
  };

  void FormShow(TComponent* sender);
  void hedOperatorChange(TComponent* sender);
  void hedPasswordValidate(TComponent* sender, bool& accept);
  void hedValue1Validate(TComponent* sender, bool& accept);
  void hedValue2Validate(TComponent* sender, bool& accept);
  void hbtnOKClick(TComponent* sender);

  bool ValueMatches(int i) const;
  // The password and the verification values given: what OK needs accepted.
  std::vector<TAcceptedInput*> Required() const;

  TVerification values_[2];
  TAcceptedInput* operatorInput_ = nullptr;
  TAcceptedInput* passwordInput_ = nullptr;
  TAcceptedInput* valueInputs_[2] = {nullptr, nullptr};
  bool paramsHidden_ = false;
};
