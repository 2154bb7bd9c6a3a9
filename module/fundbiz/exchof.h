#pragma once
// TExchArgOf: the fund business's reference tables, loaded from the back end
// once, when a business window creates it: the fund companies (function
// 113003), the fund companies with their transfer agents (113054) and the
// open-fund stock configuration (113076). The order query window turns a code
// into a company name with it.
#include <cstdint>
#include <string>
#include <vector>

#include "services/safelist.h"

class TBusiForm;

// One fund company (113003).
struct TExcharg1 {
  std::string fund_company;  // trimmed
  std::string company_name;
  std::string companysimple_name;
  std::string agency_no;  // at most 9 GBK bytes
  std::uint8_t account_len = 0;
  std::int32_t init_date = 0;  // YYYYMMDD
  char dividend_flag = '\0';
  char exchange_status = '\0';
  char subscribe_type = '\0';
  std::string ofexcharg_flag;
  std::string address;
  std::string phone;
  std::string en_settle_flag;
};

// One fund company with its transfer agent (113054); texts trimmed.
struct TfundCompanyInfo {
  std::string fund_company;
  std::string company_name;
  std::string ta_code;
};

// One open-fund stock configuration record (113076).
struct TOfstkConfig {
  std::string fund_company;
  std::string fund_code;
  char fund_status = '\0';
  std::string en_allow_busin;
};

// The configuration records: a TSafeList of item kind '1', whose items are
// plain records rather than objects. A record holds texts, so only the list's
// own typed operations make and free them (a record's texts go with it): the
// list is no TSafeList to anyone else, so no untyped operation of the base can
// add a block it would mis-free or free a record without its destructor.
class TOfstkConfigList : private TSafeList {
 public:
  TOfstkConfigList() { SetItemKind('1'); }
  ~TOfstkConfigList() override;
  TOfstkConfigList(const TOfstkConfigList&) = delete;
  TOfstkConfigList& operator=(const TOfstkConfigList&) = delete;

  using TSafeList::Count;
  using TSafeList::ItemKind;
  // The list always owns the records it made.
  bool OwnsItems() const { return TSafeList::OwnsItems; }

  // Appends a copy of the record; its index.
  int Add(const TOfstkConfig& record);
  // The record at index (0 to Count() - 1); std::out_of_range beyond.
  const TOfstkConfig& Items(int index) const;
  // Removes and frees one record.
  void Delete(int index);
  // Removes and frees every record.
  void Clear();

 private:
  static void FreeRecord(void* item);
};

class TExchArgOf {
 public:
  // Slots of each of the two fixed tables; answer rows beyond them are not kept.
  static constexpr int kTableSlots = 301;

  // Loads the fund companies and the company/transfer-agent table and, unless
  // skipOfstkConfig, the configuration list, each on the owner's packer and
  // reader. A load that fails has shown its error and leaves its table empty.
  explicit TExchArgOf(TBusiForm* owner, bool skipOfstkConfig = false);
  TExchArgOf(const TExchArgOf&) = delete;
  TExchArgOf& operator=(const TExchArgOf&) = delete;

  // The company name of a fund-company code from the company/transfer-agent
  // table (the first row carrying the trimmed code, case-sensitive), or the
  // code itself, untrimmed, when no row carries it.
  std::string GetCompanyName(const std::string& code) const;

  // The three loads the constructor runs; true when the back end answered.
  // A failed load keeps what its table held.
  bool LoadFundCompanies();
  bool LoadCompanyTa();
  bool LoadOfstkConfig();

  TBusiForm* OwnerForm() const { return owner_; }
  int FundCompanyCount() const { return fundCompanyCount_; }
  int OfstkConfigCount() const { return ofstkConfigCount_; }
  int CompanyTaCount() const { return companyTaCount_; }
  // Rows 0 to the count minus 1; std::out_of_range beyond.
  const TExcharg1& FundCompanies(int index) const;
  const TfundCompanyInfo& CompanyTas(int index) const;
  const TOfstkConfigList& OfstkConfigs() const { return ofstkConfigs_; }

 private:
  TBusiForm* owner_;
  std::vector<TExcharg1> fundCompanies_;
  std::vector<TfundCompanyInfo> companyTas_;
  TOfstkConfigList ofstkConfigs_;
  int fundCompanyCount_ = 0;
  int ofstkConfigCount_ = 0;
  int companyTaCount_ = 0;
};
