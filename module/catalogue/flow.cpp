#include "catalogue/flow.h"

#include "catalogue/catalogue.h"
#include "frame/busiform.h"

namespace {

using TDispatcher = int (*)(TBusiForm*, std::int32_t, int, bool);

int CallFunction(TDispatcher dispatch, TBusiForm* form, std::int32_t functionId, bool showError, bool auditFirst) {
  // The audit comes first, for any id (0 and ids no catalogue has included); it
  // always shows its own errors and, called with no audit parameters, keeps the
  // counter-audit dialog's parameter group hidden.
  if (auditFirst) {
    int audit = form->RunAuditCheck(functionId, true, true, "", "", ' ', "", "", ' ');
    if (audit != 0) return audit;
  }
  if (functionId == 0) return 0;
  return dispatch(form, functionId, 0, showError);
}

}  // namespace

int CallTradeFunction(TBusiForm* form, std::int32_t functionId, bool showError, bool auditFirst) {
  return CallFunction(&DispatchTradeRequest, form, functionId, showError, auditFirst);
}

int CallPubFunction(TBusiForm* form, std::int32_t functionId, bool showError, bool auditFirst) {
  return CallFunction(&DispatchPubRequest, form, functionId, showError, auditFirst);
}
