#pragma once
// 基金盘后查询业务
#include "frame/busiform.h"

class TfrmRimosearch : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRimosearch"; }
};
