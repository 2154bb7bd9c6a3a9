#include "fundbiz/RiMo_ETFUStockEntrust.h"

#include "catalogue/flow.h"
#include "catalogue/menufunc.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "fundbiz/stock.h"
#include "runtime/strings.h"
#include "services/chosecode.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/sysconfig.h"
#include "vouchers/proof.h"

namespace {

const char* const kError = "错误";
const char* const kPrompt = "提示";

// The voucher of an off-exchange subscription.
constexpr int kVoucher = 15011;
constexpr int kFunction = 250211;

}  // namespace

TfrmRiMo_ETFUStockEntrust::TfrmRiMo_ETFUStockEntrust(TComponent* owner) : TBusiForm(owner) {}
TfrmRiMo_ETFUStockEntrust::~TfrmRiMo_ETFUStockEntrust() = default;

void TfrmRiMo_ETFUStockEntrust::DeclareLayout(THandlerTable& t) {
  t.Field("sedAccount", sedAccount);
  t.Field("qdslblID", qdslblID);
  t.Field("hedfStockCode", hedfStockCode);
  t.Field("hcmbBs", hcmbBs);
  t.Field("hedStockCode", hedStockCode);
  t.Field("hedEntrustNum", hedEntrustNum);
  t.Field("lbMaxBuyNum", lbMaxBuyNum);
  t.Field("lbUnit", lbUnit);
  t.Field("hlbEntrustList", hlbEntrustList);
  t.Field("HeaderControl1", HeaderControl1);
  t.Field("btnOk", btnOk);
  t.Field("QdBitBtn2", QdBitBtn2);
  t.Field("lbClientName", lbClientName);
  t.Field("lbIdType", lbIdType);
  t.Field("lbIdNo", lbIdNo);
  t.Field("lbStockAccount", lbStockAccount);
  t.Field("lbJoinStockAccount", lbJoinStockAccount);
  t.Field("lbPerstartdate", lbPerstartdate);
  t.Field("lbPerenddate", lbPerenddate);
  t.Field("lbStockName", lbStockName);
  t.On("sedAccountValidate", this, &TfrmRiMo_ETFUStockEntrust::sedAccountValidate);
  t.On("sedAccountSubAccountValidate", this, &TfrmRiMo_ETFUStockEntrust::sedAccountSubAccountValidate);
  t.On("hedfStockCodeValidate", this, &TfrmRiMo_ETFUStockEntrust::hedfStockCodeValidate);
  t.On("hcmbBsValidate", this, &TfrmRiMo_ETFUStockEntrust::hcmbBsValidate);
  t.On("hedStockCodeValidate", this, &TfrmRiMo_ETFUStockEntrust::hedStockCodeValidate);
  t.On("hedEntrustNumValidate", this, &TfrmRiMo_ETFUStockEntrust::hedEntrustNumValidate);
  t.On("btnOkClick", this, &TfrmRiMo_ETFUStockEntrust::btnOkClick);
  t.On("QdBitBtn2Click", this, &TfrmRiMo_ETFUStockEntrust::QdBitBtn2Click);
  t.On("FormShow", this, &TfrmRiMo_ETFUStockEntrust::FormShow);
  t.On("FormClose", this, &TfrmRiMo_ETFUStockEntrust::FormClose);
  t.On("FormDestroy", this, &TfrmRiMo_ETFUStockEntrust::FormDestroy);
}

void TfrmRiMo_ETFUStockEntrust::ClearWindow() {
  // An emptied account serves nobody (and what was accepted after it is
  // withdrawn with it).
  if (flow_) flow_->WithdrawClient();
  sedAccount->Reset();
  sedAccount->SetText("");
  hedfStockCode->SetText("");
  hedStockCode->SetText("");
  ClearAmount();
  for (TLabel* l : {lbMaxBuyNum, lbClientName, lbIdType, lbIdNo, lbStockAccount, lbJoinStockAccount, lbPerstartdate,
                    lbPerenddate, lbStockName})
    l->SetCaption("");
}

