#pragma once
// 基金盘后业务撤单: cancels a client's after-hours fund order (split, merge,
// conversion and the like) that the back end still holds. The window lists the
// client's cancellable orders (250204), the operator picks one, and OK sends the
// cancellation (250205) and prints voucher 22099.
//
// Orders are listed and cancelled only for a client whose account passed the
// window's verification (the cross-branch rules, statuses and the password of
// 250205) and that the account edit still shows; until then, and after a
// refused client, the list stays empty. OK cancels the order chosen from the
// orders listed for that client, once what was typed or chosen and not
// confirmed (the account, the stock account, a code or an entrust number that
// loads other orders) has been confirmed as leaving it would.
#include <cstdint>
#include <memory>
#include <string>

#include "forms/types.h"
#include "frame/busiform.h"
#include "frame/utils.h"

class TAccountFlow;
class TClientInfo;
class TEntrust;
class TFund;
class TStkHolder;
class TSysConfigList;
class TLabel;
class TQd08BitBtn;
class TQd08ComboBox;
class TQd08Edit;
class TQd08HeaderControl;
class TQd08IDEdit;
class TQd08ListBox;
struct TQPassResult;

class TfrmRimocd : public TBusiForm {
 public:
  // One cancellable order of the window's list.
  struct TRimoCX {
    int SequenceNo = 0;  // position among the orders the last query kept, from 0
    std::int32_t InitDate = 0;
    std::int32_t EntrustNo = 0;
    std::string FundAccount;
    std::int32_t BusinessFlag = 0;
    std::string ExchangeType;
    std::string StockAccount;
    std::string StockCode;
    double EntrustBalance = 0;
    std::int64_t EntrustAmount = 0;
    char EntrustStatus = '\0';
    char Cancelled = '0';  // '1' once this window has cancelled the order
  };
  using TOrderList = TMyList<TRimoCX>;

  static constexpr int kListFunction = 250204;
  static constexpr int kCancelFunction = 250205;
  static constexpr int kVoucher = 22099;

  explicit TfrmRimocd(TComponent* owner);
  ~TfrmRimocd() override;
  const char* ClassName() const override { return "TfrmRimocd"; }
  void DeclareLayout(THandlerTable& table) override;

  void InitBizForm() override;
  void FormShow(TComponent* sender);
  void FormClose(TComponent* sender, TCloseAction& action);
  void FormDestroy(TComponent* sender);

  // The account flow.
  void sedAccountValidate(TComponent* sender, bool& accept);
  void sedAccountSubAccountValidate(TComponent* sender, bool& accept);

  // Reloads the order list (250204) for the current fund account; true when at
  // least one order was kept. Without an accepted client nothing is asked.
  bool QueryOrders(const std::string& exchangeType, const std::string& stockAccount, const std::string& stockCode,
                   int entrustNo);
  // Lists the orders not yet cancelled, of that stock account when it is not
  // empty; a single order is selected at once.
  void ShowOrders(const std::string& stockAccount);
  TRimoCX* FindOrder(int sequenceNo);
  // Sends the cancellation of an order (250205); the new entrust number on success.
  bool SendCancel(TRimoCX& order, int& newEntrustNo);
  // Empties the inputs, the lists and the client labels; the client is forgotten.
  void ClearAll();

  // The operator chooses a listed order (a click, or Enter on the list): what
  // was typed or chosen before it and not confirmed is confirmed first, as
  // leaving it would (another stock account or filter lists other orders),
  // then the inputs show the order chosen.
  void hlbDeputyClick(TComponent* sender);
  void hlbDeputyKeyDown(TComponent* sender, std::uint16_t& key, TShiftState shift);
  void hcbStkAccoEnter(TComponent* sender);
  void hcbStkAccoValidate(TComponent* sender, bool& accept);
  void hedStockCodeValidate(TComponent* sender, bool& accept);
  void HedEntrustNoValidate(TComponent* sender, bool& accept);
  void btnOKClick(TComponent* sender);
  void btnCancelClick(TComponent* sender);
  // Nothing is being entered while the account edit is empty: Cancel closes
  // the window then, and otherwise clears it.
  bool IsIdle() const override;

  // ---- what the window holds
  const TOrderList* Orders() const { return orders_.get(); }
  // The fund account of the client being served; empty while none is accepted.
  const std::string& CurrentFundAccount() const;
  TEntrust* Entrust() const { return entrust_.get(); }
  // The window's copy of the last verification result.
  const TQPassResult& PassResult() const;

  TQd08ListBox* hlbDeputy = nullptr;
  TQd08HeaderControl* HeaderControl1 = nullptr;
  TQd08IDEdit* sedAccount = nullptr;
  TQd08ComboBox* hcmbExchangeType = nullptr;
  TQd08ComboBox* hcbStkAcco = nullptr;
  TQd08Edit* hedStockCode = nullptr;
  TQd08Edit* HedEntrustNo = nullptr;
  TQd08BitBtn* btnOK = nullptr;
  TQd08BitBtn* btnCancel = nullptr;
  TLabel* lbCustName = nullptr;
  TLabel* lbIDKind = nullptr;
  TLabel* lbID = nullptr;
  TLabel* lbFundaccount = nullptr;

 private:
  // The record a list item carries; null without one.
  const TRimoCX* ItemOrder(int index) const;
  // The selected item's record; null when nothing is selected.
  const TRimoCX* SelectedOrder() const;
  // The inputs show the order selected, and it is the one chosen.
  void ShowChosenOrder();
  // Forgets the client: no fund account, no orders.
  void ForgetClient();
  void DeclareInputs();
  // OK's first step: an order listed and selected (the only one listed is
  // selected); otherwise says that none is and gives false.
  bool OrderChosen();

  std::unique_ptr<TFund> fund_;
  std::unique_ptr<TClientInfo> clientInfo_;
  std::unique_ptr<TSysConfigList> sysConfig_;
  std::unique_ptr<TStkHolder> stkHolder_;
  std::unique_ptr<TOrderList> orders_;
  std::unique_ptr<TEntrust> entrust_;
  std::unique_ptr<TAccountFlow> flow_;

  // The inputs' chain (TBusiForm::Inputs).
  TAcceptedInput* accountInput_ = nullptr;
  TAcceptedInput* exchangeInput_ = nullptr;
  TAcceptedInput* stockAccountInput_ = nullptr;
  TAcceptedInput* codeInput_ = nullptr;
  TAcceptedInput* entrustNoInput_ = nullptr;
  TAcceptedInput* chosenInput_ = nullptr;
};
