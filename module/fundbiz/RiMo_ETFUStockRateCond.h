#pragma once
// 条件选择: the modal filter dialog of the fee-rate window. An account typed
// into it (located through the shared account flow) decides the client's node
// and disables the trade-centre and branch filters; otherwise the trade centre
// (110131) and its branches filter the list. OK writes the filter into the
// fee-rate window that owns the dialog, only with every input of the dialog
// accepted now (Inputs); otherwise the dialog stays open.
#include <memory>
#include <vector>

#include "forms/form.h"
#include "frame/acceptance.h"
#include "frame/windowguard.h"
#include "forms/stdctrls.h"
#include "fundbiz/accountflow.h"

class TClientInfo;
class TFund;
class TSysConfigList;
class TfrmRiMo_ETFUStockInfoRate;

class TfrmRiMo_ETFUStockRateCond : public TCustomForm {
 public:
  explicit TfrmRiMo_ETFUStockRateCond(TComponent* owner);
  ~TfrmRiMo_ETFUStockRateCond() override;
  const char* ClassName() const override { return "TfrmRiMo_ETFUStockRateCond"; }
  // Its handlers run through the guard of the window it belongs to.
  THandlerGuard* HandlerGuard() override { return BusinessWindowGuard(Owner()); }
  void DeclareLayout(THandlerTable& t) override;

  // The fee-rate window the dialog serves (its owner).
  TfrmRiMo_ETFUStockInfoRate* RateWindow() const { return window_; }

  void FormCreate(TComponent* Sender);
  void FormDestroy(TComponent* Sender);
  void qdIDedtValidate(TComponent* Sender, bool& Accept);
  void qdIDedtSubAccountValidate(TComponent* Sender, bool& Accept);
  void edtFStockCodeValidate(TComponent* Sender, bool& Accept);
  void hccbEnBranchNoValidate(TComponent* Sender, bool& Accept);
  void hccbEnStatusValidate(TComponent* Sender, bool& Accept);
  void hcmbTradeCenterChange(TComponent* Sender);
  void btnOKClick(TComponent* Sender);

  TQd08IDEdit* qdIDedt = nullptr;
  TQd08SwitchLabel* qdwlID = nullptr;
  TQd08Edit* edtFStockCode = nullptr;
  TQd08Edit* edtCompStock = nullptr;
  TQd08Edit* edtBeginAmount = nullptr;
  TQd08Edit* edtEndAmount = nullptr;
  TQd08CheckCombo* hccbEnBranchNo = nullptr;
  TQd08CheckCombo* hccbEnStatus = nullptr;
  TQd08ComboBox* hcmbTradeCenter = nullptr;
  TQd08BitBtn* btnOK = nullptr;
  TQd08BitBtn* btnCancle = nullptr;

  // What the dialog's inputs have had accepted: the account (whose client the
  // location found; left empty, no account), the ETF code (with its exchange
  // type from the chooser), the component and the amounts, each of which may
  // stay empty; the trade centre, and after it its branches; the statuses.
  // The two lists are confirmed even when nothing is ticked (their
  // validation ticks every item then). OK confirms what was typed or chosen
  // and not confirmed, as leaving it would; the branches only while they
  // apply (no account typed).
  TAcceptChain Inputs;
  std::vector<TAcceptedInput*> FilterInputs() const { return filterInputs_; }

 private:
  void LoadTradeCentres();
  void DeclareInputs();

  TfrmRiMo_ETFUStockInfoRate* window_ = nullptr;
  std::unique_ptr<TFund> fund_;
  std::unique_ptr<TClientInfo> client_;
  std::unique_ptr<TSysConfigList> config_;
  std::unique_ptr<TAccountFlow> flow_;
  TAcceptedInput* account_ = nullptr;
  TAcceptedInput* tradeCentre_ = nullptr;
  TAcceptedInput* branches_ = nullptr;
  std::vector<TAcceptedInput*> filterInputs_;
};
