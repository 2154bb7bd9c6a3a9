#pragma once
// 基金盘后申赎
#include "frame/busiform.h"

class TfrmRimoappredeem : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRimoappredeem"; }
};
