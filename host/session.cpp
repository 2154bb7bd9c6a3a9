/*
 * Reads session scripts and plays them against the module the way an operator would, collecting a
 * transcript and the facts by which a run is judged. Session::Parse turns a script into steps, and
 * PlaySession installs a Player as UI driver and a SessionBackEnd before the given back end,
 * restoring both afterwards. Answer steps queue up ahead of the action that will ask for them, and
 * the module's calls into the driver take them off. Requests are counted on their way through, and
 * one may be replaced by a fault. Player and SessionBackEnd write into one shared SessionResult.
 */
#include "session.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/files.h"
#include "text/gbk.h"

namespace host {

namespace {

const char* const kVoucherFile = "voucher.txt";

// The first word of `text` (moved out of it).
std::string Word(std::string& text) {
  // Only one separator is dropped after the word, so "a  b" gives "a" and leaves " b". The next
  // call trims that blank, but a caller that takes the remainder as a text keeps it.
  text = rt::TrimLeft(text);
  std::size_t sp = text.find_first_of(" \t");
  std::string w = text.substr(0, sp);
  text = sp == std::string::npos ? std::string() : text.substr(sp + 1);
  return w;
}

[[noreturn]] void Refuse(const std::string& name, int line, const std::string& why) {
  throw rt::Exception(name + ".session line " + std::to_string(line) + ": " + why);
}

int Number(const std::string& name, int line, const std::string& word) {
  std::optional<int> n = rt::TryStrToInt(word);
  if (!n) Refuse(name, line, "\"" + word + "\" is no number");
  return *n;
}

// "*" stands for any run of characters; everything else is itself.
bool Matches(const std::string& pattern, const std::string& text) {
  // The whole text must fit, not just a part of it, and an empty pattern fits only an empty text.
  // On a mismatch the scan returns to the last star and lets it swallow one more character. With
  // "*ab" against "aab" the star first takes nothing, "a" fits and "b" fails, then mark moves to 1
  // and "ab" fits to the end. Only the last star needs remembering, because a longer run for an
  // earlier one cannot help.
  std::size_t p = 0, t = 0, star = std::string::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// A box's text on one line.
std::string OneLine(std::string text) {
  // The pair looked for is line feed then carriage return, so "a\n\rb" becomes "a / b". In
  // "a\r\nb" no such pair exists and each of the two characters turns into a blank below. The
  // replacement holds neither character, so the loop ends.
  for (std::size_t p; (p = text.find("\n\r")) != std::string::npos;) text.replace(p, 2, " / ");
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// A text file's lines without their line ends and the empty lines at its end.
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  // Only the right side is trimmed: leading blanks are part of a printed layout and stay. Empty
  // lines between others stay too, so line order and spacing can still be compared.
  for (const std::string& l : rt::SplitString(text, '\n')) lines.push_back(rt::TrimRight(l));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// What a component shows: a memo's or a list box's lines one after the other,
// else its text.
std::string Shown(const TControl* c) {
  // Stays null for any other control, a combo box included, and then Text() is used. A list with
  // no lines gives an empty string.
  const rt::TStringList* lines = nullptr;
  if (auto* memo = dynamic_cast<const TMemo*>(c)) lines = &memo->Lines;
  else if (auto* list = dynamic_cast<const TQd08ListBox*>(c)) lines = &list->Items;
  if (!lines) return c->Text();
  std::string text;
  for (int i = 0; i < lines->Count(); ++i) text += (i ? " / " : "") + (*lines)[i];
  return text;
}

// A DBF file's records, each its fields' texts (trimmed) joined by "|"; a
// deleted record is left out.
std::vector<std::string> DbfRecords(const std::string& bytes) {
  std::vector<std::string> records;
  // Goes through unsigned char because a plain char may be signed, and a byte such as 0xF0 would
  // then widen to a huge number in the sums below.
  auto byte = [&bytes](std::size_t at) -> std::size_t { return static_cast<unsigned char>(bytes[at]); };
  if (bytes.size() < 32) return records;
  // The DBF header is little-endian: the record count is in bytes 4 to 7, the header length in 8
  // and 9, the record length in 10 and 11. Bytes 04 01 in the last two would mean 4 + 256 = 260.
  const std::size_t count = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
  const std::size_t header = byte(8) | byte(9) << 8, length = byte(10) | byte(11) << 8;
  std::vector<std::size_t> widths;
  // Field descriptors follow the first 32 bytes in blocks of 32, and a carriage return ends them.
  // Byte 16 of each block is the field's width.
  for (std::size_t at = 32; at + 32 <= header && at < bytes.size() && bytes[at] != '\r'; at += 32)
    widths.push_back(byte(at + 16));
  for (std::size_t i = 0; i < count; ++i) {
    // With a header of 97 bytes and records of 15, record 1 starts at 97 + 15 = 112. Its first
    // byte is the deletion flag, so the fields begin at 113.
    std::size_t at = header + i * length;
    // The count in the header may promise more than the file holds, so reading stops at the first
    // record that does not fit whole.
    if (length == 0 || at + length > bytes.size()) break;
    if (bytes[at++] == '*') continue;
    std::string record;
    for (std::size_t k = 0; k < widths.size(); at += widths[k++])
      record += (k ? "|" : "") + rt::Trim(bytes.substr(at, widths[k]));
    // Converted after the fields are cut, because the widths count GBK bytes and not characters;
    // converting first would shift each field after a Chinese text.
    records.push_back(gbk::ToUtf8(record));
  }
  return records;
}

// A path whose file name holds "*" names the first file of its folder that it
// matches (by name); the path itself when none does.
std::string FirstMatch(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string pattern = p.filename().string();
  if (pattern.find('*') == std::string::npos) return path;
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an empty loop instead of an exception, so the
  // path comes back unchanged and the caller finds no such file. Only the file name may hold a
  // star; a star in the folder part is taken literally.
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path(), ec))
    if (Matches(pattern, e.path().filename().string())) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names.empty() ? path : names.front();
}

// Decides by name alone and ignores case. Run and Describe print six asterisks in place of a value
// whose component or column name passes this test.
bool Secret(const std::string& name) { return rt::LowerCase(name).find("password") != std::string::npos; }

// The text of a list's row: a list box's item, a list view's caption and
// sub-items joined by "|".
bool RowText(TComponent* c, int index, std::string& text) {
  // Also serves combo boxes. For a row out of range, or a component that has no rows, it returns
  // false and leaves text as it was. Callers use that as the range check before they select or
  // tick.
  if (auto* lb = dynamic_cast<TQd08ListBox*>(c)) {
    if (index < 0 || index >= lb->Items.Count()) return false;
    text = lb->Items[index];
    return true;
  }
  if (auto* lv = dynamic_cast<TQd08ListView*>(c)) {
    if (index < 0 || index >= lv->ItemCount()) return false;
    const TListItem* item = lv->Items(index);
    text = item->Caption;
    for (int i = 0; i < item->SubItems.Count(); ++i) text += "|" + item->SubItems[i];
    return true;
  }
  if (auto* cb = dynamic_cast<TQd08ComboBox*>(c)) {
    if (index < 0 || index >= cb->Items.Count()) return false;
    text = cb->Items[index];
    return true;
  }
  return false;
}

// What the player tells the back end in front: where a request is sent from,
// what to say of a failed one, and the hooks' turn at a request.
class PlayerLink {
 public:
  virtual ~PlayerLink() = default;
  virtual RequestMark Mark(const Request& request) = 0;
  virtual void MarkFault(const Request& request) = 0;
  virtual void Sending(int n, const Request& request, Reply& reply) = 0;
};

// The session's back end in front of the one it was given.
class SessionBackEnd : public IBackEnd {
 public:
  SessionBackEnd(IBackEnd& inner, Fault fault, const Session& session, SessionResult& result, PlayerLink& player)
      : inner_(inner), fault_(fault), session_(session), result_(result), player_(player) {}
  Reply Handle(const Request& request) override {
    // Requests are numbered from 1, and one mark is added for each, so request n has marks[n - 1].
    // The mark and the change are recorded before the fault is considered, so a request that is
    // made to fail is listed as well.
    const int n = ++result_.requests;
    result_.marks.push_back(player_.Mark(request));
    if (Changes(session_, request.functionId)) result_.changes.push_back(Sent(request));
    // The chosen request is answered here: it never reaches the inner back end, is not counted as
    // answered, and the hooks do not see it. With a fault at 2, requests 1 and 3 pass as usual.
    if (fault_.kind != Fault::Kind::None && n == fault_.at) {
      result_.faulted = true;
      result_.faultedFunction = request.functionId;
      player_.MarkFault(request);
      switch (fault_.kind) {
        case Fault::Kind::Transport: return Reply::SendFails(-3, "通道断开");
        case Fault::Kind::Timeout: return Reply::Silent();
        default: return Reply::Fail(-1, "失败");
      }
    }
    Reply reply = inner_.Handle(request);
    // Counts what the inner back end answered, before the hooks may alter the reply. performedAt
    // is 0 until the first answered business request and then keeps that number.
    if (reply.kind == Reply::Kind::Answer) {
      ++result_.answered[request.functionId];
      if (request.functionId == session_.business && result_.performedAt == 0) result_.performedAt = n;
    }
    player_.Sending(n, request, reply);
    return reply;
  }

