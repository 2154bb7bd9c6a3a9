#pragma once
// 客户信息查看: the client viewer a business window opens with F5 (the deputies
// of the current client's fund accounts) or F6 (the client's file with its
// identity data and, through the image module "Biz\c_imagedesk.dll" under
// AppDir, its scanned images). The pages offered follow the settings of
// "Data\qdtrade20.ini" under AppDir, section "SUB_PUBLIC":
// "CLIENT_PROPERTY_DEPUTY" (default "1"; "0" hides the deputies),
// "CLIENT_PROPERTY_FILE" (default "0"; "0" hides the file) and
// "CLIENT_PROPERTY_FILE_TYPE" (default "0"; anything else hides the file).
// Each page asks the back end once, when it is first shown; 关闭 pressed
// while it asks closes the viewer once the answer is in.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/form.h"
#include "frame/windowguard.h"
#include "frame/appform.h"
#include "services/imagedesk.h"
#include "system/dynlib.h"

class TBusiForm;
class TLabel;
class TPanel;
class TPageControl;
class TTabSheet;
class TQd08ComboBox;
class TQd08BitBtn;

// One fund account of the client. Its own namespace keeps it apart from the
// account record of the same name (services/fund.h): two classes of one name
// in one program would share their inline members.
namespace clientproperty {
struct TFundAccountInfo {
  std::int32_t BranchNo = 0;
  std::string ClientId;
  std::string FundAccount;
  char FundacctStatus = '\0';
};
}  // namespace clientproperty

// One deputy of a fund account.
struct TDeputyInfo {
  std::string FundAccount;
  std::int32_t BranchNo = 0;
  char IdKind = '\0';
  std::string IdNo;
  std::string DeputyName;
  std::string DeputyRights;
  char DeputyStatus = '\0';
  std::int32_t EndDate = 0;
  std::string ZipCode;
  std::string Address;
  std::string PhoneCode;
  std::string Fax;
  std::string BeepPager;
  std::string EMail;
  std::string Remark;
};

class TfrmClientProperty : public TCustomForm {
 public:
  using TFundAccountInfo = clientproperty::TFundAccountInfo;
  // The owner is the business window whose client is shown.
  explicit TfrmClientProperty(TComponent* owner);
  ~TfrmClientProperty() override;
  const char* ClassName() const override { return "TfrmClientProperty"; }
  // Its handlers run through the guard of the window it belongs to.
  THandlerGuard* HandlerGuard() override { return BusinessWindowGuard(Owner()); }
  void DeclareLayout(THandlerTable& table) override;

  // '0' the deputies (F5), '1' the client's file (F6).
  void SetPageSelector(char page) { pageSelector_ = page; }
  char PageSelector() const { return pageSelector_; }

  void FormShow(TComponent* sender);
  void rzpgcPropertyChange(TComponent* sender);
  void HcbbDeputyChange(TComponent* sender);
  void hbtOKClick(TComponent* sender);

  const std::vector<TFundAccountInfo>& FundAccounts() const { return fundAccounts_; }
  const std::vector<TDeputyInfo>& Deputies() const { return deputies_; }
  bool ImageModuleLoaded() const { return imageModule_.Loaded(); }

  TPageControl* rzpgcProperty = nullptr;
  TTabSheet* rztsDeputy = nullptr;
  TQd08ComboBox* HcbbDeputy = nullptr;
  TLabel* lblFund_acct = nullptr;
  TLabel* lblDeputy_name = nullptr;
  TLabel* lblDeputy_id_kind = nullptr;
  TLabel* lblDeputy_id_no = nullptr;
  TLabel* lblDeputy_rights = nullptr;
  TLabel* lblend_date = nullptr;
  TLabel* lblDeputy_phonecode = nullptr;
  TTabSheet* rztsFile = nullptr;
  TPanel* rzpFile = nullptr;
  TLabel* lb2 = nullptr;
  TLabel* lbFullName = nullptr;
  TLabel* lbIdKind = nullptr;
  TLabel* lbIDNo = nullptr;
  TLabel* lbStatus = nullptr;
  TLabel* lbClientID = nullptr;
  TLabel* lbIDBeginDate = nullptr;
  TLabel* lbOrganFlag = nullptr;
  TLabel* lbIDEndDate = nullptr;
  TQd08BitBtn* hbtOK = nullptr;

 private:
  void LoadDeputies();
  void ShowDeputy(int index);
  void LoadClientFile();
  void LoadImageModule();
  void FreeImageModule();
  IDictionary* Dictionary() const;

  TBusiForm* ownerWindow_ = nullptr;
  std::string clientId_;
  std::string fundAccount_;
  std::vector<TFundAccountInfo> fundAccounts_;
  std::vector<TDeputyInfo> deputies_;
  bool deputyLoaded_ = false;
  bool fileLoaded_ = false;
  char deputySwitch_ = '0';
  char fileSwitch_ = '0';
  char fileTypeSwitch_ = '0';
  char pageSelector_ = '0';
  bool showing_ = false;

  sys::DynLib imageModule_;
  ShowClientImageFn showClientImage_ = nullptr;
  FreeClientImageFn freeClientImage_ = nullptr;
  // What the image module was given, kept until FreeClientImage.
  TRCommonInfo imageInfo_;
  TImageCommonInfo imageRecord_{};
};

// The factory F5 and F6 use (SetClientViewerFactory): the viewer for the
// window, opened on the page.
TCustomForm* CreateClientPropertyViewer(TBusiForm* owner, char page);
