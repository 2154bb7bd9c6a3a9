#pragma once
// 基金盘后业务重发: the twin of the order query window. It lists the after-hours
// fund orders reported to the exchange (250204), for one client or, through a
// chosen trade centre, for every client page by page, and sends each ticked
// order to the exchange again (250207); the second tab shows the returns
// (250208). It prints no voucher.
//
// Every request goes to a node the operator chose: the node of the client an
// account edit accepted, or the chosen trade centre. Without either the window
// sends nothing and the focus goes to what is missing. A re-sent order goes to
// the node it was loaded from, and only while the orders listed are those of
// the client or trade centre and the filters accepted now.
#include <string>
#include <vector>

#include "fundbiz/rimoorders.h"

class TLabel;

class TfrmRimoreplay : public TRimoOrderForm {
 public:
  static constexpr int kResendFunction = 250207;
  static constexpr int kTradeCentreFunction = 110131;
  // A page of this many orders may have a next one.
  static constexpr int kPageRows = 500;

  explicit TfrmRimoreplay(TComponent* owner);
  ~TfrmRimoreplay() override;
  const char* ClassName() const override { return "TfrmRimoreplay"; }
  void DeclareLayout(THandlerTable& table) override;

  void InitBizForm() override;
  // page 0: the first page (the list starts again); 1: the next page.
  void GetRimoOrderInfo(int page);
  void ShowRimoOrderInfo();
  void GetTradeCenter();
  void hbtQryClick(TComponent* sender);
  void hbtNextClick(TComponent* sender);
  void btnRepalyClick(TComponent* sender);
  void btnSearchClick(TComponent* sender);
  void hedFundAccountChange(TComponent* sender);
  void hedFundAccountValidate(TComponent* sender, bool& accept) override;
  void hedFundAccountSubAccountValidate(TComponent* sender, bool& accept) override;
  void FormClose(TComponent* sender, TCloseAction& action) override;
  void FormDestroy(TComponent* sender) override;

  const std::string& PositionStr() const { return positionStr_; }

  TLabel* lbltradecenter = nullptr;
  TQd08ComboBox* hcmbTradeCenter = nullptr;
  TButton* hbtQry = nullptr;
  TButton* hbtNext = nullptr;
  TButton* btnRepaly = nullptr;
  TButton* btnSearch = nullptr;

 private:
  std::vector<TAcceptedInput*> DeclareNodeInputs(TAcceptedInput* account) override;
  bool AccountTyped() const;
  // The node of the first tab's loads: the accepted client's, or the chosen
  // trade centre's; false (the focus on what is missing) without either.
  bool RequestNode(int& node);
  // The four working objects and the flows over them.
  void FreeWorkingObjects();

  std::string positionStr_;
  TAcceptedInput* centreInput_ = nullptr;
};
