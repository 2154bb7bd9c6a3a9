#pragma once
// TFund: turns what the operator typed into a window's account edit into a
// located client and fund account (function 144029), makes that client the
// window's current client, shows the client's notices through "PopupMsg", and
// reads the fund account's record (144032), the client's fund accounts (143014,
// straight on the window's channel) and balances (201044).
#include <cstdint>
#include <string>

class TBusiForm;
class TQd08IDEdit;

// The fund account's record.
struct TFundAccountInfo {
  std::int32_t branch_no = 0;
  std::string client_id;
  std::int32_t client_group = 0;
  std::int32_t room_code = 0;
  char asset_prop = '\0';
  std::int32_t discount_model = 0;
  std::string en_entrust_way;
  std::string client_rights;
  std::string restriction;
  char fundacct_status = '\0';  // '0' normal
};

class TFund {
 public:
  explicit TFund(TBusiForm* owner) : owner_(owner) {}
  TBusiForm* OwnerForm() const { return owner_; }

  // Locates the account typed in a way ('1' fund account, '2' stock account,
  // '4' bank card, '5' stock account by exchange type, ...). content is the
  // edit's exchange type or content text, bankNo the bank (way '4' only).
  // A failed location clears the window's client.
  bool LocateAccount(char way, const std::string& content, const std::string& bankNo, const std::string& account,
                     bool showError);
  bool GetAccountInfo(const std::string& fundAccount, bool showError);
  // Gives the edit the client's fund accounts to choose from.
  bool FillSubAccounts(TQd08IDEdit* edit, const std::string& clientId);
  // showError '0' shows errors.
  bool QueryBalance(const std::string& moneyType, const std::string& fundAccount, char showError,
                    const std::string& actionStr);

  std::string FundAccount;       // located by LocateAccount
  std::string SysnodeVersion;    // the located account's node version, as answered
  double EnableBalance = 0;      // of the last balance query
  char ContentType = '\0';       // how the client was found (the windows' exchange type)
  std::string AccountContent;    // what the location answered, at most 18 bytes
  TFundAccountInfo AccountInfo;

 private:
  void ShowClientNotices();
  TBusiForm* owner_;
};
