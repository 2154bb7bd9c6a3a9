/*
 * Takes a fund order from entry to voucher. InitBizForm builds the service objects, the chain of
 * accepted inputs and the account flow; validating the account loads the client through that flow,
 * and validating the code fills the fund labels and queries the holding. OK confirms the whole
 * chain before the derived window sends its order, normally through SendOrder. The queries share
 * one request and one answer reader, so each starts with ResetFields and must read its answer
 * before the next call. The flow works on raw pointers to the service objects and so has to go
 * before them.
 */
#include "fundbiz/fundform.h"

#include <cmath>

#include "catalogue/flow.h"
#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/chosecode.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/stkholder.h"
#include "services/sysconfig.h"
#include "vouchers/proof.h"

namespace {

// Serves as the number format of the amounts and, in ZeroAmounts, as the literal text shown for
// zero.
const char* const kAmountFormat = "0.00";

// Skips a null control, so a label list may name one that the layout did not bind.
void Empty(TControl* c) {
  if (c) c->SetText("");
}

}  // namespace

TFundBizForm::TFundBizForm(TComponent* owner) : TBusiForm(owner) {}

// Defined here, where the service classes are complete: the header only declares them, and
// unique_ptr needs the full type to delete its object.
TFundBizForm::~TFundBizForm() = default;

// Ties the layout's component and event names to members and handlers; the strings must match the
// layout exactly. A derived window calls this and then adds its own.
void TFundBizForm::DeclareLayout(THandlerTable& t) {
  t.Field("hcmbExchangeType", hcmbExchangeType);
  t.Field("sedAccount", sedAccount);
  t.Field("qdslbID", qdslbID);
  t.Field("hcbStkAcco", hcbStkAcco);
  t.Field("hedStockCode", hedStockCode);
  t.Field("hedAmount", hedAmount);
  t.Field("lbhc", lbhc);
  t.Field("lbUnit", lbUnit);
  t.Field("btnOK", btnOK);
  t.Field("btnCancel", btnCancel);
  t.Field("lbClientName", lbClientName);
  t.Field("lbIdKind", lbIdKind);
  t.Field("lbIdNo", lbIdNo);
  t.Field("lbClientGroup", lbClientGroup);
  t.Field("lbExchangeType", lbExchangeType);
  t.Field("lbStockAccount", lbStockAccount);
  t.Field("lbStockName", lbStockName);
  t.Field("lbEnableAmount", lbEnableAmount);
  t.Field("lbSerialNo", lbSerialNo);
  t.On("sedAccountValidate", this, &TFundBizForm::sedAccountValidate);
  t.On("sedAccountSubAccountValidate", this, &TFundBizForm::sedAccountSubAccountValidate);
  t.On("hcbStkAccoValidate", this, &TFundBizForm::hcbStkAccoValidate);
  t.On("hcmbExchangeTypeChange", this, &TFundBizForm::hcmbExchangeTypeChange);
  t.On("hcmbExchangeTypeValidate", this, &TFundBizForm::hcmbExchangeTypeValidate);
  t.On("hedStockCodeValidate", this, &TFundBizForm::hedStockCodeValidate);
  t.On("btnOKClick", this, &TFundBizForm::btnOKClick);
  t.On("btnCancelClick", this, &TFundBizForm::btnCancelClick);
  t.On("FormShow", this, &TFundBizForm::FormShow);
  t.On("FormDestroy", this, &TFundBizForm::FormDestroy);
  t.On("FormClose", this, &TFundBizForm::FormClose);
}

// Read once, while InitBizForm builds the flow, so warnRefusals_ must be set before then to have
// an effect.
TAccountFlowOptions TFundBizForm::FlowOptions() const {
  TAccountFlowOptions o;
  o.CrossBranchFunction = BusinessFunction();
  o.PasswordFunction = BusinessFunction();
  if (warnRefusals_) {
    o.StatusMessage.Caption = "警告";
    o.NoHolderMessage.Caption = "警告";
  }
  return o;
}

void TFundBizForm::DeclareAmountLabels(THandlerTable& t) {
  t.Field("lbSplitAmount", lbSplitAmount);
  t.Field("lbMergeAmount", lbMergeAmount);
}

