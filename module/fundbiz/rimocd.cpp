#include "fundbiz/rimocd.h"

#include "catalogue/flow.h"
#include "forms/stdctrls.h"
#include "frame/hostservices.h"
#include "frame/waitquery.h"
#include "fundbiz/accountflow.h"
#include "runtime/strings.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/passwdpop.h"
#include "services/stkholder.h"
#include "services/sysconfig.h"
#include "vouchers/proof.h"

namespace {

constexpr const char* kPrompt = "提示";
constexpr const char* kWarning = "警告";
constexpr const char* kNoneSelected = "当前没有撤单记录被选中!";
constexpr const char* kWaitText = "正在读取数据，请等待...";
constexpr int kWaitStyle = 1;

constexpr std::uint16_t kKeyPageDown = 34;
constexpr std::uint16_t kKeyDown = 40;

// Orders of this business flag (the cancellations themselves) are never listed.
constexpr int kCancelFlag = 99;

// An order the back end still holds and that may be cancelled: status '0', or
// status '2' or 'V' unless it is a subscription or redemption (222, 224).
bool Cancellable(int businessFlag, char status) {
  if (businessFlag == kCancelFlag) return false;
  if (status == '0') return true;
  return (status == '2' || status == 'V') && businessFlag != 222 && businessFlag != 224;
}

}  // namespace

TfrmRimocd::TfrmRimocd(TComponent* owner) : TBusiForm(owner) {}

TfrmRimocd::~TfrmRimocd() = default;

void TfrmRimocd::DeclareLayout(THandlerTable& t) {
  t.Field("hlbDeputy", hlbDeputy);
  t.Field("HeaderControl1", HeaderControl1);
  t.Field("sedAccount", sedAccount);
  t.Field("hcmbExchangeType", hcmbExchangeType);
  t.Field("hcbStkAcco", hcbStkAcco);
  t.Field("hedStockCode", hedStockCode);
  t.Field("HedEntrustNo", HedEntrustNo);
  t.Field("btnOK", btnOK);
  t.Field("btnCancel", btnCancel);
  t.Field("lbCustName", lbCustName);
  t.Field("lbIDKind", lbIDKind);
  t.Field("lbID", lbID);
  t.Field("lbFundaccount", lbFundaccount);
  t.On("FormShow", this, &TfrmRimocd::FormShow);
  t.On("FormClose", this, &TfrmRimocd::FormClose);
  t.On("FormDestroy", this, &TfrmRimocd::FormDestroy);
  t.On("sedAccountValidate", this, &TfrmRimocd::sedAccountValidate);
  t.On("sedAccountSubAccountValidate", this, &TfrmRimocd::sedAccountSubAccountValidate);
  t.On("hlbDeputyClick", this, &TfrmRimocd::hlbDeputyClick);
  t.On("hlbDeputyKeyDown", this, &TfrmRimocd::hlbDeputyKeyDown);
  t.On("hcbStkAccoEnter", this, &TfrmRimocd::hcbStkAccoEnter);
  t.On("hcbStkAccoValidate", this, &TfrmRimocd::hcbStkAccoValidate);
  t.On("hedStockCodeValidate", this, &TfrmRimocd::hedStockCodeValidate);
  t.On("HedEntrustNoValidate", this, &TfrmRimocd::HedEntrustNoValidate);
  t.On("btnOKClick", this, &TfrmRimocd::btnOKClick);
  t.On("btnCancelClick", this, &TfrmRimocd::btnCancelClick);
}

// ---- life

