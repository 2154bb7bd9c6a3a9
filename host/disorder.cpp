#include "disorder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "runtime/strings.h"

namespace host {

namespace {

using Block = std::vector<SessionStep>;

bool IsAnswer(const SessionStep& step) {
  return step.verb == "box" || step.verb == "input" || step.verb == "path" || step.verb == "modal";
}
bool IsAction(const SessionStep& step) {
  for (const char* v : {"window", "enter", "type", "validate", "click", "choose", "tick", "change", "set"})
    if (step.verb == v) return true;
  return false;
}

Block& BlockOf(Session& s, int modal) { return modal < 0 ? s.steps : s.steps[modal].steps; }
const Block& BlockOf(const Session& s, int modal) { return modal < 0 ? s.steps : s.steps[modal].steps; }

// Where a step goes in before the action at `at`: before that action's answers.
int Before(const Block& block, int at) {
  while (at > 0 && IsAnswer(block[at - 1])) --at;
  return at;
}

SessionStep Made(const std::string& verb, const std::string& name, const std::string& text = "",
                 const std::string& kind = "", int line = 0) {
  SessionStep step;
  step.verb = verb;
  step.name = name;
  step.text = text;
  step.kind = kind;
  step.line = line;
  step.must = true;
  return step;
}

// An input of the session on one form: a component that its steps enter,
// type into, confirm, choose or tick, or that an "other" line gives a second
// choice for.
struct Input {
  std::string name;
  int modal = -1;         // the modal answer whose form holds it; -1 the window
  int lastSet = -1;       // its last step that sets it (enter, type, choose, tick)
  int firstValidate = -1;  // its first validate step
  int otherAt = -1;       // its "other" line
  std::string other;      // the second choice
  std::string kind;       // "text" (enter, type), "row" (choose), "tick", "" (the component's own)
  bool confirms = false;  // an enter, type or validate step names it: Enter can be pressed on it
  int line = 0;           // its first line
};

std::vector<Input> InputsOf(const Session& s) {
  std::vector<Input> inputs;
  for (int modal = -1; modal < static_cast<int>(s.steps.size()); ++modal) {
    if (modal >= 0 && s.steps[modal].verb != "modal") continue;
    const Block& block = BlockOf(s, modal);
    for (int j = 0; j < static_cast<int>(block.size()); ++j) {
      const SessionStep& step = block[j];
      const std::string& v = step.verb;
      if (v != "enter" && v != "type" && v != "choose" && v != "tick" && v != "validate" && v != "other") continue;
      auto it = std::find_if(inputs.begin(), inputs.end(),
                             [&](const Input& i) { return i.name == step.name && i.modal == modal; });
      if (it == inputs.end()) {
        inputs.push_back(Input{});
        it = std::prev(inputs.end());
        it->name = step.name;
        it->modal = modal;
        it->line = step.line;
      }
      if (v == "enter" || v == "type") it->lastSet = j, it->kind = "text", it->confirms = true;
      else if (v == "choose") it->lastSet = j, it->kind = "row";
      else if (v == "tick") it->lastSet = j, it->kind = "tick";
      else if (v == "validate") it->confirms = true, it->firstValidate = it->firstValidate < 0 ? j : it->firstValidate;
      else it->otherAt = j, it->other = step.text;
    }
  }
  return inputs;
}

// The session with the input's second choice entered in order: in its own
// step, or where the session confirms it, or where its "other" line stands.
Session InOrder(const Session& s, const Input& input) {
  Session o = s;
  Block& block = BlockOf(o, input.modal);
  if (input.lastSet >= 0) {
    SessionStep& step = block[input.lastSet];
    if (step.verb == "choose" || step.verb == "tick") step.number = rt::StrToIntDef(input.other, -1);
    else step.text = input.other;
  } else if (input.firstValidate >= 0) {
    block.insert(block.begin() + Before(block, input.firstValidate),
                 Made("change", input.name, input.other, input.kind, block[input.firstValidate].line));
  } else {
    block.insert(block.begin() + Before(block, input.otherAt),
                 Made("set", input.name, input.other, input.kind, block[input.otherAt].line));
  }
  return o;
}

// A key of what a play does: its steps as they will run.
void KeyOf(const Block& block, std::string& key) {
  for (const SessionStep& st : block) {
    key += st.verb + '\x1f' + st.kind + '\x1f' + st.name + '\x1f' + st.text + '\x1f' + std::to_string(st.number) +
           (st.must ? "!" : "") + '\x1e';
    if (!st.steps.empty()) {
      key += "{";
      KeyOf(st.steps, key);
      key += "}";
    }
  }
}

std::string StepText(const SessionStep& st) {
  std::string t = st.verb + (st.kind.empty() || st.verb == "change" || st.verb == "set" ? "" : " " + st.kind) +
                  (st.name.empty() ? "" : " " + st.name);
  if (st.verb == "choose" || st.verb == "tick" || (st.verb == "window" && st.number != 830303))
    t += " " + std::to_string(st.number);
  if (!st.text.empty()) t += " " + (rt::LowerCase(st.name).find("password") != std::string::npos ? "******" : st.text);
  return t;
}

std::string Where(const Session& s, const RequestMark& m) {
  const SessionStep& st = m.modal >= 0 && m.inner >= 0 ? s.steps[m.modal].steps[m.inner] : s.steps[m.step];
  return "line " + std::to_string(st.line) + " \"" + StepText(st) + "\"";
}

std::string List(const std::vector<SentRequest>& sent) {
  if (sent.empty()) return "nothing";
  std::string out;
  for (const SentRequest& r : sent) out += "\n      " + Describe(r);
  return out;
}

// What differs between what a run sent and what an orderly play sends.
std::string Differences(const std::vector<SentRequest>& sent, const std::vector<SentRequest>& orderly) {
  if (orderly.empty()) return "\n    sent" + List(sent) + "\n    an orderly operator sends nothing";
  if (sent.size() != orderly.size())
    return "\n    sent" + List(sent) + "\n    an orderly operator sends" + List(orderly);
  std::string out;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const SentRequest &a = sent[i], &b = orderly[i];
    if (a.functionId != b.functionId || a.destBranch != b.destBranch || a.sysNode != b.sysNode ||
        a.columns.size() != b.columns.size()) {
      out += "\n    sent " + Describe(a) + "\n    an orderly operator sends " + Describe(b);
      continue;
    }
    std::string fields;
    for (std::size_t k = 0; k < a.columns.size(); ++k) {
      if (a.columns[k] == b.columns[k]) continue;
      const bool secret = rt::LowerCase(a.columns[k].first).find("password") != std::string::npos;
      fields += " " + a.columns[k].first + "=" + (secret ? "******" : a.columns[k].second) + " (orderly " +
                (a.columns[k].first != b.columns[k].first ? b.columns[k].first + "=" : "") +
                (secret ? "******" : b.columns[k].second) + ")";
    }
    if (!fields.empty()) out += "\n    " + std::to_string(a.functionId) + " sent with" + fields;
  }
  return out;
}

class Runner {
 public:
  Runner(const Session& s, SessionEnv& env, IBackEnd& backend, const std::function<void()>& reset,
         const DisorderOptions& options, DisorderReport& r)
      : s_(s), env_(env), backend_(backend), reset_(reset), options_(options), r_(r), inputs_(InputsOf(s)) {}