// The result is a reference, so without a flow it needs an object that outlives the call: the
// static empty one.
const TQPassResult& TFundBizForm::PassResult() const {
  static const TQPassResult none;
  return flow_ ? flow_->PassResult : none;
}

const std::string& TFundBizForm::CurrentFundAccount() const {
  static const std::string none;
  return flow_ ? flow_->FundAccount : none;
}

// ---- initialisation and the groups

void TFundBizForm::DeclareInputs() {
  // ByValidation is off where the window or the account flow calls Accept itself. The braces name
  // the inputs each one depends on.
  exchangeInput_ = Inputs.Declare(hcmbExchangeType, {}, {.ByValidation = false});
  accountInput_ = Inputs.Declare(sedAccount, {exchangeInput_}, {.ByValidation = false});
  stockAccountInput_ = Inputs.Declare(hcbStkAcco, {accountInput_});
  codeInput_ = Inputs.Declare(hedStockCode, {stockAccountInput_});
  std::vector<TAcceptedInput*> beforeAmount = DeclareOwnInputs(codeInput_);
  // The amount depends on the code and on the window's own inputs. Without own inputs the list is
  // just the code.
  beforeAmount.insert(beforeAmount.begin(), codeInput_);
  amountInput_ = Inputs.Declare(hedAmount, beforeAmount);
}

// The order matters: the flow takes pointers to the service objects and to two declared inputs, so
// it is built after both.
void TFundBizForm::InitBizForm() {
  TBusiForm::InitBizForm();
  entrust_ = std::make_unique<TEntrust>(this);
  fund_ = std::make_unique<TFund>(this);
  client_ = std::make_unique<TClientInfo>(this);
  config_ = std::make_unique<TSysConfigList>(this);
  holders_ = std::make_unique<TStkHolder>(this);
  DeclareInputs();
  TAccountFlowParts parts{this, sedAccount, fund_.get(), client_.get(), config_.get(),
                          entrust_.get(), holders_.get(), hcbStkAcco, hcmbExchangeType};
  parts.Account = accountInput_;
  parts.StockAccount = stockAccountInput_;
  flow_ = std::make_unique<TAccountFlow>(parts, FlowOptions());
  // The callback holds a bare this pointer, which is sound because the form owns the flow and
  // resets it in FormDestroy.
  flow_->OnClientLoaded = [this] { ShowClient(); };
  TDictService::FillItemsEx(GetCommonInfo().Dictionary, hcmbExchangeType->Items, "open_exchange_type", "2,9,A,H",
                            true);
  hcmbExchangeType->SetItemIndex(0);
  // The exchange type the window opens with is the one chosen.
  exchangeInput_->Accept();
  // Group 3 leaves the exchange type alone, so the choice accepted just before survives this
  // clearing.
  ClearAll();
  idle_ = true;
}

void TFundBizForm::ClearGroup(int group) {
  switch (group) {
    case 1:
      for (TLabel* l : {lbClientName, lbIdKind, lbIdNo, lbClientGroup, lbExchangeType, lbStockAccount}) Empty(l);
      break;
    case 2:
      // Each window supplies its own list here, so a label it leaves out of FundLabels keeps its
      // old text.
      for (TLabel* l : FundLabels()) Empty(l);
      break;
    case 3:
      Empty(sedAccount);
      Empty(hedStockCode);
      Empty(hedAmount);
      hcbStkAcco->ClearItems();
      // An emptied account serves nobody.
      WithdrawClient();
      break;
    default: break;
  }
}

// ---- the account

void TFundBizForm::sedAccountValidate(TComponent*, bool& Accept) {
  // From here on something is being entered, so Cancel clears the window instead of closing it.
  idle_ = false;
  ClearGroup(2);
  // Refused until the flow says otherwise, which also covers the early return.
  Accept = false;
  if (!flow_) return;
  // Gives the one-character text "0", not an empty one: the first argument is the count. With the
  // stock account emptied too, the order no longer holds the account entered before.
  entrust_->FundAccount.assign(1, '0');
  entrust_->StockAccount.clear();
  hedStockCode->Reset();
  hedAmount->Reset();
  hcbStkAcco->Reset();
  const std::string way = sedAccount->Way();
  // This label belongs to group 1, which is not cleared here, so these ways of entry empty it
  // separately.
  if (way == "0" || way == "1" || way == "3" || way == "6") Empty(lbStockAccount);
  Accept = flow_->ValidateAccount();
}

