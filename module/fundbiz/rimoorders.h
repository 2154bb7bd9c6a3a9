#pragma once
// TRimoOrderForm: what the order query window (rimosearch) and its twin, the
// order re-send window (rimoreplay), share: the after-hours order as they keep
// it, their order list and its list view with ticks, the run over the ticked
// orders and its log, the items of their combos, the two account edits with
// the client each accepted, the inputs' chain, the returns tab (250208) and
// the buttons both have.
//
// A window creates its service objects in its own order, then calls
// SetUpWindow; it loads its orders itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/busiform.h"
#include "frame/utils.h"
#include "fundbiz/accountflow.h"

class TButton;
class TClientInfo;
class TEntrust;
class TFund;
class TMemo;
class TPageControl;
class TTabSheet;
class TWinControl;
class TQd08ComboBox;
class TQd08Edit;
class TQd08HeaderControl;
class TQd08IDEdit;
class TQd08ListBox;
class TQd08ListView;
class TSysConfigList;

// One after-hours order (a row of 250204).
struct TRimoOrderInfo {
  std::int32_t branch_no = 0;
  std::string fund_account;
  std::int32_t curr_time = 0;  // HHMMSS
  std::string exchange_type;
  std::string stock_account;
  std::string stock_code;
  std::int32_t business_flag = 0;
  std::int32_t entrust_no = 0;
  double entrust_balance = 0;
  double entrust_amount = 0;
  std::int32_t send_count = 0;
  char search_flag = '\0';
  char entrust_status = '\0';
  // Not of the answer: the system node the order was loaded from, which holds
  // it and is asked about it.
  std::int32_t sysnode_id = 0;
};

// A window's order list: it owns its records.
class TQueryList : public TMyList<TRimoOrderInfo> {};

// The order of the reader's current row, loaded from the node; the three codes
// cut at a zero character.
TRimoOrderInfo ReadRimoOrderInfo(IBizUnpacker* reader, std::int32_t sysNode);
// The orders the windows list: reported (entrust status '2') orders of a
// business (business_flag above 0).
bool IsListedOrder(const TRimoOrderInfo& order);

// Where the client an account edit of these windows accepted lives: his fund
// account, node and branch, taken when the verification passed (the two tabs
// share one TFund, which the other tab may have moved on since).
struct TVerifiedAccount {
  std::string FundAccount;
  std::int32_t SysNode = 0;
  std::int32_t BranchNo = 0;
};

// The account flow of one account edit of these windows: no cross-branch
// check, the statuses refused with "警告", the password of the returns query
// (250208), the order's client part filled, no stock accounts. The flow
// accepts the edit's input (TBusiForm::Inputs) with the client.
class TOrderAccount {
 public:
  static constexpr int kPasswordFunction = 250208;

  TOrderAccount(TBusiForm* window, TQd08IDEdit* edit, TAcceptedInput* input, TFund* fund, TClientInfo* client,
                TSysConfigList* config, TEntrust* entrust, const std::string& relocatedKinds, bool checkCard);

  // OnValidate: the client before is withdrawn, the order's account emptied,
  // the code edit reset, and the typed account located.
  bool ValidateAccount(TQd08Edit* codeEdit);
  // OnSubAccountValidate: true when the client was accepted.
  bool ValidateSubAccount();
  // The empty account validated (where the window gives it a meaning): the
  // input accepted with nobody.
  void AcceptEmpty();
  TAcceptedInput* Input() const { return input_; }
  // The client accepted for the account the edit shows, while that input is
  // accepted now; null otherwise (nothing typed, typed over, refused).
  const TVerifiedAccount* Client() const;

 private:
  TBusiForm* window_;
  TQd08IDEdit* edit_;
  TAcceptedInput* input_;
  TFund* fund_;
  TEntrust* entrust_;
  TAccountFlow flow_;
  TVerifiedAccount verified_;
};

class TRimoOrderForm : public TBusiForm {
 public:
  static constexpr int kOrdersFunction = 250204;
  static constexpr int kReturnsFunction = 250208;

  explicit TRimoOrderForm(TComponent* owner);
  ~TRimoOrderForm() override;
  const char* ClassName() const override { return "TRimoOrderForm"; }
  void DeclareLayout(THandlerTable& table) override;

  // The first tab's account edit and the form's events are each window's own.
  virtual void hedFundAccountValidate(TComponent* sender, bool& accept) = 0;
  virtual void hedFundAccountSubAccountValidate(TComponent* sender, bool& accept) = 0;
  virtual void FormClose(TComponent* sender, TCloseAction& action) = 0;
  virtual void FormDestroy(TComponent* sender) = 0;
  void btnAllClick(TComponent* sender);
  void btnFallClick(TComponent* sender);
  void btnCancelClick(TComponent* sender);
  void btnCancel2Click(TComponent* sender);
  void hed2FundAccountValidate(TComponent* sender, bool& accept);
  void hed2FundAccountSubAccountValidate(TComponent* sender, bool& accept);