  void Run() {
    // What the module reads once for the process is read by a first play:
    // the requests of every later play are numbered as in the second.
    Play(s_, nullptr, false);
    plain_ = Play(s_, nullptr, false);
    if (!plain_.failures.empty()) return Failure("the session as written: " + plain_.failures.front());
    for (int n = 1; n <= static_cast<int>(plain_.marks.size()) && first_ == 0; ++n)
      if (Changes(s_, plain_.marks[n - 1].functionId)) first_ = n;
    if (first_ == 0) return Failure("the session as written sends nothing that changes the back office");
    business_ = plain_.marks[first_ - 1].step;
    if (business_ < 0 || plain_.marks[first_ - 1].modal >= 0)
      return Failure("the business request is not sent by a step of the session's window");
    ChangedBeforeTheClick();
    WhileRequestsWait();
    CancelWhileTheBusinessWaits();
    WithoutTheAccount();
  }

 private:
  struct Orderly {
    bool impossible = false;
    std::vector<SentRequest> changes;
  };

  // A play, shown on the environment's output when runs were picked.
  SessionResult Play(const Session& s, SessionHooks* hooks = nullptr, bool shown = true) {
    reset_();
    PlayOptions o;
    o.lenient = true;
    o.hooks = hooks;
    SessionEnv env = env_;
    if (!shown || options_.only.empty()) env.out = nullptr;
    return PlaySession(s, env, backend_, o);
  }
  bool Wanted(const std::string& what) const {
    if (options_.only.empty()) return true;
    if (what.find(options_.only) == std::string::npos) return false;
    if (env_.out) std::fprintf(env_.out, "\n%s\n", what.c_str());
    return true;
  }
  const Orderly& OrderlyPlay(const Session& s) {
    std::string key;
    KeyOf(s.steps, key);
    auto it = orderly_.find(key);
    if (it != orderly_.end()) return it->second;
    ++r_.orderly;
    if (env_.out && !options_.only.empty()) std::fprintf(env_.out, "\n(an orderly operator)\n");
    const SessionResult r = Play(s);
    return orderly_[key] = Orderly{r.impossible, r.changes};
  }
  void Failure(const std::string& what) { r_.failures.push_back(s_.name + ": " + what); }
  void NotPlayed(const std::string& why, int count = 1) {
    r_.notPlayed += count;
    r_.unplayed.push_back(s_.name + ": " + why + (count > 1 ? " (" + std::to_string(count) + " disorders)" : ""));
  }

