#pragma once
// The flow entries through which business windows send their main back-end
// functions: the audit procedure first when asked, then the catalogue's
// builder. 0 success; -1 an id the catalogue lacks or a transport failure;
// else the audit procedure's result or the back end's error number.
//
// A window resets its field store, sets the business fields, calls the entry
// and on 0 reads the answer from its answer reader.
#include <cstdint>

class TBusiForm;

// The trade catalogue (ids 250001-250230).
int CallTradeFunction(TBusiForm* form, std::int32_t functionId, bool showError, bool auditFirst);
// The common catalogue.
int CallPubFunction(TBusiForm* form, std::int32_t functionId, bool showError, bool auditFirst);
