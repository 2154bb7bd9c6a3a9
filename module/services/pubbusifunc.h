#pragma once
// Routines run while a client is loaded: the back end's node version of a
// branch (function 144067), the client risk-level check (148024) and the
// hand-off of the client to the host's acknowledgement-notice object.
#include <string>

class TBusiForm;

// The menu whose windows skip the risk-level check and the long-term
// information.
constexpr int kMenuWithoutClientChecks = 110405;

// The node version of a branch; empty when the query fails.
void GetSysnodeVersion(TBusiForm* form, int branchNo, char assetProp, std::string& version);

// The results of CheckRiskLevel.
enum TRiskLevelResult {
  rlValid = 0,     // valid and not near its end, menu 110405, or no answer
  rlExpired = 1,   // today is on or after the end date
  rlExpiring = 2,  // within advance_month months of the end date
  rlNotRated = 3,  // never rated: no end date, or one that is no calendar date
};

// Warns the operator when the client's risk rating has expired, is about to
// expire or is missing; today is the clock's date.
int CheckRiskLevel(TBusiForm* form, char paperType, char organFlag, int corpRiskLevel, int endDate);

// Hands the client to the host's acknowledgement-notice object, the named
// service "QD_ACKNOTICE"; a host without it shows no notice.
void ShowAckNotice(TBusiForm* form, const std::string& clientId, int code);
