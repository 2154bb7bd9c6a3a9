#pragma once
// Disorder runs: an operator session played again with one disorder at each
// step, and each run's requests that change the back office held against
// what an orderly operator sends (docs/sessions.md):
//   (a) an input changed before the business click without confirming it;
//   (b) an input changed, confirmed or a button pressed while a request waits;
//   (c) Cancel pressed while a business request waits;
//   (d) after Cancel and after the success, the business steps played again
//       without the account.
// The orderly operator plays the session with the run's final values entered
// in order; a run sends no such request, or exactly those that an orderly
// play sends. Nothing stays busy: no box of a busy window when nothing waits,
// no form left open.
#include <functional>
#include <string>
#include <vector>

#include "session.h"

namespace host {

struct DisorderReport {
  int runs = 0;       // disorder runs played
  int sent = 0;       // requests changing the back office that they sent
  int notPlayed = 0;  // disorders the session gives no way to play (no second choice, no such row)
  // Inputs planned for a wait in which the operator can give none: the wait
  // does not pump, or the input is disabled or takes no Enter. Not runs.
  int noInput = 0;
  int orderly = 0;  // orderly plays made to compare with
  std::vector<std::string> failures;  // each run that sent what no orderly operator sends, or left a finding
  std::vector<std::string> unplayed;  // why each disorder not played was not
};

struct DisorderOptions {
  // Only the runs whose description holds this text (all when empty); what
  // each run played and saw goes to the session environment's output.
  std::string only;
};

// Plays every disorder of the session; `reset` gives the back end its data
// as at the start before each play.
DisorderReport PlayDisorders(const Session& session, SessionEnv& env, IBackEnd& backend,
                             const std::function<void()>& reset, const DisorderOptions& options = {});

}  // namespace host
