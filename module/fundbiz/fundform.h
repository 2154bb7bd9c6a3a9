#pragma once
// TFundBizForm: what the four after-hours fund windows (split, merge,
// conversion, subscription and redemption) have in common: their service
// objects, the account flow, the client and fund labels, the code and amount
// queries, the order they send, OK and Cancel, and the idle flag (Cancel
// closes the window when nothing is being entered, else clears it).
//
// Their inputs, in the window's chain (TBusiForm::Inputs): the exchange type,
// then the account (accepted with its client), the stock account (listed with
// the client or validated), the code, the window's own inputs after it and
// the amount. OK sends the order only when every one of them is accepted now.
//
// A window names its business function and voucher, sends its own order and
// adds its own handlers; the layout of each names the same components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/busiform.h"
#include "fundbiz/accountflow.h"

class TButton;
class TLabel;
class TQd08BitBtn;
class TQd08ComboBox;
class TQd08Edit;
class TQd08IDEdit;
class TQd08SwitchLabel;
class TClientInfo;
class TEntrust;
class TFund;
class TStkHolder;
class TSysConfigList;

class TFundBizForm : public TBusiForm {
 public:
  explicit TFundBizForm(TComponent* owner);
  ~TFundBizForm() override;
  const char* ClassName() const override { return "TFundBizForm"; }
  void DeclareLayout(THandlerTable& table) override;

  // The inherited initialisation, then the objects, the exchange types, the
  // cleared window and the idle flag.
  void InitBizForm() override;
  // 1 the client labels, 2 the fund labels, 3 the inputs and the stock-account
  // list; other numbers do nothing.
  virtual void ClearGroup(int group);
  // Groups 1, 2 and 3.
  void ClearAll();

  void sedAccountValidate(TComponent* Sender, bool& Accept);
  void sedAccountSubAccountValidate(TComponent* Sender, bool& Accept);
  void hcbStkAccoValidate(TComponent* Sender, bool& Accept);
  // Another exchange type chosen: the client must be entered again.
  void hcmbExchangeTypeChange(TComponent* Sender);
  // The exchange type validated: the inputs are emptied.
  void hcmbExchangeTypeValidate(TComponent* Sender, bool& Accept);
  // The code flow of the window (ValidateCode) for the client accepted now;
  // a new code withdraws the code and the amount accepted before it.
  void hedStockCodeValidate(TComponent* Sender, bool& Accept);
  void btnOKClick(TComponent* Sender);
  void btnCancelClick(TComponent* Sender);
  void FormShow(TComponent* Sender);
  void FormDestroy(TComponent* Sender);
  void FormClose(TComponent* Sender, TCloseAction& Action);

  // The split and merge amounts (250202); false when the send failed or no row
  // came back.
  virtual bool QueryAmounts();
  // The holding of the code on the chosen stock account (250202 or 250062)
  // into lbEnableAmount; false when the send failed or no row came back. The
  // answer stays in the reader.
  bool QueryHolding(int functionId);
  // The fund's main code (112303); false when the send failed or no row came back.
  bool QueryMainCode();

  // What the window has accepted now (its inputs of the chain).
  bool ClientAccepted() const;
  bool CodeAccepted() const;
  bool AmountAccepted() const;

  bool Idle() const { return idle_; }
  bool IsIdle() const override { return idle_; }
  char CurrentExchangeType() const { return exchangeType_; }
  const std::string& MainCode() const { return mainCode_; }
  const TQPassResult& PassResult() const;
  // The current fund account.
  const std::string& CurrentFundAccount() const;
  TEntrust* Entrust() const { return entrust_.get(); }
  TAccountFlow* Flow() const { return flow_.get(); }

  TQd08ComboBox* hcmbExchangeType = nullptr;
  TQd08IDEdit* sedAccount = nullptr;
  TQd08SwitchLabel* qdslbID = nullptr;
  TQd08ComboBox* hcbStkAcco = nullptr;
  TQd08Edit* hedStockCode = nullptr;
  TQd08Edit* hedAmount = nullptr;
  TLabel* lbhc = nullptr;
  TLabel* lbUnit = nullptr;
  TQd08BitBtn* btnOK = nullptr;
  TQd08BitBtn* btnCancel = nullptr;
  TLabel* lbClientName = nullptr;
  TLabel* lbIdKind = nullptr;
  TLabel* lbIdNo = nullptr;
  TLabel* lbClientGroup = nullptr;
  TLabel* lbExchangeType = nullptr;
  TLabel* lbStockAccount = nullptr;
  TLabel* lbStockName = nullptr;
  TLabel* lbEnableAmount = nullptr;
  TLabel* lbSerialNo = nullptr;