void TfrmRimocd::InitBizForm() {
  TBusiForm::InitBizForm();
  ClearAll();
  fund_ = std::make_unique<TFund>(this);
  clientInfo_ = std::make_unique<TClientInfo>(this);
  sysConfig_ = std::make_unique<TSysConfigList>(this);
  stkHolder_ = std::make_unique<TStkHolder>(this);
  TDictService::FillItemsEx(CommonInfo.Dictionary, hcmbExchangeType->Items, "open_exchange_type", "2,9,A,H", true);
  hcmbExchangeType->SetItemIndex(0);
  orders_ = std::make_unique<TOrderList>();
  entrust_ = std::make_unique<TEntrust>(this);

  TAccountFlowParts parts;
  parts.Window = this;
  parts.Edit = sedAccount;
  parts.Fund = fund_.get();
  parts.Client = clientInfo_.get();
  parts.Config = sysConfig_.get();
  parts.Entrust = entrust_.get();
  parts.Holders = stkHolder_.get();
  parts.StockAccounts = hcbStkAcco;
  parts.ExchangeTypes = hcmbExchangeType;
  DeclareInputs();
  parts.Account = accountInput_;
  parts.StockAccount = stockAccountInput_;
  TAccountFlowOptions options;
  options.CrossBranchFunction = kCancelFunction;
  options.PasswordFunction = kCancelFunction;
  options.TakeEditExchangeType = false;
  options.RememberBeforeLoad = true;
  options.StatusMessage.Caption = kWarning;
  options.NoHolderMessage.Caption = kWarning;
  // Only the client id goes into the order here; the cancellation fills the rest.
  options.FillEntrust = false;
  flow_ = std::make_unique<TAccountFlow>(parts, options);
  flow_->OnClientLoaded = [this] {
    const TRCommonInfo& c = CommonInfo;
    lbFundaccount->SetCaption(fund_->FundAccount);
    lbCustName->SetCaption(clientInfo_->client_name);
    lbIDKind->SetCaption(TDictService::GetCaption(c.Dictionary, "id_kind", clientInfo_->id_kind));
    lbID->SetCaption(clientInfo_->id_no);
    entrust_->ClientId = clientInfo_->client_id;
    hcmbExchangeType->SetItemIndex(0);
  };
}

void TfrmRimocd::DeclareInputs() {
  // The account, accepted with the client; the exchange type the client's
  // load sets and the stock account it lists, after it; the filters, whose
  // validations reload the orders and refuse nothing (empty, a code or an
  // entrust number filters nothing, an empty stock account lists every
  // order); the order chosen from the orders listed for the client.
  accountInput_ = Inputs.Declare(sedAccount, {}, {.ByValidation = false});
  exchangeInput_ = Inputs.Declare(hcmbExchangeType, {accountInput_}, {.Optional = true});
  stockAccountInput_ = Inputs.Declare(hcbStkAcco, {accountInput_}, {.EmptyIsInput = true});
  codeInput_ = Inputs.Declare(hedStockCode, {}, {.Optional = true});
  entrustNoInput_ = Inputs.Declare(HedEntrustNo, {}, {.Optional = true});
  chosenInput_ = Inputs.Declare(hlbDeputy, {accountInput_}, {.ByValidation = false});
}

bool TfrmRimocd::IsIdle() const { return rt::Trim(sedAccount->Text()).empty(); }

