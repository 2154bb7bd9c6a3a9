#pragma once
// TStockProof: the data of a business voucher. It gathers one voucher into the
// fixed record TProofStockData, either from the business window's order
// (TEntrust) or by querying the client, the fund account and one entrust
// record, and turns the record into the named values of the voucher engine
// (TAutoPrt) that the templates and the report module read.
//
// Fields noted [n] keep at most n GBK bytes of what is copied into them, cut
// on a character boundary (TProofStockData::Fit).
#include <cstdint>
#include <string>

#include "services/clientinfo.h"
#include "services/fund.h"
#include "services/secuquery.h"
#include "services/sysarg.h"
#include "vouchers/proof.h"

class TEntrust;

struct TProofStockData {
  // A text as a field of at most n bytes keeps it.
  static std::string Fit(const std::string& text, std::size_t n);

  std::int32_t branch_no = 0;
  std::int32_t date = 0;  // YYYYMMDD
  std::int32_t time = 0;  // HHMMSS
  std::int32_t curr_date = 0;
  std::int32_t curr_time = 0;
  std::int32_t entrust_time = 0;
  std::int32_t serial_no = 0;
  std::string operator_no;  // [32]
  char entrust_way = '\0';
  std::int32_t op_branch_no = 0;
  std::string client_id;  // [60]
  std::string fund_account;
  std::string client_name;  // [14]
  char fundacct_status = '\0';
  std::string nationality;
  char id_kind = '\0';
  std::string id_no;      // [18]
  std::string fund_card;  // [16]
  std::int32_t client_group = 0;
  std::int32_t room_code = 0;
  std::string allow_entrust_way;  // [16]
  std::string client_rights;      // [16]
  std::string restriction;        // [16]
  std::int32_t open_date = 0;
  std::string zipcode;    // [6]
  std::string address;    // [60]
  std::string phonecode;  // [30]
  std::string stock_account_sha, stock_account_shb, stock_account_sza, stock_account_szb;  // [11]
  std::int32_t broker_account = 0;
  std::string bank_no;  // [4]
  char money_type = '\0';
  std::string remark;  // [100]
  double pre_balance = 0, occur_balance = 0, post_balance = 0, current_balance = 0;
  double foregift_balance = 0, mortgage_balance = 0, frozen_balance = 0, unfrozen_balance = 0;
  double enable_balance = 0, fetch_balance = 0, fetch_cash = 0, asset = 0;
  double interest = 0, pre_interest = 0, pre_fine = 0, pre_interest_tax = 0;
  std::int32_t start_date = 0;
  std::int32_t valid_date = 0;
  char fetch_way = '\0';
  std::string stock_account;  // [11]
  std::string stock_code;     // [6]
  std::string stock_name;     // [8]
  std::int32_t store_unit = 0;
  std::int32_t entrust_no = 0;
  std::string entrust_no_text;  // the entrust number as given, when it is no whole number
  char entrust_bs = '\0';
  char entrust_type = '\0';
  std::string entrust_prop;  // [3]
  double entrust_price = 0;
  std::int64_t entrust_amount = 0;
  char entrust_status = '\0';
  std::int32_t entrust_num = 0;
  std::int32_t start_no = 0;
  double entrust_balance = 0;
  double business_balance = 0;
  std::int64_t occur_amount = 0;
  double occur_amount_value = 0;  // its real form
  std::int64_t pre_amount = 0;
  double pre_amount_value = 0;
  std::int64_t current_amount = 0;
  std::int64_t enable_amount = 0;
  double enable_amount_value = 0;
  std::int64_t amount_sum = 0;
  std::string entrust_price_temp;
  std::string bond_name;       // [8]
  std::string exchange_name;   // [10]
  std::string company_name;    // [64]
  std::string branch_name;     // [64]
  std::string busi_name;       // [20]
  std::string lstentrust;
  std::string component_code;  // [6]
  std::string component_name;  // [32]
  double expire_year_rate = 0;
  double preterm_year_rate = 0;
  std::string purchase_id;    // [16]
  std::string purchase_name;  // [32]
  std::string sopt_code;
  std::string sopt_name;
  std::int32_t end_date = 0;
  std::int32_t valid_time = 0;
  std::int32_t begin_date = 0;
  char adventrust_type = '\0';
};

// LoadData's entrust number that asks for no entrust query.
constexpr std::int32_t kNoEntrustQuery = -20010525;

class TStockProof : public TProof {
 public:
  explicit TStockProof(TBusiForm* form);
  ~TStockProof() override;

  // Zeroes the record.
  void Clear() override;
  // Empties the engine's value table and sets every voucher value from the
  // record (the system arguments are asked for the title).
  void FillValues() override;

  // Kind "0" copies the order (LoadFromEntrust); "1" (LoadBySerial), "3"
  // (LoadByEntrustNo) and "4" (LoadOptionEntrust) load the client of the fund
  // account `text` and one entrust record; another kind loads nothing and
  // gives true. False (after "存在多笔记录！") when the entrust query answered
  // no row or several. flag changes nothing.
  bool LoadData(int branchNo, int date, int number, const std::string& text, const std::string& kind,
                char exchangeType, const std::string& flag);
  bool LoadFromEntrust();
  bool LoadBySerial(int branchNo, int number, const std::string& fundAccount);
  bool LoadByEntrustNo(int branchNo, int date, int number, const std::string& fundAccount);
  bool LoadOptionEntrust(int branchNo, int number, const std::string& fundAccount, char exchangeType);

  TEntrust* Entrust = nullptr;  // the window's order, not owned
  TProofStockData Data;
  TSysArg SysArg;
  TClientInfo ClientInfo;
  TFund Fund;
  TSecuClientInfo SecuClientInfo;

 private:
  // The client part shared by the loaders of kinds "1", "3" and "4".
  void LoadClient(const std::string& fundAccount);
  // Copies the one row of an entrust query; false after the message when
  // there is no row or more than one.
  bool TakeOneRow(const TSecuClientList& rows, char kind);
};
