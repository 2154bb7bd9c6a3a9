#include "fundbiz/RiMo_ETFUStockRateCond.h"

#include "frame/hostservices.h"
#include "fundbiz/RiMo_ETFUStockRate.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "services/chosecode.h"
#include "services/clientinfo.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/sysconfig.h"

namespace {

// What the filter dialog's account flow does: it locates what was typed
// (the account record for a client id only, the identity card checked) and
// settles a client id's or a card's chosen fund account; it loads no client,
// verifies no password and fills no order.
TAccountFlowOptions FilterFlowOptions() {
  TAccountFlowOptions o;
  o.CheckCard = true;
  o.RelocatedKinds = "56";
  o.FillEntrust = false;
  return o;
}

// An amount edit's whole number; an empty edit gives `empty`.
std::int32_t AmountOf(const TQd08Edit* edit, std::int32_t empty) {
  const std::string text = rt::Trim(edit->Text());
  if (text.empty()) return empty;
  return static_cast<std::int32_t>(rt::StrToFloatDef(text, 0));
}

}  // namespace

TfrmRiMo_ETFUStockRateCond::TfrmRiMo_ETFUStockRateCond(TComponent* owner) : TCustomForm(owner) {}
TfrmRiMo_ETFUStockRateCond::~TfrmRiMo_ETFUStockRateCond() = default;

void TfrmRiMo_ETFUStockRateCond::DeclareLayout(THandlerTable& t) {
  t.Field("qdIDedt", qdIDedt);
  t.Field("qdwlID", qdwlID);
  t.Field("edtFStockCode", edtFStockCode);
  t.Field("edtCompStock", edtCompStock);
  t.Field("edtBeginAmount", edtBeginAmount);
  t.Field("edtEndAmount", edtEndAmount);
  t.Field("hccbEnBranchNo", hccbEnBranchNo);
  t.Field("hccbEnStatus", hccbEnStatus);
  t.Field("hcmbTradeCenter", hcmbTradeCenter);
  t.Field("btnOK", btnOK);
  t.Field("btnCancle", btnCancle);
  t.On("FormCreate", this, &TfrmRiMo_ETFUStockRateCond::FormCreate);
  t.On("FormDestroy", this, &TfrmRiMo_ETFUStockRateCond::FormDestroy);
  t.On("qdIDedtValidate", this, &TfrmRiMo_ETFUStockRateCond::qdIDedtValidate);
  t.On("qdIDedtSubAccountValidate", this, &TfrmRiMo_ETFUStockRateCond::qdIDedtSubAccountValidate);
  t.On("edtFStockCodeValidate", this, &TfrmRiMo_ETFUStockRateCond::edtFStockCodeValidate);
  t.On("hccbEnBranchNoValidate", this, &TfrmRiMo_ETFUStockRateCond::hccbEnBranchNoValidate);
  t.On("hccbEnStatusValidate", this, &TfrmRiMo_ETFUStockRateCond::hccbEnStatusValidate);
  t.On("hcmbTradeCenterChange", this, &TfrmRiMo_ETFUStockRateCond::hcmbTradeCenterChange);
  t.On("btnOKClick", this, &TfrmRiMo_ETFUStockRateCond::btnOKClick);
}

void TfrmRiMo_ETFUStockRateCond::FormCreate(TComponent*) {
  window_ = dynamic_cast<TfrmRiMo_ETFUStockInfoRate*>(Owner());
  if (!window_) throw rt::Exception("条件选择: the dialog belongs to the fee-rate window");
  fund_ = std::make_unique<TFund>(window_);
  client_ = std::make_unique<TClientInfo>(window_);
  config_ = std::make_unique<TSysConfigList>(window_);
  flow_ = std::make_unique<TAccountFlow>(
      TAccountFlowParts{window_, qdIDedt, fund_.get(), client_.get(), config_.get(), nullptr, nullptr, nullptr,
                        nullptr},
      FilterFlowOptions());
  DeclareInputs();
  LoadTradeCentres();
}

void TfrmRiMo_ETFUStockRateCond::DeclareInputs() {
  const TInputOptions mayStayEmpty{.Optional = true};
  account_ = Inputs.Declare(qdIDedt, {}, {.ByValidation = false, .Optional = true});
  filterInputs_ = {account_};
  for (TQd08Validating* c :
       std::initializer_list<TQd08Validating*>{edtFStockCode, edtCompStock, edtBeginAmount, edtEndAmount})
    filterInputs_.push_back(Inputs.Declare(c, {}, mayStayEmpty));
  // The branches are those of the trade centre chosen: another centre lists
  // others, to be confirmed again.
  tradeCentre_ = Inputs.Declare(hcmbTradeCenter, {}, {.ByValidation = false, .Optional = true});
  branches_ = Inputs.Declare(hccbEnBranchNo, {tradeCentre_}, {.EmptyIsInput = true});
  filterInputs_.push_back(Inputs.Declare(hccbEnStatus, {}, {.EmptyIsInput = true}));
}