 private:
  IBackEnd& inner_;
  Fault fault_;
  const Session& session_;
  SessionResult& result_;
  PlayerLink& player_;
};

// A window that runs what is posted to it: the operator's input arriving
// while the module waits.
class InputWindow : public TWinControl {
 public:
  InputWindow() : TWinControl(nullptr) {}
  // Lies in the range Windows leaves to a window class for its own messages. Anything else goes to
  // the base class.
  static constexpr std::uint32_t kInput = WM_USER + 0x7E2;
  void WndProc(TMessage& m) override {
    if (m.Msg != kInput) return TWinControl::WndProc(m);
    if (input) input();
  }
  std::function<void()> input;
};

// The box the module shows for an operator's action refused while a window
// waits for an answer: shown when nothing waits, the window stayed busy.
const char* const kBusyText = "当前窗口正在等待上一笔请求的应答,请稍后再试!";

class Player : public IUIDriver, public SessionDriver, public PlayerLink {
 public:
  Player(const Session& s, SessionEnv& env, SessionResult& result, const PlayOptions& options)
      : s_(s), env_(env), r_(result), options_(options), lenient_(options.lenient) {
    // The callback holds this object's address, so a Player must not be copied or moved once
    // built.
    inputWindow_.input = [this] { RunInput(); };
  }

  void Play() {
    for (std::size_t i = 0; i < s_.steps.size(); ++i) {
      step_ = static_cast<int>(i);
      Run(s_.steps[i]);
      // The -1 says that the step belongs to the window and not to a modal form. RunModal reports
      // its own steps with their index.
      if (options_.hooks) options_.hooks->StepDone(step_, -1, *this);
      // An operator who was refused goes no further.
      if (refused_) {
        Say("  (the session stops here)");
        break;
      }
    }
    // From here LineNow answers "end", so a finding made after the last step is not blamed on it.
    step_ = -1;
    input_ = nullptr;  // an input no wait took is not given afterwards
    // Has to come before the layouts are closed, since the control is read from the live window.
    if (!s_.successName.empty()) {
      TControl* c = Control(s_.successName);
      if (c && Matches(s_.successText, Shown(c))) r_.successShown = true;
    }
    for (LayoutWindow* l : layouts_) env_.host.CloseLayout(l);
    layouts_.clear();
    // The input of a wait that did not pump never ran (or ran outside it).
    if (r_.interrupt == SessionResult::Interrupt::Played && env_.host.channel.AnswerPending(lateId_))
      r_.interrupt = SessionResult::Interrupt::NotInWait;
    // Whether the file exists decides voucherPrinted, so an empty voucher counts as printed.
    // PlaySession removes an older one first.
    r_.voucherPrinted = sys::ReadFileBytes(VoucherPath(), r_.voucher);
    r_.voucher = gbk::ToUtf8(r_.voucher);
    if (r_.voucherPrinted) {
      Say("  voucher:");
      for (const std::string& l : FileLines(r_.voucher)) Say("    | " + l);
    } else {
      Say("  no voucher");
    }
    // A session without a business number is never reported as performed, and a business request
    // that only failed does not count.
    r_.performed = s_.business != 0 && r_.answered.count(s_.business) > 0;
  }

