#include "fundbiz/RiMo_ETFUStockRate.h"

#include <memory>
#include <set>

#include "catalogue/flow.h"
#include "frame/hostservices.h"
#include "frame/resources.h"
#include "fundbiz/RiMo_ETFSetUStockRate.h"
#include "fundbiz/RiMo_ETFUStockRateCond.h"
#include "runtime/strings.h"
#include "services/packing.h"

using namespace RiMo_ETFUStockRate;

namespace {

// Frees a dialog however its use ends.
template <typename T>
struct TDialogHolder {
  T* form;
  ~TDialogHolder() {
    if (form) TComponent::Free(form);
  }
};

std::string StatusCaption(char prevStatus) { return prevStatus == '2' ? "已申报" : "未报"; }

// The column of the rate among the row's sub-items (after the fund account).
constexpr int kRateSubItem = 7;

}  // namespace

void TfrmRiMo_ETFUStockInfoRate::DeclareLayout(THandlerTable& t) {
  t.Field("lvShowInfo", lvShowInfo);
  t.Field("qdbtnCont", qdbtnCont);
  t.Field("qdbtnUpDate", qdbtnUpDate);
  t.Field("qdbtnClose", qdbtnClose);
  t.On("qdbtnContClick", this, &TfrmRiMo_ETFUStockInfoRate::qdbtnContClick);
  t.On("qdbtnUpDateClick", this, &TfrmRiMo_ETFUStockInfoRate::qdbtnUpDateClick);
  t.On("qdbtnCloseClick", this, &TfrmRiMo_ETFUStockInfoRate::qdbtnCloseClick);
  t.On("FormClose", this, &TfrmRiMo_ETFUStockInfoRate::FormClose);
  t.On("FormDestroy", this, &TfrmRiMo_ETFUStockInfoRate::FormDestroy);
}

void TfrmRiMo_ETFUStockInfoRate::InitBizForm() {
  TBusiForm::InitBizForm();
  Filter = TRateFilter{};
}

TfrmRiMo_ETFUStockInfoRate::TETFUStockInfo* TfrmRiMo_ETFUStockInfoRate::RecordOf(const TListItem* item) {
  return item ? static_cast<TETFUStockInfo*>(item->Data.get()) : nullptr;
}

int TfrmRiMo_ETFUStockInfoRate::LoadPage(std::string& position, TQd08ListView* list) {
  ResetFields();
  SetField("fund_account", Filter.FundAccount);
  SetField("stock_account", Filter.StockAccount);
  SetField("exchange_type", Filter.ExchangeType);
  SetField("stock_code", Filter.StockCode);
  SetField("component_code", Filter.ComponentCode);
  SetField("begin_entrust_amount", Filter.BeginAmount);
  SetField("end_entrust_amount", Filter.EndAmount);
  SetField("en_entrust_status", Filter.StatusList);
  SetField("en_branch_no", Filter.BranchList);
  SetField("request_num", kPageRows);
  SetField("position_str", position);
  SetField("sysnode_id", rt::Trim(Filter.FundAccount).empty() ? Filter.TradeCenter : GetCommonInfo().ClientSysNode);
  if (CallTradeFunction(this, 250105, true, false) != 0) return 0;

  IBizUnpacker* r = GetBizUnpacker();
  int rows = 0;
  for (r->First(); !r->Eof(); r->Next()) {
    ++rows;
    auto rec = std::make_shared<TETFUStockInfo>();
    ReadUStockRow(r, *rec, 18);
    rec->prev_status = AnswerChar(r, "prev_status");
    position = AnswerStr(r, "position_str");

    TListItem* item = list->AddItem();
    item->Caption = rec->fund_account;
    item->SubItems.Add(rec->stock_account);
    item->SubItems.Add(rt::IntToStr(rec->entrust_date));
    item->SubItems.Add(rec->stock_code);
    item->SubItems.Add(rec->stock_name);
    item->SubItems.Add(rec->component_code);
    item->SubItems.Add(rec->component_name);
    item->SubItems.Add(rt::IntToStr(rec->entrust_amount));
    item->SubItems.Add(rt::FloatToStr(rec->fare_rate));
    item->SubItems.Add(StatusCaption(rec->prev_status));
    item->Data = rec;
  }
  return rows;
}

