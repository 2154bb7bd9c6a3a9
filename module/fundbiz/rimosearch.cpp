#include "fundbiz/rimosearch.h"

#include "catalogue/flow.h"
#include "forms/stdctrls.h"
#include "fundbiz/exchof.h"
#include "runtime/strings.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/stkholder.h"
#include "services/sysconfig.h"

TfrmRimosearch::TfrmRimosearch(TComponent* owner) : TRimoOrderForm(owner) {}

TfrmRimosearch::~TfrmRimosearch() = default;

void TfrmRimosearch::DeclareLayout(THandlerTable& t) {
  TRimoOrderForm::DeclareLayout(t);
  t.Field("btnSearch", btnSearch);
  t.Field("btnSearch2", btnSearch2);
  t.On("btnSearchClick", this, &TfrmRimosearch::btnSearchClick);
  t.On("btnSearch2Click", this, &TfrmRimosearch::btnSearch2Click);
  t.On("hedStockCodeValidate", this, &TfrmRimosearch::hedStockCodeValidate);
  t.On("hedEntrustNoValidate", this, &TfrmRimosearch::hedEntrustNoValidate);
}

// ---- life

void TfrmRimosearch::InitBizForm() {
  TBusiForm::InitBizForm();
  exchArg_ = std::make_unique<TExchArgOf>(this, false);
  fund_ = std::make_unique<TFund>(this);
  clientInfo_ = std::make_unique<TClientInfo>(this);
  entrust_ = std::make_unique<TEntrust>(this);
  stkHolder_ = std::make_unique<TStkHolder>(this);
  sysConfig_ = std::make_unique<TSysConfigList>(this);
  orders_ = std::make_unique<TQueryList>();
  // The first tab locates the chosen fund account of a client id or an
  // identity card, the returns tab that of a client id.
  // An empty account lists the orders of every client.
  SetUpWindow("56", true, "5", {.Optional = true});
}

void TfrmRimosearch::FormClose(TComponent*, TCloseAction& action) { action = TCloseAction::caFree; }

void TfrmRimosearch::FormDestroy(TComponent*) {
  FreeFlows();
  orders_.reset();
  exchArg_.reset();
  fund_.reset();
  clientInfo_.reset();
  entrust_.reset();
  stkHolder_.reset();
  sysConfig_.reset();
}

// ---- the first tab's account and filters

void TfrmRimosearch::hedFundAccountValidate(TComponent*, bool& accept) {
  accept = ordersAccount_ && ordersAccount_->ValidateAccount(hedStockCode);
}

void TfrmRimosearch::hedFundAccountSubAccountValidate(TComponent*, bool& accept) {
  accept = ordersAccount_ && ordersAccount_->ValidateSubAccount();
  if (accept) GetRimoOrderInfo();
}

void TfrmRimosearch::hedStockCodeValidate(TComponent*, bool&) {
  if (!rt::Trim(hedStockCode->Text()).empty()) GetRimoOrderInfo();
}

void TfrmRimosearch::hedEntrustNoValidate(TComponent*, bool&) {
  if (!rt::Trim(hedEntrustNo->Text()).empty()) GetRimoOrderInfo();
}

// ---- the orders

void TfrmRimosearch::GetRimoOrderInfo() {
  orders_->Clear();
  // An account typed in: the orders of the client accepted for it now, never
  // those of a client refused, not yet checked or typed over since.
  const bool withAccount = !rt::Trim(hedFundAccount->Text()).empty();
  const TVerifiedAccount* account = OrdersAccount();
  if (withAccount && !account) {
    ShowRimoOrderInfo();
    OrdersListed(false);
    Refuse(hedFundAccount);
    return;
  }
  ResetFields();
  const int node = withAccount ? account->SysNode : CommonInfo.ClientSysNode;
  SetField("sysnode_id", node);
  SetField("function_id", kOrdersFunction);
  SetField("action_in", 1);
  if (withAccount) SetField("fund_account", account->FundAccount);
  else SetField("fund_account", 0);
  SetOrderFilters();
  if (CallTradeFunction(this, kOrdersFunction, true, true) == 0) {
    IBizUnpacker* r = GetBizUnpacker();
    for (r->First(); !r->Eof(); r->Next()) {
      TRimoOrderInfo o = ReadRimoOrderInfo(r, node);
      if (IsListedOrder(o)) orders_->Add(std::move(o));
    }
  }
  ShowRimoOrderInfo();
  OrdersListed(true);
}

void TfrmRimosearch::ShowRimoOrderInfo() {
  const TExchArgOf* exchArg = exchArg_.get();
  ShowOrderRows([exchArg](const std::string& code) { return exchArg->GetCompanyName(code); });
  btnSearch->SetEnabled(ListView1->ItemCount() > 0);
}

void TfrmRimosearch::btnSearchClick(TComponent*) {
  // Only the orders listed for what is accepted now; what was typed or chosen
  // and not confirmed is confirmed first, as leaving it would. Each goes to
  // the node its order came from: the returns tab may have located another
  // client since.
  if (!ConfirmTicked()) return;
  RunTicked(
      kStatusFunction,
      [this](const TRimoOrderInfo& o, int result) {
        // A failure was shown by the send.
        if (result != 0) return;
        Log("成功！营业部号：" + rt::IntToStr(o.branch_no) + " 交易类别：" + o.exchange_type + " 委托编号：" +
            rt::IntToStr(o.entrust_no) + "\r\n" + " 查询编号:" + AnswerStr(GetBizUnpacker(), "entrust_no"));
      },
      [](int processed, int succeeded) {
        return "本次查询完成！共处理:" + rt::IntToStr(processed) + "笔,其中成功" + rt::IntToStr(succeeded) + "笔";
      });
  GetRimoOrderInfo();
}

// ---- the returns tab

void TfrmRimosearch::btnSearch2Click(TComponent*) { QueryReturns(btnSearch2, "open_sz_exchange_type", true, true); }
