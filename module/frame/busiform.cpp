#include "frame/busiform.h"

TBusiForm::TBusiForm(TComponent* owner) : TAppForm(owner) {}

TBusiForm::~TBusiForm() = default;

void TBusiForm::InitBizForm() { TAppForm::InitBizForm(); }
