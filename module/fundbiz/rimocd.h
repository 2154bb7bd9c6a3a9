#pragma once
// 基金盘后业务撤单
#include "frame/busiform.h"

class TfrmRimocd : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRimocd"; }
};
