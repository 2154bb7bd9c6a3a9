#include "fundbiz/RiMo_ETFCz.h"

#include "catalogue/flow.h"
#include "catalogue/menufunc.h"
#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/hostservices.h"
#include "frame/waitquery.h"
#include "runtime/strings.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/stkholder.h"
#include "services/sysconfig.h"
#include "vouchers/proof.h"

namespace {

constexpr int kQueryFunction = 250218;
constexpr int kReversalFunction = 250217;
constexpr int kVoucher = 22089;
const char* const kNothingChosen = "当前没有撤单记录被选中!";

void Say(const std::string& text, TMsgDlgType type) { Application().MessageDlg(text, type, mbOK); }

bool NoShiftKey(TShiftState s) { return !s.Shift && !s.Ctrl && !s.Alt; }

}  // namespace

TfrmRiMo_ETFCz::TfrmRiMo_ETFCz(TComponent* owner) : TBusiForm(owner) {}

TfrmRiMo_ETFCz::~TfrmRiMo_ETFCz() = default;

void TfrmRiMo_ETFCz::DeclareLayout(THandlerTable& t) {
  t.Field("hlbDeputy", hlbDeputy);
  t.Field("HeaderControl1", HeaderControl1);
  t.Field("sedAccount", sedAccount);
  t.Field("qdslbID", qdslbID);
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
  t.On("sedAccountValidate", this, &TfrmRiMo_ETFCz::sedAccountValidate);
  t.On("sedAccountSubAccountValidate", this, &TfrmRiMo_ETFCz::sedAccountSubAccountValidate);
  t.On("hlbDeputyClick", this, &TfrmRiMo_ETFCz::hlbDeputyClick);
  t.On("hlbDeputyKeyDown", this, &TfrmRiMo_ETFCz::hlbDeputyKeyDown);
  t.On("hcbStkAccoValidate", this, &TfrmRiMo_ETFCz::hcbStkAccoValidate);
  t.On("HedEntrustNoValidate", this, &TfrmRiMo_ETFCz::HedEntrustNoValidate);
  t.On("hedStockCodeValidate", this, &TfrmRiMo_ETFCz::hedStockCodeValidate);
  t.On("btnOKClick", this, &TfrmRiMo_ETFCz::btnOKClick);
  t.On("btnCancelClick", this, &TfrmRiMo_ETFCz::btnCancelClick);
  t.On("FormShow", this, &TfrmRiMo_ETFCz::FormShow);
  t.On("FormClose", this, &TfrmRiMo_ETFCz::FormClose);
  t.On("FormDestroy", this, &TfrmRiMo_ETFCz::FormDestroy);
}

void TfrmRiMo_ETFCz::InitBizForm() {
  TBusiForm::InitBizForm();
  ClearAll();
  Fund = std::make_unique<TFund>(this);
  ClientInfo = std::make_unique<TClientInfo>(this);
  SysConfig = std::make_unique<TSysConfigList>(this);
  StkHolder = std::make_unique<TStkHolder>(this);
  TDictService::FillItems(CommonInfo.Dictionary, hcmbExchangeType->Items, "open_exchange_type", "2");
  hcmbExchangeType->SetItemIndex(0);
  orders_ = std::make_unique<TMyList<TRimoCX>>();
  Entrust = std::make_unique<TEntrust>(this);
  TAccountFlowParts parts{this, sedAccount, Fund.get(), ClientInfo.get(), SysConfig.get(), Entrust.get(),
                          StkHolder.get(), hcbStkAcco, hcmbExchangeType};
  // The empty account is an input: every client's records.
  accountInput_ = Inputs.Declare(sedAccount, {}, {.ByValidation = false, .EmptyIsInput = true});
  // The filters, each left empty for none (every client has no stock account).
  stockAccountInput_ = Inputs.Declare(hcbStkAcco, {accountInput_}, {.Optional = true});
  codeInput_ = Inputs.Declare(hedStockCode, {accountInput_, stockAccountInput_}, {.Optional = true});
  numberInput_ = Inputs.Declare(HedEntrustNo, {accountInput_, stockAccountInput_}, {.Optional = true});
  // The record chosen: a row of the records listed for the account accepted
  // now (every new account disposes of the rows before it).
  recordInput_ = Inputs.Declare(hlbDeputy, {accountInput_}, {.ByValidation = false});
  parts.Account = accountInput_;
  parts.StockAccount = stockAccountInput_;
  TAccountFlowOptions o;
  o.AcceptEmptyAccount = true;
  o.CrossBranchFunction = kReversalFunction;
  o.PasswordFunction = MenuToFunctionId(CommonInfo.MenuId, '1', " ");
  o.TakeEditExchangeType = false;
  o.RememberBeforeLoad = true;
  o.StatusMessage.StandardDialog = true;
  o.FocusAfterPassword = true;
  o.FillEntrust = false;
  o.HolderStockAccount = "";
  o.NoHolderMessage.StandardDialog = true;
  AccountFlow = std::make_unique<TAccountFlow>(parts, o);
  AccountFlow->OnClientLoaded = [this] { ShowClient(); };
}

