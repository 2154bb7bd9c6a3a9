#pragma once
// 基金盘后业务重发
#include "frame/busiform.h"

class TfrmRimoreplay : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRimoreplay"; }
};
