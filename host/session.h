#pragma once
// Operator sessions: a small text file of what an operator does in the module's
// windows (types into a component and confirms, clicks, answers a box or a
// dialog, chooses a list row) and what he must see (a box's text, a label, a
// list row, the voucher's lines, a file). One runner plays a session on a
// loaded module against any back end: the host program, the integration tests
// and the fuzzing targets all use it. docs/sessions.md describes the format.
//
// The runner puts its own back end in front of the one it is given: that one
// counts the requests, can make the k-th of them fail (a transport failure, a
// time-out or an error answer) and notes which functions the back end answered.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "backend.h"
#include "host.h"

namespace host {

// One step of a session, as written on one line (an expectation with lines and
// a modal answer with its own steps take the lines that follow).
struct SessionStep {
  int line = 0;
  std::string verb;  // window, enter, type, validate, click, choose, tick, show, box, input, path, modal, expect
  std::string kind;  // expect: box, nobox, text, item, voucher, novoucher, file
  std::string name;  // a component, an entry name or a form class
  std::string text;  // the rest of the line
  int number = 0;    // a row index or a menu id
  std::vector<std::string> lines;  // the lines an expectation names
  std::vector<SessionStep> steps;  // what a modal answer does on the form
};

struct Session {
  std::string name;   // the file's name without its folder and extension
  std::string title;  // what the session does, as its "title" line says
  // The business the session ends in: the function whose answer performs it
  // and the box (or component text) that tells the operator it was done.
  int business = 0;
  std::string successBox;
  std::string successName, successText;  // a component's text instead of a box
  // Functions whose error answers the window's own rule leaves unshown: a run
  // whose failed request is one of these may end without a word.
  std::vector<std::int32_t> quietErrors;
  std::vector<SessionStep> steps;

  // Raises rt::Exception naming the line of a step it cannot read.
  static Session Parse(const std::string& text, const std::string& name);
  static Session Load(const std::string& path);
};

// The *.session files of a folder, by name.
std::vector<std::string> SessionFiles(const std::string& folder);

// A request of the session that fails: the k-th (from 1) request the module
// sends answers with a transport failure, no answer in time or an error answer.
struct Fault {
  enum class Kind { None, Transport, Timeout, ErrorAnswer };
  int at = 0;
  Kind kind = Kind::None;
};
const char* FaultName(Fault::Kind kind);
// "3:timeout", "transport", ... gives the fault; false for what is none.
bool ParseFault(const std::string& text, Fault& fault);

// What one play of a session did and saw.
struct SessionResult {
  std::vector<std::string> seen;      // what the operator did and saw, in order
  std::vector<std::string> boxes;     // the texts of every box shown
  std::vector<std::string> failures;  // the expectations not met ("line 12: ...")
  bool voucherPrinted = false;
  std::string voucher;                // the voucher file (UTF-8) when printed
  bool successShown = false;
  bool performed = false;             // the back end answered the business function
  int performedAt = 0;                // the request (from 1) whose answer performed it
  int requests = 0;                   // requests the module sent
  bool faulted = false;               // the fault was made
  std::int32_t faultedFunction = 0;   // the function of the failed request
  int boxesAfterFault = 0;            // boxes shown from the failed request on
  std::map<std::int32_t, int> answered;  // answers of the back end by function id
};

// Where sessions play: the loaded module and its host, and the host folder
// (made when missing; the voucher templates are written into it).
struct SessionEnv {
  ModuleLibrary& module;
  Host& host;
  std::string folder;
  std::string templates;  // the voucher templates (UTF-8), "Trade\uservouc.ini"
  FILE* out = nullptr;    // what the operator did and saw is printed there as it happens
};

// The host profile sessions play with: the sample profile with the business
// names and order statuses the order windows show.
HostProfile SessionProfile();

// The voucher templates of the project's sessions, from their folder
// ("uservouc.ini"); empty when there are none.
std::string LoadSessionTemplates(const std::string& folder);

// Plays the session against `backend` (through the host's channel, which gets
// its old back end back afterwards). Windows the session opened are closed at
// its end; the UI driver of the application is restored.
SessionResult PlaySession(const Session& session, SessionEnv& env, IBackEnd& backend, Fault fault = {});

}  // namespace host
