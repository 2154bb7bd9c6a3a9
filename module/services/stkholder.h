#pragma once
// TStkHolder: the stock holder accounts (securities accounts on the exchanges)
// of a fund account, for a window's stock-account combo box (function 150050).
#include <cstdint>
#include <string>

#include "frame/utils.h"

class TBusiForm;

// One stock holder account. Texts are held as the record's fixed fields hold
// them: at most the field's width less its terminator in GBK bytes, cut on a
// character boundary (fund_account: up to 18 with its length, no terminator).
struct TStkAccount {
  std::int32_t branch_no = 0;
  std::string stock_account;       // 16
  std::string report_account;      // 16
  char exchange_type = '\0';
  std::string internal_account;    // 16
  std::string fund_account;        // up to 18
  char main_flag = '\0';
  std::int32_t ordinal = 0;
  char id_kind = '\0';
  char asset_prop = '\0';
  std::string id_no;               // 33
  std::string holder_name;         // 61
  char holder_kind = '\0';
  char holder_level = '\0';
  char report_level = '\0';
  char holder_status = '\0';
  std::string holder_rights;       // 17
  std::string holder_restriction;  // 65
  char regflag = '\0';
  std::string seat_no;             // 9
  char bondreg = '\0';
  std::int32_t open_date = 0;
  std::string position_str;        // 33
  std::string full_name;           // 65
};

// The accounts in answer order; each record goes with its removal.
using TStkAccoList = TMyList<TStkAccount>;

class TStkHolder {
 public:
  explicit TStkHolder(TBusiForm* owner) : owner_(owner) {}

  // Lists the holder accounts of a fund account; true also for none. A failed
  // query leaves the list empty.
  bool QueryHolders(const std::string& fundAccount, char exchangeType, const std::string& stockAccount,
                    char mainFlag, const std::string& stockCode);

  const TStkAccoList& Accounts() const { return list_; }
  int Count() const { return list_.Count(); }
  const TStkAccount& Items(int index) const { return *list_.Items(index); }

 private:
  TBusiForm* owner_;
  TStkAccoList list_;
  TStkAccount work_;
};