void TfrmRiMo_ETFCz::ClearAll() {
  hlbDeputy->ClearItems();
  sedAccount->Reset();
  hcbStkAcco->ClearItems();
  hedStockCode->SetText("");
  HedEntrustNo->SetText("");
  hcmbExchangeType->SetItemIndex(-1);
  for (TLabel* label : {lbCustName, lbIDKind, lbID, lbFundaccount}) label->SetCaption("");
}

// ---- the account

void TfrmRiMo_ETFCz::sedAccountValidate(TComponent*, bool& accept) {
  accept = false;
  hedStockCode->Reset();
  hcbStkAcco->Reset();
  // Another account: the client accepted before and his records go.
  ForgetClient();
  accept = AccountFlow->ValidateAccount();
  // " " for an empty account (every client).
  CurrentFundAccount = AccountFlow->FundAccount;
}

void TfrmRiMo_ETFCz::sedAccountSubAccountValidate(TComponent*, bool& accept) {
  accept = AccountFlow->ValidateSubAccount();
  CurrentFundAccount = AccountFlow->FundAccount;
  PassResult = AccountFlow->PassResult;
  if (rt::Trim(sedAccount->Text()).empty()) {
    // The empty account serves every client, whether or not the cross-branch
    // rules let it through: the current fund account stays " " and the
    // records of every client can be filtered (none of an earlier client are
    // left: its validation disposed of them).
    accountInput_->Accept();
    return;
  }
  switch (AccountFlow->Stopped) {
    // The password passed: the client's records, whatever the stock accounts.
    case TAccountStop::Holders: accountInput_->Accept(); [[fallthrough]];
    case TAccountStop::None:
      QueryOrders("", "", 0, "");
      ShowOrders();
      break;
    // Refused: nobody is served and nobody's records are listed (the labels
    // keep showing whom the refusal was about).
    default: WithdrawClient(); break;
  }
}

void TfrmRiMo_ETFCz::ShowClient() {
  lbFundaccount->SetCaption(Fund->FundAccount);
  lbCustName->SetCaption(ClientInfo->client_name);
  lbIDKind->SetCaption(TDictService::GetCaption(CommonInfo.Dictionary, "id_kind", ClientInfo->id_kind));
  lbID->SetCaption(ClientInfo->id_no);
  Entrust->ClientId = ClientInfo->client_id;
  hcmbExchangeType->SetItemIndex(0);
}

void TfrmRiMo_ETFCz::ForgetClient() {
  for (TLabel* label : {lbCustName, lbIDKind, lbID, lbFundaccount}) label->SetCaption("");
  WithdrawClient();
}

void TfrmRiMo_ETFCz::WithdrawClient() {
  Entrust->ClientId.clear();
  if (orders_) DisposeOrders();
}

bool TfrmRiMo_ETFCz::AccountAccepted() const { return accountInput_ && accountInput_->AcceptedNow(); }

bool TfrmRiMo_ETFCz::IsIdle() const { return !sedAccount || rt::Trim(sedAccount->Text()).empty(); }

// ---- the records

void TfrmRiMo_ETFCz::DisposeOrders() {
  hlbDeputy->ClearItems();
  orders_->Clear();
}

