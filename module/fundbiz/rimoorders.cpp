#include "fundbiz/rimoorders.h"

#include <algorithm>
#include <tuple>

#include "catalogue/flow.h"
#include "forms/stdctrls.h"
#include "frame/hostservices.h"
#include "runtime/strings.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/sysconfig.h"

namespace {

const char kAllItem[] = "!|全部";
const char kAll[] = "!";

// What makes two rows the same order: what the status query and the re-send
// name, and where they send it.
auto OrderKey(const TRimoOrderInfo& o) {
  return std::make_tuple(o.sysnode_id, o.branch_no, o.exchange_type, o.entrust_no);
}

const TRimoOrderInfo* RowOrder(const TListItem* item) { return static_cast<const TRimoOrderInfo*>(item->Data.get()); }

// The exchange types of the business after the "all" item, which is selected.
void FillExchangeTypeItems(TQd08ComboBox* combo, IDictionary* dict) {
  combo->ClearItems();
  TDictService::FillItemsEx(dict, combo->Items, "open_exchange_type", "2,9,A,H", true);
  combo->Items.Insert(0, kAllItem);
  combo->SetItemIndex(0);
}

// How far the exchange has dealt with a return.
std::string ProcessingState(char status) {
  switch (status) {
    case '0': return "未收到";
    case '1': return "已收到未确认";
    case '2': return "已收到已确认";
    default: return CharText(status);
  }
}

TAccountFlowParts OrderAccountParts(TBusiForm* window, TQd08IDEdit* edit, TAcceptedInput* input, TFund* fund,
                                    TClientInfo* client, TSysConfigList* config, TEntrust* entrust) {
  TAccountFlowParts parts;
  parts.Window = window;
  parts.Edit = edit;
  parts.Fund = fund;
  parts.Client = client;
  parts.Config = config;
  parts.Entrust = entrust;
  parts.Account = input;
  return parts;
}

TAccountFlowOptions OrderAccountOptions(const std::string& relocatedKinds, bool checkCard) {
  TAccountFlowOptions options;
  options.CheckCard = checkCard;
  options.CrossBranchFunction = 0;
  options.PasswordFunction = TOrderAccount::kPasswordFunction;
  options.RelocatedKinds = relocatedKinds;
  options.StatusMessage.Caption = "警告";
  return options;
}

}  // namespace

TRimoOrderInfo ReadRimoOrderInfo(IBizUnpacker* r, std::int32_t sysNode) {
  TRimoOrderInfo o;
  o.sysnode_id = sysNode;
  o.branch_no = AnswerInt(r, "branch_no");
  o.fund_account = AnswerStr(r, "fund_account");
  o.curr_time = AnswerInt(r, "curr_time");
  o.exchange_type = AnswerStr(r, "exchange_type");
  o.stock_account = AnswerStr(r, "stock_account");
  o.stock_code = AnswerStr(r, "stock_code");
  o.business_flag = AnswerInt(r, "business_flag");
  o.entrust_no = AnswerInt(r, "entrust_no");
  o.entrust_balance = AnswerFloat(r, "entrust_balance");
  o.entrust_amount = AnswerFloat(r, "entrust_amount");
  o.send_count = AnswerInt(r, "send_count");
  o.search_flag = AnswerChar(r, "search_flag");
  o.entrust_status = AnswerChar(r, "entrust_status");
  return o;
}

bool IsListedOrder(const TRimoOrderInfo& o) { return o.entrust_status == '2' && o.business_flag > 0; }

// ---- the account flow of one edit

TOrderAccount::TOrderAccount(TBusiForm* window, TQd08IDEdit* edit, TAcceptedInput* input, TFund* fund,
                             TClientInfo* client, TSysConfigList* config, TEntrust* entrust,
                             const std::string& relocatedKinds, bool checkCard)
    : window_(window),
      edit_(edit),
      input_(input),
      fund_(fund),
      entrust_(entrust),
      flow_(OrderAccountParts(window, edit, input, fund, client, config, entrust),
            OrderAccountOptions(relocatedKinds, checkCard)) {}

bool TOrderAccount::ValidateAccount(TQd08Edit* codeEdit) {
  verified_ = TVerifiedAccount{};
  entrust_->FundAccount = "0";
  entrust_->StockAccount.clear();
  codeEdit->Reset();
  return flow_.ValidateAccount();
}

bool TOrderAccount::ValidateSubAccount() {
  verified_ = TVerifiedAccount{};
  if (!flow_.ValidateSubAccount()) return false;
  const TRCommonInfo c = window_->GetCommonInfo();
  verified_.FundAccount = fund_->FundAccount;
  verified_.SysNode = c.ClientSysNode;
  verified_.BranchNo = c.ClientBranchNo;
  return true;
}

