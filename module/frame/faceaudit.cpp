#include "frame/faceaudit.h"

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/resources.h"
#include "runtime/strings.h"

void TfrmFaceAudit::DeclareLayout(THandlerTable& t) {
  t.Field("pnlBase", pnlBase);
  t.Field("gbxAuditOperator", gbxAuditOperator);
  t.Field("lbOperator", lbOperator);
  t.Field("hedOperator", hedOperator);
  t.Field("lbPassword", lbPassword);
  t.Field("hedPassword", hedPassword);
  t.Field("gbxAuditParams", gbxAuditParams);
  t.Field("lbName1", lbName1);
  t.Field("hedValue1", hedValue1);
  t.Field("lbName2", lbName2);
  t.Field("hedValue2", hedValue2);
  t.Field("hbtnOK", hbtnOK);
  t.Field("hbtnCancel", hbtnCancel);
  t.On("FormShow", this, &TfrmFaceAudit::FormShow);
  t.On("hedOperatorChange", this, &TfrmFaceAudit::hedOperatorChange);
  t.On("hedPasswordValidate", this, &TfrmFaceAudit::hedPasswordValidate);
  t.On("hedValue1Validate", this, &TfrmFaceAudit::hedValue1Validate);
  t.On("hedValue2Validate", this, &TfrmFaceAudit::hedValue2Validate);
  t.On("hbtnOKClick", this, &TfrmFaceAudit::hbtnOKClick);
}

void TfrmFaceAudit::Loaded() {
  TCustomForm::Loaded();
  operatorInput_ = Inputs.Declare(hedOperator);
  passwordInput_ = Inputs.Declare(hedPassword, {operatorInput_});
  valueInputs_[0] = Inputs.Declare(hedValue1);
  valueInputs_[1] = Inputs.Declare(hedValue2);
}

void TfrmFaceAudit::SetAuditParams(const std::string& caption1, const std::string& expected1, char kind1,
                                   const std::string& caption2, const std::string& expected2, char kind2) {
  struct In {
    const std::string& caption;
    const std::string& expected;
    char kind;
    TLabel* label;
    TQd08Edit* edit;
  } in[2] = {{caption1, expected1, kind1, lbName1, hedValue1}, {caption2, expected2, kind2, lbName2, hedValue2}};
  for (int i = 0; i < 2; ++i) {
    TVerification& v = values_[i];
    v.kind = in[i].kind;
    if (!in[i].caption.empty()) {
      v.given = true;
      v.caption = in[i].caption;
      v.expected = in[i].expected;
      in[i].label->SetCaption(in[i].caption);
      in[i].label->SetVisible(true);
      in[i].edit->SetVisible(true);
    } else {
      v = TVerification{false, {}, {}, in[i].kind};
      in[i].label->SetVisible(false);
      in[i].edit->SetVisible(false);
    }
  }
  if (!values_[0].given && !values_[1].given && !paramsHidden_) {
    paramsHidden_ = true;
    int h = gbxAuditParams->Height;
    int below = gbxAuditParams->Top + h;
    gbxAuditParams->SetVisible(false);
    // What sat below the group moves up into its place.
    for (TControl* c : pnlBase->ControlList())
      if (c != gbxAuditParams && c->Top >= below) c->Top -= h;
    pnlBase->Height -= h;
    Height -= h;
  }
}

void TfrmFaceAudit::FormShow(TComponent*) { hedOperator->SetText(rt::Trim(Auditor)); }

void TfrmFaceAudit::hedOperatorChange(TComponent*) { hedPassword->SetText(""); }

void TfrmFaceAudit::hedPasswordValidate(TComponent*, bool& accept) {
  // The check is of the auditor the operator edit shows now: the password is
  // accepted for him.
  operatorInput_->Accept();
  // A refusal was shown by the back end's error box.
  accept = CheckAuditor(dynamic_cast<TBusiForm*>(Owner()), hedOperator->Text(), hedPassword->Password(), ProcessId);
}

bool TfrmFaceAudit::ValueMatches(int i) const {
  const TQd08Edit* edit = i == 0 ? hedValue1 : hedValue2;
  return !values_[i].given || edit->Text() == values_[i].expected;
}

void TfrmFaceAudit::hedValue1Validate(TComponent*, bool& accept) { accept = ValueMatches(0); }
void TfrmFaceAudit::hedValue2Validate(TComponent*, bool& accept) { accept = ValueMatches(1); }

std::vector<TAcceptedInput*> TfrmFaceAudit::Required() const {
  std::vector<TAcceptedInput*> required = {passwordInput_};
  for (int i = 0; i < 2; ++i)
    if (values_[i].given) required.push_back(valueInputs_[i]);
  return required;
}

bool TfrmFaceAudit::Accepted() const { return Inputs.FirstNotAccepted(Required()) == nullptr; }

void TfrmFaceAudit::hbtnOKClick(TComponent*) {
  // OK never closes on an auditor nobody checked: what the edits hold now is
  // confirmed unless it was accepted as it stands.
  if (!Inputs.Confirm(Required())) return;
  // 取消 pressed while the check waited has ended the dialog.
  if (ModalResult() != mrNone) return;
  SetModalResult(mrOk);
}
