#pragma once
// 基金盘后查询业务: lists the after-hours fund orders reported to the exchange
// (250204), asks the back end to query the exchange's processing of each
// ticked order (250206), and shows the returns of such orders on the second
// tab (250208). It prints no voucher.
//
// With its account edit empty the first tab lists the orders of every client.
// An account typed into either tab is used only while the client accepted for
// it is accepted now: the first tab lists no orders of a client refused or
// typed over, and the returns tab queries the returns of the client its own
// account edit accepted. The status query goes out only for orders listed for
// what is accepted now.
#include <memory>

#include "fundbiz/rimoorders.h"

class TExchArgOf;
class TStkHolder;

class TfrmRimosearch : public TRimoOrderForm {
 public:
  static constexpr int kStatusFunction = 250206;

  explicit TfrmRimosearch(TComponent* owner);
  ~TfrmRimosearch() override;
  const char* ClassName() const override { return "TfrmRimosearch"; }
  void DeclareLayout(THandlerTable& table) override;

  void InitBizForm() override;
  // Loads the orders (250204) into the list and rebuilds the view.
  void GetRimoOrderInfo();
  void ShowRimoOrderInfo();
  void btnSearchClick(TComponent* sender);
  void btnSearch2Click(TComponent* sender);
  void hedFundAccountValidate(TComponent* sender, bool& accept) override;
  void hedFundAccountSubAccountValidate(TComponent* sender, bool& accept) override;
  void hedStockCodeValidate(TComponent* sender, bool& accept);
  void hedEntrustNoValidate(TComponent* sender, bool& accept);
  void FormClose(TComponent* sender, TCloseAction& action) override;
  void FormDestroy(TComponent* sender) override;

  TExchArgOf* ExchArg() const { return exchArg_.get(); }

  TButton* btnSearch = nullptr;
  TButton* btnSearch2 = nullptr;

 private:
  std::unique_ptr<TExchArgOf> exchArg_;
  std::unique_ptr<TStkHolder> stkHolder_;
};