void TfrmRiMo_ETFUStockInfoRate::ReloadList() {
  lvShowInfo->ClearItems();  // the records go with their rows
  // A full page asks for the next, from the position the page ended at; a
  // back end whose pages do not move the position on, or bring it back to one
  // asked for before, would be asked for ever.
  std::set<std::string> asked;
  std::string position = "0";
  while (asked.insert(position).second && LoadPage(position, lvShowInfo) >= kPageRows) {
  }
}

bool TfrmRiMo_ETFUStockInfoRate::SaveFareRate(const TETFUStockInfo& record) {
  ResetFields();
  SetField("audit_action", "0");
  SetField("action_in", 0);
  SetField("entrust_date", record.entrust_date);
  SetField("branch_no", record.branch_no);
  SetField("fund_account", record.fund_account);
  SetField("exchange_type", CharText(record.exchange_type));
  SetField("stock_account", record.stock_account);
  SetField("stock_code", record.stock_code);
  SetField("component_code", record.component_code);
  SetField("fare_rate", record.fare_rate);
  SetField("sysnode_id", TBranchService::GetBranchSysNode(GetBranchList(), record.branch_no));
  return CallTradeFunction(this, 250214, true, false) == 0;
}

void TfrmRiMo_ETFUStockInfoRate::qdbtnContClick(TComponent*) {
  TDialogHolder<TfrmRiMo_ETFUStockRateCond> dialog{CreateModuleForm<TfrmRiMo_ETFUStockRateCond>(this)};
  if (dialog.form->ShowModal() == mrOk) ReloadList();
}

void TfrmRiMo_ETFUStockInfoRate::qdbtnUpDateClick(TComponent*) {
  TListItem* item = lvShowInfo->Selected();
  TETFUStockInfo* record = RecordOf(item);
  if (!record) return;
  TDialogHolder<TfrmRiMo_ETFSetUStockRate> dialog{CreateModuleForm<TfrmRiMo_ETFSetUStockRate>(this)};
  TfrmRiMo_ETFSetUStockRate& d = *dialog.form;
  d.edtFundAccount->SetText(record->fund_account);
  d.edtStockAccount->SetText(record->stock_account);
  d.edtFStockCode->SetText(record->stock_code);
  d.edtCompCode->SetText(record->component_code);
  d.edtAmount->SetText(rt::IntToStr(record->entrust_amount));
  // Four decimals, as the edit takes them.
  const std::string shownRate = rt::FormatFloat("0.0000", record->fare_rate);
  d.edtRate->SetText(shownRate);
  // The change goes out only with the rate the dialog accepted now (a number
  // of 0 to 1 with at most four decimals), however the dialog was left.
  if (d.ShowModal() != mrOk || !d.ConfirmRate()) return;
  const double old = record->fare_rate;
  // A rate left as shown is the rate as it was, not its four-decimal picture
  // (0.00125 is shown as 0.0013).
  if (d.edtRate->Text() != shownRate) record->fare_rate = d.edtRate->AsFloat();
  if (SaveFareRate(*record)) {
    MsgBox("认购费用比例修改成功！", "提示", 0);
    if (item->SubItems.Count() > kRateSubItem)
      item->SubItems.SetString(kRateSubItem, rt::FloatToStr(record->fare_rate));
  } else {
    // Not saved: the record keeps the rate the back end holds, as the row shows.
    record->fare_rate = old;
  }
}

void TfrmRiMo_ETFUStockInfoRate::qdbtnCloseClick(TComponent*) { CloseBizForm(); }

void TfrmRiMo_ETFUStockInfoRate::FormClose(TComponent*, TCloseAction& Action) { Action = TCloseAction::caFree; }

void TfrmRiMo_ETFUStockInfoRate::FormDestroy(TComponent*) { lvShowInfo->ClearItems(); }
