#pragma once
// 盘后ETF申购
#include "frame/busiform.h"

class TfrmRiMo_ETFSg : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFSg"; }
};