void TOrderAccount::AcceptEmpty() {
  flow_.WithdrawClient();
  verified_ = TVerifiedAccount{};
  input_->Accept();
}

const TVerifiedAccount* TOrderAccount::Client() const {
  if (verified_.FundAccount.empty() || rt::Trim(edit_->Text()).empty() || !input_->AcceptedNow()) return nullptr;
  return &verified_;
}

// ---- the window

TRimoOrderForm::TRimoOrderForm(TComponent* owner) : TBusiForm(owner) {}

TRimoOrderForm::~TRimoOrderForm() = default;

void TRimoOrderForm::DeclareLayout(THandlerTable& t) {
  t.Field("PageControl1", PageControl1);
  t.Field("TabSheet1", TabSheet1);
  t.Field("TabSheet2", TabSheet2);
  t.Field("hcmbExchangeType", hcmbExchangeType);
  t.Field("hedFundAccount", hedFundAccount);
  t.Field("hedStockCode", hedStockCode);
  t.Field("hedEntrustNo", hedEntrustNo);
  t.Field("btnAll", btnAll);
  t.Field("btnFall", btnFall);
  t.Field("btnCancel", btnCancel);
  t.Field("MemoMsg", MemoMsg);
  t.Field("ListView1", ListView1);
  t.Field("QdExchangeType", QdExchangeType);
  t.Field("hed2FundAccount", hed2FundAccount);
  t.Field("QdStockCode", QdStockCode);
  t.Field("QdBusinessFlag", QdBusinessFlag);
  t.Field("btnCancel2", btnCancel2);
  t.Field("hlbDeputy", hlbDeputy);
  t.Field("HeaderControl1", HeaderControl1);
  t.On("hedFundAccountValidate", this, &TRimoOrderForm::hedFundAccountValidate);
  t.On("hedFundAccountSubAccountValidate", this, &TRimoOrderForm::hedFundAccountSubAccountValidate);
  t.On("FormClose", this, &TRimoOrderForm::FormClose);
  t.On("FormDestroy", this, &TRimoOrderForm::FormDestroy);
  t.On("btnAllClick", this, &TRimoOrderForm::btnAllClick);
  t.On("btnFallClick", this, &TRimoOrderForm::btnFallClick);
  t.On("btnCancelClick", this, &TRimoOrderForm::btnCancelClick);
  t.On("btnCancel2Click", this, &TRimoOrderForm::btnCancel2Click);
  t.On("hed2FundAccountValidate", this, &TRimoOrderForm::hed2FundAccountValidate);
  t.On("hed2FundAccountSubAccountValidate", this, &TRimoOrderForm::hed2FundAccountSubAccountValidate);
}

void TRimoOrderForm::SetUpWindow(const std::string& ordersRelocated, bool ordersCard,
                                 const std::string& returnsRelocated, TInputOptions ordersAccount) {
  ordersAccount.ByValidation = false;
  ordersAccountInput_ = Inputs.Declare(hedFundAccount, {}, ordersAccount);
  std::vector<TAcceptedInput*> listedAfter = DeclareNodeInputs(ordersAccountInput_);
  listedAfter.insert(listedAfter.begin(), ordersAccountInput_);
  // The filters are taken by the load that uses them, not by a validation of
  // their own; empty, a code or an entrust number filters nothing.
  exchangeInput_ = Inputs.Declare(hcmbExchangeType, {}, {.ByValidation = false});
  codeInput_ = Inputs.Declare(hedStockCode, {}, {.ByValidation = false, .Optional = true});
  entrustNoInput_ = Inputs.Declare(hedEntrustNo, {}, {.ByValidation = false, .Optional = true});
  listedAfter.insert(listedAfter.end(), {exchangeInput_, codeInput_, entrustNoInput_});
  listInput_ = Inputs.Declare(ListView1, listedAfter, {.ByValidation = false});
  returnsAccountInput_ = Inputs.Declare(hed2FundAccount, {}, {.ByValidation = false});

  ordersAccount_ = std::make_unique<TOrderAccount>(this, hedFundAccount, ordersAccountInput_, fund_.get(),
                                                   clientInfo_.get(), sysConfig_.get(), entrust_.get(),
                                                   ordersRelocated, ordersCard);
  returnsAccount_ = std::make_unique<TOrderAccount>(this, hed2FundAccount, returnsAccountInput_, fund_.get(),
                                                    clientInfo_.get(), sysConfig_.get(), entrust_.get(),
                                                    returnsRelocated, true);
  IDictionary* dict = CommonInfo.Dictionary;
  FillExchangeTypeItems(hcmbExchangeType, dict);
  FillExchangeTypeItems(QdExchangeType, dict);
  hedFundAccount->SetText("");
  hedStockCode->SetText("");
  hedEntrustNo->SetText("");
  QdBusinessFlag->ClearItems();
  for (const char* item : {"0|全部", "36|基金转换", "85|基金分拆", "86|基金合并", "99|基金撤单"})
    QdBusinessFlag->Items.Add(item);
  QdBusinessFlag->SetItemIndex(0);
  PageControl1->SetActivePage(TabSheet1);
}

