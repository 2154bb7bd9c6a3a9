#pragma once
// 盘后ETF申购: after-hours ETF creation. The client hands in baskets of the
// ETF's component stocks, some of them replaced by cash, and receives ETF
// shares. The window follows the menu of its layout window: 300712 is the
// creation (250215), 300713 the redemption (250216); under any other menu it
// checks no stock type and OK sends nothing. The redemption window
// (RiMo_ETFSh) is this window's twin and changes only what its hooks below
// say.
//
// The road of one creation: the account (the common account flow; credit
// accounts refused), the ETF code (its information and price through the
// window's TEntrust, its basket 250109), the number of baskets (each
// component's delivery in kind and cash replacement, the client's holdings
// and the ETF's maximum cash ratio checked, a failed check confirmed by the
// operator), OK (the ETF's status, the order, a line of the entrust list,
// voucher 15012).
//
// Its inputs, in the window's chain (TBusiForm::Inputs): the account
// (accepted with its client by the account flow), the code, the number of
// baskets. OK sends the order only when every one of them is accepted now.
#include <cstdint>
#include <memory>
#include <string>

#include "frame/busiform.h"
#include "frame/utils.h"
#include "fundbiz/accountflow.h"
#include "services/passwdpop.h"

class TClientInfo;
class TEntrust;
class TFund;
class TLabel;
class TListColumn;
class TPanel;
class TQd08BitBtn;
class TQd08Edit;
class TQd08HeaderControl;
class TQd08IDEdit;
class TQd08ListBox;
class TQd08ListView;
class TQd08SwitchLabel;
class TSysConfigList;

// One component stock of an ETF's basket, as 250109 answers it, with what the
// last basket computation made of it.
struct TCompStock {
  std::string component_code;
  std::string component_name;
  std::int32_t component_amount = 0;  // shares in one basket
  char component_type = '\0';         // kept, not used further
  // '0' no replacement allowed, '1' allowed, '2' required, '3' replacement
  // settled later, '4' required cash (the last two outside Shanghai).
  char replace_flag = '\0';
  double replace_ratio = 0;       // premium ratio of a replacement
  double replace_balance = 0;     // replacement cash per basket
  std::int32_t issue_amount = 0;  // the client's available amount
  // Computed. The delivery is held in 64 bits: the shares of a basket times
  // the number of baskets do not fit in 32.
  std::int64_t DeliveredAmount = 0;  // shares delivered in kind
  double ReplaceCash = 0;            // cash replacing shares
  double Premium = 0;                // the premium part of an allowed replacement
  double close_price = 0;
};

// The basket list: deleting or clearing an entry frees its record.
using TCompStockList = TMyList<TCompStock>;

// The caption of a replace flag ("0不可替代" ... "4非沪市必须现金替代"); any
// other character gives the character itself.
std::string ReplaceFlagText(char flag);

constexpr int kEtfCreationMenu = 300712;
constexpr int kEtfRedemptionMenu = 300713;

class TfrmRiMo_ETFSg : public TBusiForm {
 public:
  explicit TfrmRiMo_ETFSg(TComponent* owner);
  ~TfrmRiMo_ETFSg() override;
  const char* ClassName() const override { return "TfrmRiMo_ETFSg"; }
  void DeclareLayout(THandlerTable& table) override;

  void InitBizForm() override;
  // The inherited behaviour, then the account edit takes the focus.
  void OnActivatePage() override;

  // Empties the account edit (text, sub-accounts and validation state), the
  // code, the number of baskets and every value label.
  void ClearAll();
  // Shows one of the three panels: 1 the deputies, 2 or 4 the entrust list,
  // 3 the basket; remembers the number.
  void ShowPanel(int panel);
  void ClearEtfInfo();
  // The ETF's information and price, the client's money; false when the ETF
  // or its stock information cannot be read. What is of the client's holding
  // and money is read only for a client accepted now (false, silently,
  // without one).
  bool LoadEtfInfo();
  // The basket (250109) into the basket list; true when the request succeeded.
  bool LoadBasket();
  // Computes the basket for a number of baskets and lists it.
  void ShowBasket(std::int64_t baskets);
  // The cash checks of a creation; message says what failed.
  bool CheckCashReplacement(std::string& message);
  // Keeps the entrust list at eleven lines, the newest added after it.
  void RollEntrustList();
  void SetupBasketColumns();