  const TQueryList* Orders() const { return orders_.get(); }
  TEntrust* Entrust() const { return entrust_.get(); }
  // The clients the two tabs' account edits accepted, while accepted now;
  // null otherwise.
  const TVerifiedAccount* OrdersAccount() const;
  const TVerifiedAccount* ReturnsAccount() const;
  // The window's Cancel buttons close it: pressed while it waits, they are
  // held for the end of the operation.
  bool HoldsClick(const TButton* button) const override;

  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TQd08ComboBox* hcmbExchangeType = nullptr;
  TQd08IDEdit* hedFundAccount = nullptr;
  TQd08Edit* hedStockCode = nullptr;
  TQd08Edit* hedEntrustNo = nullptr;
  TButton* btnAll = nullptr;
  TButton* btnFall = nullptr;
  TButton* btnCancel = nullptr;
  TMemo* MemoMsg = nullptr;
  TQd08ListView* ListView1 = nullptr;
  TQd08ComboBox* QdExchangeType = nullptr;
  TQd08IDEdit* hed2FundAccount = nullptr;
  TQd08Edit* QdStockCode = nullptr;
  TQd08ComboBox* QdBusinessFlag = nullptr;
  TButton* btnCancel2 = nullptr;
  TQd08ListBox* hlbDeputy = nullptr;
  TQd08HeaderControl* HeaderControl1 = nullptr;

 protected:
  // The window's own part of the initialisation, once its objects exist: the
  // inputs' chain, the flows of the two account edits (the chosen fund account
  // located again for the input kinds listed; the first tab's identity card
  // read or not), both exchange-type combos after "!|全部", the three inputs
  // empty, the business flags, the first tab.
  //
  // The chain: the first tab's account (`ordersAccount`: how an empty one is
  // taken), the window's own inputs of the node (DeclareNodeInputs), the
  // filters (exchange type, code, entrust number) and the orders listed,
  // which a load accepts after all of them; the returns tab's account.
  void SetUpWindow(const std::string& ordersRelocated, bool ordersCard, const std::string& returnsRelocated,
                   TInputOptions ordersAccount);
  // Inputs that decide the node of the first tab's loads, after its account
  // (the re-send window's trade centre).
  virtual std::vector<TAcceptedInput*> DeclareNodeInputs(TAcceptedInput* account) {
    (void)account;
    return {};
  }
  // The flows go with the objects they work on.
  void FreeFlows();

  // Sets the filters of an order query (250204) from the first tab's inputs:
  // exchange_type (empty for the "all" item), stock_code and entrust_no (each
  // empty when its trimmed text is); the load takes them as they are shown.
  void SetOrderFilters();
  // After a load: the orders listed are accepted after what they were loaded
  // for. A load that sent nothing lists nothing accepted.
  void OrdersListed(bool loaded);
  // For the run over the ticked orders: the orders listed accepted now, each
  // input before them confirmed as leaving it would (Inputs.Confirm); true
  // when nothing is ticked.
  bool ConfirmTicked();
  // For a click that asks for the client of a tab: its account confirmed.
  bool ConfirmAccount(const TOrderAccount* account);
  // Ends an action that lacks an input without a word: the focus goes to that
  // input, as a refusal of its own leaves it there.
  void Refuse(TWinControl* control);
  // Rebuilds the view from the order list, one row per order, each row with
  // its own copy, in the twelve columns (the exchange type's caption is the
  // window's own). A row of an order ticked before (same branch, exchange type
  // and entrust number) stays ticked: after a run the orders that failed, and
  // across pages those of the pages before.
  void ShowOrderRows(const std::function<std::string(const std::string&)>& exchangeCaption);
  // Empties the log, sends the function for each ticked order (branch_no,
  // exchange_type and entrust_no of the order) to the node the order was
  // loaded from, unticks the orders that succeeded and hands every result to
  // `logged`; then logs the summary that `summary` makes of the counts
  // (processed, succeeded).
  void RunTicked(int functionId, const std::function<void(const TRimoOrderInfo&, int result)>& logged,
                 const std::function<std::string(int processed, int succeeded)>& summary);
  // Adds a text to the log; CR LF makes a new line.
  void Log(const std::string& text);
  // The returns tab's query, for the client its account edit accepted (the
  // account confirmed first): the button disabled meanwhile, the list emptied
  // and one line per return listed (only those with a search_serialno when
  // searchedOnly), its fields joined by "|": branch, return time, fund
  // account, the caption of the exchange type in exchangeEntry, stock
  // account, code, business, amount, balance, information and, withState, the
  // processing state.
  void QueryReturns(TButton* button, const std::string& exchangeEntry, bool searchedOnly, bool withState);

  std::unique_ptr<TFund> fund_;
  std::unique_ptr<TClientInfo> clientInfo_;
  std::unique_ptr<TEntrust> entrust_;
  std::unique_ptr<TSysConfigList> sysConfig_;
  std::unique_ptr<TQueryList> orders_;
  std::unique_ptr<TOrderAccount> ordersAccount_;
  std::unique_ptr<TOrderAccount> returnsAccount_;

  // The inputs' chain of the first tab (TBusiForm::Inputs).
  TAcceptedInput* ordersAccountInput_ = nullptr;
  TAcceptedInput* exchangeInput_ = nullptr;
  TAcceptedInput* codeInput_ = nullptr;
  TAcceptedInput* entrustNoInput_ = nullptr;
  TAcceptedInput* listInput_ = nullptr;
  TAcceptedInput* returnsAccountInput_ = nullptr;
};