void TRimoOrderForm::FreeFlows() {
  ordersAccount_.reset();
  returnsAccount_.reset();
}

const TVerifiedAccount* TRimoOrderForm::OrdersAccount() const {
  return ordersAccount_ ? ordersAccount_->Client() : nullptr;
}

const TVerifiedAccount* TRimoOrderForm::ReturnsAccount() const {
  return returnsAccount_ ? returnsAccount_->Client() : nullptr;
}

bool TRimoOrderForm::HoldsClick(const TButton* button) const {
  return button == btnCancel || button == btnCancel2 || TBusiForm::HoldsClick(button);
}

void TRimoOrderForm::hed2FundAccountValidate(TComponent*, bool& accept) {
  // The flows go when the window closes (the re-send window) or is destroyed;
  // a validation after that finds nothing to work with.
  accept = false;
  if (!returnsAccount_) return;
  accept = returnsAccount_->ValidateAccount(hedStockCode);
}

void TRimoOrderForm::hed2FundAccountSubAccountValidate(TComponent*, bool& accept) {
  accept = false;
  if (!returnsAccount_) return;
  accept = returnsAccount_->ValidateSubAccount();
}

void TRimoOrderForm::Refuse(TWinControl* control) {
  if (control->CanFocus()) control->SetFocus();
}

bool TRimoOrderForm::ConfirmAccount(const TOrderAccount* account) {
  return account && Inputs.Confirm({account->Input()}) && account->Client();
}

// ---- the orders

void TRimoOrderForm::SetOrderFilters() {
  const std::string exchange = hcmbExchangeType->Value();
  SetField("exchange_type", exchange == kAll ? std::string() : exchange);
  SetField("stock_code", rt::Trim(hedStockCode->Text()).empty() ? std::string() : hedStockCode->Text());
  SetField("entrust_no", rt::Trim(hedEntrustNo->Text()).empty() ? std::string() : hedEntrustNo->Text());
  for (TAcceptedInput* filter : {exchangeInput_, codeInput_, entrustNoInput_}) filter->Accept();
}

void TRimoOrderForm::OrdersListed(bool loaded) {
  if (loaded) listInput_->Accept();
  else listInput_->Withdraw();
}

bool TRimoOrderForm::ConfirmTicked() {
  for (int i = 0; i < ListView1->ItemCount(); ++i)
    if (ListView1->Items(i)->Checked) return Inputs.Confirm({listInput_});
  // Nothing ticked: the run sends nothing, its log and the load after it go
  // as they are.
  return true;
}

void TRimoOrderForm::ShowOrderRows(const std::function<std::string(const std::string&)>& exchangeCaption) {
  TQd08ListView* view = ListView1;
  std::vector<decltype(OrderKey(TRimoOrderInfo{}))> ticked;
  for (int i = 0; i < view->ItemCount(); ++i) {
    const TListItem* item = view->Items(i);
    if (item->Checked && item->Data) ticked.push_back(OrderKey(*RowOrder(item)));
  }
  view->ClearItems();
  IDictionary* dict = CommonInfo.Dictionary;
  for (int i = 0; i < orders_->Count(); ++i) {
    const TRimoOrderInfo& o = *orders_->Items(i);
    TListItem* item = view->AddItem();
    item->Data = std::make_shared<TRimoOrderInfo>(o);
    item->Caption = rt::IntToStr(o.branch_no);
    for (const std::string& cell :
         {rt::IntToStr(o.curr_time), o.fund_account, exchangeCaption(o.exchange_type), o.stock_account, o.stock_code,
          TBusinessService::GetBusinessName(CommonInfo.BusinessList, o.business_flag), rt::IntToStr(o.entrust_no),
          rt::FormatFloat("#0.00", o.entrust_balance), rt::FormatFloat("#0.00", o.entrust_amount),
          TDictService::GetCaption(dict, "entrust_status", o.entrust_status), rt::IntToStr(o.send_count)})
      item->SubItems.Add(cell);
    item->Checked = std::find(ticked.begin(), ticked.end(), OrderKey(o)) != ticked.end();
  }
}