  void sedAccountEnter(TComponent* sender);
  void sedAccountValidate(TComponent* sender, bool& accept);
  void sedAccountSubAccountValidate(TComponent* sender, bool& accept);
  void hedStockCodeValidate(TComponent* sender, bool& accept);
  void hedEntrustNumEnter(TComponent* sender);
  void hedEntrustNumValidate(TComponent* sender, bool& accept);
  void lvCompStockColumnClick(TComponent* sender, TListColumn* column);
  void btnOKClick(TComponent* sender);
  void btnCancelClick(TComponent* sender);
  void FormShow(TComponent* sender);
  void FormClose(TComponent* sender, TCloseAction& action);
  void FormDestroy(TComponent* sender);

  // What the window has accepted now (its inputs of the chain).
  bool ClientAccepted() const;
  bool CodeAccepted() const;
  bool NumberAccepted() const;

  // ---- the window's state
  int MenuId = 0;
  TQPassResult PassResult;  // of the last verification
  bool Idle = true;         // nothing is being entered: Cancel closes
  bool IsIdle() const override { return Idle; }
  // 0 shown, account validated or entrust failed; 1 entrust sent; 2 the
  // number of baskets entered. Read by sedAccountEnter only.
  int PanelState = 0;
  int ShownPanel = 0;
  double TotalCash = 0;  // of the last cash check of the basket held

  // Owned by the window, created at initialisation.
  std::unique_ptr<TFund> Fund;
  std::unique_ptr<TClientInfo> ClientInfo;
  std::unique_ptr<TSysConfigList> SysConfig;
  std::unique_ptr<TCompStockList> Basket;
  std::unique_ptr<TEntrust> Entrust;
  std::unique_ptr<TAccountFlow> AccountFlow;

  // ---- components
  TQd08IDEdit* sedAccount = nullptr;
  TQd08SwitchLabel* qdslbId = nullptr;
  TLabel* lblStockCode = nullptr;
  TQd08Edit* hedStockCode = nullptr;
  TQd08Edit* hedEntrustNum = nullptr;
  TLabel* lbUnit = nullptr;
  TQd08BitBtn* btnOK = nullptr;
  TQd08BitBtn* btnCancel = nullptr;
  TPanel* pnlDeputy = nullptr;
  TQd08HeaderControl* hdcDeputy = nullptr;
  TQd08ListBox* hlbDeputyDisp = nullptr;
  TPanel* pnlEntrustList = nullptr;
  TQd08HeaderControl* HeaderControl1 = nullptr;
  TQd08ListBox* hlbEntrustList = nullptr;
  TPanel* pnlETFcomponent = nullptr;
  TQd08ListView* lvCompStock = nullptr;
  TLabel* lbClientName = nullptr;
  TLabel* lbIdType = nullptr;
  TLabel* lbIdNo = nullptr;
  TLabel* lbCustomGroup = nullptr;
  TLabel* lbEnableMoney = nullptr;
  TLabel* lbExchangeType = nullptr;
  TLabel* lbStockAccount = nullptr;
  TLabel* lbStockName = nullptr;
  TLabel* lbReportUnit = nullptr;
  TLabel* lbLastPrice = nullptr;
  TLabel* lbCashBala = nullptr;
  TLabel* lbMaxCashRatio = nullptr;
  TLabel* lbBeginDate = nullptr;
  TLabel* lbEndDate = nullptr;
  TLabel* lblSumReplB = nullptr;
  TLabel* lbSumReplB = nullptr;
  TLabel* lblSumCashBala = nullptr;
  TLabel* lbSumCashBala = nullptr;
  TLabel* lbMaxBuyNum = nullptr;

 protected:
  // ---- what the redemption window does differently
  // The step of ClearAll that runs while InitBizForm clears the window.
  virtual void FirstClear();
  virtual const char* LastBasketColumn() const { return "昨收盘价"; }
  virtual int CrossBranchFunction() const { return 250215; }
  virtual const char* MaxCashRatioFormat() const { return "0.00000000"; }
  // Whether the menu takes the security the code flow loaded; false stops the
  // code flow (Accept false in either case when refused).
  virtual bool CheckCodeForMenu(bool& accept);
  // The shares the redemption totals show.
  virtual std::int64_t RedeemableAmount() const;
  // The cash checks' base (the baskets' value) and cash ratio.
  virtual double CashBase(std::int64_t baskets) const;
  virtual double CashRatio(double allowedCash, double base) const;

  bool FirstClearing() const { return firstClear_; }

 private:
  // The client as the account flow loaded it.
  void ShowClient();
  // The first ETF query of LoadEtfInfo, which needs no client: false (told)
  // when the ETF cannot be read or is not in the ETF table.
  bool QueryEtf(const std::string& code);
  bool firstClear_ = false;

  TAcceptedInput* accountInput_ = nullptr;
  TAcceptedInput* codeInput_ = nullptr;
  TAcceptedInput* numberInput_ = nullptr;
};