void TfrmRiMo_ETFUStockEntrust::ClearAmount() {
  hedEntrustNum->SetText("0");
  clearedAmount_ = hedEntrustNum->Revision();
}

bool TfrmRiMo_ETFUStockEntrust::AmountCleared() const { return hedEntrustNum->Revision() == clearedAmount_; }

void TfrmRiMo_ETFUStockEntrust::DeclareInputs() {
  accountInput_ = Inputs.Declare(sedAccount, {}, {.ByValidation = false});
  etfInput_ = Inputs.Declare(hedfStockCode, {accountInput_});
  kindInput_ = Inputs.Declare(hcmbBs, {etfInput_});
  componentInput_ = Inputs.Declare(hedStockCode, {kindInput_});
  amountInput_ = Inputs.Declare(hedEntrustNum, {componentInput_});
  // An ETF code accepted chooses the registration for it: that choice is the
  // window's, accepted with the code.
  auto etfValidated = hedfStockCode->OnValidated;
  hedfStockCode->OnValidated = [this, etfValidated](bool accepted) {
    etfValidated(accepted);
    if (accepted) kindInput_->Accept();
  };
}

void TfrmRiMo_ETFUStockEntrust::InitBizForm() {
  TBusiForm::InitBizForm();
  config_ = std::make_unique<TSysConfigList>(this);
  ClearWindow();
  hlbEntrustList->ClearItems();
  entrust_ = std::make_unique<TEntrust>(this);
  stock_ = std::make_unique<TStock>(this);
  fund_ = std::make_unique<TFund>(this);
  client_ = std::make_unique<TClientInfo>(this);
  TDictService::FillItems(GetDictionary(), sedAccount->Items, "open_sh_exchange_type", "");

  TAccountFlowOptions o;
  o.AccountInfoForEveryKind = true;
  o.CrossBranchFunction = kFunction;
  o.PasswordFunction = MenuToFunctionId(CommonInfo.MenuId, '1', " ");
  o.TakeEditExchangeType = false;
  o.StatusMessage = TFlowMessage{"警告", MB_ICONEXCLAMATION};
  o.AccountStatusText = "该客户资金账号状态为  ";
  o.EntrustOperCode = false;
  o.TrimLocatedAccount = false;
  o.EntrustQueryStockAccount = true;
  DeclareInputs();
  TAccountFlowParts parts{this, sedAccount, fund_.get(), client_.get(), config_.get(), entrust_.get(), nullptr, nullptr,
                          nullptr};
  parts.Account = accountInput_;
  flow_ = std::make_unique<TAccountFlow>(parts, o);
  flow_->OnClientLoaded = [this] { ShowClient(); };
}