void TfrmRimocd::FormShow(TComponent*) {
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

void TfrmRimocd::FormClose(TComponent*, TCloseAction& action) { action = TCloseAction::caFree; }

void TfrmRimocd::FormDestroy(TComponent*) {
  flow_.reset();
  fund_.reset();
  clientInfo_.reset();
  sysConfig_.reset();
  stkHolder_.reset();
  entrust_.reset();
  orders_.reset();
}

const std::string& TfrmRimocd::CurrentFundAccount() const {
  static const std::string none;
  return flow_ ? flow_->FundAccount : none;
}

const TQPassResult& TfrmRimocd::PassResult() const {
  static const TQPassResult none;
  return flow_ ? flow_->PassResult : none;
}

void TfrmRimocd::ForgetClient() {
  if (flow_) {
    flow_->WithdrawClient();
    flow_->FundAccount.clear();
  }
  if (orders_) orders_->Clear();
  hlbDeputy->ClearItems();
}

void TfrmRimocd::ClearAll() {
  hlbDeputy->ClearItems();
  sedAccount->SetText("");
  hcbStkAcco->ClearItems();
  hedStockCode->SetText("");
  HedEntrustNo->SetText("");
  hcmbExchangeType->SetItemIndex(-1);
  lbCustName->SetCaption("");
  lbFundaccount->SetCaption("");
  lbIDKind->SetCaption("");
  lbID->SetCaption("");
  // An emptied window serves nobody: the orders of the client before go with it.
  ForgetClient();
}

// ---- the account flow

void TfrmRimocd::sedAccountValidate(TComponent*, bool& accept) {
  accept = false;
  // Another account: the client before and his orders are no longer the
  // window's, whatever becomes of this one.
  ForgetClient();
  hedStockCode->Reset();
  hcbStkAcco->Reset();
  hcbStkAcco->ClearItems();
  accept = flow_->ValidateAccount();
}

void TfrmRimocd::sedAccountSubAccountValidate(TComponent*, bool& accept) {
  accept = flow_->ValidateSubAccount();
  // The current fund account is taken before the client is loaded; a client
  // refused after that must not have his orders listed or cancelled.
  if (!accept) ForgetClient();
}

// ---- the orders

bool TfrmRimocd::QueryOrders(const std::string& exchangeType, const std::string& stockAccount,
                             const std::string& stockCode, int entrustNo) {
  orders_->Clear();
  const std::string fundAccount = CurrentFundAccount();
  if (!flow_->ClientAccepted() || rt::Trim(fundAccount).empty()) return false;
  const TWaitQueryScope wait(kWaitText, kWaitStyle);
  ResetFields();
  SetField("sysnode_id", CommonInfo.ClientSysNode);
  SetField("function_id", kListFunction);
  SetField("fund_account", fundAccount);
  SetField("exchange_type", exchangeType);
  SetField("stock_account", stockAccount);
  SetField("stock_code", stockCode);
  SetField("entrust_no", entrustNo);
  SetField("action_in", 1);
  if (CallTradeFunction(this, kListFunction, true, true) != 0) return false;
  IBizUnpacker* r = GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next()) {
    TRimoCX o;
    o.BusinessFlag = AnswerInt(r, "business_flag");
    o.EntrustStatus = AnswerChar(r, "entrust_status");
    if (!Cancellable(o.BusinessFlag, o.EntrustStatus)) continue;
    o.SequenceNo = orders_->Count();
    o.InitDate = AnswerInt(r, "init_date");
    o.EntrustNo = AnswerInt(r, "entrust_no");
    o.FundAccount = AnswerStr(r, "fund_account");
    o.ExchangeType = AnswerStr(r, "exchange_type");
    o.StockAccount = AnswerStr(r, "stock_account");
    o.StockCode = AnswerStr(r, "stock_code");
    o.EntrustBalance = AnswerFloat(r, "entrust_balance");
    o.EntrustAmount = AnswerInt64(r, "entrust_amount");
    o.Cancelled = '0';
    orders_->Add(std::move(o));
  }
  return orders_->Count() > 0;
}

void TfrmRimocd::ShowOrders(const std::string& stockAccount) {
  hlbDeputy->ClearItems();
  const TRCommonInfo& c = CommonInfo;
  for (int i = 0; i < orders_->Count(); ++i) {
    const TRimoCX& o = *orders_->Items(i);
    if (o.Cancelled != '0') continue;
    if (!stockAccount.empty() && o.StockAccount != stockAccount) continue;
    std::string line = rt::IntToStr(o.InitDate) + "|" + rt::IntToStr(o.EntrustNo) + "|" + o.FundAccount + "|" +
                       TDictService::GetFlagsCaption(c.Dictionary, "open_exchange_type", o.ExchangeType) + "|" +
                       o.StockCode + "|" + TBusinessService::GetBusinessName(c.BusinessList, o.BusinessFlag) + "|" +
                       rt::FormatFloat("0.00", static_cast<double>(o.EntrustAmount)) + "|" +
                       rt::FormatFloat("0.00", o.EntrustBalance) + "|" +
                       TDictService::GetCaption(c.Dictionary, "entrust_status", o.EntrustStatus);
    // The item keeps a copy: the list may be reloaded while the item is shown.
    hlbDeputy->Items.AddObject(line, std::make_shared<TRimoCX>(o));
  }
  if (hlbDeputy->Items.Count() == 1) {
    hlbDeputy->SetItemIndex(0);
    ShowChosenOrder();
  }
}

