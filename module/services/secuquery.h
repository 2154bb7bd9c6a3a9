#pragma once
// TSecuClientInfo: entrust records of a fund account, for the vouchers: the
// ordinary entrusts (function 210112, page by page), the advance entrusts
// (250141, sent to the account's own system node) and the option entrusts
// (212506). It holds the filters of those queries and their rows; every request
// goes through the owner window's packer and TBusiForm::SendRequest, and every
// answer is read through the window's answer reader.
#include <cstdint>
#include <string>

#include "frame/utils.h"

class TBusiForm;

// One entrust answer row; each field is filled from the answer field of its
// name. A text noted [n] keeps at most n GBK bytes of the answer.
struct TEntrustItemInfo {
  std::int32_t batch_no = 0;
  std::int32_t branch_no = 0;
  std::int32_t business_amount = 0;
  double business_balance = 0;
  double business_price = 0;
  std::int32_t init_date = 0;
  std::int64_t entrust_amount = 0;
  char entrust_bs = '\0';
  std::int32_t entrust_no = 0;
  double entrust_price = 0;
  std::string entrust_prop;    // [3]
  char entrust_status = '\0';
  char entrust_type = '\0';
  char exchange_type = '\0';
  std::string fund_account;    // [18]
  std::string money_type;      // [3]
  std::int32_t op_branch_no = 0;
  std::string operator_no;     // [30]
  std::string report_account;  // [15]
  std::int32_t report_no = 0;
  std::string seat_no;         // [8]
  std::string stock_account;   // [15]
  std::string stock_code;      // [8]
  std::string stock_name;      // [32]
  std::string stock_type;      // [4]
  std::int32_t curr_date = 0;
  std::int32_t curr_time = 0;  // the row's time (HHMMSS) in 210112 and 250141
  char op_entrust_way = '\0';
  std::int32_t report_time = 0;
  double clear_balance = 0;
  double prev_balance = 0;
  char report_bs = '\0';
  std::int32_t store_unit = 0;
  std::int32_t report_unit = 0;
  std::int32_t error_no = 0;   // 250141: its return_code
  std::int32_t client_group = 0;
  std::int32_t room_code = 0;
  std::string position_str;    // [32]
  std::string client_id;       // [60]
  std::int32_t withdraw_amount = 0;
  double sopt_tax = 0;
  std::string cancel_serialno;
  std::string sopt_code;
  std::string sopt_name;
  std::int32_t fare_kind = 0;
  double apply_price = 0;
  std::int32_t entrust_time = 0;
  std::int32_t entrust_date = 0;
  std::int32_t end_date = 0;
  std::int32_t begin_date = 0;
  char adventrust_type = '\0';
};

// The rows of one query; deleting an entry frees its record.
class TSecuClientList : public TMyList<TEntrustItemInfo> {
 public:
  void DeleteAll() { Clear(); }
};

class TSecuClientInfo {
 public:
  explicit TSecuClientInfo(TBusiForm* Form);
  TBusiForm* OwnerForm() const { return owner_; }

  // Ordinary entrusts (210112). Continue false empties the entrust list first.
  // Continue true asks for the page after the list's last row: init date and
  // entrust number become that row's, and the last serial number its
  // entrust_no - 1; the rows fetched stay. With an empty list the filters go
  // unchanged. The next page's bound must be a serial number that is positive
  // (0 asks for no bound at all, so the first page would come again) and below
  // the bound the last page was asked for: otherwise there is no next page,
  // nothing is sent and the result is false. So every page continued lowers a
  // positive bound, and paging ends. True when the request succeeded.
  bool QueryEntrusts(bool Continue);
  // The first page and every next page while the last one held RequestNum - 1
  // rows (how the back end marks that more follow) and the next one succeeded;
  // true when the first page succeeded. Ends: a page without rows stops it, and
  // each page after the first lowers a positive bound (QueryEntrusts).
  bool QueryEntrustPages();
  // Advance entrusts (250141), sent to the system node of the fund account
  // (GetAccountNode), else to the node of the branch number, else to the
  // default node; the entrust list is emptied first.
  bool QueryAdvanceEntrusts();
  // Option entrusts (212506, system node 1) into the option entrust list,
  // emptied first. Numbers are read strictly: an answer text that is no number
  // raises rt::EVariantError, and the list is left empty.
  bool QueryOptionEntrusts();
  // The fund account's system node (144067, errors not shown, 5000 ms); 0 when
  // the back end gives none.
  int GetAccountNode(const std::string& FundAccount);

  TSecuClientList EntrustList;        // 210112 and 250141
  TSecuClientList OptionEntrustList;  // 212506

  // ---- filters and counters (sent as)
  std::int32_t RequestNum = 30;      // "request_num"
  std::int32_t RowCount = 0;         // rows in the last 210112 answer
  std::int32_t TotalCount = 0;       // the entrust list's rows after 210112 or 250141
  std::string FundAccount;           // "fund_account"
  std::string StockAccount;          // "stock_account" (210112, 212506)
  std::int32_t BranchNo = 0;         // "branch_no"
  std::string OptExchangeType;       // "exchange_type" (212506)
  std::string StockCode;             // "stock_code" (210112)
  std::string EntrustWay;            // "entrust_way" (210112)
  std::int32_t InitDate = 0;         // "init_date" (250141, 212506); today at creation
  std::int32_t StartSerialNo = 0;    // "start_serial_no" (210112)
  std::int32_t EndSerialNo = 0;      // "end_serial_no" (210112); 0: no bound
  std::int32_t StartBatchNo = 0;     // "start_batch_no" (210112)
  std::int32_t EndBatchNo = 0;       // "end_batch_no" (210112)
  std::int32_t ReportNo = 0;         // "report_no" (212506)
  std::string ExchangeType;          // "exchange_type" (210112)
  std::string EntrustProp;           // "entrust_prop" (210112)
  char EntrustBs = '\0';             // "entrust_bs" (210112)
  std::string EntrustType;           // "entrust_type" (210112)
  std::string EnEntrustStatus;       // "en_entrust_status" (210112)
  std::int32_t BatchNo = 0;          // "batch_no" (210112)
  std::int32_t EntrustNo = 0;        // "entrust_no" (250141)
  std::int32_t ActionIn = 0;         // "action_in" (212506)
  char QueryType = '\0';             // "query_type" (212506)
  std::string PositionStr;           // "position_str" (212506)
  std::string ClientId;              // "client_id" (212506)
  std::string SoptCode;              // "sopt_code" (212506)

 private:
  TBusiForm* owner_;
};
