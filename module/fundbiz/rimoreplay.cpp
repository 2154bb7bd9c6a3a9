#include "fundbiz/rimoreplay.h"

#include <optional>

#include "catalogue/flow.h"
#include "forms/stdctrls.h"
#include "frame/hostservices.h"
#include "runtime/strings.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/sysconfig.h"

TfrmRimoreplay::TfrmRimoreplay(TComponent* owner) : TRimoOrderForm(owner) {}

TfrmRimoreplay::~TfrmRimoreplay() = default;

void TfrmRimoreplay::DeclareLayout(THandlerTable& t) {
  TRimoOrderForm::DeclareLayout(t);
  t.Field("lbltradecenter", lbltradecenter);
  t.Field("hcmbTradeCenter", hcmbTradeCenter);
  t.Field("hbtQry", hbtQry);
  t.Field("hbtNext", hbtNext);
  t.Field("btnRepaly", btnRepaly);
  t.Field("btnSearch", btnSearch);
  t.On("hbtQryClick", this, &TfrmRimoreplay::hbtQryClick);
  t.On("hbtNextClick", this, &TfrmRimoreplay::hbtNextClick);
  t.On("btnRepalyClick", this, &TfrmRimoreplay::btnRepalyClick);
  t.On("btnSearchClick", this, &TfrmRimoreplay::btnSearchClick);
  t.On("hedFundAccountChange", this, &TfrmRimoreplay::hedFundAccountChange);
}

// ---- life

void TfrmRimoreplay::InitBizForm() {
  TBusiForm::InitBizForm();
  entrust_ = std::make_unique<TEntrust>(this);
  sysConfig_ = std::make_unique<TSysConfigList>(this);
  fund_ = std::make_unique<TFund>(this);
  clientInfo_ = std::make_unique<TClientInfo>(this);
  orders_ = std::make_unique<TQueryList>();
  // The first tab locates the chosen fund account of a client id and reads no
  // identity card; the returns tab locates that of a client id or a card.
  // An empty account, validated, works through a trade centre.
  SetUpWindow("5", false, "56", {.EmptyIsInput = true});
}

std::vector<TAcceptedInput*> TfrmRimoreplay::DeclareNodeInputs(TAcceptedInput* account) {
  // The centre chosen is taken by the load that goes to it; with an account
  // typed there is none.
  centreInput_ = Inputs.Declare(hcmbTradeCenter, {account}, {.ByValidation = false, .Optional = true});
  return {centreInput_};
}

void TfrmRimoreplay::FreeWorkingObjects() {
  FreeFlows();
  entrust_.reset();
  sysConfig_.reset();
  fund_.reset();
  clientInfo_.reset();
}

void TfrmRimoreplay::FormClose(TComponent*, TCloseAction& action) {
  // The working objects go when the window closes; the order list with the window.
  FreeWorkingObjects();
  action = TCloseAction::caFree;
}

void TfrmRimoreplay::FormDestroy(TComponent*) {
  FreeWorkingObjects();
  orders_.reset();
}

bool TfrmRimoreplay::AccountTyped() const { return !rt::Trim(hedFundAccount->Text()).empty(); }

bool TfrmRimoreplay::RequestNode(int& node) {
  if (AccountTyped()) {
    const TVerifiedAccount* client = OrdersAccount();
    if (!client) {
      Refuse(hedFundAccount);
      return false;
    }
    node = client->SysNode;
    return true;
  }
  // A trade centre the operator chose among those the empty account, accepted
  // now, loaded.
  if (!ordersAccountInput_->AcceptedNow()) {
    Refuse(hedFundAccount);
    return false;
  }
  const std::optional<int> centre = rt::TryStrToInt(rt::Trim(hcmbTradeCenter->Value()));
  if (!centre) {
    Refuse(hcmbTradeCenter);
    return false;
  }
  node = *centre;
  return true;
}

// ---- trade centres and the account flows

void TfrmRimoreplay::GetTradeCenter() {
  hcmbTradeCenter->ClearItems();
  ResetFields();
  SetField("sysnode_id_t", 0);
  SetField("subsys_id", 3);
  if (CallPubFunction(this, kTradeCentreFunction, true, false) != 0) return;
  IBizUnpacker* r = GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next())
    hcmbTradeCenter->Items.Add(rt::IntToStr(AnswerInt(r, "sysnode_id")) + "|" + AnswerStr(r, "sysnode_name"));
}

void TfrmRimoreplay::hedFundAccountChange(TComponent*) {
  if (AccountTyped()) {
    hcmbTradeCenter->SetEnabled(false);
    hcmbTradeCenter->ClearItems();
  } else {
    hcmbTradeCenter->SetEnabled(true);
  }
  if (orders_) orders_->Clear();
}

