#pragma once
// 盘后网下股票认购费率修改: lists the off-exchange subscriptions of ETFs (paid
// with component stocks) that match a filter, thirty a page (250105), and
// changes the subscription fee rate of one of them (250214). The filter comes
// from the modal 条件选择 dialog (TfrmRiMo_ETFUStockRateCond), the new rate from
// the modal 修改网下股票费率比例 dialog (TfrmRiMo_ETFSetUStockRate).
#include <cstdint>
#include <string>

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "fundbiz/ustockrow.h"

namespace RiMo_ETFUStockRate {

// One subscription of a 250105 answer, attached to its list row (the fund
// account at most 18).
struct TETFUStockInfo : TUStockRow {
  char prev_status = '\0';
};

// What the page requests ask for; the filter dialog writes it.
struct TRateFilter {
  std::string FundAccount;
  std::string StockAccount;
  std::string ExchangeType = " ";  // of the ETF code
  std::string StockCode;           // the ETF code
  std::string ComponentCode;
  std::int32_t BeginAmount = 0;
  std::int32_t EndAmount = 999999999;
  std::string StatusList;
  std::string BranchList;
  std::int32_t TradeCenter = 0;
};

// The rows of a page.
constexpr int kPageRows = 30;

}  // namespace RiMo_ETFUStockRate

class TfrmRiMo_ETFUStockInfoRate : public TBusiForm {
 public:
  using TETFUStockInfo = RiMo_ETFUStockRate::TETFUStockInfo;
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFUStockInfoRate"; }
  void DeclareLayout(THandlerTable& t) override;

  void InitBizForm() override;

  // Empties the list, then loads pages from the first while a page comes full.
  void ReloadList();
  // Sends one page request from `position` and adds its rows to the list; the
  // position becomes that of the last row. The number of answer rows (0 when
  // the request failed).
  int LoadPage(std::string& position, TQd08ListView* list);
  // The rate change of one subscription (250214); true when it was saved.
  bool SaveFareRate(const TETFUStockInfo& record);
  // The record of a list row (null for none).
  static TETFUStockInfo* RecordOf(const TListItem* item);

  void qdbtnContClick(TComponent* Sender);
  void qdbtnUpDateClick(TComponent* Sender);
  void qdbtnCloseClick(TComponent* Sender);
  // A closed window is freed (its rows with it).
  void FormClose(TComponent* Sender, TCloseAction& Action);
  void FormDestroy(TComponent* Sender);

  RiMo_ETFUStockRate::TRateFilter Filter;

  TQd08ListView* lvShowInfo = nullptr;
  TQd08BitBtn* qdbtnCont = nullptr;
  TQd08BitBtn* qdbtnUpDate = nullptr;
  TQd08BitBtn* qdbtnClose = nullptr;
};