void TfrmRiMo_ETFUStockRateCond::LoadTradeCentres() {
  // The trade centres of subsystem 3 (110131), packed here on the window's
  // packer: the twelve columns are declared, but only the node and the
  // subsystem carry a value (no operator, and so no password, goes with it).
  IBizPacker* p = window_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1}, {"op_password", 'S', 15},
                   {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1}, {"function_id", 'I'}, {"menu_id", 'I'},
                   {"branch_no", 'I'}, {"audit_action", 'S', 1}, {"sysnode_id_t", 'I'}, {"subsys_id", 'I'}});
  PackValue(p, "sysnode_id_t", 0);
  PackValue(p, "subsys_id", 3);
  EndColumns(p);
  if (window_->SendRequest(110131, 0, true, false, 0) != 0) return;
  IBizUnpacker* r = window_->GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next())
    hcmbTradeCenter->Items.Add(AnswerStr(r, "sysnode_id") + "|" + AnswerStr(r, "sysnode_name"));
}

void TfrmRiMo_ETFUStockRateCond::FormDestroy(TComponent*) {
  flow_.reset();
  fund_.reset();
  client_.reset();
  config_.reset();
}

void TfrmRiMo_ETFUStockRateCond::hcmbTradeCenterChange(TComponent*) {
  hccbEnBranchNo->ClearItems();
  TBranchService::FillBranchItems(window_->GetBranchList(), hccbEnBranchNo->Items,
                                  rt::StrToIntDef(rt::Trim(hcmbTradeCenter->Value()), 0), 8888);
  tradeCentre_->Accept();
}

void TfrmRiMo_ETFUStockRateCond::hccbEnBranchNoValidate(TComponent*, bool&) {
  if (rt::Trim(hccbEnBranchNo->Text()).empty()) hccbEnBranchNo->CheckAll(true);
}

void TfrmRiMo_ETFUStockRateCond::hccbEnStatusValidate(TComponent*, bool&) {
  if (rt::Trim(hccbEnStatus->Text()).empty()) hccbEnStatus->CheckAll(true);
}

void TfrmRiMo_ETFUStockRateCond::edtFStockCodeValidate(TComponent*, bool&) { ChooseStockCode(window_, edtFStockCode); }

void TfrmRiMo_ETFUStockRateCond::qdIDedtValidate(TComponent*, bool&) {
  // Accept stays as it came: an account that was not found is emptied.
  if (rt::Trim(qdIDedt->Text()).empty()) return;
  if (!flow_->LocateTyped() && flow_->Stopped == TAccountStop::Location) {
    qdIDedt->SetText("");
    qdIDedt->Reset();
  }
}

void TfrmRiMo_ETFUStockRateCond::qdIDedtSubAccountValidate(TComponent*, bool& Accept) {
  Accept = false;
  account_->Withdraw();
  // An empty edit (left empty, or emptied for an account not found) settles
  // on no account.
  const bool noAccount = rt::Trim(qdIDedt->Text()).empty();
  if (!noAccount && !flow_->SettleSubAccount()) return;
  Accept = true;
  // The filter's account is the one located for what the edit shows now.
  account_->Accept();
  // An account decides the node: the trade centre and branches do not apply.
  hcmbTradeCenter->SetEnabled(noAccount);
  hccbEnBranchNo->SetEnabled(noAccount);
}

void TfrmRiMo_ETFUStockRateCond::btnOKClick(TComponent*) {
  // The filter takes only what the dialog accepted now: an input typed or
  // chosen and not confirmed is confirmed first, as leaving it would (an
  // account is located, a code goes through the chooser); one refused keeps
  // the dialog open with the focus on it.
  std::vector<TAcceptedInput*> inputs = filterInputs_;
  if (hccbEnBranchNo->Enabled()) inputs.push_back(branches_);
  if (!Inputs.Confirm(inputs)) {
    SetModalResult(mrNone);
    return;
  }
  RiMo_ETFUStockRate::TRateFilter& f = window_->Filter;
  f.FundAccount.clear();
  f.StockAccount.clear();
  // Only an account still in the edit filters: one emptied since is forgotten.
  if (!rt::Trim(qdIDedt->Text()).empty()) {
    const int kind = qdIDedt->InputKind();
    if (kind != 4) f.FundAccount = fund_->FundAccount;
    if (kind == 1 || kind == 4) f.StockAccount = rt::Trim(fund_->AccountContent);
  }
  f.StockCode = edtFStockCode->Text();
  f.ExchangeType = edtFStockCode->ExchangeType;
  f.ComponentCode = edtCompStock->Text();
  // An amount left empty does not bound the list.
  f.BeginAmount = AmountOf(edtBeginAmount, 0);
  f.EndAmount = AmountOf(edtEndAmount, RiMo_ETFUStockRate::TRateFilter{}.EndAmount);
  f.BranchList = hccbEnBranchNo->Text();
  f.StatusList = hccbEnStatus->Text();
  if (hcmbTradeCenter->Enabled()) f.TradeCenter = rt::StrToIntDef(rt::Trim(hcmbTradeCenter->Value()), 0);
  SetModalResult(mrOk);
}