void TFundBizForm::sedAccountSubAccountValidate(TComponent*, bool& Accept) {
  Accept = flow_ && flow_->ValidateSubAccount();
}

// Runs as the flow's OnClientLoaded callback. The client group comes from the fund account's data
// and the rest from client_, so both must be loaded by then.
void TFundBizForm::ShowClient() {
  IDictionary* dict = GetCommonInfo().Dictionary;
  lbClientName->SetText(client_->client_name);
  lbIdKind->SetText(TDictService::GetCaption(dict, "id_kind", client_->id_kind));
  lbIdNo->SetText(client_->id_no);
  lbClientGroup->SetText(TDictService::GetCaptionOfInt(dict, "client_group", fund_->AccountInfo.client_group));
}

// Leaves Accept as it came in: this handler refuses no stock account.
void TFundBizForm::hcbStkAccoValidate(TComponent*, bool&) { hedStockCode->Reset(); }

void TFundBizForm::hcmbExchangeTypeChange(TComponent*) {
  sedAccount->Reset();
  hcbStkAcco->ClearItems();
  WithdrawClient();
  // Accepted last, once the client of the former type is withdrawn: the later inputs all hang on
  // this one through the account.
  exchangeInput_->Accept();
}

// ---- what is accepted now

void TFundBizForm::WithdrawClient() {
  // The flow is absent before InitBizForm has built it and after FormDestroy, and then there is no
  // client to withdraw.
  if (flow_) flow_->WithdrawClient();
}

// Like the two checks below, false until DeclareInputs has run, as the input pointers are null
// before that.
bool TFundBizForm::ClientAccepted() const { return accountInput_ && accountInput_->AcceptedNow(); }

bool TFundBizForm::CodeAccepted() const { return codeInput_ && codeInput_->AcceptedNow(); }

bool TFundBizForm::AmountAccepted() const { return amountInput_ && amountInput_->AcceptedNow(); }

void TFundBizForm::hcmbExchangeTypeValidate(TComponent*, bool&) {
  ClearGroup(3);
  exchangeInput_->Accept();
}

// ---- the code

bool TFundBizForm::ChooseCodeOfMarket() {
  ChooseStockCode(this, hedStockCode);
  // The order takes the code's own exchange type before the comparison, and LoadStockInfo reads it
  // back from the order. With "2" chosen and a code of type 'A', the code is refused.
  entrust_->ExchangeType = FirstChar(hedStockCode->ExchangeType);
  if (hcmbExchangeType->Value() != std::string(1, entrust_->ExchangeType)) {
    MsgBox("该证券代码不是指定证券账户市场代码！", "警告", 0);
    return false;
  }
  return true;
}

bool TFundBizForm::LoadStockInfo(const char* enableText) {
  // A failed query returns before any label or exchangeType_ is touched, so these still describe
  // the code before.
  if (!entrust_->QueryStockInfo(rt::Trim(hedStockCode->Text()), "01", '2')) return false;
  const TEntrust& e = *entrust_;
  lbEnableAmount->SetText(enableText ? std::string(enableText) : rt::IntToStr(e.EnableAmount));
  lbStockAccount->SetText(e.ShownStockAccount);
  lbStockName->SetText(e.StockName);
  lbExchangeType->SetText(TDictService::GetCaption(GetCommonInfo().Dictionary, "open_exchange_type", e.ExchangeType));
  // Kept for QueryMainCode and QueryHolding, which send this member and not the combo's value;
  // they must run after this query.
  exchangeType_ = e.ExchangeType;
  // Only a store unit of 1 shows 股; any other value, such as 100, shows 手.
  lbUnit->SetText(IfThenStr(e.StoreUnit == 1, "股", "手"));
  return true;
}

void TFundBizForm::ZeroAmounts() {
  for (TLabel* l : {lbEnableAmount, lbMergeAmount, lbSplitAmount})
    if (l) l->SetText(kAmountFormat);
}

