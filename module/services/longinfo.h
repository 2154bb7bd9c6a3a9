#pragma once
// The client's long-term information: the identity and contact data the back
// office keeps for a client, when the client last confirmed it and the
// paperwork still to be completed. Shown, in a modal window for reading, when
// the back office switches the feature on (items 5185, 5186) and the data needs
// attention: paperwork is pending, or the last confirmation lies more than 1000
// days from today.
#include <cstdint>
#include <string>

#include "forms/form.h"
#include "frame/windowguard.h"

class TBusiForm;
class TLabel;
class TQd08Edit;
class TQd08CheckListBox;
class TQd08BitBtn;

// Reads a one-character configuration item as TSysConfigList::GetCharConfig
// does (the same request and row rule).
bool GetSysConfigChar(TBusiForm* form, int configNo, char& value, int branchNo = 0);

// Shows the client's long-term information when it needs attention.
void ShowClientLongInfo(TBusiForm* form, const std::string& clientId);

// Forgets the process-wide copies of items 5185 and 5186, as a fresh load of
// the module starts.
void ResetClientLongInfoSettings();

class TClientLongInfo {
 public:
  explicit TClientLongInfo(TBusiForm* owner) : owner_(owner) {}
  TBusiForm* OwnerForm() const { return owner_; }

  // Reads the information of client_id (function 143302); false, silently,
  // when the request fails.
  bool GetLongInfo();
  // Pending paperwork, or an out-of-date confirmation.
  bool NeedsShow() const;
  // More than 1000 whole days between confirm_date (today when it is no date)
  // and today, in either direction.
  bool NeedsUpdate() const;

  std::string client_id;
  std::string client_name;
  std::string full_name;
  char client_gender = '\0';
  char id_kind = '\0';
  std::string id_no;
  std::int32_t id_enddate = 0;
  std::int32_t confirm_date = 0;
  std::string account_data;  // one code per pending paperwork item
  std::string home_tel;
  std::string mobile_tel;
  std::string address;

 private:
  TBusiForm* owner_;
};

// 客户长效信息查询: shows one client's long-term information; the operator closes it.
class TfrmLongInfo : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TfrmLongInfo"; }
  // Its handlers run through the guard of the window it belongs to.
  THandlerGuard* HandlerGuard() override { return BusinessWindowGuard(Owner()); }
  void DeclareLayout(THandlerTable& table) override;

  void SetLongInfo(TClientLongInfo* info) { info_ = info; }
  void FormShow(TComponent* sender);
  void ClearInfo();
  void ShowInfo();
  void hbtCancelClick(TComponent* sender);

  TQd08Edit* hedclient_id = nullptr;
  TLabel* lblCustName = nullptr;
  TLabel* lblClientGender = nullptr;
  TLabel* lblIdKind = nullptr;
  TLabel* lblIDNo = nullptr;
  TLabel* lblIDEndDate = nullptr;
  TLabel* lblUpdateDate = nullptr;
  TLabel* lblTIps = nullptr;
  TLabel* lblAddress = nullptr;
  TLabel* lblMobile = nullptr;
  TLabel* lblHomeTel = nullptr;
  TQd08CheckListBox* lstAccountData = nullptr;
  TQd08BitBtn* hbtCancel = nullptr;

 private:
  TBusiForm* OwnerWindow() const;
  TClientLongInfo* info_ = nullptr;
};
