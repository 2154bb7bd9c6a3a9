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
// time-out or an error answer), notes which functions the back end answered
// and keeps every request that changes the back office as it was sent. Hooks
// given to a play see each request and each step as they go and may bring the
// operator's input while a request waits (the disorder runs, disorder.h).
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backend.h"
#include "host.h"

namespace host {

// One step of a session, as written on one line (an expectation with lines and
// a modal answer with its own steps take the lines that follow).
struct SessionStep {
  int line = 0;
  // window, enter, type, validate, click, choose, tick, show, box, input, path,
  // modal, expect, other; the disorder runs add change and set (docs/sessions.md)
  std::string verb;
  // expect: box, nobox, text, item, voucher, novoucher, file; change, set:
  // text, row, tick or "" (by the component)
  std::string kind;
  std::string name;  // a component, an entry name or a form class
  std::string text;  // the rest of the line
  int number = 0;    // a row index or a menu id
  std::vector<std::string> lines;  // the lines an expectation names
  std::vector<SessionStep> steps;  // what a modal answer does on the form
  std::string cancel;              // a modal answer: the form's Cancel button ("cancel NAME")
  // A step the disorder runs made: an expectation whose failure is a finding
  // of the run, an action whose play is void when it finds nothing to act on.
  bool must = false;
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
  // The account input ("account NAME [kept]"): the disorder runs play the
  // business steps again without it after Cancel and after the success
  // ("kept": the success keeps the client on screen, so only after Cancel).
  std::string account;
  bool accountKept = false;
  // The window's Cancel button ("cancel NAME clears|closes": what it does
  // while the window is not idle).
  std::string cancel;
  bool cancelCloses = false;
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

// The functions whose requests change the back office: every order, cancel,
// re-send, status run, reversal, subscription, rate change and export
// registration. A session's business function is one of them as well.
const std::vector<std::int32_t>& ChangingFunctions();
bool Changes(const Session& session, std::int32_t functionId);

// A request as the module sent it: where to and its columns, every row's
// names and values in order.
struct SentRequest {
  std::int32_t functionId = 0;
  std::int32_t destBranch = 0;
  std::int32_t sysNode = 0;
  std::vector<std::pair<std::string, std::string>> columns;
  bool operator==(const SentRequest& other) const = default;
};
SentRequest Sent(const Request& request);
// "250201 to branch 8 node 3: fund_account=20260101 ..." (passwords masked).
std::string Describe(const SentRequest& request);

// Where a request was sent from: the step running (an index into the
// session's steps) and, inside a modal answer, that answer's step and the
// index of its own step running.
struct RequestMark {
  std::int32_t functionId = 0;
  int step = -1;
  int modal = -1;
  int inner = -1;
};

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
  std::vector<SentRequest> changes;      // the requests that change the back office, as sent
  std::vector<RequestMark> marks;        // where each request (marks[n - 1]) was sent from
  // What the play's own checks found: a window left busy or a form left open,
  // an expectation of the disorder runs not met.
  std::vector<std::string> findings;
  bool impossible = false;  // an action of the disorder runs found nothing to act on
  // The operator's input brought while a request waited (SessionDriver):
  // played inside the module's wait, or the wait did not pump (the input was
  // not played).
  enum class Interrupt { None, Played, NotInWait };
  Interrupt interrupt = Interrupt::None;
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

// What hooks may do while a session plays: the operator's inputs on the form
// acted on now (the session's window, or the modal form an answer acts on),
// each telling whether it could be done.
class SessionDriver {
 public:
  virtual ~SessionDriver();
  enum class Outcome { Done, NoComponent, Disabled, NoRow, NoConfirmation };
  // Changes an input as the operator does: types a text into an edit, chooses
  // a row of a combo, list box or list view, or moves a list view's tick to
  // a row (`kind` "tick"; "" takes the component's own kind); `confirm`
  // presses Enter after it.
  virtual Outcome Change(const std::string& name, const std::string& value, const std::string& kind,
                         bool confirm) = 0;
  // Presses Enter on an input; clicks a button.
  virtual Outcome Confirm(const std::string& name) = 0;
  virtual Outcome Click(const std::string& name) = 0;
  // The input shows that value (the text, the row chosen or ticked).
  virtual bool Shows(const std::string& name, const std::string& value, const std::string& kind) = 0;
  virtual int Boxes() const = 0;  // boxes shown so far
  virtual bool WindowOpen() const = 0;  // the window acted on is still there
  // Handles what was posted until nothing is (a close posts its own close).
  virtual void Settle() = 0;
  // Makes `reply` come one receive attempt late and runs `input` when the
  // module next handles messages, as the operator's input arriving while it
  // waits for that answer. `input` runs only inside that wait: when the
  // module does not pump while it waits, it never runs
  // (SessionResult::interrupt tells which).
  virtual void WhileWaiting(Reply& reply, std::function<void()> input) = 0;
  virtual void Say(const std::string& line) = 0;
};

class SessionHooks {
 public:
  virtual ~SessionHooks();
  // Request n (from 1) goes out; `reply` is what the back end answers.
  virtual void Sending(int n, const Request& request, Reply& reply, SessionDriver& driver);
  // A step has run: `step` indexes the session's steps; `inner` the steps of
  // that modal answer (-1 for the step itself).
  virtual void StepDone(int step, int inner, SessionDriver& driver);
};

struct PlayOptions {
  Fault fault;
  SessionHooks* hooks = nullptr;
  // Answers no action asked for are dropped without a word (a play that does
  // not go as written: a failure run, a disorder run).
  bool lenient = false;
};

// Plays the session against `backend` (through the host's channel, which gets
// its old back end back afterwards). Windows the session opened are closed at
// its end; the UI driver of the application is restored.
SessionResult PlaySession(const Session& session, SessionEnv& env, IBackEnd& backend, Fault fault = {});
SessionResult PlaySession(const Session& session, SessionEnv& env, IBackEnd& backend, const PlayOptions& options);

}  // namespace host
