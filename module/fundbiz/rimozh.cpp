/*
 * Adds the target code to the shared fund form: its edit and handlers, its clearing, and its place
 * as an optional input that depends on the source code. The form's overrides lead to
 * SendConversion, which passes the target edit along with the order.
 */
#include "fundbiz/rimozh.h"

#include "forms/stdctrls.h"
#include "services/chosecode.h"

TfrmRimozh::TfrmRimozh(TComponent* owner) : TFundBizForm(owner) {
  amountsWithAction_ = true;
  warnRefusals_ = true;
}

void TfrmRimozh::DeclareLayout(THandlerTable& t) {
  TFundBizForm::DeclareLayout(t);
  DeclareAmountLabels(t);
  t.Field("hedTransCode", hedTransCode);
  t.On("hedAmountValidate", this, &TfrmRimozh::hedAmountValidate);
  t.On("hedTransCodeValidate", this, &TfrmRimozh::hedTransCodeValidate);
}

std::vector<TLabel*> TfrmRimozh::FundLabels() const {
  return {lbStockName, lbEnableAmount, lbSplitAmount, lbMergeAmount, lbSerialNo};
}

void TfrmRimozh::ClearGroup(int group) {
  TFundBizForm::ClearGroup(group);
  if (group == 3) hedTransCode->SetText("");
}

// Runs left to right and stops at the first failure, so amounts are queried only once the market
// and the stock information have been accepted.
void TfrmRimozh::ValidateCode(bool& Accept) { Accept = CodeOfMarketForClient() && LoadStockInfo() && QueryAmounts(); }

std::vector<TAcceptedInput*> TfrmRimozh::DeclareOwnInputs(TAcceptedInput* code) {
  // Left empty, it is sent empty.
  return {Inputs.Declare(hedTransCode, {code}, {.Optional = true})};
}

void TfrmRimozh::hedAmountValidate(TComponent*, bool& Accept) { Accept = true; }

void TfrmRimozh::hedTransCodeValidate(TComponent*, bool&) { ChooseStockCode(this, hedTransCode); }

bool TfrmRimozh::SendConversion() { return SendOrder(250203, "entrust_amount", hedTransCode); }