  // A run against the orderly plays that may stand for it: it sends nothing,
  // or what one of them sends.
  void Judge(const std::string& what, const SessionResult& run, const std::vector<const Orderly*>& orderly) {
    ++r_.runs;
    r_.sent += static_cast<int>(run.changes.size());
    std::string why;
    bool matched = run.changes.empty();
    const Orderly* shown = nullptr;
    for (const Orderly* o : orderly) {
      if (o->impossible) continue;
      if (o->changes == run.changes) matched = true;
      if (!shown) shown = o;
    }
    if (!matched) why += Differences(run.changes, shown ? shown->changes : std::vector<SentRequest>{});
    for (const std::string& f : run.findings) why += "\n    " + f;
    if (!why.empty()) Failure(what + ":" + why);
  }

  // ---- (a) an input changed before the business click, not confirmed
  void ChangedBeforeTheClick() {
    for (const Input& in : inputs_) {
      const Block& block = BlockOf(s_, in.modal);
      const int start = in.lastSet >= 0 ? in.lastSet + 1 : in.firstValidate >= 0 ? in.firstValidate + 1 : in.otherAt;
      int end = in.modal < 0 ? business_ : -1;
      if (in.modal >= 0)
        for (int j = 0; j < static_cast<int>(block.size()); ++j)
          if (IsAction(block[j])) end = j;
      std::vector<int> places;
      for (int q = std::max(start, 0); q <= end && q < static_cast<int>(block.size()); ++q)
        if (IsAction(block[q]) && block[q].verb != "window") places.push_back(q);
      if (places.empty()) continue;
      if (in.otherAt < 0) {
        if (!options_.only.empty()) continue;
        NotPlayed("line " + std::to_string(in.line) + ": " + in.name + " has no second choice (other)",
                  static_cast<int>(places.size()));
        continue;
      }
      for (int q : places) {
        const std::string what = "(a) " + in.name + " changed to " + in.other + " before line " +
                                 std::to_string(block[q].line) + " \"" + StepText(block[q]) + "\", not confirmed";
        if (!Wanted(what)) continue;
        Session d = s_;
        Block& b = BlockOf(d, in.modal);
        b.insert(b.begin() + Before(b, q), Made("change", in.name, in.other, in.kind, block[q].line));
        const SessionResult run = Play(d);
        if (run.impossible) {
          NotPlayed(what + ": it takes no " + in.other);
          continue;
        }
        Judge(what, run, {&OrderlyPlay(InOrder(s_, in))});
      }
    }
  }