TfrmRimocd::TRimoCX* TfrmRimocd::FindOrder(int sequenceNo) {
  if (!orders_) return nullptr;
  for (int i = 0; i < orders_->Count(); ++i)
    if (orders_->Items(i)->SequenceNo == sequenceNo) return orders_->Items(i);
  return nullptr;
}

const TfrmRimocd::TRimoCX* TfrmRimocd::ItemOrder(int index) const {
  if (index < 0 || index >= hlbDeputy->Items.Count()) return nullptr;
  return static_cast<const TRimoCX*>(hlbDeputy->Items.Object(index).get());
}

const TfrmRimocd::TRimoCX* TfrmRimocd::SelectedOrder() const { return ItemOrder(hlbDeputy->ItemIndex()); }

bool TfrmRimocd::SendCancel(TRimoCX& order, int& newEntrustNo) {
  const TRCommonInfo& c = CommonInfo;
  const std::string fundAccount = CurrentFundAccount();
  ResetFields();
  SetField("sysnode_id", c.ClientSysNode);
  SetField("function_id", kCancelFunction);
  SetField("branch_no", c.ClientBranchNo);
  SetField("fund_account", fundAccount);
  SetField("exchange_type", order.ExchangeType);
  SetField("entrust_no", order.EntrustNo);
  SetField("stock_code", order.StockCode);
  SetField("stock_account", order.StockAccount);
  if (CallTradeFunction(this, kCancelFunction, true, true) != 0) return false;
  newEntrustNo = AnswerInt(GetBizUnpacker(), "entrust_no");

  // The order for the voucher: the cancelled order, with the stock
  // information of its code on its market. The stock query clears the stock
  // account and, when it fails, leaves the code and name of an earlier answer:
  // the voucher shows the cancelled order's account and code whatever it
  // answered, and no name it did not give.
  TEntrust& e = *entrust_;
  e.EntrustNo = newEntrustNo;
  e.FundAccount = fundAccount;
  e.BranchNo = c.ClientBranchNo;
  e.ClientName = lbCustName->Caption();
  e.ExchangeType = FirstChar(order.ExchangeType);
  if (!e.QueryStockInfo(order.StockCode, "01", '2')) e.StockName.clear();
  e.ExchangeType = FirstChar(order.ExchangeType);
  e.StockAccount = order.StockAccount;
  e.StockCode = order.StockCode;
  e.EntrustAmount = order.EntrustAmount;
  e.EntrustBalance = order.EntrustBalance;
  return true;
}

// ---- the list and its filters

void TfrmRimocd::hlbDeputyClick(TComponent*) {
  if (!Inputs.Confirm({exchangeInput_, stockAccountInput_, codeInput_, entrustNoInput_})) return;
  ShowChosenOrder();
}

void TfrmRimocd::ShowChosenOrder() {
  const TRimoCX* o = SelectedOrder();
  if (!o) return;
  const TRimoCX shown = *o;
  HedEntrustNo->SetText(rt::IntToStr(shown.EntrustNo));
  hedStockCode->SetText(shown.StockCode);
  int i = hcmbExchangeType->IndexOfValue(shown.ExchangeType);
  if (i >= 0) hcmbExchangeType->SetItemIndex(i);
  i = hcbStkAcco->IndexOfValue(shown.StockAccount);
  if (i >= 0) hcbStkAcco->SetItemIndex(i);
  // The inputs show the chosen order: they are what their validations would
  // take for it (none reloads for the order selected), and the order is
  // chosen for the client accepted now.
  for (TAcceptedInput* input : {entrustNoInput_, codeInput_, exchangeInput_, stockAccountInput_}) input->Accept();
  chosenInput_->Accept();
}

void TfrmRimocd::hlbDeputyKeyDown(TComponent*, std::uint16_t& key, TShiftState shift) {
  if (key == VK_RETURN && !shift.Shift && !shift.Alt && !shift.Ctrl) {
    hlbDeputyClick(hlbDeputy);
    if (hlbDeputy->CanFocus()) hlbDeputy->SetFocus();
  }
  if (key == 0) key = kKeyDown;
  if (key == kKeyPageDown) {
    QueryOrders("", "", "", 0);
    ShowOrders("");
  }
}

