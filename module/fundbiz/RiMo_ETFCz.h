#pragma once
// 盘后ETF冲账
#include "frame/busiform.h"

class TfrmRiMo_ETFCz : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFCz"; }
};