  std::string VoucherPath() const { return sys::JoinPath(env_.folder, kVoucherFile); }

  // ---- the UI driver
  int ShowDialog(const TDialogRequest& request) override {
    r_.boxes.push_back(request.text);
    // During an injected input the busy box is the proper refusal, so only one shown outside such
    // an input is a finding.
    if (request.text == kBusyText && !inInput_)
      r_.findings.push_back("a window stayed busy: \"" + OneLine(request.text) + "\" at line " + LineNow());
    if (faultMark_ >= 0) ++r_.boxesAfterFault;
    if (!s_.successBox.empty() && Matches(s_.successBox, request.text)) r_.successShown = true;
    Say("  [" + request.caption + "] " + OneLine(request.text));
    // Only a box with a choice uses up a queued answer. For a message box the low four bits of the
    // flags give the button set: MB_YESNO is 4 and asks, while MB_OK with MB_ICONERROR is 0x10,
    // leaves 0, and does not. A plain notice, or a question with no answer waiting, goes to the
    // default driver.
    const bool question = request.kind == TDialogRequest::Kind::MessageDlg
                              ? (request.buttons & ~mbOK) != 0
                              : (request.flags & 0x0F) != MB_OK;
    if (question && !boxes_.empty()) {
      const std::string a = boxes_.front()->text;
      boxes_.pop_front();
      Say("  > " + a);
      if (a == "CANCEL") return IDCANCEL;
      if (a == "NO") return IDNO;
      if (a == "YES") return IDYES;
      return IDOK;
    }
    TDefaultUIDriver d;
    return d.ShowDialog(request);
  }

  int RunModal(TCustomForm& form) override {
    Say("  [modal " + std::string(form.ClassName()) + " " + OneLine(form.Caption()) + "]");
    // Takes the first queued answer for this form class and not just the front one, so answers for
    // different forms may be given in another order than the forms open. Without a match the form
    // is closed as cancelled.
    auto it = std::find_if(modals_.begin(), modals_.end(),
                           [&](const SessionStep* m) { return m->name == form.ClassName(); });
    if (it == modals_.end()) {
      Say("  > (closed)");
      return mrCancel;
    }
    const SessionStep* answer = *it;
    modals_.erase(it);
    // Modal forms can nest, so the form acted on and the position in the session are kept in
    // locals and put back afterwards. Steps in between then find their components on the inner
    // form.
    TCustomForm* outer = form_;
    const HWND outerHandle = formHandle_;
    form_ = &form;
    formHandle_ = form.Handle();
    const bool outerModal = inModal_;
    const int outerAnswer = modal_, outerInner = inner_;
    inModal_ = true;
    // The index into the session's top-level steps, found by pointer distance. It holds because
    // Parse refuses a modal answer inside another, so an answer lies directly in that vector.
    modal_ = static_cast<int>(answer - s_.steps.data());
    for (std::size_t j = 0; j < answer->steps.size(); ++j) {
      // A form with its modal result is closing: the operator reaches it no
      // more (a step the disorder runs made for it cannot be done).
      if (!Alive() || form.ModalResult() != mrNone) {
        // Steps that can no longer be reached are dropped. The run is marked impossible only if
        // one of them is a required action; an expectation does not count.
        for (std::size_t k = j; k < answer->steps.size(); ++k)
          if (answer->steps[k].must && answer->steps[k].verb != "expect") r_.impossible = true;
        break;
      }
      inner_ = static_cast<int>(j);
      Run(answer->steps[j]);
      if (options_.hooks) options_.hooks->StepDone(step_, inner_, *this);
    }
    inModal_ = outerModal;
    modal_ = outerAnswer;
    inner_ = outerInner;
    // Must be asked before form_ is put back, as Alive looks at the current form. A form destroyed
    // by its own steps is not touched again and gives mrCancel.
    const bool alive = Alive();
    form_ = outer;
    formHandle_ = outerHandle;
    if (alive && form.ModalResult() != mrNone) return form.ModalResult();
    return mrCancel;
  }

  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    Say("  [" + caption + "] " + OneLine(prompt));
    if (inputs_.empty()) {
      Say("  > (cancelled)");
      return false;
    }
    value = inputs_.front()->text;
    inputs_.pop_front();
    Say("  > " + value);
    // The transcript shows the answer as written, while the module gets the full path: "out.txt"
    // becomes a file below the host folder, and "/tmp/out.txt" stays as it is.
    value = Under(value);
    return true;
  }

  bool ChoosePath(const TPathRequest& request, std::string& path) override {
    Say("  [" + request.title + "] " + request.initial);
    if (paths_.empty()) {
      Say("  > (cancelled)");
      return false;
    }
    path = paths_.front()->text;
    paths_.pop_front();
    Say("  > " + path);
    path = Under(path);
    // A real folder dialog returns an existing folder, so the chosen one is created before the
    // module sees it.
    if (request.kind == TPathRequest::Kind::Folder) sys::ForceDirectories(path);
    return true;
  }

  // ---- the back end in front
  void MarkFault(const Request& request) override {
    // Any value from 0 up means that the fault has happened, and ShowDialog then counts later
    // boxes as following it.
    faultMark_ = static_cast<int>(r_.boxes.size());
    Say("  (request " + std::to_string(options_.fault.at) + ", function " + std::to_string(request.functionId) + ": " +
        FaultName(options_.fault.kind) + ")");
  }
  RequestMark Mark(const Request& request) override {
    RequestMark m;
    m.functionId = request.functionId;
    m.step = step_;
    m.modal = inModal_ ? modal_ : -1;
    m.inner = inModal_ ? inner_ : -1;
    return m;
  }
  void Sending(int n, const Request& request, Reply& reply) override {
    if (options_.hooks) options_.hooks->Sending(n, request, reply, *this);
  }

