#pragma once
// 基金盘后业务合并
#include "frame/busiform.h"

class TfrmRimohb : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRimohb"; }
};
