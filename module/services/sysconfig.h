#pragma once
// TSysConfigList: the back office's numbered system configuration items, one
// request each (function 110006), nothing cached. Each item is a one-character
// switch, an integer or a text, set per branch; an item that cannot be read is
// no error, its reader falls back to the item's default of the table below.
#include <cstdint>
#include <string>

#include "runtime/variant.h"

class TBusiForm;

// The configuration items the module reads.
enum TSysConfigNo : int {
  cfgRiskLevelCheck = 1100,     // "0": no client risk-level check
  cfgStatusFIsNormal = 1113,    // "1": a client status "F" counts as normal
  cfgAccountLength = 1129,      // pad length of an account typed in way "2"
  cfgCounterServiceName = 1400, // the cross-branch counter service's name
  cfgCrossBranchByRight = 1402, // "1": cross-branch business by the operator's right alone
  cfgIdCardRequired = 1403,     // "1": individuals identified by their identity card
  cfgEntrustSwitch = 3116,      // read once when an entrust holder is created
  cfgLongInfoSwitch = 5185,     // "1": long-term information is shown
  cfgLongInfoKinds = 5186,      // non-blank: long-term information is shown
};

struct TSysConfigItem {
  int ConfigNo;
  char Kind;             // 'C' one character, 'I' integer, 'S' text
  bool ClientBranch;     // read for the client's branch (else the operator's)
  const char* Default;   // what the reader takes when the item is not found
};

// The nine items, in number order.
extern const TSysConfigItem SysConfigItems[9];
// The entry of an item of the table; raises rt::Exception for another number.
const TSysConfigItem& SysConfigItem(int configNo);
char SysConfigDefaultChar(int configNo);
std::int32_t SysConfigDefaultInt(int configNo);
std::string SysConfigDefaultStr(int configNo);

// How a read of an item ended.
enum class TConfigRead {
  Found,     // the value was read
  NotFound,  // the back end answered, without a row for the branch
  Failed,    // the request failed (the common send has shown why)
};

// Reads one answer column of an item (function 110006) for a branch (0: the
// operator's branch). With one row that row is taken whatever its branch;
// otherwise the last row of the asked branch. value is set only when Found.
TConfigRead ReadSysConfig(TBusiForm* form, int configNo, const std::string& column, int branchNo,
                          rt::Variant& value);

class TSysConfigList {
 public:
  explicit TSysConfigList(TBusiForm* owner) : owner_(owner) {}
  TBusiForm* OwnerForm() const { return owner_; }

  // True when the item was found; value is then the first character of its
  // char_config (the zero character for an empty text). On false value keeps
  // what the caller set.
  bool GetCharConfig(int configNo, char& value, int branchNo = 0);
  bool GetIntConfig(int configNo, std::int32_t& value, int branchNo = 0);
  // str_config, untrimmed.
  bool GetStrConfig(int configNo, std::string& value, int branchNo = 0);
  // Item 1129 for the operator's branch; 0 when not found.
  int GetAccountLength();

 private:
  TBusiForm* owner_;
};