  // ---- the hooks' driver
  Outcome Change(const std::string& name, const std::string& value, const std::string& kind, bool confirm) override {
    TControl* c = nullptr;
    if (Outcome o = Reach(name, c); o != Outcome::Done) return o;
    const std::string k = KindOf(c, kind);
    std::optional<int> row = rt::TryStrToInt(value);
    std::string text;
    // The row is checked before anything is selected, so a value that is no number or out of range
    // changes nothing. The optional is read only after it is known to hold a value.
    if (k != "text" && (!row || !RowText(c, *row, text))) return Outcome::NoRow;
    // As the operator does it: a control that takes no input now keeps what
    // it shows.
    if (k == "text") {
      c->TypeIn(value);
    } else if (auto* lv = dynamic_cast<TQd08ListView*>(c); lv && k == "tick") {
      for (int i = 0; i < lv->ItemCount(); ++i)
        if (i != *row && lv->Items(i)->Checked) lv->Tick(i);
      if (!lv->Items(*row)->Checked) lv->Tick(*row);
    } else if (auto* cb = dynamic_cast<TQd08ComboBox*>(c)) {
      cb->Select(*row);
    } else if (auto* lb = dynamic_cast<TQd08ListBox*>(c)) {
      lb->Select(*row);
    } else if (lv) {
      lv->SelectItem(*row);
    }
    return confirm ? Confirm(name) : Outcome::Done;
  }
  Outcome Confirm(const std::string& name) override {
    TControl* c = nullptr;
    if (Outcome o = Reach(name, c); o != Outcome::Done) return o;
    auto* edit = dynamic_cast<TQd08Validating*>(c);
    if (!edit) return Outcome::NoConfirmation;
    // The outcome of the validation is ignored here. Only the session's own enter and validate
    // steps treat a refusal as the end of the play.
    edit->Validate();
    return Outcome::Done;
  }
  Outcome Click(const std::string& name) override {
    TControl* c = nullptr;
    if (Outcome o = Reach(name, c); o != Outcome::Done) return o;
    c->Click();
    return Outcome::Done;
  }
  // Does not ask whether the control can be operated, so a disabled or hidden one is compared too.
  // For a tick, the row must be ticked and all others not, which is the state Change leaves.
  bool Shows(const std::string& name, const std::string& value, const std::string& kind) override {
    TControl* c = Control(name);
    if (!c) return false;
    const std::string k = KindOf(c, kind);
    if (k == "text") return c->Text() == value;
    std::optional<int> row = rt::TryStrToInt(value);
    if (!row) return false;
    if (auto* lv = dynamic_cast<TQd08ListView*>(c)) {
      if (*row < 0 || *row >= lv->ItemCount()) return false;
      if (k != "tick") return lv->Selected() == lv->Items(*row);
      for (int i = 0; i < lv->ItemCount(); ++i)
        if (lv->Items(i)->Checked != (i == *row)) return false;
      return true;
    }
    if (auto* cb = dynamic_cast<TQd08ComboBox*>(c)) return cb->ItemIndex() == *row;
    if (auto* lb = dynamic_cast<TQd08ListBox*>(c)) return lb->ItemIndex() == *row;
    return false;
  }
  int Boxes() const override { return static_cast<int>(r_.boxes.size()); }
  bool WindowOpen() const override { return Alive(); }
  void Settle() override {
    // Handling a message may post another, so the queue is worked off in rounds. The limit of 8
    // keeps a handler that reposts itself from running forever.
    for (int round = 0; round < 8 && Application().PendingMessages() > 0; ++round) Act([] {});
  }
  void WhileWaiting(Reply& reply, std::function<void()> input) override {
    // A reply that stands for silence or a failed send has no answer to wait for, so there is no
    // wait to interrupt.
    if (reply.kind != Reply::Kind::Answer && reply.kind != Reply::Kind::Error) return;
    reply.lateAttempts = 1;
    lateId_ = env_.host.channel.NextSendId();
    input_ = std::move(input);
    r_.interrupt = SessionResult::Interrupt::NotInWait;
    // Posted and not called: the input runs only when the module pumps messages. If that happens
    // during the wait, RunInput changes the result to Played; otherwise NotInWait stands.
    Application().PostMessage(inputWindow_.Handle(), InputWindow::kInput, 0, 0);
  }
  void Say(const std::string& line) override {
    r_.seen.push_back(line);
    if (env_.out) std::fprintf(env_.out, "%s\n", line.c_str());
  }

 private:
  // The input of a wait, when its message comes: only while the module still
  // waits for that answer.
  void RunInput() {
    if (!input_ || !env_.host.channel.AnswerPending(lateId_)) return;
    // Moved out before it runs, so a second message, or one handled inside the input, finds
    // nothing to run.
    std::function<void()> input = std::move(input_);
    input_ = nullptr;
    r_.interrupt = SessionResult::Interrupt::Played;
    // The answers given for the step running are not for this input.
    std::deque<const SessionStep*> boxes, inputs, paths, modals;
    // The queues are empty while the input runs, so a box it raises cannot use up an answer meant
    // for the interrupted step. If the input calls Settle, the Act inside clears only these empty
    // queues, and the set-aside answers survive. The swap at the end runs after an exception too,
    // since both kinds are caught.
    std::swap(boxes, boxes_), std::swap(inputs, inputs_), std::swap(paths, paths_), std::swap(modals, modals_);
    inInput_ = true;
    try {
      input();
    } catch (const rt::EAbort&) {
    } catch (const std::exception& e) {
      Application().HandleException(e.what());
    }
    inInput_ = false;
    std::swap(boxes, boxes_), std::swap(inputs, inputs_), std::swap(paths, paths_), std::swap(modals, modals_);
  }
  // The component named on the form acted on, when the operator can reach it.
  Outcome Reach(const std::string& name, TControl*& c) const {
    c = Control(name);
    if (!c) return Outcome::NoComponent;
    return Operable(c) ? Outcome::Done : Outcome::Disabled;
  }
  // The operator can act on it: it and what holds it are enabled and shown.
  static bool Operable(const TControl* c) {
    // A control can be enabled itself while its panel or form is not, so the whole chain of
    // parents is walked.
    if (!c->Showing()) return false;
    for (const TControl* p = c; p; p = p->Parent())
      if (!p->Enabled()) return false;
    return true;
  }
  // How an input takes a value: a text, a row, or a list view's tick.
  static std::string KindOf(const TControl* c, const std::string& kind) {
    // A tick has to be asked for by name; a list view without a kind is treated as a row to
    // select.
    if (!kind.empty()) return kind;
    if (dynamic_cast<const TQd08ComboBox*>(c) || dynamic_cast<const TQd08ListBox*>(c) ||
        dynamic_cast<const TQd08ListView*>(c))
      return "row";
    return "text";
  }
  std::string LineNow() const {
    if (step_ < 0) return "end";
    const SessionStep& top = s_.steps[step_];
    if (inModal_ && modal_ >= 0 && inner_ >= 0 && inner_ < static_cast<int>(s_.steps[modal_].steps.size()))
      return std::to_string(s_.steps[modal_].steps[inner_].line);
    return std::to_string(top.line);
  }
  // A confirmation refused: in the form acted on, the operator stops.
  void Refused(const SessionStep& step) {
    Say("  (" + step.name + " refused)");
    // On a modal form a refusal ends nothing, and the remaining steps there still run.
    if (!inModal_) refused_ = true;
  }
  void Fail(const SessionStep& step, const std::string& why) {
    Say("  ! " + why);
    // One failed step can mean three things. An ordinary step that fails is a fault of the play. A
    // required expectation that fails is a finding about the module. A required action that cannot
    // be done makes the run impossible and says nothing about the module.
    if (!step.must) {
      r_.failures.push_back("line " + std::to_string(step.line) + ": " + why);
    } else if (step.verb == "expect") {
      r_.findings.push_back("line " + std::to_string(step.line) + ": " + why);
    } else {
      r_.impossible = true;
    }
  }
  // A relative name is below the host folder.
  std::string Under(const std::string& name) const {
    return !name.empty() && name[0] == '/' ? name : sys::JoinPath(env_.folder, name);
  }
  // The window acted on is still there.
  bool Alive() const { return form_ && Application().FindControl(formHandle_) == form_; }
  TControl* Control(const std::string& name) const {
    return Alive() ? FindAs<TControl>(form_, name) : nullptr;
  }

