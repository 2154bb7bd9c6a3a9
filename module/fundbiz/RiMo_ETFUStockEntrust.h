#pragma once
// 盘后网下股份认购
#include "frame/busiform.h"

class TfrmRiMo_ETFUStockEntrust : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFUStockEntrust"; }
};