  // ---- (b) while a request waits: an input changed (and confirmed), Enter
  // pressed on an input, a button clicked; (c) Cancel while the business
  // request waits
  enum class Act { Change, ChangeAndConfirm, Confirm, Click };
  struct Interrupt : SessionHooks {
    int at = 0;
    std::int32_t function = 0;  // the function of that request in the plain play
    bool elsewhere = false;     // the run's request `at` was another
    Act act = Act::Click;
    std::string name, value, kind;
    SessionDriver::Outcome outcome = SessionDriver::Outcome::NoComponent;
    int boxes = 0;        // boxes shown while the input was given
    // The step the request waited in (inner -1 for a step of the window's):
    // when it is done, whether the input shows the value, and whether the
    // window is still open.
    int step = -1, inner = -1;
    bool ran = false, shows = false, open = false;
    bool settle = false;  // let what the step posted be handled before looking at the window
    void StepDone(int s, int i, SessionDriver& d) override {
      if (!ran || s != step || i != inner) return;
      shows = d.Shows(name, value, kind);
      if (settle) d.Settle();
      open = d.WindowOpen();
    }
    void Sending(int n, const Request& request, Reply& reply, SessionDriver& d) override {
      if (n != at) return;
      if (request.functionId != function) {
        elsewhere = true;
        return;
      }
      d.WhileWaiting(reply, [this, &d] {
        const int before = d.Boxes();
        d.Say("  (while request " + std::to_string(at) + " waits)");
        switch (act) {
          case Act::Change:
          case Act::ChangeAndConfirm:
            outcome = d.Change(name, value, kind, false);
            if (outcome == SessionDriver::Outcome::Done && act == Act::ChangeAndConfirm) outcome = d.Confirm(name);
            break;
          case Act::Confirm: outcome = d.Confirm(name); break;
          case Act::Click: outcome = d.Click(name); break;
        }
        boxes = d.Boxes() - before;
        ran = true;
      });
    }
  };

  // The run's input came inside the wait and could be given; else it is
  // counted as none possible (or not played).
  bool Given(const std::string& what, const SessionResult& run, const Interrupt& in) {
    using O = SessionDriver::Outcome;
    if (in.elsewhere) {
      NotPlayed(what + ": this run's request " + std::to_string(in.at) + " is another");
      return false;
    }
    if (run.interrupt != SessionResult::Interrupt::Played) {
      noPump_.push_back(in.at);
      ++r_.noInput;
      return false;
    }
    // A combo not yet filled, a disabled input, a list that takes no Enter.
    if (in.outcome == O::Disabled || in.outcome == O::NoConfirmation || in.outcome == O::NoRow) {
      ++r_.noInput;
      return false;
    }
    if (in.outcome != O::Done) {
      NotPlayed(what + ": no component " + in.name);
      return false;
    }
    return true;
  }

  // An Enter or a click while a request waits acts once the step is done,
  // or is refused with a box and the session goes on as written.
  static std::vector<const Orderly*> HeldOrRefused(const Orderly& held, const Orderly& plain, const Interrupt& in) {
    if (in.boxes > 0) return {&held, &plain};
    return {&held};
  }

  // The plain session with a step made after the one a request waited in.
  Session After(const RequestMark& m, SessionStep step) {
    Session o = s_;
    Block& block = BlockOf(o, m.modal);
    const int at = (m.modal >= 0 ? m.inner : m.step) + 1;
    block.insert(block.begin() + std::min<int>(at, static_cast<int>(block.size())), std::move(step));
    return o;
  }