  // Runs an operator's action as the form library runs a handler: an error it
  // raises is shown, a silent abort ends it; then what it posted is handled.
  void Act(const std::function<void()>& action) {
    try {
      action();
    } catch (const rt::EAbort&) {
    } catch (const std::exception& e) {
      Application().HandleException(e.what());
    }
    try {
      // Handlers often post work to themselves, so the queue is emptied here and the next step
      // sees the finished state.
      Application().ProcessMessages();
    } catch (const std::exception& e) {
      Application().HandleException(e.what());
    }
    // Answers given for this action are not for the next one; as written, a
    // session gives none that its action does not ask for. (An action on a
    // modal form is part of the action that showed it.)
    if (inModal_) return;
    for (auto* answers : {&boxes_, &modals_, &inputs_, &paths_}) {
      // An answer left over means that the expected question did not come, which fails the step
      // that gave it. A lenient play drops it silently, since a fault may well cut off the
      // questions.
      if (!lenient_)
        for (const SessionStep* a : *answers) Fail(*a, "nothing asked for the " + a->verb + " answer");
      answers->clear();
    }
  }

  void Run(const SessionStep& step) {
    const std::string& v = step.verb;
    if (v == "window") return OpenWindow(step);
    // Answers are only queued here, so in a script "box YES" stands before the click that raises
    // the box. The pointers stay valid because the session is not changed during the play.
    if (v == "box") return boxes_.push_back(&step);
    if (v == "input") return inputs_.push_back(&step);
    if (v == "path") return paths_.push_back(&step);
    if (v == "modal") return modals_.push_back(&step);
    if (v == "expect") return Expect(step);
    if (v == "other") return;
    if (v == "show") {
      std::string names = step.text;
      for (std::string n = Word(names); !n.empty(); n = Word(names))
        if (TControl* c = Control(n)) Say("    " + n + ": " + Shown(c));
      return;
    }
    TControl* c = Control(step.name);
    if (!c) {
      Fail(step, Alive() ? "no component " + step.name : "no window");
      // Even with nothing to act on, the empty action clears the queued answers, which would
      // otherwise be taken by a later step.
      return Act([] {});
    }
    const std::string shown = Secret(step.name) ? std::string("******") : step.text;
    // Parse refuses these two verbs, so such steps have to be put into the session by code. A
    // "set" on a control that has no confirmation still counts as done.
    if (v == "change" || v == "set") {
      Say("  > " + step.name + (v == "set" ? " set: " : " changed: ") + shown);
      Outcome done = Outcome::Done;
      Act([&] { done = Change(step.name, step.text, step.kind, v == "set"); });
      if (done != Outcome::Done && done != Outcome::NoConfirmation) Fail(step, step.name + " takes no " + step.text);
    } else if (v == "enter" || v == "type") {
      Say("  > " + step.name + ": " + shown);
      Act([&] {
        // "type" stops after the text, while "enter" also confirms it. The exception for a control
        // without confirmation is caught by Act and shown as an error box.
        c->TypeIn(step.text);
        if (v == "enter") {
          auto* edit = dynamic_cast<TQd08Validating*>(c);
          if (!edit) throw rt::Exception(step.name + " takes no confirmation");
          if (!edit->Validate()) Refused(step);
        }
      });
    } else if (v == "validate") {
      Say("  > " + step.name + " confirmed");
      Act([&] {
        if (auto* edit = dynamic_cast<TQd08Validating*>(c); edit && !edit->Validate()) Refused(step);
      });
    } else if (v == "click") {
      // The click is sent to a disabled control as well and the transcript says so, unlike the
      // hooks' Click, which gives up beforehand.
      Say("  > " + step.name + (c->Enabled() ? "" : " (disabled)"));
      Act([&] { c->Click(); });
    } else if (v == "choose" || v == "tick") {
      std::string row;
      if (!RowText(c, step.number, row)) {
        Fail(step, step.name + " has no row " + std::to_string(step.number));
        return Act([] {});
      }
      Say("  > " + step.name + (v == "tick" ? " tick " : " row ") + std::to_string(step.number) + ": " + row);
      Act([&] {
        if (v == "tick") {
          auto* lv = dynamic_cast<TQd08ListView*>(c);
          if (!lv) throw rt::Exception(step.name + " has no ticks");
          lv->Tick(step.number);
        } else if (auto* cb = dynamic_cast<TQd08ComboBox*>(c)) {
          cb->Select(step.number);
        } else if (auto* lb = dynamic_cast<TQd08ListBox*>(c)) {
          lb->Select(step.number);
        } else if (auto* lv = dynamic_cast<TQd08ListView*>(c)) {
          lv->SelectItem(step.number);
        }
      });
    }
  }