void TfrmRiMo_ETFUStockEntrust::OnActivatePage() {
  TBusiForm::OnActivatePage();
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

void TfrmRiMo_ETFUStockEntrust::FormShow(TComponent*) {
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

void TfrmRiMo_ETFUStockEntrust::FormClose(TComponent*, TCloseAction& Action) { Action = TCloseAction::caFree; }

void TfrmRiMo_ETFUStockEntrust::FormDestroy(TComponent*) {
  flow_.reset();
  client_.reset();
  fund_.reset();
  stock_.reset();
  entrust_.reset();
  config_.reset();
}

// ---- the client

void TfrmRiMo_ETFUStockEntrust::sedAccountValidate(TComponent*, bool& Accept) {
  Accept = false;
  hedfStockCode->SetText("");
  hedStockCode->SetText("");
  ClearAmount();
  for (TLabel* l : {lbMaxBuyNum, lbStockAccount, lbJoinStockAccount, lbIdNo, lbIdType, lbClientName}) l->SetCaption("");
  entrust_->FundAccount.clear();
  entrust_->StockAccount.clear();
  entrust_->QueryStockAccount.clear();
  Accept = flow_->ValidateAccount();
}

void TfrmRiMo_ETFUStockEntrust::ShowClient() {
  lbClientName->SetCaption(client_->client_name);
  lbIdType->SetCaption(TDictService::GetCaption(GetDictionary(), "id_kind", client_->id_kind));
  lbIdNo->SetCaption(client_->id_no);
}

void TfrmRiMo_ETFUStockEntrust::sedAccountSubAccountValidate(TComponent*, bool& Accept) {
  Accept = flow_->ValidateSubAccount();
  passResult_ = flow_->PassResult;
  if (!Accept) return;
  lbJoinStockAccount->SetCaption(GetMainStockAccount('1'));
  lbStockAccount->SetCaption(GetMainStockAccount('2'));
}

std::string TfrmRiMo_ETFUStockEntrust::GetMainStockAccount(char exchangeType) {
  ResetFields();
  SetField("exchange_type", CharText(exchangeType));
  SetField("fund_account", fund_->FundAccount);
  SetField("main_flag", "1");
  SetField("sysnode_id", CommonInfo.ClientSysNode);
  if (CallTradeFunction(this, 250064, true, false) != 0) return " ";
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  return r->Eof() ? std::string() : AnswerStr(r, "stock_account");
}

// ---- the ETF

void TfrmRiMo_ETFUStockEntrust::SetOrderKind() {
  entrust_->ExchangeType = '2';
  entrust_->EntrustType = '0';
  entrust_->EntrustProp = "3";
}

void TfrmRiMo_ETFUStockEntrust::hedfStockCodeValidate(TComponent*, bool& Accept) {
  ChooseStockCode(this, hedfStockCode);
  SetOrderKind();
  Accept = !rt::Trim(hedfStockCode->Text()).empty() && CheckEtfCode();
  hedStockCode->SetText("");
  ClearAmount();
  lbMaxBuyNum->SetCaption("");
  hcmbBs->SetText("");
  if (Accept) {
    btnOk->SetEnabled(true);
    hcmbBs->SetItemIndex(0);
  }
}

bool TfrmRiMo_ETFUStockEntrust::CheckEtfCode() {
  const std::string code = rt::Trim(hedfStockCode->Text());
  stock_->StockCode = hedfStockCode->Text();
  stock_->ExchangeType = entrust_->ExchangeType;
  if (!stock_->GetStockInfo('1')) {
    MsgBox("取股票信息失败,请确认该股票是否在系统中存在", kError, MB_ICONHAND);
    return false;
  }
  // A code the ETF table does not hold answers without a row: it is no ETF
  // (and the ETF code of a code checked before must not stand for it).
  if (!entrust_->QueryETFInfo("", "", "", code, "", '1') || entrust_->EtfRowCount == 0) {
    MsgBox("取ETF代码信息失败,请确认该代码是否在ETF代码信息表中存在", kError, MB_ICONHAND);
    return false;
  }
  const char exchange = entrust_->ExchangeType;
  if ((exchange == '1' && stock_->StockType != "M") || (exchange == '2' && stock_->StockType != "K")) {
    MsgBox("该类股票不能做网下股票认购!", kError, MB_ICONHAND);
    return false;
  }
  lbStockName->SetCaption(stock_->StockName);

  ResetFields();
  SetField("exchange_type", CharText(entrust_->ExchangeType));
  SetField("stock_code", code);
  SetField("stage_kind", "2");
  SetField("sysnode_id", CommonInfo.SysID);
  if (CallPubFunction(this, 112132, true, false) != 0) return false;
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  if (!r->Eof() && FirstChar(AnswerStr(r, "useable")) == '1') {
    lbPerstartdate->SetCaption(rt::IntToStr(AnswerInt(r, "begin_date")));
    lbPerenddate->SetCaption(rt::IntToStr(AnswerInt(r, "end_date")));
    return true;
  }
  MsgBox("非网下股票认购日,不允许做网下股票认购!", kError, MB_ICONHAND);
  return false;
}

void TfrmRiMo_ETFUStockEntrust::hcmbBsValidate(TComponent*, bool&) {
  hedStockCode->SetText("");
  ClearAmount();
  lbMaxBuyNum->SetCaption("");
}

// ---- the component stock and its amount

void TfrmRiMo_ETFUStockEntrust::hedStockCodeValidate(TComponent*, bool& Accept) {
  // The chooser needs no client.
  ChooseStockCode(this, hedStockCode);
  SetOrderKind();
  // The rest is of the ETF code accepted now, for the client accepted now,
  // and for the registration or cancellation the combo shows now (a choice
  // not confirmed yet is the one the component is checked for). Out of that
  // order the component is refused without a word.
  Accept = !rt::Trim(hedStockCode->Text()).empty() && etfInput_->AcceptedNow() && kindInput_->Accept() &&
           LoadMaxAmount(FirstChar(hcmbBs->Value()));
  // The package's reset of the two edits keeps what they hold for OK: the
  // component stays, and the amount (accepted after the component) is
  // confirmed again for the new maximum.
  const bool cleared = AmountCleared();
  hedEntrustNum->SetText(hedEntrustNum->Text());
  if (cleared) clearedAmount_ = hedEntrustNum->Revision();
  if (Accept) btnOk->SetEnabled(true);
}

bool TfrmRiMo_ETFUStockEntrust::CheckComponent() {
  const std::string component = rt::Trim(hedStockCode->Text());
  ResetFields();
  SetField("exchange_type", CharText(entrust_->ExchangeType));
  SetField("stock_code", entrust_->EtfCode);
  SetField("component_code", component);
  SetField("request_num", 0);
  SetField("position_str", "");
  SetField("sysnode_id", CommonInfo.SysID);
  if (CallPubFunction(this, 112127, true, false) != 0) return false;
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  if (r->Eof()) {
    MsgBox(hedStockCode->Text() + "不属于" + hedfStockCode->Text() + "的成分股!", kError, MB_ICONHAND);
    return false;
  }
  return true;
}

bool TfrmRiMo_ETFUStockEntrust::LoadMaxAmount(char kind) {
  if (hcmbBs->Value() == "1" && !CheckComponent()) return false;
  if (!entrust_->QueryStockInfo(rt::Trim(hedStockCode->Text()), "00", '1')) return false;
  if (kind == '1') {
    maxAmount_ = entrust_->EnableAmount;
    lbMaxBuyNum->SetCaption(rt::IntToStr(maxAmount_));
    return true;
  }
  // A cancellation: the registration of this stock not yet reported.
  ResetFields();
  SetField("branch_no", entrust_->BranchNo);
  SetField("fund_account", entrust_->FundAccount);
  SetField("exchange_type", CharText(entrust_->ExchangeType));
  SetField("stock_code", rt::Trim(hedfStockCode->Text()));
  SetField("component_code", rt::Trim(hedStockCode->Text()));
  SetField("en_entrust_status", "");
  SetField("request_num", 0);
  SetField("sysnode_id", CommonInfo.ClientSysNode);
  if (CallTradeFunction(this, 250105, true, false) != 0) return false;
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  if (r->Eof()) {
    MsgBox("没有发现该股东账号上以该代码认购的记录", kError, MB_ICONHAND);
    return false;
  }
  if (!rt::StartsWith(AnswerStr(r, "prev_status"), "0")) {
    MsgBox("网下股票认购部分处于非待报状态", kError, MB_ICONHAND);
    return false;
  }
  maxAmount_ = AnswerInt64(r, "entrust_amount");
  lbMaxBuyNum->SetCaption(rt::IntToStr(maxAmount_));
  return true;
}

void TfrmRiMo_ETFUStockEntrust::hedEntrustNumValidate(TComponent*, bool& Accept) {
  Accept = false;
  const std::int64_t amount = rt::TryStrToInt64(rt::Trim(hedEntrustNum->Text())).value_or(0);
  if (amount <= maxAmount_) {
    Accept = true;
    return;
  }
  if (MsgBox("委托数量大于最大可用,继续请按确认", kPrompt, MB_OKCANCEL) == IDOK) {
    if (hedEntrustNum->CanFocus()) hedEntrustNum->SetFocus();
    Accept = true;
  }
}

// ---- what is accepted now

bool TfrmRiMo_ETFUStockEntrust::ClientAccepted() const { return flow_ && flow_->ClientAccepted(); }

bool TfrmRiMo_ETFUStockEntrust::EtfAccepted() const { return etfInput_ && etfInput_->AcceptedNow(); }

bool TfrmRiMo_ETFUStockEntrust::ComponentAccepted() const { return componentInput_ && componentInput_->AcceptedNow(); }

bool TfrmRiMo_ETFUStockEntrust::AmountAccepted() const { return amountInput_ && amountInput_->AcceptedNow(); }

// ---- the order

void TfrmRiMo_ETFUStockEntrust::btnOkClick(TComponent*) {
  if (!flow_) return;
  // Only what is accepted now goes out. An input typed or chosen and not
  // confirmed is confirmed now, in the chain's order, as leaving it would;
  // without every input accepted there is no order of the operator's to
  // send, nothing typed is lost and the first input not accepted takes the
  // focus. The "0" the window leaves in the amount is no amount typed.
  if (!Inputs.Confirm({componentInput_})) return;
  if (AmountCleared() && !AmountAccepted()) {
    if (hedEntrustNum->CanFocus()) hedEntrustNum->SetFocus();
    return;
  }
  if (!Inputs.Confirm({amountInput_})) return;
  TEntrust& e = *entrust_;
  const std::string etfCode = rt::Trim(hedfStockCode->Text());
  const std::string bs = CharText(FirstChar(hcmbBs->Value()));
  ResetFields();
  SetField("fund_account", e.FundAccount);
  SetField("stock_code", etfCode);
  SetField("component_code", rt::Trim(hedStockCode->Text()));
  SetField("branch_no", e.BranchNo);
  SetField("exchange_type", "2");
  SetField("stock_account", lbStockAccount->Caption());
  SetField("entrust_type", "0");
  SetField("entrust_prop", "3");
  SetField("entrust_price", 1.0);
  SetField("entrust_amount", rt::TryStrToInt(rt::Trim(hedEntrustNum->Text())).value_or(0));
  SetField("entrust_bs", bs);
  SetField("sysnode_id", CommonInfo.ClientSysNode);
  if (CallTradeFunction(this, kFunction, true, false) != 0) {
    if (btnOk->CanFocus()) btnOk->SetFocus();
    return;
  }

  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  e.EntrustNo = AnswerInt(r, "entrust_no");
  e.EntrustBs = AnswerChar(r, "entrust_bs");
  e.EntrustAmount = AnswerInt64(r, "entrust_amount");
  e.EntrustTime = AnswerInt(r, "entrust_time");
  e.OperCode = CommonInfo.OperCode;
  e.ComponentCode = rt::Trim(e.StockCode);
  e.ComponentName = rt::Trim(e.StockName);
  e.StockCode = etfCode;
  e.StockName = rt::Trim(lbStockName->Caption());

  hlbEntrustList->Items.Add(lbStockAccount->Caption() + "|" + lbJoinStockAccount->Caption() + "|" +
                            hedfStockCode->Text() + "|" + lbStockName->Caption() + "|" + e.ComponentCode + "|" +
                            (bs == "2" ? "-" : "") + hedEntrustNum->Text());
  PrintBusinessVoucher(this, kVoucher, e.EntrustNo, &e, "1", " ", " ");
  ClearWindow();
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

// Cancel (and Esc) closes the window at once, whatever is typed.
void TfrmRiMo_ETFUStockEntrust::QdBitBtn2Click(TComponent*) { CloseBizForm(); }