 protected:
  // The business function (cross-branch check, password) and the voucher.
  virtual int BusinessFunction() const = 0;
  virtual int VoucherNo() const = 0;
  // How the account flow runs in this window.
  virtual TAccountFlowOptions FlowOptions() const;
  // The fund labels of group 2.
  virtual std::vector<TLabel*> FundLabels() const = 0;
  // Fills the store, sends the order and takes its entrust number: true on
  // success.
  virtual bool SendBusiness() = 0;
  // After a successful order: the order's stock account, the voucher and the
  // success message.
  virtual void AfterSuccess();
  // What OK clears whatever the outcome: the whole window.
  virtual void ClearAfterOperation();

  // The window's code flow; Accept comes in false. What needs a client runs
  // only for a client accepted now (CodeOfMarketForClient).
  virtual void ValidateCode(bool& Accept);
  // The client accepted is no longer the window's, nor its order's.
  void WithdrawClient();
  // The inputs an order carries besides those every window has (the target
  // code of a conversion), declared after the code; the amount comes after
  // them.
  virtual std::vector<TAcceptedInput*> DeclareOwnInputs(TAcceptedInput* code) {
    (void)code;
    return {};
  }

  // ---- the code flow of the split and merge windows: the chooser and market
  // check, the stock query, then the code must be its own main fund code.
  // After the stock query's labels.
  virtual void StockInfoShown() {}
  // The main-code query failed.
  virtual void MainCodeMissing();
  // The refusal of a code that is not its main fund code.
  virtual std::string NotMainCodeText() const { return "该代码不是主基金代码，不能分拆。"; }

  // ---- pieces of the code flow
  // The chooser and the market check: false (refused with the warning) when the
  // code is not of the chosen exchange type.
  bool ChooseCodeOfMarket();
  // The chooser and the market check, which need no client; then false,
  // silently, without a client accepted now: the rest of the code flow is of
  // a client's holding.
  bool CodeOfMarketForClient();
  // The stock query of the code and its labels; lbEnableAmount gets the
  // enable amount, or `enableText` when given.
  bool LoadStockInfo(const char* enableText = nullptr);
  // Sends a query of the chosen exchange type and the code (112303, 112028);
  // the reader on its first row, or null when the send failed.
  IBizUnpacker* SendCodeQuery(int functionId);
  // Sets the amount labels that exist to "0.00".
  void ZeroAmounts();

  // Sends the order (functionId) with the amount in `amountField`; a window
  // that converts passes its target code edit. On success the entrust number
  // is shown and kept in the order with the amount and the fund's name.
  bool SendOrder(int functionId, const std::string& amountField, const TQd08Edit* transCode = nullptr);
  // The amount typed, as a whole number.
  std::int64_t AmountWhole() const;

  // The split, merge and conversion windows show lbSplitAmount and lbMergeAmount.
  void DeclareAmountLabels(THandlerTable& table);
  // The refusals of the account flow are warnings (merge, conversion).
  bool warnRefusals_ = false;
  // The amounts query also sends action_in 1 (the conversion window).
  bool amountsWithAction_ = false;
  // Extra labels of the split, merge and conversion windows (null elsewhere).
  TLabel* lbSplitAmount = nullptr;
  TLabel* lbMergeAmount = nullptr;

  std::unique_ptr<TEntrust> entrust_;
  std::unique_ptr<TFund> fund_;
  std::unique_ptr<TClientInfo> client_;
  std::unique_ptr<TSysConfigList> config_;
  std::unique_ptr<TStkHolder> holders_;
  std::unique_ptr<TAccountFlow> flow_;
  char exchangeType_ = '\0';
  std::string mainCode_;
  bool idle_ = true;

  TAcceptedInput* exchangeInput_ = nullptr;
  TAcceptedInput* accountInput_ = nullptr;
  TAcceptedInput* stockAccountInput_ = nullptr;
  TAcceptedInput* codeInput_ = nullptr;
  TAcceptedInput* amountInput_ = nullptr;

 private:
  void ShowClient();
  void DeclareInputs();
};