void TfrmRiMo_ETFCz::QueryOrders(const std::string& exchangeType, const std::string& stockAccount, int entrustNo,
                                 const std::string& stockCode) {
  DisposeOrders();
  // No account accepted now (none validated, a client refused, another
  // account typed, Cancel): no records to list.
  if (!AccountAccepted()) return;
  TWaitQueryScope wait("正在读取数据，请等待...", 1);
  ResetFields();
  SetField("branch_no", CommonInfo.ClientBranchNo);
  SetField("fund_account", CurrentFundAccount);
  SetField("exchange_type", exchangeType);
  SetField("stock_account", stockAccount);
  SetField("stock_code", stockCode);
  SetField("sysnode_id", CommonInfo.ClientSysNode);
  SetField("entrust_no", entrustNo);
  if (CallTradeFunction(this, kQueryFunction, true, true) != 0) return;
  IBizUnpacker* r = GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next()) {
    const int flag = AnswerInt(r, "business_flag");
    if (AnswerChar(r, "clear_flag") != '0' || (flag != 82 && flag != 84)) continue;
    auto record = std::make_unique<TRimoCX>();
    record->SequenceNo = orders_->Count();
    record->init_date = AnswerInt(r, "init_date");
    record->entrust_no = AnswerInt(r, "entrust_no");
    record->fund_account = AnswerStr(r, "fund_account");
    record->exchange_type = AnswerStr(r, "exchange_type");
    record->stock_account = AnswerStr(r, "stock_account");
    record->stock_code = AnswerStr(r, "stock_code");
    record->stock_name = AnswerStr(r, "stock_name");
    record->business_flag = flag;
    record->entrust_amount = AnswerInt(r, "entrust_amount");
    record->entrust_balance = AnswerFloat(r, "entrust_balance");
    record->ta_serialno = AnswerStr(r, "ta_serialno");
    orders_->Add(std::move(record));
  }
}

void TfrmRiMo_ETFCz::ShowOrders() {
  hlbDeputy->ClearItems();
  for (int i = 0; i < orders_->Count(); ++i) {
    TRimoCX* o = orders_->Items(i);
    if (o->Reversed != "0") continue;
    const std::string text =
        rt::IntToStr(o->init_date) + "|" + rt::IntToStr(o->entrust_no) + "|" + o->fund_account + "|" +
        TDictService::GetFlagsCaption(CommonInfo.Dictionary, "open_sz_exchange_type", o->exchange_type) + "|" +
        o->stock_code + "|" + TBusinessService::GetBusinessName(CommonInfo.BusinessList, o->business_flag) + "|" +
        rt::IntToStr(o->entrust_amount) + "|" + rt::FormatFloat("0.00", o->entrust_balance) + "|" + o->ta_serialno;
    // The row refers to the record the list owns.
    hlbDeputy->Items.AddObject(text, std::shared_ptr<void>(std::shared_ptr<void>(), o));
  }
  hlbDeputy->SetItemIndex(0);
  hlbDeputyClick(hlbDeputy);
}

TfrmRiMo_ETFCz::TRimoCX* TfrmRiMo_ETFCz::FindOrder(int sequenceNo) const {
  for (int i = 0; i < orders_->Count(); ++i)
    if (orders_->Items(i)->SequenceNo == sequenceNo) return orders_->Items(i);
  return nullptr;
}

TfrmRiMo_ETFCz::TRimoCX* TfrmRiMo_ETFCz::SelectedOrder() const {
  const int row = hlbDeputy->ItemIndex();
  if (row < 0) return nullptr;
  return static_cast<TRimoCX*>(hlbDeputy->Items.Object(row).get());
}

void TfrmRiMo_ETFCz::hlbDeputyClick(TComponent*) {
  const TRimoCX* o = SelectedOrder();
  if (!o) return;
  HedEntrustNo->SetText(rt::IntToStr(o->entrust_no));
  hedStockCode->SetText(o->stock_code);
  hcmbExchangeType->SetItemIndex(hcmbExchangeType->IndexOfValue(o->exchange_type));
  // The filters show the chosen record's number and code: their validation
  // would find nothing to do.
  numberInput_->Accept();
  codeInput_->Accept();
  recordInput_->Accept();
}

void TfrmRiMo_ETFCz::hlbDeputyKeyDown(TComponent* sender, std::uint16_t& key, TShiftState shift) {
  if (key != VK_RETURN || !NoShiftKey(shift)) return;
  hlbDeputyClick(sender);
  if (hlbDeputy->CanFocus()) hlbDeputy->SetFocus();
}

// ---- the filters

void TfrmRiMo_ETFCz::hcbStkAccoValidate(TComponent*, bool&) { hedStockCode->Reset(); }