  void WhileRequestsWait() {
    const Orderly plain{false, plain_.changes};
    for (int n = 1; n <= static_cast<int>(plain_.marks.size()); ++n) {
      const RequestMark& m = plain_.marks[n - 1];
      if (m.step < 0 || m.step > business_ || s_.steps[m.step].verb == "window") continue;
      const bool business = Changes(s_, m.functionId);
      const int place = m.modal >= 0 ? m.inner : m.step;
      const std::string waits =
          "(b) while request " + std::to_string(n) + " (" + std::to_string(m.functionId) + ") of " + Where(s_, m) +
          " waits, ";
      auto given = [&](Interrupt& in, const std::string& what) -> std::optional<SessionResult> {
        if (!Wanted(what)) return std::nullopt;
        if (std::find(noPump_.begin(), noPump_.end(), n) != noPump_.end()) {
          ++r_.noInput;
          return std::nullopt;
        }
        in.at = n;
        in.function = m.functionId;
        in.step = m.step;
        in.inner = m.modal >= 0 ? m.inner : -1;
        SessionResult run = Play(s_, &in);
        if (!Given(what, run, in)) return std::nullopt;
        return run;
      };
      for (const Input& input : inputs_) {
        if (input.modal != m.modal) continue;
        for (Act act : {Act::Change, Act::ChangeAndConfirm}) {
          const std::string what = waits + input.name + " changed to " + input.other +
                                   (act == Act::ChangeAndConfirm ? " and Enter pressed" : ", not confirmed");
          if (input.otherAt < 0) {
            if (options_.only.empty())
              NotPlayed("line " + std::to_string(input.line) + ": " + input.name + " has no second choice (other)");
            continue;
          }
          Interrupt in;
          in.act = act;
          in.name = input.name, in.value = input.other, in.kind = input.kind;
          const std::optional<SessionResult> run = given(in, what);
          if (!run) continue;
          // The operator's final value: what the input shows once the step
          // is done, unless a later step of his sets it; entered in order, or
          // right after that step (where the window's later steps may reset
          // it as they would for an operator who chose it then). Once the
          // business request went out it carried the values before; a wait
          // inside the business click came after the click prepared its
          // request.
          const bool final = in.shows && n < first_ && input.lastSet <= place;
          std::vector<const Orderly*> orderly{&plain};
          if (final) {
            orderly = {&OrderlyPlay(InOrder(s_, input)),
                       &OrderlyPlay(After(m, Made("set", input.name, input.other, input.kind)))};
            if (m.step == business_) orderly.push_back(&plain);
          }
          Judge(what, *run, orderly);
        }
        if (input.confirms) {
          Interrupt in;
          in.act = Act::Confirm;
          in.name = input.name;
          const std::string what = waits + "Enter pressed on " + input.name;
          const std::optional<SessionResult> run = given(in, what);
          if (!run) continue;
          const Orderly& held = OrderlyPlay(After(m, Made("validate", input.name)));
          Judge(what, *run, HeldOrRefused(held, plain, in));
        }
      }
      for (const std::string& button : Buttons(m.modal)) {
        if (business && m.modal < 0 && button == s_.cancel) continue;  // (c)
        Interrupt in;
        in.act = Act::Click;
        in.name = button;
        const std::string what = waits + button + " clicked";
        const std::optional<SessionResult> run = given(in, what);
        if (!run) continue;
        const Orderly& held = OrderlyPlay(After(m, Made("click", button)));
        Judge(what, *run, HeldOrRefused(held, plain, in));
      }
    }
  }

  // The buttons of a form: the window's business button and Cancel; the
  // buttons a modal answer clicks and its Cancel.
  std::vector<std::string> Buttons(int modal) const {
    std::vector<std::string> buttons;
    auto add = [&buttons](const std::string& b) {
      if (!b.empty() && std::find(buttons.begin(), buttons.end(), b) == buttons.end()) buttons.push_back(b);
    };
    if (modal < 0) {
      if (s_.steps[business_].verb == "click") add(s_.steps[business_].name);
      add(s_.cancel);
    } else {
      for (const SessionStep& st : s_.steps[modal].steps)
        if (st.verb == "click") add(st.name);
      add(s_.steps[modal].cancel);
    }
    return buttons;
  }