bool TFundBizForm::CodeOfMarketForClient() { return ChooseCodeOfMarket() && ClientAccepted(); }

void TFundBizForm::hedStockCodeValidate(TComponent*, bool& Accept) {
  Accept = false;
  // The amount stays: OK confirms it again for the code accepted now.
  ValidateCode(Accept);
}

void TFundBizForm::ValidateCode(bool& Accept) {
  // The tests run left to right: market, accepted client, then stock query. Each plain return
  // leaves Accept false, as the caller set it.
  if (!CodeOfMarketForClient() || !LoadStockInfo()) return;
  StockInfoShown();
  if (!QueryMainCode()) {
    MainCodeMissing();
    // LoadStockInfo has already shown an enable amount; zeros replace it, so a refused code shows
    // no usable figure.
    ZeroAmounts();
    return;
  }
  // Only a code that is its own main code goes on: if 100002 is typed and the answer names 100001,
  // it is refused.
  if (mainCode_ != hedStockCode->Text()) {
    MsgBox(NotMainCodeText(), "提示", 0);
    ZeroAmounts();
    return;
  }
  // An answered row is enough, even one whose amounts are all zero.
  Accept = QueryAmounts();
}

void TFundBizForm::MainCodeMissing() { MsgBox("该代码在基金盘后行情中不存在。", "提示", 0); }

// On failure mainCode_ keeps the value of an earlier code, so callers must go by the result. On
// success the fund's name also replaces the one the stock query showed.
bool TFundBizForm::QueryMainCode() {
  ResetFields();
  SetField("function_id", 112303);
  SetField("exchange_type", CharText(exchangeType_));
  SetField("stock_code", hedStockCode->Text());
  if (CallPubFunction(this, 112303, true, true) != 0) return false;
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  if (r->Eof()) return false;
  mainCode_ = AnswerStr(r, "main_stockcode");
  lbStockName->SetText(AnswerStr(r, "stock_name"));
  return true;
}

// Needs exchangeType_ from LoadStockInfo and the flow's fund account. The callers can read further
// fields of the same row, as the reader is left on it.
bool TFundBizForm::QueryHolding(int functionId) {
  const TRCommonInfo info = GetCommonInfo();
  ResetFields();
  SetField("sysnode_id", info.ClientSysNode);
  SetField("function_id", functionId);
  SetField("branch_no", info.ClientBranchNo);
  SetField("fund_account", CurrentFundAccount());
  SetField("exchange_type", CharText(exchangeType_));
  SetField("stock_account", hcbStkAcco->Value());
  SetField("stock_code", hedStockCode->Text());
  if (amountsWithAction_) SetField("action_in", 1);
  if (CallTradeFunction(this, functionId, true, true) != 0) return false;
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  if (r->Eof()) return false;
  lbEnableAmount->SetText(rt::FormatFloat(kAmountFormat, AnswerFloat(r, "enable_amount")));
  return true;
}

bool TFundBizForm::QueryAmounts() {
  // The merge and split amounts come from the row QueryHolding has just read, so no other call may
  // come between.
  if (!QueryHolding(250202)) return false;
  IBizUnpacker* r = GetBizUnpacker();
  if (lbMergeAmount) lbMergeAmount->SetText(rt::FormatFloat(kAmountFormat, AnswerFloat(r, "merge_amount")));
  if (lbSplitAmount) lbSplitAmount->SetText(rt::FormatFloat(kAmountFormat, AnswerFloat(r, "split_amount")));
  return true;
}

// A reader that is not null may still have no row: callers that need one must test Eof.
IBizUnpacker* TFundBizForm::SendCodeQuery(int functionId) {
  ResetFields();
  SetField("exchange_type", hcmbExchangeType->Value());
  SetField("stock_code", hedStockCode->Text());
  if (CallPubFunction(this, functionId, true, true) != 0) return nullptr;
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  return r;
}

// ---- the order

std::int64_t TFundBizForm::AmountWhole() const { return std::llround(hedAmount->AsFloat()); }

