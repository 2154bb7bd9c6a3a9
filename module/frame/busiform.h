#pragma once
// TBusiForm: the base of the thirteen business windows.
#include "frame/appform.h"

class TBusiForm : public TAppForm {
 public:
  explicit TBusiForm(TComponent* owner);
  ~TBusiForm() override;
  const char* ClassName() const override { return "TBusiForm"; }
  void InitBizForm() override;
};
