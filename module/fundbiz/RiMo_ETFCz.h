#pragma once
// 盘后ETF冲账: reverses an ETF creation or redemption record that the fund
// registrar has confirmed. The operator locates the client (or leaves the
// account empty to see every client's records), picks one of the reversible
// records (250218: not cleared, business flag 82 or 84) from the list, and the
// window sends the reversal 250217 with the record's registrar serial number,
// then prints voucher 22089. The client stays in place, so several records can
// be reversed one after the other.
//
// Its inputs, in the window's chain (TBusiForm::Inputs): the account
// (accepted with its client by the account flow; left empty it is accepted
// for every client), the stock account listed with the client, the code and
// the entrust number that filter the records, and the record chosen among
// those listed for the account accepted now. OK reverses a record only when
// all of them are accepted now.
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
class TPanel;
class TQd08BitBtn;
class TQd08ComboBox;
class TQd08Edit;
class TQd08HeaderControl;
class TQd08IDEdit;
class TQd08ListBox;
class TQd08SwitchLabel;
class TStkHolder;
class TSysConfigList;

class TfrmRiMo_ETFCz : public TBusiForm {
 public:
  // One reversible record, as 250218 answers it.
  struct TRimoCX {
    std::int32_t SequenceNo = 0;  // among the records the last load kept, from 0
    std::int32_t init_date = 0;   // YYYYMMDD
    std::int32_t entrust_no = 0;
    std::string fund_account;
    std::int32_t business_flag = 0;  // 82 or 84
    std::string exchange_type;
    std::string stock_account;
    std::string stock_code;
    std::string stock_name;
    double entrust_balance = 0;
    std::int32_t entrust_amount = 0;
    std::string ta_serialno;     // the registrar's confirmation serial number
    std::string Reversed = "0";  // "1": reversed by this window
  };

  explicit TfrmRiMo_ETFCz(TComponent* owner);
  ~TfrmRiMo_ETFCz() override;
  const char* ClassName() const override { return "TfrmRiMo_ETFCz"; }
  void DeclareLayout(THandlerTable& table) override;

  void InitBizForm() override;

  // Clears the list, the account, the stock accounts, the code and the entrust
  // number; no exchange type chosen; empties the client labels.
  void ClearAll();
  // Loads the reversible records of the current fund account, filtered.
  void QueryOrders(const std::string& exchangeType, const std::string& stockAccount, int entrustNo,
                   const std::string& stockCode);
  // Lists the records not yet reversed and selects the first.
  void ShowOrders();
  // The record of that sequence number, or null.
  TRimoCX* FindOrder(int sequenceNo) const;
  // Sends the reversal of a record; the new entrust number on success.
  bool SendReversal(const TRimoCX& record, int& entrustNo);

  void sedAccountValidate(TComponent* sender, bool& accept);
  void sedAccountSubAccountValidate(TComponent* sender, bool& accept);
  void hlbDeputyClick(TComponent* sender);
  void hlbDeputyKeyDown(TComponent* sender, std::uint16_t& key, TShiftState shift);
  void hcbStkAccoValidate(TComponent* sender, bool& accept);
  void HedEntrustNoValidate(TComponent* sender, bool& accept);
  void hedStockCodeValidate(TComponent* sender, bool& accept);
  void btnOKClick(TComponent* sender);
  void btnCancelClick(TComponent* sender);
  void FormShow(TComponent* sender);
  void FormClose(TComponent* sender, TCloseAction& action);
  void FormDestroy(TComponent* sender);

  // The record of the selected row, or null.
  TRimoCX* SelectedOrder() const;
  const TMyList<TRimoCX>& Orders() const { return *orders_; }

  // Whether the account is accepted now (a client, or every client for the
  // empty account).
  bool AccountAccepted() const;
  // Nothing is being entered (the account is empty): Cancel closes.
  bool IsIdle() const override;

  TQPassResult PassResult;  // of the last verification
  // The current fund account: empty when the window opens, " " once an empty
  // account was validated (every client), the located fund account once a
  // client's was. Records are listed and reversed only while the account
  // input is accepted now.
  std::string CurrentFundAccount;

  // Owned by the window, created at initialisation.
  std::unique_ptr<TFund> Fund;
  std::unique_ptr<TClientInfo> ClientInfo;
  std::unique_ptr<TSysConfigList> SysConfig;
  std::unique_ptr<TStkHolder> StkHolder;
  std::unique_ptr<TEntrust> Entrust;
  std::unique_ptr<TAccountFlow> AccountFlow;

  // ---- components
  TQd08ListBox* hlbDeputy = nullptr;
  TQd08HeaderControl* HeaderControl1 = nullptr;
  TQd08IDEdit* sedAccount = nullptr;
  TQd08SwitchLabel* qdslbID = nullptr;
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
  // Forgets the records (and the list rows that show them).
  void DisposeOrders();
  // Another account: nothing of the last client is shown or sent.
  void ForgetClient();
  // The client refused: his records and identity go, the labels stay.
  void WithdrawClient();
  void ShowClient();

  std::unique_ptr<TMyList<TRimoCX>> orders_;
  TAcceptedInput* accountInput_ = nullptr;
  TAcceptedInput* stockAccountInput_ = nullptr;
  TAcceptedInput* codeInput_ = nullptr;
  TAcceptedInput* numberInput_ = nullptr;
  TAcceptedInput* recordInput_ = nullptr;
};