// The requests differ between windows only in function number, amount field and the optional
// target code. When the call fails, entrust_ is left as it was.
bool TFundBizForm::SendOrder(int functionId, const std::string& amountField, const TQd08Edit* transCode) {
  ResetFields();
  SetField("sysnode_id", GetCommonInfo().ClientSysNode);
  SetField("function_id", functionId);
  SetField("branch_no", fund_->AccountInfo.branch_no);
  SetField("fund_account", fund_->FundAccount);
  SetField("client_id", fund_->AccountInfo.client_id);
  SetField("exchange_type", hcmbExchangeType->Value());
  SetField("stock_account", hcbStkAcco->Value());
  if (transCode) SetField("trans_code", transCode->Text());
  SetField("stock_code", hedStockCode->Text());
  SetField(amountField, hedAmount->AsFloat());
  SetField("id_kind", CharText(client_->id_kind));
  SetField("id_no", client_->id_no);
  if (CallTradeFunction(this, functionId, true, true) != 0) return false;

  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  const std::string entrustNo = AnswerStr(r, "entrust_no");
  lbSerialNo->SetText(entrustNo);
  // The order was taken; an entrust number that is no whole number is kept
  // as the back end gave it, for the voucher.
  const std::optional<int> number = rt::TryStrToInt(rt::Trim(entrustNo));
  // Exactly one of the two carries the number: "1205" gives 1205 with an empty text, while "A12"
  // gives -1 with the text "A12".
  entrust_->EntrustNo = number ? *number : -1;
  entrust_->EntrustNoText = number ? std::string() : entrustNo;
  entrust_->EntrustAmount = AmountWhole();
  entrust_->StockName = lbStockName->Caption();
  return true;
}

void TFundBizForm::AfterSuccess() {
  // Takes the combo's displayed text, where the order sent its value. It must happen before
  // ClearAfterOperation empties the list.
  entrust_->StockAccount = hcbStkAcco->Text();
  PrintBusinessVoucher(this, VoucherNo(), 0, entrust_.get(), "1", " ", " ");
  MsgBox("操作成功!", "提示", 0);
}

void TFundBizForm::ClearAll() {
  ClearGroup(1);
  ClearGroup(2);
  ClearGroup(3);
}

void TFundBizForm::ClearAfterOperation() { ClearAll(); }

void TFundBizForm::btnOKClick(TComponent*) {
  if (!flow_) return;
  // Only what is accepted now goes out. An input typed or chosen and not
  // confirmed is confirmed now, as leaving it would; without every input
  // accepted there is no order of the operator's to send, nothing typed is
  // lost and the first input not accepted takes the focus.
  if (!Inputs.Confirm({amountInput_})) return;
  // Disabled before sending, so a second click cannot send the same order while the call waits.
  btnOK->SetEnabled(false);
  idle_ = false;
  // Both exits, normal and by exception, run these steps, so the button cannot stay disabled after
  // a failed order.
  const auto finish = [this] {
    ClearAfterOperation();
    if (sedAccount->CanFocus()) sedAccount->SetFocus();
    idle_ = true;
    btnOK->SetEnabled(true);
  };
  try {
    // A false result skips the voucher and the message, but the window is still cleared below.
    if (SendBusiness()) AfterSuccess();
  } catch (...) {
    // Whatever went wrong is shown by the application; the window is ready
    // for the next client all the same.
    finish();
    throw;
  }
  finish();
}

void TFundBizForm::btnCancelClick(TComponent*) {
  // A Cancel held while the window waited acts as it would have then.
  if (IdleWhenClicked()) {
    CloseBizForm();
    return;
  }
  ClearAll();
  // The window counts as idle again, so a further Cancel closes it.
  idle_ = true;
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

// ---- the form

void TFundBizForm::FormShow(TComponent*) {
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

void TFundBizForm::FormDestroy(TComponent*) {
  // The flow goes first, since it points to the objects released after it. Methods that can still
  // run test flow_ for null.
  flow_.reset();
  entrust_.reset();
  fund_.reset();
  client_.reset();
  config_.reset();
  holders_.reset();
}

// With caFree the closed form is destroyed, not just hidden.
void TFundBizForm::FormClose(TComponent*, TCloseAction& Action) { Action = TCloseAction::caFree; }