  void OpenWindow(const SessionStep& step) {
    Say("  > window " + step.name + " (M" + std::to_string(step.number) + ")");
    LayoutWindow* layout = env_.host.OpenLayout(step.number);
    // Remembered before the module is called, so Play closes the layout even if the entry raises
    // an error.
    layouts_.push_back(layout);
    TCustomForm* form = nullptr;
    Act([&] {
      form = env_.module.Entry(step.name.c_str(), layout);
      if (form) layout->Embed(form);
    });
    // Set after Act has handled the posted messages. If the entry gave no form, both become empty,
    // and later steps report that there is no window.
    form_ = form;
    formHandle_ = form ? form->Handle() : 0;
    if (!Alive()) Fail(step, "no window " + step.name);
    else Say("  " + std::string(form->ClassName()) + " \"" + form->Caption() + "\"");
  }

  void Expect(const SessionStep& step) {
    const std::string& k = step.kind;
    if (k == "box" || k == "nobox") {
      bool found = false;
      // Looks only at boxes shown since the last box or nobox check. With 3 boxes shown and
      // checkedBoxes_ at 1, it examines the second and third and then moves the mark to 3, so no
      // box is judged twice.
      for (std::size_t i = checkedBoxes_; i < r_.boxes.size(); ++i)
        if (Matches(step.text, r_.boxes[i])) found = true;
      if (k == "nobox" && checkedBoxes_ < r_.boxes.size())
        Fail(step, "a box was shown: " + OneLine(r_.boxes[checkedBoxes_]));
      if (k == "box" && !found) Fail(step, "no box \"" + step.text + "\"");
      checkedBoxes_ = r_.boxes.size();
    } else if (k == "text") {
      TControl* c = Control(step.name);
      if (!c) return Fail(step, "no component " + step.name);
      const std::string shown = Shown(c);
      Say("    " + step.name + ": " + shown);
      if (!Matches(step.text, shown)) Fail(step, step.name + " shows \"" + shown + "\", not \"" + step.text + "\"");
    } else if (k == "item") {
      TComponent* c = Alive() ? FindComponentDeep(form_, step.name) : nullptr;
      std::string row;
      if (!c || !RowText(c, step.number, row)) return Fail(step, step.name + " has no row " + std::to_string(step.number));
      Say("    " + step.name + " row " + std::to_string(step.number) + ": " + row);
      if (!Matches(step.text, row)) Fail(step, "the row is not \"" + step.text + "\"");
    } else if (k == "voucher" || k == "novoucher" || k == "file") {
      const std::string path = k == "file" ? FirstMatch(Under(step.name)) : VoucherPath();
      std::string bytes;
      const bool exists = sys::ReadFileBytes(path, bytes);
      if (k == "novoucher") {
        if (exists) Fail(step, "a voucher was printed");
        return;
      }
      if (!exists) return Fail(step, k == "file" ? "no file " + step.name : "no voucher was printed");
      // Only a file can be a DBF. Its records are decoded by DbfRecords, which converts the text
      // itself, whereas other files are converted as a whole.
      const bool dbf = k == "file" && rt::LowerCase(std::filesystem::path(path).extension().string()) == ".dbf";
      const std::vector<std::string> lines = dbf ? DbfRecords(bytes) : FileLines(gbk::ToUtf8(bytes));
      if (k == "file") {
        Say("  file " + step.name + " (" + std::to_string(bytes.size()) + " bytes)");
        for (std::size_t i = 0; i < step.lines.size() && i < lines.size(); ++i) Say("    | " + lines[i]);
      }
      // The wanted lines must occur in this order but may have others between them: A and C are
      // found in A, B, C, while C and A are not. Stepping past each hit keeps one line from
      // serving two wants. With no wanted lines, it is enough that the file exists.
      std::size_t at = 0;
      for (const std::string& want : step.lines) {
        while (at < lines.size() && !Matches(rt::TrimRight(want), lines[at])) ++at;
        if (at == lines.size()) return Fail(step, "no line \"" + want + "\" (in order)");
        ++at;
      }
    }
  }

  const Session& s_;
  SessionEnv& env_;
  SessionResult& r_;
  std::vector<LayoutWindow*> layouts_;
  TCustomForm* form_ = nullptr;
  HWND formHandle_ = 0;
  // The answers given for the next action.
  std::deque<const SessionStep*> boxes_, inputs_, paths_, modals_;
  std::size_t checkedBoxes_ = 0;
  int faultMark_ = -1;
  const PlayOptions& options_;
  bool lenient_;
  bool inModal_ = false;
  bool refused_ = false;
  // Where the play is: the step running, the modal answer acting and its step.
  int step_ = -1, modal_ = -1, inner_ = -1;
  // The operator's input while a request waits.
  InputWindow inputWindow_;
  std::function<void()> input_;
  std::int32_t lateId_ = 0;
  bool inInput_ = false;
};

}  // namespace

const std::vector<std::int32_t>& ChangingFunctions() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::int32_t> functions = {
      250200, 250201, 250203, 250209, 250210, 250219,  // the fund orders
      250205,                                          // a cancel
      250206, 250207,                                  // a status run, a re-send
      250215, 250216, 250217,                          // the ETF creation, redemption and reversal
      250211, 250213, 250214,                          // a subscription, an export registration, a rate
  };
  return functions;
}

bool Changes(const Session& session, std::int32_t functionId) {
  const std::vector<std::int32_t>& table = ChangingFunctions();
  // The session's own business counts as a change even when the table does not hold it.
  return functionId == session.business || std::find(table.begin(), table.end(), functionId) != table.end();
}

SentRequest Sent(const Request& request) {
  SentRequest s;
  s.functionId = request.functionId;
  s.destBranch = request.destBranch;
  s.sysNode = request.sysNode;
  // Rows are laid out one after the other, so names repeat: 2 rows of 3 columns give 6 entries. A
  // body that could not be read is kept raw under "(body)".
  for (std::size_t row = 0; row < request.body.rows.size(); ++row)
    for (const Column& c : request.body.columns)
      s.columns.emplace_back(c.name, request.body.Get(static_cast<int>(row), c.name).ToStr());
  if (!request.readable) s.columns.emplace_back("(body)", request.rawBody);
  return s;
}

