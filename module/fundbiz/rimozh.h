#pragma once
// 基金盘后业务转换
#include "frame/busiform.h"

class TfrmRimozh : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRimozh"; }
};