void TRimoOrderForm::RunTicked(int functionId, const std::function<void(const TRimoOrderInfo&, int result)>& logged,
                               const std::function<std::string(int processed, int succeeded)>& summary) {
  MemoMsg->Lines.Clear();
  // The orders of the ticked rows, held here: the window handles messages
  // while it waits for each answer.
  std::vector<std::shared_ptr<TRimoOrderInfo>> ticked;
  for (int i = 0; i < ListView1->ItemCount(); ++i) {
    const TListItem* item = ListView1->Items(i);
    if (item->Checked && item->Data) ticked.push_back(std::static_pointer_cast<TRimoOrderInfo>(item->Data));
  }
  int processed = 0;
  int succeeded = 0;
  for (const std::shared_ptr<TRimoOrderInfo>& o : ticked) {
    ResetFields();
    SetField("sysnode_id", o->sysnode_id);
    SetField("function_id", functionId);
    SetField("branch_no", o->branch_no);
    SetField("exchange_type", o->exchange_type);
    SetField("entrust_no", o->entrust_no);
    ++processed;
    const int result = CallTradeFunction(this, functionId, true, true);
    if (result == 0) {
      ++succeeded;
      for (int i = 0; i < ListView1->ItemCount(); ++i)
        if (RowOrder(ListView1->Items(i)) == o.get()) ListView1->Items(i)->Checked = false;
    }
    logged(*o, result);
  }
  Log(summary(processed, succeeded));
}

void TRimoOrderForm::Log(const std::string& text) {
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find("\r\n", from);
    MemoMsg->Lines.Add(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 2;
  }
}

void TRimoOrderForm::btnAllClick(TComponent*) {
  for (int i = 0; i < ListView1->ItemCount(); ++i) ListView1->Items(i)->Checked = true;
}

void TRimoOrderForm::btnFallClick(TComponent*) {
  for (int i = 0; i < ListView1->ItemCount(); ++i) ListView1->Items(i)->Checked = !ListView1->Items(i)->Checked;
}

void TRimoOrderForm::btnCancelClick(TComponent*) { CloseBizForm(); }

void TRimoOrderForm::btnCancel2Click(TComponent*) { CloseBizForm(); }

// ---- returns

void TRimoOrderForm::QueryReturns(TButton* button, const std::string& exchangeEntry, bool searchedOnly,
                                  bool withState) {
  // Only for the client the tab accepted; an account typed and not confirmed
  // is confirmed as leaving the edit would.
  if (!ConfirmAccount(returnsAccount_.get())) return;
  const TVerifiedAccount account = *returnsAccount_->Client();
  button->SetEnabled(false);
  hlbDeputy->ClearItems();
  ResetFields();
  SetField("sysnode_id", account.SysNode);
  SetField("function_id", kReturnsFunction);
  SetField("branch_no", account.BranchNo);
  SetField("fund_account", account.FundAccount);
  const std::string exchange = QdExchangeType->Value();
  if (exchange != kAll) SetField("exchange_type", exchange);
  SetField("stock_code", QdStockCode->Text());
  SetField("business_flag", rt::StrToIntDef(QdBusinessFlag->Value(), 0));
  if (CallTradeFunction(this, kReturnsFunction, true, true) == 0) {
    const TRCommonInfo& c = CommonInfo;
    IBizUnpacker* r = GetBizUnpacker();
    for (r->First(); !r->Eof(); r->Next()) {
      if (searchedOnly && rt::Trim(AnswerStr(r, "search_serialno")).empty()) continue;
      std::string line =
          AnswerStr(r, "branch_no") + "|" + AnswerStr(r, "return_time") + "|" + AnswerStr(r, "fund_account") + "|" +
          TDictService::GetCaption(c.Dictionary, exchangeEntry, AnswerChar(r, "exchange_type")) + "|" +
          AnswerStr(r, "stock_account") + "|" + AnswerStr(r, "stock_code") + "|" +
          TBusinessService::GetBusinessName(c.BusinessList, AnswerInt(r, "business_flag")) + "|" +
          rt::IntToStr(AnswerInt64(r, "entrust_amount")) + "|" +
          rt::FormatFloat("0.00", AnswerFloat(r, "entrust_balance")) + "|" + AnswerStr(r, "return_info");
      if (withState) line += "|" + ProcessingState(AnswerChar(r, "ofdeal_status"));
      hlbDeputy->Items.Add(line);
    }
  }
  button->SetEnabled(true);
}
