#pragma once
// 基金盘后业务分拆
#include "frame/busiform.h"

class TfrmRimofc : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRimofc"; }
};
