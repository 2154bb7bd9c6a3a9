#pragma once
// 盘后ETF组合证券认购导出
#include "frame/busiform.h"

class TfrmRiMo_ETFUStockReport : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFUStockReport"; }
};
