#pragma once
// TSysArg: the back end's system arguments (function 110002) in one fixed
// record that the vouchers read.
#include <cstdint>
#include <string>

class TBusiForm;

// Texts are held as their zero-terminated fields of the widths below hold them:
// at most width - 1 GBK bytes, cut on a character boundary.
struct TSysArgInfo {
  static constexpr int CompanyNameWidth = 65;
  static constexpr int UserIdWidth = 31;
  static constexpr int BranchNameWidth = 33;
  static constexpr int SystemNameWidth = 65;

  std::int32_t branch_no = 0;   // the branch that answered
  std::int32_t company_no = 0;
  std::string company_name;     // the vouchers' title
  std::string user_id;          // the back end's user id
  std::string branch_name;
  std::int32_t init_date = 0;   // the business date, YYYYMMDD
  char sys_status = '\0';
  std::string system_name;
};

class TSysArg {
 public:
  explicit TSysArg(TBusiForm* owner);
  ~TSysArg();
  TSysArg(const TSysArg&) = delete;
  TSysArg& operator=(const TSysArg&) = delete;

  // Queries the back end and refills the record, which stays owned by this
  // object; after a failed query it holds zeros.
  TSysArgInfo* GetSysArg();

 private:
  TBusiForm* owner_;
  TSysArgInfo* info_;
};