std::string Describe(const SentRequest& r) {
  // Gives, for example, "250209 to branch 3 node 1: a=5".
  std::string out = std::to_string(r.functionId) + " to branch " + std::to_string(r.destBranch) + " node " +
                    std::to_string(r.sysNode) + ":";
  for (const auto& [name, value] : r.columns) out += " " + name + "=" + (Secret(name) ? "******" : value);
  return out;
}

SessionDriver::~SessionDriver() = default;
SessionHooks::~SessionHooks() = default;
// Empty defaults, so a hook class overrides only what it needs.
void SessionHooks::Sending(int, const Request&, Reply&, SessionDriver&) {}
void SessionHooks::StepDone(int, int, SessionDriver&) {}

Session Session::Parse(const std::string& text, const std::string& name) {
  Session s;
  s.name = name;
  // Points to the list being filled: the session's steps, or those of the open modal answer. The
  // second lies inside the last element of the first, so the outer list must not grow while a
  // modal is open. The refusal of nested modals and of windows inside them, and the reset at
  // "end", keep to that.
  std::vector<SessionStep>* into = &s.steps;
  int n = 0;
  for (std::string raw : rt::SplitString(text, '\n')) {
    // Counts blank and comment lines too, so the numbers in messages agree with the script in an
    // editor.
    ++n;
    std::string line = rt::Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '|') {
      if (into->empty() || into->back().verb != "expect" ||
          (into->back().kind != "voucher" && into->back().kind != "file"))
        Refuse(name, n, "a line without a voucher or file to expect");
      // Drops the bar and at most one blank after it, so "|  x" asks for " x" with one leading
      // blank.
      into->back().lines.push_back(line.size() > 1 && line[1] == ' ' ? line.substr(2) : line.substr(1));
      continue;
    }
    SessionStep step;
    step.line = n;
    std::string rest = line;
    step.verb = Word(rest);
    const std::string& v = step.verb;
    // This verb and those down to "cancel" describe the session itself. They continue before the
    // push and never become steps.
    if (v == "title") {
      s.title = rest;
      continue;
    }
    if (v == "business") {
      s.business = Number(name, n, Word(rest));
      continue;
    }
    if (v == "quiet") {
      s.quietErrors.push_back(Number(name, n, Word(rest)));
      continue;
    }
    if (v == "success") {
      std::string kind = Word(rest);
      if (kind == "box") s.successBox = rest;
      else if (kind == "text") s.successName = Word(rest), s.successText = rest;
      else Refuse(name, n, "success is a box or a text");
      continue;
    }
    if (v == "end") {
      if (into == &s.steps) Refuse(name, n, "end without modal");
      into = &s.steps;
      continue;
    }
    if (v == "account") {
      if (into != &s.steps) Refuse(name, n, "the account is the window's");
      s.account = Word(rest);
      const std::string kept = Word(rest);
      if (s.account.empty() || (!kept.empty() && kept != "kept")) Refuse(name, n, "account NAME [kept]");
      s.accountKept = !kept.empty();
      continue;
    }
    if (v == "cancel") {
      const std::string button = Word(rest), what = Word(rest);
      if (button.empty()) Refuse(name, n, "cancel names nothing");
      if (into != &s.steps) {
        if (!what.empty()) Refuse(name, n, "a modal form's Cancel just names its button");
        // While a modal is open, its step is the last one of the session, so the button is stored
        // there.
        s.steps.back().cancel = button;
        continue;
      }
      if (what != "clears" && what != "closes") Refuse(name, n, "cancel NAME clears|closes");
      s.cancel = button;
      s.cancelCloses = what == "closes";
      continue;
    }
    if (v == "window") {
      step.name = Word(rest);
      std::string menu = Word(rest);
      step.number = menu.empty() ? 830303 : Number(name, n, menu);
    } else if (v == "enter" || v == "type") {
      step.name = Word(rest);
      step.text = rest;
    } else if (v == "other") {
      step.name = Word(rest);
      step.text = rt::Trim(rest);
      if (step.text.empty()) Refuse(name, n, "other NAME VALUE");
    } else if (v == "validate" || v == "click") {
      step.name = Word(rest);
    } else if (v == "choose" || v == "tick") {
      step.name = Word(rest);
      step.number = Number(name, n, Word(rest));
    } else if (v == "show" || v == "input" || v == "path") {
      step.text = rest;
    } else if (v == "box") {
      // Upper case here lets a script write "yes", while ShowDialog compares with the exact words.
      step.text = rt::UpperCase(Word(rest));
      if (step.text != "OK" && step.text != "CANCEL" && step.text != "YES" && step.text != "NO")
        Refuse(name, n, "a box is answered OK, CANCEL, YES or NO");
    } else if (v == "modal") {
      if (into != &s.steps) Refuse(name, n, "a modal answer inside another");
      step.name = Word(rest);
      // Pushed before its inner steps are read, because they go straight into the stored copy.
      into->push_back(step);
      into = &into->back().steps;
      continue;
    } else if (v == "expect") {
      step.kind = Word(rest);
      const std::string& k = step.kind;
      if (k == "box") step.text = rest;
      else if (k == "text") step.name = Word(rest), step.text = rest;
      else if (k == "item") step.name = Word(rest), step.number = Number(name, n, Word(rest)), step.text = rest;
      else if (k == "file") step.name = Word(rest);
      else if (k != "voucher" && k != "novoucher" && k != "nobox") Refuse(name, n, "nothing to expect: " + k);
    } else {
      Refuse(name, n, "no step \"" + v + "\"");
    }
    if (v == "window" && into != &s.steps) Refuse(name, n, "a window inside a modal answer");
    if (step.name.empty() && (v == "window" || v == "enter" || v == "type" || v == "validate" || v == "click" ||
                              v == "other" || v == "choose" || v == "tick" || step.kind == "text" ||
                              step.kind == "item" || step.kind == "file"))
      Refuse(name, n, v + " names nothing");
    // v refers to the verb inside step, so the move must follow its last use.
    into->push_back(std::move(step));
  }
  if (into != &s.steps) Refuse(name, n, "modal without end");
  return s;
}

Session Session::Load(const std::string& path) {
  std::string bytes;
  if (!sys::ReadFileBytes(path, bytes)) throw rt::Exception("cannot read " + path);
  // The name is the file name without folder and extension: "plays/buy.session" becomes "buy".
  return Parse(bytes, std::filesystem::path(path).stem().string());
}