void TfrmRimoreplay::hedFundAccountValidate(TComponent*, bool& accept) {
  accept = false;
  // Closed: the flows and their objects are gone.
  if (!ordersAccount_) return;
  if (!AccountTyped()) {
    GetTradeCenter();
    accept = true;
    return;
  }
  // Located (and, for a client id, its fund accounts listed): the trade
  // centres are loaded as for the empty account, the choice staying disabled
  // while an account decides the node.
  if (!ordersAccount_->ValidateAccount(hedStockCode)) return;
  GetTradeCenter();
  accept = true;
}

void TfrmRimoreplay::hedFundAccountSubAccountValidate(TComponent*, bool& accept) {
  accept = false;
  if (!ordersAccount_) return;
  if (!AccountTyped()) {
    ordersAccount_->AcceptEmpty();
    accept = true;
    return;
  }
  accept = ordersAccount_->ValidateSubAccount();
}

// ---- the orders

void TfrmRimoreplay::GetRimoOrderInfo(int page) {
  int node = 0;
  if (!RequestNode(node)) return;
  if (page == 0) {
    orders_->Clear();
    positionStr_.clear();
  }
  const bool withAccount = AccountTyped();
  hbtNext->SetEnabled(!withAccount);
  ResetFields();
  SetField("sysnode_id", node);
  centreInput_->Accept();
  if (withAccount) {
    SetField("fund_account", OrdersAccount()->FundAccount);
  } else {
    SetField("fund_account", std::string());
    SetField("position_str", positionStr_);
  }
  SetField("function_id", kOrdersFunction);
  SetField("action_in", 1);
  SetOrderFilters();
  if (CallTradeFunction(this, kOrdersFunction, true, true) == 0) {
    IBizUnpacker* r = GetBizUnpacker();
    for (r->First(); !r->Eof(); r->Next()) {
      TRimoOrderInfo o = ReadRimoOrderInfo(r, node);
      if (IsListedOrder(o)) orders_->Add(std::move(o));
      // The next page starts after the last row, kept or not.
      positionStr_ = AnswerStr(r, "position_str");
    }
    if (r->RowCount() < kPageRows) hbtNext->SetEnabled(false);
  }
  ShowRimoOrderInfo();
  OrdersListed(true);
}

void TfrmRimoreplay::ShowRimoOrderInfo() {
  IDictionary* dict = CommonInfo.Dictionary;
  ShowOrderRows([dict](const std::string& code) { return TDictService::GetFlagsCaption(dict, "exchange_type", code); });
  btnRepaly->SetEnabled(ListView1->ItemCount() > 0);
}

void TfrmRimoreplay::hbtQryClick(TComponent*) {
  // The account typed and not confirmed is confirmed as leaving the edit would.
  if (Inputs.Confirm({ordersAccountInput_})) GetRimoOrderInfo(0);
}

void TfrmRimoreplay::hbtNextClick(TComponent*) {
  if (Inputs.Confirm({ordersAccountInput_})) GetRimoOrderInfo(1);
}

// ---- re-sending

void TfrmRimoreplay::btnRepalyClick(TComponent*) {
  // A run only over the orders listed for the client or trade centre and the
  // filters accepted now (what was typed or chosen and not confirmed is
  // confirmed first); each order goes to the node it was loaded from, which
  // holds it. The first page is loaded again after it.
  if (!ConfirmTicked()) return;
  IDictionary* dict = CommonInfo.Dictionary;
  RunTicked(
      kResendFunction,
      [this, dict](const TRimoOrderInfo& o, int result) {
        if (result == 0) return;
        // The answer's error when the back end answered this request; a
        // request that got no answer logs its own result, never the text of an
        // earlier answer still in the reader.
        IBizUnpacker* r = GetBizUnpacker();
        std::string errorNo = AnswerStr(r, "error_no");
        std::string errorInfo;
        if (rt::Trim(errorNo) == rt::IntToStr(result)) errorInfo = AnswerStr(r, "error_info");
        else errorNo = rt::IntToStr(result);
        Log("失败！营业部号：" + rt::IntToStr(o.branch_no) + "。 交易类别：" +
            TDictService::GetFlagsCaption(dict, "exchange_type", o.exchange_type) + "。 委托编号：" +
            rt::IntToStr(o.entrust_no) + "\r\n" + "错  误  号:" + errorNo + "\r\n" + "错误信息:" + errorInfo);
      },
      [](int processed, int succeeded) {
        return "本次重发完成！共处理：" + rt::IntToStr(processed) + "笔, 其中成功" + rt::IntToStr(succeeded) + "笔";
      });
  GetRimoOrderInfo(0);
}

// ---- the returns tab

void TfrmRimoreplay::btnSearchClick(TComponent*) { QueryReturns(btnSearch, "open_exchange_type", false, false); }