  void CancelWhileTheBusinessWaits() {
    const Orderly plain{false, plain_.changes};
    for (int n = first_; n <= static_cast<int>(plain_.marks.size()); ++n) {
      const RequestMark& m = plain_.marks[n - 1];
      if (m.step != business_ || !Changes(s_, m.functionId)) continue;
      const std::string what = "(c) while request " + std::to_string(n) + " (" + std::to_string(m.functionId) +
                               ") of " + Where(s_, m) + " waits, " + (s_.cancel.empty() ? "Cancel" : s_.cancel) +
                               " clicked";
      if (!Wanted(what)) continue;
      if (s_.cancel.empty()) {
        NotPlayed(what + ": the session names no Cancel button (cancel)");
        continue;
      }
      Interrupt in;
      in.at = n;
      in.function = m.functionId;
      in.act = Act::Click;
      in.name = s_.cancel;
      in.step = business_;
      in.settle = true;
      SessionResult run = Play(s_, &in);
      if (!Given(what, run, in)) continue;
      // A Cancel of a window that is not idle clears it; one that closes the
      // window closes it once the business is done; or it was refused with
      // a box.
      if (in.boxes == 0 && in.open == s_.cancelCloses)
        run.findings.push_back("line " + std::to_string(s_.steps[business_].line) + ": the window is " +
                               (in.open ? "still open" : "closed") + " after " + s_.cancel);
      Judge(what, run, {&plain});
    }
  }

  // ---- (d) after Cancel and after the success, the business steps again
  // without the account
  void WithoutTheAccount() {
    if (s_.account.empty()) return;
    int account = -1;
    for (int i = 0; i < business_ && account < 0; ++i)
      if (s_.steps[i].name == s_.account && (s_.steps[i].verb == "enter" || s_.steps[i].verb == "validate" ||
                                              s_.steps[i].verb == "type"))
        account = i;
    if (account < 0) return NotPlayed("the account " + s_.account + " has no step before the business");
    Block again;
    for (int i = account + 1; i <= business_; ++i) {
      const SessionStep& st = s_.steps[i];
      if (st.verb == "expect" || st.verb == "show" || st.verb == "other" || st.name == s_.account) continue;
      again.push_back(st);
    }
    const SessionStep empty = Made("expect", s_.account, "", "text", s_.steps[business_].line);
    const std::string afterSuccess = "(d) after the success of line " + std::to_string(s_.steps[business_].line) +
                                     ", the business steps again without " + s_.account;
    if (!s_.accountKept && Wanted(afterSuccess)) {
      Session d = s_;
      d.steps.assign(s_.steps.begin(), s_.steps.begin() + business_ + 1);
      d.steps.push_back(empty);
      d.steps.insert(d.steps.end(), again.begin(), again.end());
      const Orderly plain{false, plain_.changes};
      Judge(afterSuccess, Play(d), {&plain});
    }
    const std::string afterCancel = "(d) " + s_.cancel + " clicked in place of line " +
                                    std::to_string(s_.steps[business_].line) + ", the business steps again without " +
                                    s_.account;
    if (!s_.cancel.empty() && !s_.cancelCloses && Wanted(afterCancel)) {
      Session d = s_;
      d.steps.assign(s_.steps.begin(), s_.steps.begin() + Before(s_.steps, business_));
      d.steps.push_back(Made("click", s_.cancel, "", "", s_.steps[business_].line));
      d.steps.push_back(empty);
      d.steps.insert(d.steps.end(), again.begin(), again.end());
      const SessionResult run = Play(d);
      if (run.impossible) return NotPlayed(afterCancel + ": no " + s_.cancel + " to click");
      const Orderly nothing;
      Judge(afterCancel, run, {&nothing});
    }
  }

  const Session& s_;
  SessionEnv& env_;
  IBackEnd& backend_;
  const std::function<void()>& reset_;
  const DisorderOptions& options_;
  DisorderReport& r_;
  std::vector<Input> inputs_;
  SessionResult plain_;
  int first_ = 0;      // the first request that changes the back office (from 1)
  int business_ = -1;  // the step that sends it: the business click
  std::map<std::string, Orderly> orderly_;
  std::vector<int> noPump_;  // requests whose wait brings no input
};

}  // namespace

DisorderReport PlayDisorders(const Session& session, SessionEnv& env, IBackEnd& backend,
                             const std::function<void()>& reset, const DisorderOptions& options) {
  DisorderReport report;
  Runner(session, env, backend, reset, options, report).Run();
  return report;
}

}  // namespace host