void TfrmRimocd::hcbStkAccoEnter(TComponent*) {
  hedStockCode->SetText("");
  HedEntrustNo->SetText("");
  hcbStkAcco->Reset();
  hedStockCode->Reset();
}

void TfrmRimocd::hcbStkAccoValidate(TComponent*, bool&) {
  QueryOrders("", "", "", 0);
  ShowOrders(hcbStkAcco->Value());
}

void TfrmRimocd::hedStockCodeValidate(TComponent*, bool&) {
  const TRimoCX* o = SelectedOrder();
  if (o && o->StockCode == hedStockCode->Text()) return;
  QueryOrders(hcmbExchangeType->Value(), hcbStkAcco->Value(), hedStockCode->Text(), 0);
  ShowOrders(hcbStkAcco->Value());
}

void TfrmRimocd::HedEntrustNoValidate(TComponent*, bool&) {
  // A text that is no whole number asks for no particular order.
  const int entrustNo = rt::StrToIntDef(rt::Trim(HedEntrustNo->Text()), 0);
  const TRimoCX* o = SelectedOrder();
  if (o && o->EntrustNo == entrustNo) return;
  QueryOrders(hcmbExchangeType->Value(), hcbStkAcco->Value(), hedStockCode->Text(), entrustNo);
  ShowOrders(hcbStkAcco->Value());
}

// ---- buttons

bool TfrmRimocd::OrderChosen() {
  const int count = hlbDeputy->Items.Count();
  if (count == 0 || (count > 1 && hlbDeputy->ItemIndex() < 0)) {
    MsgBox(kNoneSelected, kWarning, MB_OK);
    return false;
  }
  if (count == 1 && hlbDeputy->ItemIndex() != 0) {
    // The only order listed is the one OK takes.
    hlbDeputy->SetItemIndex(0);
    chosenInput_->Accept();
  }
  return true;
}

void TfrmRimocd::btnOKClick(TComponent*) {
  if (!OrderChosen()) return;
  // What was typed or chosen and not confirmed is confirmed now, as leaving
  // it would: another account, a filter that loads other orders. Then the
  // order chosen must be one listed for the client accepted now.
  if (!Inputs.Confirm({exchangeInput_, stockAccountInput_, codeInput_, entrustNoInput_}) || !OrderChosen()) return;
  const TRimoCX* shown = SelectedOrder();
  TRimoCX* order = shown ? FindOrder(shown->SequenceNo) : nullptr;
  if (!order) {
    MsgBox(kNoneSelected, kWarning, MB_OK);
    return;
  }
  if (order->EntrustNo <= 0 || order->StockCode.empty()) return;
  if (!Inputs.Confirm({chosenInput_})) return;

  // A copy: the window handles messages while it waits for the back end.
  TRimoCX cancelled = *order;
  int newEntrustNo = 0;
  if (!SendCancel(cancelled, newEntrustNo)) {
    MsgBox("警告：撤销委托失败！", kWarning, MB_OK);
    return;
  }
  PrintBusinessVoucher(this, kVoucher, entrust_->SerialNo, entrust_.get(), "1", " ", " ");
  TRimoCX* done = FindOrder(cancelled.SequenceNo);
  if (done && done->EntrustNo == cancelled.EntrustNo && done->ExchangeType == cancelled.ExchangeType)
    done->Cancelled = '1';
  MsgBox("操作成功！委托编号:" + rt::IntToStr(newEntrustNo), kPrompt, MB_OK);
  hedStockCode->SetText("");
  HedEntrustNo->SetText("");
  ShowOrders("");
  if (hcmbExchangeType->CanFocus()) hcmbExchangeType->SetFocus();
}

void TfrmRimocd::btnCancelClick(TComponent*) {
  // A Cancel held while the window waited acts as it would have then.
  if (!IdleWhenClicked()) ClearAll();
  else CloseBizForm();
}
