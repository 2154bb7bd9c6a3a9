#pragma once
// 盘后网下股票认购费率修改
#include "frame/busiform.h"

class TfrmRiMo_ETFUStockInfoRate : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFUStockInfoRate"; }
};