void TfrmRiMo_ETFCz::HedEntrustNoValidate(TComponent*, bool&) {
  const int typed = rt::StrToIntDef(rt::Trim(HedEntrustNo->Text()), 0);
  if (const TRimoCX* o = SelectedOrder(); o && o->entrust_no == typed) return;
  QueryOrders(hcmbExchangeType->Value(), hcbStkAcco->Value(), typed, hedStockCode->Text());
  ShowOrders();
}

void TfrmRiMo_ETFCz::hedStockCodeValidate(TComponent*, bool&) {
  if (const TRimoCX* o = SelectedOrder(); o && o->stock_code == hedStockCode->Text()) return;
  QueryOrders(hcmbExchangeType->Value(), hcbStkAcco->Value(), 0, hedStockCode->Text());
  ShowOrders();
}

// ---- the reversal

bool TfrmRiMo_ETFCz::SendReversal(const TRimoCX& record, int& entrustNo) {
  // Without an accepted client the window serves nobody: the identity of the
  // last client it served does not go with another client's record.
  const bool client = !rt::Trim(CurrentFundAccount).empty();
  ResetFields();
  SetField("branch_no", CommonInfo.ClientBranchNo);
  SetField("fund_account", CurrentFundAccount);
  SetField("exchange_type", record.exchange_type);
  SetField("sysnode_id", CommonInfo.ClientSysNode);
  SetField("original_serialno", record.ta_serialno);
  SetField("id_kind", client ? CharText(ClientInfo->id_kind) : std::string());
  SetField("id_no", client ? ClientInfo->id_no : std::string());
  if (CallTradeFunction(this, kReversalFunction, true, true) != 0) return false;

  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  entrustNo = AnswerInt(r, "entrust_no");
  TEntrust& e = *Entrust;
  e.EntrustNo = entrustNo;
  e.FundAccount = CurrentFundAccount;
  e.StockAccount = rt::CutAtZero(record.stock_account);
  e.ClientName = lbCustName->Caption();
  e.QueryStockInfo(record.stock_code, "01", '2');
  e.StockName = record.stock_name;
  e.EntrustAmount = record.entrust_amount;
  return true;
}

void TfrmRiMo_ETFCz::btnOKClick(TComponent*) {
  // What was typed or chosen and not confirmed is confirmed now, as leaving
  // it would: the account (its client's records listed, the first chosen),
  // the stock account, the filters (the records listed again). The first
  // one not accepted ends the click with the focus on it.
  if (!Inputs.Confirm({codeInput_, numberInput_})) return;
  const TRimoCX* chosen = SelectedOrder();
  TRimoCX* record = chosen ? FindOrder(chosen->SequenceNo) : nullptr;
  if (!record) {
    Say(kNothingChosen, TMsgDlgType::mtWarning);
    return;
  }
  if (record->entrust_no <= 0 || record->stock_code.empty()) return;
  // Only a record chosen among those listed for the account accepted now.
  if (!Inputs.Confirm({recordInput_})) return;
  int entrustNo = 0;
  if (!SendReversal(*record, entrustNo)) {
    Say("警告：撤销委托失败！", TMsgDlgType::mtError);
    return;
  }
  PrintBusinessVoucher(this, kVoucher, Entrust->SerialNo, Entrust.get(), "1", " ", " ");
  record->Reversed = "1";
  Say("操作成功！委托编号:" + rt::IntToStr(entrustNo), TMsgDlgType::mtInformation);
  hedStockCode->SetText("");
  HedEntrustNo->SetText("");
  ShowOrders();
  if (hcmbExchangeType->CanFocus()) hcmbExchangeType->SetFocus();
}

void TfrmRiMo_ETFCz::btnCancelClick(TComponent*) {
  // A Cancel held while the window waited acts as it would have then.
  if (IdleWhenClicked()) {
    CloseBizForm();
    return;
  }
  ClearAll();
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
  hlbDeputy->ClearItems();
}

// ---- the form

void TfrmRiMo_ETFCz::FormShow(TComponent*) {
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

void TfrmRiMo_ETFCz::FormClose(TComponent*, TCloseAction& action) {
  SetClientInput(FirstChar(sedAccount->Way()));
  action = TCloseAction::caFree;
}

void TfrmRiMo_ETFCz::FormDestroy(TComponent*) {
  AccountFlow.reset();
  Fund.reset();
  ClientInfo.reset();
  SysConfig.reset();
  StkHolder.reset();
  if (orders_) DisposeOrders();
  orders_.reset();
  Entrust.reset();
}
