#pragma once
// 盘后网下股份认购: registers, or cancels, a client's off-exchange subscription
// of an ETF paid with shares of one of its component stocks (250211, voucher
// 15011), during the ETF's subscription period. The client comes through the
// shared account flow; the ETF code is checked (its stock type, the ETF table,
// the subscription period), the stock is checked to be a component of it, and
// the maximum amount proposed: for a registration the client's available
// shares, for a cancellation the amount of the registration not yet reported.
// The orders of the window's life are listed in it.
#include <cstdint>
#include <memory>
#include <string>

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "fundbiz/accountflow.h"

class TClientInfo;
class TEntrust;
class TFund;
class TStock;
class TSysConfigList;

class TfrmRiMo_ETFUStockEntrust : public TBusiForm {
 public:
  explicit TfrmRiMo_ETFUStockEntrust(TComponent* owner);
  ~TfrmRiMo_ETFUStockEntrust() override;
  const char* ClassName() const override { return "TfrmRiMo_ETFUStockEntrust"; }
  void DeclareLayout(THandlerTable& t) override;

  void InitBizForm() override;
  void OnActivatePage() override;

  // ---- handlers
  void sedAccountValidate(TComponent* Sender, bool& Accept);
  void sedAccountSubAccountValidate(TComponent* Sender, bool& Accept);
  void hedfStockCodeValidate(TComponent* Sender, bool& Accept);
  void hcmbBsValidate(TComponent* Sender, bool& Accept);
  void hedStockCodeValidate(TComponent* Sender, bool& Accept);
  void hedEntrustNumValidate(TComponent* Sender, bool& Accept);
  void btnOkClick(TComponent* Sender);
  void QdBitBtn2Click(TComponent* Sender);
  void FormShow(TComponent* Sender);
  // A closed window is freed with its working objects.
  void FormClose(TComponent* Sender, TCloseAction& Action);
  void FormDestroy(TComponent* Sender);

  // ---- the checks
  // The client's main stock account of an exchange type (250064): "" when it
  // has none, one blank when the query failed.
  std::string GetMainStockAccount(char exchangeType);
  // The ETF code: a security of the ETF kind, in the ETF table, within its
  // subscription period (112132).
  bool CheckEtfCode();
  // The stock is a component of the ETF (112127).
  bool CheckComponent();
  // The maximum amount of a registration ('1': the available shares) or of a
  // cancellation (the registration not yet reported, 250105).
  bool LoadMaxAmount(char kind);

  // ---- what the window holds
  TEntrust* Entrust() const { return entrust_.get(); }
  TStock* Stock() const { return stock_.get(); }
  TFund* Fund() const { return fund_.get(); }
  TAccountFlow* Flow() const { return flow_.get(); }
  const TQPassResult& PassResult() const { return passResult_; }
  std::int64_t MaxAmount() const { return maxAmount_; }
  // What the window has accepted now (its inputs of the chain,
  // TBusiForm::Inputs): the client its account flow accepted, the ETF code
  // accepted after that client, the registration or cancellation chosen for
  // that code, the component accepted for them and the amount validated after
  // that component. OK sends the order only with all of it.
  bool ClientAccepted() const;
  bool EtfAccepted() const;
  bool ComponentAccepted() const;
  bool AmountAccepted() const;

  TQd08IDEdit* sedAccount = nullptr;
  TQd08SwitchLabel* qdslblID = nullptr;
  TQd08Edit* hedfStockCode = nullptr;
  TQd08ComboBox* hcmbBs = nullptr;
  TQd08Edit* hedStockCode = nullptr;
  TQd08Edit* hedEntrustNum = nullptr;
  TLabel* lbMaxBuyNum = nullptr;
  TLabel* lbUnit = nullptr;
  TQd08ListBox* hlbEntrustList = nullptr;
  TQd08HeaderControl* HeaderControl1 = nullptr;
  TQd08BitBtn* btnOk = nullptr;
  TQd08BitBtn* QdBitBtn2 = nullptr;
  TLabel* lbClientName = nullptr;
  TLabel* lbIdType = nullptr;
  TLabel* lbIdNo = nullptr;
  TLabel* lbStockAccount = nullptr;
  TLabel* lbJoinStockAccount = nullptr;
  TLabel* lbPerstartdate = nullptr;
  TLabel* lbPerenddate = nullptr;
  TLabel* lbStockName = nullptr;

 private:
  // Empties the inputs and the labels for the next client.
  void ClearWindow();
  void ShowClient();
  void SetOrderKind();
  void DeclareInputs();
  // The amount edit := "0", the window's empty amount.
  void ClearAmount();
  // The amount edit shows the "0" the window left there, not one typed.
  bool AmountCleared() const;

  std::unique_ptr<TSysConfigList> config_;
  std::unique_ptr<TEntrust> entrust_;
  std::unique_ptr<TStock> stock_;
  std::unique_ptr<TFund> fund_;
  std::unique_ptr<TClientInfo> client_;
  std::unique_ptr<TAccountFlow> flow_;
  TQPassResult passResult_;
  std::int64_t maxAmount_ = 0;
  std::uint64_t clearedAmount_ = 0;  // the amount edit's revision when the window emptied it

  TAcceptedInput* accountInput_ = nullptr;
  TAcceptedInput* etfInput_ = nullptr;
  TAcceptedInput* kindInput_ = nullptr;
  TAcceptedInput* componentInput_ = nullptr;
  TAcceptedInput* amountInput_ = nullptr;
};