std::vector<std::string> SessionFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // Looks in this folder only, not below it, and a folder that cannot be opened gives an empty
  // list. Sorting makes the order independent of the file system.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".session") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

HostProfile SessionProfile() {
  // Everything is added behind the sample's own entries, which stay unchanged.
  HostProfile p = HostProfile::Sample();
  p.businesses.insert(p.businesses.end(), {{85, "基金分拆"}, {86, "基金合并"}, {36, "基金转换"}, {222, "基金申购"},
                                           {224, "基金赎回"}, {99, "撤单"}});
  for (auto [code, caption] : std::vector<std::pair<std::string, std::string>>{
           {"0", "未报"}, {"2", "已报"}, {"6", "已撤"}, {"V", "待报"}})
    p.dictionary.push_back({"entrust_status", code, caption});
  p.dictionary.push_back({"exchange_type", "2", "深圳"});
  // The client's trade password for every business of the fund windows.
  for (auto [id, name] : std::vector<std::pair<int, std::string>>{
           {250209, "基金申购"}, {250210, "基金赎回"}, {250205, "撤单"}})
    p.functions.push_back({TFunctionItem{id, name, "0"}, '2'});
  p.dictionary.push_back({"open_sz_exchange_type", "2", "深市"});
  // The ETF windows: the businesses of their records and vouchers, the
  // client's trade password for each of their functions.
  p.businesses.insert(p.businesses.end(), {{82, "ETF申购"}, {84, "ETF赎回"}, {22089, "盘后ETF冲账"}});
  for (auto [id, name] : std::vector<std::pair<int, std::string>>{
           {250215, "ETF申购"}, {250216, "ETF赎回"}, {250217, "盘后ETF冲账"}})
    p.functions.push_back({TFunctionItem{id, name, "0"}, '2'});
  // The dictionary names the host's branches.
  for (const TBranchItem& b : p.branches) p.dictionary.push_back({"branch_no", std::to_string(b.BranchNo), b.BranchName});
  return p;
}

std::string LoadSessionTemplates(const std::string& folder) {
  std::string bytes;
  // A missing file and an empty one look the same to the caller. The text is expected in UTF-8, as
  // PlaySession converts it to GBK when writing it.
  return sys::ReadFileBytes(sys::JoinPath(folder, "uservouc.ini"), bytes) ? bytes : std::string();
}

const char* FaultName(Fault::Kind kind) {
  switch (kind) {
    case Fault::Kind::Transport: return "transport";
    case Fault::Kind::Timeout: return "timeout";
    case Fault::Kind::ErrorAnswer: return "error";
    default: return "none";
  }
}

// "2:timeout" gives a timeout at request 2. Without a number, the caller's fault.at stays and must
// already be above 0. fault may be partly changed when false is returned: "7:x" sets at to 7
// before the kind is refused. "none" is not accepted as a kind.
bool ParseFault(const std::string& text, Fault& fault) {
  std::string kind = text;
  std::size_t colon = text.find(':');
  if (colon != std::string::npos) {
    std::optional<int> at = rt::TryStrToInt(text.substr(0, colon));
    if (!at || *at < 1) return false;
    fault.at = *at;
    kind = text.substr(colon + 1);
  }
  for (Fault::Kind k : {Fault::Kind::Transport, Fault::Kind::Timeout, Fault::Kind::ErrorAnswer})
    if (kind == FaultName(k)) {
      fault.kind = k;
      return fault.at > 0;
    }
  return false;
}

SessionResult PlaySession(const Session& session, SessionEnv& env, IBackEnd& backend, Fault fault) {
  PlayOptions options;
  options.fault = fault;
  // With a fault the module may never reach the questions that the session has answers for.
  options.lenient = fault.kind != Fault::Kind::None;
  return PlaySession(session, env, backend, options);
}

SessionResult PlaySession(const Session& session, SessionEnv& env, IBackEnd& backend, const PlayOptions& options) {
  SessionResult result;
  // The player comes first because the front back end keeps a reference to it. Both live on this
  // stack, so the channel and the UI must let go of them before returning.
  Player player(session, env, result, options);
  SessionBackEnd front(backend, options.fault, session, result, player);
  const std::string title = session.title.empty() ? session.name : session.name + ": " + session.title;
  result.seen.push_back("session " + title);
  if (env.out) std::fprintf(env.out, "\nsession %s\n", title.c_str());

  // Otherwise a voucher from an earlier session would be taken for this one's.
  std::filesystem::remove(player.VoucherPath());
  if (!sys::ForceDirectories(sys::JoinPath(env.folder, "Trade")) ||
      !sys::WriteFileBytes(sys::JoinPath(env.folder, "Trade/uservouc.ini"), gbk::FromUtf8(env.templates))) {
    result.failures.push_back("cannot set up the host folder " + env.folder);
    // Nothing global has been replaced yet, so leaving here needs no restoring.
    return result;
  }
  const std::string oldFolder = sys::HostFolder();
  sys::SetHostFolder(env.folder);
  IUIDriver* oldUI = &Application().UI();
  Application().SetUIDriver(&player);
  IBackEnd& oldBackEnd = env.host.channel.BackEnd();
  env.host.channel.SetBackEnd(front);
  const std::vector<TCustomForm*> before = Screen().Forms();
  try {
    player.Play();
  } catch (const std::exception& e) {
    // An exception that ends the play is recorded and not passed on, so the restoring below still
    // takes place.
    result.failures.push_back(std::string("the session stopped: ") + e.what());
  }
  // Lets closing windows finish what they posted before the open forms are counted.
  Application().ProcessMessages();
  // What the session showed went with its windows (what the module keeps
  // for its lifetime stays, hidden).
  std::string left;
  // Only forms that were not there before count, and only if they are visible or modal.
  for (TCustomForm* f : Screen().Forms())
    if ((f->Visible() || f->IsModal()) && std::find(before.begin(), before.end(), f) == before.end())
      left += std::string(" ") + f->ClassName();
  if (!left.empty()) result.findings.push_back("forms left open:" + left);
  env.host.channel.SetBackEnd(oldBackEnd);
  Application().SetUIDriver(oldUI);
  sys::SetHostFolder(oldFolder);
  return result;
}

}  // namespace host
