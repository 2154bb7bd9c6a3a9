#pragma once
// 盘后ETF赎回
#include "frame/busiform.h"

class TfrmRiMo_ETFSh : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFSh"; }
};
