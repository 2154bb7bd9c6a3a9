#include "frame/busiform.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/faceaudit.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "frame/waitpump.h"
#include "frame/windowguard.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/files.h"
#include "text/gbk.h"

namespace {

// An address inside this module: its file is the module's own.
const char kModuleAnchor = 0;

TClientViewerFactory g_viewerFactory = nullptr;

constexpr int kDefaultTimeout = 6000;
constexpr int kReceiveSlice = 5000;
constexpr int kAuditFunction = 121000;
constexpr int kCheckAuditorFunction = 121042;
constexpr int kCounterAudit = 120183;
constexpr int kFurtherAudit = 120182;
constexpr int kNoStoreFunction = 512506;
constexpr int kClientLayout = 4200;

// Hot-key commands.
constexpr int kCmdClose = 27;
constexpr int kCmdClientInfo = 1000;
constexpr int kCmdClientFile = 1001;
constexpr int kCmdClientLayout = 1002;

const char kWarning[] = "警告!";
constexpr int kInfoIcon = MB_ICONASTERISK;  // 64

// A value as an integer; 0 when it is none.
int IntOf(const rt::Variant& v) {
  try {
    return v.ToInt();
  } catch (const std::exception&) {
    return 0;
  }
}

// The store's columns are 256 wide, or 2000 for a text of 256 bytes or more.
std::int32_t StoreColumnWidth(const rt::Variant& v) { return gbk::Width(v.ToStr()) < 256 ? 256 : 2000; }

void SetColumn(IBizPacker* packer, const std::string& name, const rt::Variant& value) {
  if (IPackColumn* c = packer->FieldByName(rt::Variant(name))) c->SetValue(value);
}

std::string ReaderText(IBizUnpacker* reader, const std::string& name) {
  if (!reader) return {};
  IUnpackColumn* c = reader->FieldOf(rt::Variant(name));
  return c ? c->Value().ToStr() : std::string();
}

bool IsAuditCode(int r) { return r == 0 || r == kCounterAudit || r == kFurtherAudit; }

// The longest prefix of a UTF-8 text of at most max bytes that ends on a
// character boundary.
std::string CutBytes(const std::string& s, std::size_t max) {
  if (s.size() <= max) return s;
  std::size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// The message through which a CloseBizForm asked for during a wait comes back.
std::uint32_t DeferredCloseMessage() {
  static const std::uint32_t m = Application().RegisterWindowMessage("TBusiForm.CloseBizForm");
  return m;
}

// The message through which the clicks held during a wait come back.
std::uint32_t HeldClickMessage() {
  static const std::uint32_t m = Application().RegisterWindowMessage("TBusiForm.HeldClick");
  return m;
}

}  // namespace

void SetClientViewerFactory(TClientViewerFactory factory) { g_viewerFactory = factory; }
TClientViewerFactory ClientViewerFactory() { return g_viewerFactory; }

// The windows whose operations run, the innermost last.
std::vector<TBusiForm*>& RunningOperations() {
  static std::vector<TBusiForm*> running;
  return running;
}

TBusiForm::TOperation::TOperation(TBusiForm* form) : form_(form) { form_->BeginOperation(); }
TBusiForm::TOperation::~TOperation() { form_->EndOperation(); }

TBusiForm::TWait::TWait(TBusiForm* form) : operation_(form), form_(form) { ++form_->waiting_; }
TBusiForm::TWait::~TWait() { --form_->waiting_; }

void TBusiForm::BeginOperation() {
  if (operations_++ == 0) pumpDepth_ = Application().PumpDepth();
  RunningOperations().push_back(this);
}

void TBusiForm::EndOperation() {
  std::vector<TBusiForm*>& running = RunningOperations();
  for (auto it = running.rbegin(); it != running.rend(); ++it) {
    if (*it == this) {
      running.erase(std::next(it).base());
      break;
    }
  }
  if (--operations_ == 0 && waiting_ == 0) PostDeferred();
}

bool TBusiForm::KeepsCloses() const {
  return Waiting() || !deferredCloses_.empty() || (Busy() && Application().PumpDepth() > pumpDepth_);
}

TBusiForm* TBusiForm::RunningOperation() {
  const std::vector<TBusiForm*>& running = RunningOperations();
  return running.empty() ? nullptr : running.back();
}

void PumpWaitMessages() {
  TBusiForm* running = TBusiForm::RunningOperation();
  if (!running) {
    Application().ProcessMessages();
    return;
  }
  TBusiForm::TWait wait(running);
  Application().ProcessMessages();
}

bool TBusiForm::TActionGuard::EnterHandler(TComponent* sender, THandlerKind kind) {
  // The form's own events (shown, closed, destroyed) are no operator action.
  if (kind == THandlerKind::Form) {
    admitted_.push_back(false);
    return true;
  }
  if (form_->Waiting()) {
    auto* button = dynamic_cast<TButton*>(sender);
    const bool validation = kind == THandlerKind::Validation;
    if (button && form_->HoldsClick(button) && !validation) {
      // Cancel may close the window: it comes back when the operation is over.
      form_->HoldClick(button);
    } else if (button || validation) {
      form_->RefuseWhileWaiting();
    }
    return false;
  }
  admitted_.push_back(true);
  form_->BeginOperation();
  return true;
}

bool TBusiForm::TActionGuard::TakesInput(const TControl*) { return !form_->Waiting(); }

TBusiForm* TBusiForm::WindowOf(TComponent* component) {
  for (TComponent* c = component; c; c = c->Owner())
    if (auto* window = dynamic_cast<TBusiForm*>(c)) return window;
  return nullptr;
}

THandlerGuard* TBusiForm::GuardOf(TComponent* component) {
  TBusiForm* window = WindowOf(component);
  return window ? window->HandlerGuard() : nullptr;
}

THandlerGuard* BusinessWindowGuard(TComponent* component) { return TBusiForm::GuardOf(component); }

void TBusiForm::HoldClick(TButton* button) {
  // One click of a button is held however often it is pressed.
  for (const THeldClick& h : heldClicks_)
    if (h.button == button) return;
  heldClicks_.push_back(THeldClick{button->ParentForm(), button, button->Name(), IsIdle()});
}

bool TBusiForm::TakeHeldClick(TComponent* component, const TButton* button) {
  TBusiForm* window = WindowOf(component);
  if (!window) return false;
  std::vector<THeldClick>& held = window->heldClicks_;
  auto it = std::find_if(held.begin(), held.end(), [button](const THeldClick& h) { return h.button == button; });
  if (it == held.end()) return false;
  held.erase(it);
  return true;
}

bool TBusiForm::HoldsClick(const TButton* button) const { return button->Cancel; }

bool TBusiForm::IdleWhenClicked() const { return replaying_ ? replaying_->idle : IsIdle(); }

void TBusiForm::ReplayHeldClicks() {
  std::vector<THeldClick> clicks;
  clicks.swap(heldClicks_);
  for (const THeldClick& h : clicks) {
    // Only a button still there: its form may have gone meanwhile.
    const std::vector<TCustomForm*>& forms = Screen().Forms();
    if (!h.form || std::find(forms.begin(), forms.end(), h.form) == forms.end() || !h.form->Visible()) continue;
    if (FindComponentDeep(h.form, h.name) != h.button) continue;
    replaying_ = &h;
    struct Done {
      const THeldClick*& r;
      ~Done() { r = nullptr; }
    } done{replaying_};
    h.button->Click();
  }
}

void TBusiForm::TActionGuard::LeaveHandler() {
  bool began = admitted_.back();
  admitted_.pop_back();
  if (began) form_->EndOperation();
}

TBusiForm::TBusiForm(TComponent* owner) : TAppForm(owner) {}

TBusiForm::~TBusiForm() {
  // Freed by its owner under a running operation: no wait may name it any more.
  std::vector<TBusiForm*>& running = RunningOperations();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
  // F7 goes with the withdrawal of every command of the window.
  WithdrawCommand(kCmdClose);
  WithdrawCommand(kCmdClientInfo);
  WithdrawCommand(kCmdClientFile);
  Fields.clear();
}

// ---- initialisation, hot keys, closing

void TBusiForm::InitBizForm() {
  TAppForm::InitBizForm();
  PopupMsg = dynamic_cast<IPopupMessage*>(GetService("PopupMsg"));
  AuditList = dynamic_cast<IAuditList*>(GetService("Auditionlist"));
  if (AuditList && AuditList->Count() > 0) {
    ResetFields();
    ModuleName = gbk::Cut(GetModuleName(), 255);
    RegisterHotKey(kCmdClose, VK_ESCAPE, 0);
    RegisterHotKey(kCmdClientInfo, VK_F5, 2);
    RegisterHotKey(kCmdClientFile, VK_F6, 2);
    RegisterHotKey(kCmdClientLayout, VK_F7, 0);
    ClientInfoFlag = 0;
    ClientTipMessage = Application().RegisterWindowMessage("锦石桥ABC");
    return;
  }
  // A refused window is closing: it sends nothing, and nothing of its own
  // initialisation may run. Every window's InitBizForm calls this one first,
  // so the silent abort ends it there; the message dispatch swallows it.
  refused_ = true;
  MsgBox("FunctionList*.xml文件缺少或已经损坏,不允许执行业务模块", kWarning, kInfoIcon);
  CloseBizForm();
  throw rt::EAbort("refused: no audit list");
}

void TBusiForm::CloseBizForm() {
  // Closed once: the host hears of it once.
  if (closed_) return;
  if (KeepsCloses()) {
    DeferClose(DeferredCloseMessage());
    return;
  }
  closed_ = true;
  Application().SendMessage(Handle(), WM_CLOSE, 0, 0);
  if (ILayoutForm* layout = LayoutOrNull()) layout->BizFormClosed();
}

void TBusiForm::OnHotKey(int commandId) {
  // Help touches nothing of the operation.
  if (commandId == HelpCommandId) {
    TAppForm::OnHotKey(commandId);
    return;
  }
  if (Waiting() && commandId != kCmdClose) {
    RefuseWhileWaiting();
    return;
  }
  // A hot key begins an operation: a close that comes while its viewer is
  // shown is kept until it is done.
  TOperation operation(this);
  TAppForm::OnHotKey(commandId);
  switch (commandId) {
    case kCmdClose: CloseBizForm(); break;
    case kCmdClientInfo: ShowClientInfo(); break;
    case kCmdClientFile: ShowClientFileInfo(); break;
    case kCmdClientLayout: OpenClientLayout(); break;
    default: break;
  }
}

std::string TBusiForm::GetModuleName() const { return sys::ExtractFileName(sys::ModuleFileOf(&kModuleAnchor)); }

void TBusiForm::WndProc(TMessage& msg) {
  // A close asked for while the window waits, or that the message loop brings
  // while an operation runs, would free or hide the window under that
  // operation: it is kept and comes back when the operation is over. The
  // operation's own close (Cancel) goes at once.
  if ((msg.Msg == WM_CLOSE || msg.Msg == CM_RELEASE) && KeepsCloses()) {
    DeferClose(msg.Msg);
    return;
  }
  if (msg.Msg == DeferredCloseMessage()) {
    CloseBizForm();
    return;
  }
  if (msg.Msg == HeldClickMessage()) {
    // Posted when an operation ended; another one may have begun since (the
    // account edit's second validation, say): they wait for its end too.
    if (!Busy()) ReplayHeldClicks();
    return;
  }
  TAppForm::WndProc(msg);
}

void TBusiForm::DeferClose(std::uint32_t msg) {
  for (std::uint32_t m : deferredCloses_)
    if (m == msg) return;
  deferredCloses_.push_back(msg);
}

void TBusiForm::PostDeferred() {
  // Posted, not run: the code that ran the operation goes on with a whole
  // window and what was kept follows once it is done. Held clicks first: a
  // close comes after them.
  if (!heldClicks_.empty()) Application().PostMessage(Handle(), HeldClickMessage(), 0, 0);
  std::vector<std::uint32_t> closes;
  closes.swap(deferredCloses_);
  for (std::uint32_t m : closes) Application().PostMessage(Handle(), m, 0, 0);
}

bool TBusiForm::RefuseWhileWaiting() {
  if (!Waiting()) return false;
  MsgBox("当前窗口正在等待上一笔请求的应答,请稍后再试!", kWarning, kInfoIcon);
  return true;
}

void TBusiForm::HostObjectsMissing() {
  MsgBox("数据包发送失败\n\r错  误  号:-1\n\r错误信息:主机未提供请求打包或通讯对象", kWarning, kInfoIcon);
}

bool TBusiForm::ReadyToPack(IBizPacker*& packer, IW4Packer*& frame) {
  if (refused_ || RefuseWhileWaiting()) return false;
  packer = GetBizPacker();
  frame = GetCommPacker();
  if (packer && frame) return true;
  HostObjectsMissing();
  return false;
}

void TBusiForm::PacketCopyFailed() { MsgBox("请求数据包复制失败,请求未发送!", kWarning, kInfoIcon); }

// ---- the field store

void TBusiForm::ResetFields() {
  // Only the running operation changes the store, and it does not run while
  // it waits.
  if (Waiting()) return;
  const TRCommonInfo& c = CommonInfo;
  Fields.clear();
  SetField("user_type", c.LoginType ? std::string(1, c.LoginType) : std::string());
  SetField("op_branch_no", c.BranchNo);
  SetField("operator_no", c.OperCode);
  SetField("op_password", c.Password);
  SetField("op_station", c.Mac);
  SetField("op_entrust_way", "4");
  SetField("menu_id", MenuIdCopy);
  SetField("branch_no", c.ClientBranchNo != 0 ? c.ClientBranchNo : c.BranchNo);
  SetField("audit_action", "0");
  SetField("sysnode_id", c.SysID);
}

void TBusiForm::SetField(const std::string& name, const rt::Variant& value) {
  if (Waiting()) return;
  try {
    std::string n = rt::Trim(name);
    bool found = false;
    for (TFieldByValue& f : Fields) {
      if (f.Name == n) {
        f.Value = value;
        found = true;
      }
    }
    if (!found) Fields.push_back(TFieldByValue{n, value});
  } catch (...) {
    // The store is left as far as it got.
  }
}

rt::Variant TBusiForm::GetField(const std::string& name, char kind) const {
  for (const TFieldByValue& f : Fields)
    if (f.Name == name) return f.Value;
  return kind == 'S' ? rt::Variant(std::string()) : rt::Variant("0");
}

// ---- request sending

int TBusiForm::SendRequest(int functionId, int sysNode, bool showError, bool fillFromFields, int timeout) {
  if (refused_ || RefuseWhileWaiting()) return -1;
  int branch = 0;
  if (fillFromFields) {
    if (IntOf(GetField("function_id", '0')) == 0 && functionId != kNoStoreFunction)
      SetField("function_id", functionId);
    if (!FillPacketFromFields(branch)) {
      // Sending the packet half rebuilt would send it empty.
      PacketCopyFailed();
      return -1;
    }
  }
  IW4Packer* frame = GetCommPacker();
  if (!frame) return SendAndWait(timeout, showError);
  frame->SetDestBranch(branch != 0 ? branch : CommonInfo.BranchNo);
  frame->SetFunctionId(functionId);
  int node = sysNode;
  if (node == 0 && fillFromFields) node = IntOf(GetField("sysnode_id", 'I'));
  if (node == 0) node = CommonInfo.SysID;
  frame->SetSysNode(node);
  return SendAndWait(timeout, showError);
}

bool TBusiForm::FillPacketFromFields(int& branch) {
  IBizPacker* packer = GetBizPacker();
  IBizUnpacker* reader = GetBizUnpacker();
  if (!packer || !reader) return false;
  // A copy of the finished packet: the reader holds it while the packer is
  // rebuilt with the same columns.
  const std::uint8_t* bytes = packer->GetPackBuffer();
  std::int32_t size = packer->GetPackSize();
  if (!bytes || size <= 0) return false;
  std::vector<std::uint8_t> copy(bytes, bytes + size);
  if (!reader->OpenPacket(copy.data(), static_cast<std::int32_t>(copy.size()))) return false;
  packer->BeginPack();
  packer->CopyFieldsFrom(reader);
  for (std::int32_t i = 0; i < reader->FieldCount(); ++i) {
    IUnpackColumn* col = reader->FieldOf(rt::Variant(static_cast<int>(i)));
    if (!col) continue;
    std::string name = col->Name();
    for (const TFieldByValue& f : Fields) {
      if (f.Name != name) continue;
      SetColumn(packer, name, f.Value);
      if (f.Name == "branch_no") branch = IntOf(f.Value);
    }
  }
  packer->EndPack();
  return true;
}

int TBusiForm::SendAndWait(int timeout, bool showError) {
  if (refused_ || RefuseWhileWaiting()) return -1;
  answerRead_ = false;
  IBizPacker* packer = GetBizPacker();
  IBizUnpacker* reader = GetBizUnpacker();
  IW4Packer* frame = GetCommPacker();
  IW4Unpacker* answer = GetCommUnpacker();
  ICommChannel* comm = GetComm();
  TWait waiting(this);
  if (!packer || !reader || !frame || !answer || !comm) {
    HostObjectsMissing();
    return -1;
  }
  if (timeout == 0) {
    timeout = IntOf(GetField("timeout", 'I'));
    if (timeout == 0) timeout = kDefaultTimeout;
  }
  const std::uint8_t* body = packer->GetPackBuffer();
  if (!body) {
    PacketCopyFailed();
    return -1;
  }
  frame->SetBizData(body, packer->GetPackSize());
  frame->SetWaitTimeout(timeout);
  std::int32_t frameLength = frame->GetChannelLength();
  const std::uint8_t* frameBytes = frame->GetChannelBuffer();
  std::int32_t id = comm->SendPacket(frameBytes, frameLength, timeout);
  if (id < 1) {
    MsgBox("数据包发送失败\n\r错  误  号:" + rt::IntToStr(comm->LastErrorNo()) + "\n\r" + "错误信息:" +
               comm->LastErrorText(),
           kWarning, kInfoIcon);
    return -1;
  }
  // (timeout div 5000) + 1 receive attempts of 5000 ms each.
  const std::uint8_t* data = nullptr;
  std::int32_t length = 0;
  bool received = false;
  for (int rounds = timeout / kReceiveSlice; rounds >= 0; --rounds) {
    if (comm->ReceivePacket(id, kReceiveSlice, data, length) == 0) {
      received = true;
      break;
    }
    PumpMessages(0);
  }
  if (!received) {
    MsgBox("数据包接收失败\n\r错  误  号:" + rt::IntToStr(comm->LastErrorNo()) + "\n\r" + "错误信息:" +
               comm->LastErrorText(),
           kWarning, kInfoIcon);
    return -1;
  }
  int failure = 0;
  if (!OpenAnswer(answer, reader, data, length, failure)) return failure;
  answerRead_ = true;
  int result = answer->GetReturnCode();
  if (result != 0 && showError) ShowBizError();
  return result;
}

bool TBusiForm::OpenAnswer(IW4Unpacker* answer, IBizUnpacker* reader, const std::uint8_t* data, std::int32_t length,
                           int& failure) {
  if (!answer->OpenChannelAnswer(data, length)) {
    const int no = answer->GetChannelErrorNo();
    MsgBox(rt::IntToStr(no) + ":" + answer->GetChannelErrorText(), kWarning, kInfoIcon);
    // An unreadable answer is never a success.
    failure = no != 0 ? no : -1;
    return false;
  }
  if (!reader->OpenPacket(answer->GetAnswerData(), answer->GetAnswerSize())) {
    // An answer whose body cannot be read says nothing, success least of all.
    MsgBox("数据包接收失败\n\r错  误  号:-1\n\r错误信息:应答数据无法读取", kWarning, kInfoIcon);
    failure = -1;
    return false;
  }
  return true;
}

// Packs the store as text columns (256 wide, 2000 for a longer text), the
// entries in store order; returns the store's branch_no (0 when absent).
int TBusiForm::PackStore(IBizPacker* packer, bool withOpContent) {
  int branch = 0;
  packer->BeginPack();
  for (const TFieldByValue& f : Fields) {
    if (!withOpContent && f.Name == "op_content") continue;
    packer->AddStrField(f.Name, StoreColumnWidth(f.Value));
    SetColumn(packer, f.Name, f.Value);
    if (f.Name == "branch_no") branch = IntOf(f.Value);
  }
  packer->EndPack();
  return branch;
}

int TBusiForm::SendFieldRequest(int functionId) {
  IBizPacker* packer = nullptr;
  IW4Packer* frame = nullptr;
  if (!ReadyToPack(packer, frame)) return -1;
  int branch = PackStore(packer, true);
  frame->SetDestBranch(branch);
  frame->SetFunctionId(functionId);
  int node = IntOf(GetField("sysnode_id", 'I'));
  frame->SetSysNode(node != 0 ? node : CommonInfo.SysID);
  return SendAndWait(0, true);
}

void TBusiForm::BeginRequestPacket() {
  IBizPacker* p = GetBizPacker();
  if (!p) return;
  const TRCommonInfo& c = CommonInfo;
  p->BeginPack();
  p->AddIntField("op_branch_no");
  p->AddStrField("operator_no", 18);
  p->AddStrField("user_type", 1);
  p->AddStrField("op_station", 64);
  p->AddStrField("op_entrust_way", 1);
  p->AddIntField("menu_id");
  p->AddIntField("function_id");
  p->AddIntField("branch_no");
  p->AddStrField("op_password", 15);
  p->AddStrField("audit_action", 1);
  SetColumn(p, "op_branch_no", c.BranchNo);
  SetColumn(p, "operator_no", c.OperCode);
  SetColumn(p, "user_type", c.LoginType ? std::string(1, c.LoginType) : std::string());
  SetColumn(p, "op_station", c.Mac);
  SetColumn(p, "op_entrust_way", "4");
  SetColumn(p, "menu_id", c.MenuId);
  SetColumn(p, "branch_no", c.ClientBranchNo != 0 ? c.ClientBranchNo : c.BranchNo);
  SetColumn(p, "op_password", c.Password);
  SetColumn(p, "audit_action", "0");
}

void TBusiForm::ShowBizError() {
  IBizUnpacker* reader = GetBizUnpacker();
  std::string text = "错  误  号:" + ReaderText(reader, "error_no") + "\n\r";
  auto* commandLine = dynamic_cast<IFlagService*>(GetService("G_CommandLine"));
  if (commandLine && commandLine->Value()) text += "错误路径:" + ReaderText(reader, "error_pathinfo") + "\n\r";
  text += "错误信息:" + ReaderText(reader, "error_info");
  MsgBox(text, kWarning, kInfoIcon);
}

void TBusiForm::PumpMessages(HWND window) {
  if (window != 0 && Application().IsWindow(window)) Application().HandleOneMessage(window);
  else Application().ProcessMessages();
}

// ---- the audit procedure

int TBusiForm::RunAuditCheck(int functionId, bool showError, bool showLevelMessage, const std::string& caption1,
                             const std::string& expected1, char kind1, const std::string& caption2,
                             const std::string& expected2, char kind2) {
  AuditConfirmed = false;
  int processId = 0;
  if (NeedsClientEvaluation(functionId)) EvaluationFunctionId = functionId;
  if (!AuditList || AuditList->Contains(functionId) == 0) return 0;
  if (refused_ || RefuseWhileWaiting()) return -1;
  char prior = FirstChar(GetField("audit_action", 'S').ToStr());
  SetField("function_id", functionId);
  int r = SubmitAudit('0');
  if (showError && !IsAuditCode(r) && AnswerRead()) ShowBizError();

  if (r == kCounterAudit) {
    // "...=<process id>,...=<auditor>]"
    std::string info = rt::Trim(ReaderText(GetBizUnpacker(), "error_info"));
    std::string auditor;
    int equals = 0;
    std::size_t lastEqual = 0;
    for (std::size_t i = 0; i < info.size(); ++i) {
      char ch = info[i];
      if (ch == '=') {
        ++equals;
        lastEqual = i;
      } else if (equals == 1 && ch == ',') {
        processId = rt::StrToInt(info.substr(lastEqual + 1, i - lastEqual - 1));
      } else if (equals == 2 && ch == ']') {
        auditor = info.substr(lastEqual + 1, i - lastEqual - 1);
      }
    }
    std::unique_ptr<TfrmFaceAudit, void (*)(TfrmFaceAudit*)> dialog(
        CreateModuleForm<TfrmFaceAudit>(this), [](TfrmFaceAudit* d) { TComponent::Free(d); });
    dialog->SetAuditParams(caption1, expected1, kind1, caption2, expected2, kind2);
    dialog->Auditor = auditor;
    dialog->ProcessId = processId;
    // OK counts only when the dialog itself accepted the auditor now in it.
    if (dialog->ShowModal() == mrOk && dialog->Accepted()) {
      AuditConfirmed = true;
      SetField("audit_action", "2");
      r = SubmitAudit('0');
      if (showError && !IsAuditCode(r) && AnswerRead()) ShowBizError();
    }
  }

  if (r == kFurtherAudit) {
    SetField("audit_action", "4");
    r = SendFieldRequest(functionId);
    if (r != 0) return r;
    SetField("audit_action", prior == '2' || AuditConfirmed ? "2" : "0");
    r = SubmitAudit('1');
    if (r == kFurtherAudit && showLevelMessage) {
      std::string info = rt::Trim(ReaderText(GetBizUnpacker(), "error_info"));
      int level = -1;
      std::size_t eq = info.rfind('=');
      if (eq != std::string::npos) {
        std::string rest = info.substr(eq + 1);
        // Without the text's last character (the closing bracket).
        if (!rest.empty()) {
          std::size_t n = rest.size() - 1;
          while (n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
          rest.resize(n);
        }
        if (auto v = rt::TryStrToInt(rest)) level = *v;
      }
      MsgBox("本操作需要第" + rt::IntToStr(level) + "级复核后才能执行！", kWarning, kInfoIcon);
    } else if (showError && r != 0 && AnswerRead()) {
      ShowBizError();
    }
  }
  return r;
}

int TBusiForm::SubmitAudit(char auditCheck) {
  answerRead_ = false;
  IBizPacker* p = nullptr;
  IW4Packer* frame = nullptr;
  if (!ReadyToPack(p, frame)) return -1;
  // The store, packed whole but for op_content, which travels in its own column.
  int branch = PackStore(p, false);
  const std::uint8_t* bytes = p->GetPackBuffer();
  std::int32_t size = p->GetPackSize();
  if (!bytes || size < 0) {
    PacketCopyFailed();
    return -1;
  }
  std::vector<std::uint8_t> store(bytes, bytes + size);

  p->BeginPack();
  p->AddIntField("op_branch_no");
  p->AddStrField("operator_no", 18);
  p->AddStrField("user_type", 1);
  p->AddIntField("menu_id");
  p->AddIntField("function_id");
  p->AddIntField("branch_no");
  p->AddStrField("money_type", 3);
  p->AddIntField("risk_level");
  p->AddStrField("audit_action", 1);
  p->AddStrField("fund_account", 18);
  p->AddStrField("client_id", 18);
  p->AddIntField("client_group");
  p->AddIntField("room_code");
  p->AddStrField("stock_account", 15);
  p->AddStrField("exchange_type", 4);
  p->AddStrField("stock_code", 6);
  p->AddFloatField("stock_price", 3);
  p->AddFloatField("occur_amount", 2);
  p->AddFloatField("occur_balance", 2);
  p->AddIntField("pre_serial_no");
  p->AddFloatField("asset", 2);
  p->AddFloatField("market_value", 2);
  p->AddStrField("audit_check", 1);
  p->AddStrField("dll_name", 32);
  p->AddStrField("op_content", 2000);
  p->AddRawField("business_data", static_cast<std::int32_t>(store.size()));
  struct FromStore {
    const char* name;
    char kind;
  };
  static const FromStore kStoreColumns[] = {
      {"op_branch_no", 'I'}, {"operator_no", 'S'},   {"user_type", 'S'},     {"menu_id", 'I'},
      {"function_id", 'I'},  {"branch_no", 'I'},     {"money_type", 'S'},    {"risk_level", 'I'},
      {"audit_action", 'S'}, {"fund_account", 'S'},  {"client_id", 'S'},     {"client_group", 'I'},
      {"room_code", 'I'},    {"stock_account", 'S'}, {"exchange_type", 'S'}, {"stock_code", 'S'},
      {"stock_price", 'F'},  {"occur_amount", 'F'},  {"occur_balance", 'F'}, {"pre_serial_no", 'I'},
      {"asset", 'F'},        {"market_value", 'F'},
  };
  for (const FromStore& c : kStoreColumns) SetColumn(p, c.name, GetField(c.name, c.kind));
  SetColumn(p, "audit_check", std::string(1, auditCheck));
  SetColumn(p, "dll_name", ModuleName);
  SetColumn(p, "op_content", GetField("op_content", 'S'));
  SetColumn(p, "business_data", rt::Variant(std::move(store)));
  p->EndPack();
  frame->SetDestBranch(branch);
  frame->SetFunctionId(kAuditFunction);
  frame->SetSysNode(CommonInfo.SysID);
  return SendAndWait(0, false);
}

bool CheckAuditor(TBusiForm* window, const std::string& auditOperatorNo, const std::string& auditPassword,
                  int processId) {
  if (!window) return false;
  IBizPacker* p = window->GetBizPacker();
  if (!p) return false;
  TRCommonInfo c = window->GetCommonInfo();
  p->BeginPack();
  p->AddIntField("op_branch_no");
  p->AddStrField("operator_no", 18);
  p->AddStrField("user_type", 1);
  p->AddStrField("op_station", 64);
  p->AddStrField("op_entrust_way", 1);
  p->AddIntField("menu_id");
  p->AddIntField("function_id");
  p->AddStrField("op_password", 15);
  p->AddIntField("audit_branch_no");
  p->AddStrField("audit_operator_no", 18);
  p->AddStrField("auditop_password", 15);
  p->AddIntField("process_id");
  p->AddIntField("audit_level");
  p->AddIntField("occur_date");
  p->AddIntField("task_serial_no");
  p->AddStrField("audit_remark", 255);
  p->AddIntField("risk_level");
  p->AddStrField("fund_account", 18);
  p->AddStrField("client_id", 18);
  p->AddStrField("client_name", 60);
  p->AddStrField("dll_name", 32);
  p->AddStrField("op_content", 2000);
  SetColumn(p, "op_branch_no", c.BranchNo);
  SetColumn(p, "operator_no", c.OperCode);
  SetColumn(p, "user_type", c.LoginType ? std::string(1, c.LoginType) : std::string());
  SetColumn(p, "op_station", c.Mac);
  SetColumn(p, "op_entrust_way", "4");
  SetColumn(p, "menu_id", c.MenuId);
  SetColumn(p, "function_id", kCheckAuditorFunction);
  SetColumn(p, "op_password", c.Password);
  SetColumn(p, "audit_branch_no", 0);
  SetColumn(p, "audit_operator_no", auditOperatorNo);
  SetColumn(p, "auditop_password", auditPassword);
  SetColumn(p, "process_id", processId);
  SetColumn(p, "audit_level", 1);
  SetColumn(p, "occur_date", 0);
  SetColumn(p, "task_serial_no", 0);
  SetColumn(p, "audit_remark", std::string(1, '\0'));
  SetColumn(p, "risk_level", window->GetField("risk_level", 'I'));
  SetColumn(p, "fund_account", window->GetField("fund_account", 'S'));
  SetColumn(p, "client_id", window->GetField("client_id", 'S'));
  SetColumn(p, "client_name", window->GetField("client_name", 'S'));
  SetColumn(p, "dll_name", window->GetModuleName());
  SetColumn(p, "op_content", window->GetField("op_content", 'S'));
  p->EndPack();
  return window->SendRequest(kCheckAuditorFunction, 1, true, false, 0) == 0;
}

// ---- the client being served

void TBusiForm::SetClientBranchNo(int branchNo) {
  CommonInfo.ClientBranchNo = branchNo;
  TCustomForm* target = TipTargetForm();
  TQd08IDEdit* idEdit = nullptr;
  TQd08IDRZEdit* rzEdit = nullptr;
  for (TComponent* c : target->ComponentList()) {
    if (auto* rz = dynamic_cast<TQd08IDRZEdit*>(c)) {
      if (!rzEdit) rzEdit = rz;
    } else if (auto* id = dynamic_cast<TQd08IDEdit*>(c)) {
      if (!idEdit) idEdit = id;
    }
  }
  std::string tip = "当前客户所在的网点:" + rt::IntToStr(branchNo);
  if (CommonInfo.BranchList) tip += "(" + TBranchService::GetBranchName(CommonInfo.BranchList, branchNo) + ")";
  for (TQd08IDEdit* e : {idEdit, static_cast<TQd08IDEdit*>(rzEdit)}) {
    if (!e) continue;
    e->SetHint(tip);
    Application().PostMessage(e->Handle(), ClientTipMessage, -1, 6000);
  }
}

// The form whose account edits show the branch tip: a dialog the operator
// works in now (the active form, when it is not the main window nor a window
// this one sits in), else the first form embedded in this window, else this
// window.
TCustomForm* TBusiForm::TipTargetForm() {
  TCustomForm* target = this;
  for (TCustomForm* f : Screen().Forms()) {
    if (f->Parent() == this) {
      target = f;
      break;
    }
  }
  TCustomForm* active = Screen().ActiveForm();
  if (active && active != Application().MainForm) {
    bool holdsThis = false;
    for (TControl* p = this; p; p = p->Parent())
      if (p == active) holdsThis = true;
    if (!holdsThis) target = active;
  }
  return target;
}

void TBusiForm::SetClientId(const std::string& s) { CommonInfo.ClientId = s; }
void TBusiForm::SetClientInput(char c) { CommonInfo.ClientInput = c; }
void TBusiForm::SetClientSysNode(int n) { CommonInfo.ClientSysNode = n; }
void TBusiForm::SetFundAccount(const std::string& s) { CommonInfo.FundAccount = s; }
void TBusiForm::SetAssetProp(char c) { CommonInfo.AssetProp = c; }
void TBusiForm::SetClientInfoFlag(int f) { ClientInfoFlag = f; }

bool TBusiForm::NeedsClientEvaluation(int functionId) {
  IFunctionList* functions = CommonInfo.Functions;
  if (!functions) return false;
  std::int32_t index = functions->IndexOfFunction(functionId);
  if (index < 0) return false;
  const TFunctionItem* item = functions->Item(index);
  if (!item) return false;
  std::string flags = item->Flags.substr(0, 64);
  return !flags.empty() && flags[0] == '1';
}

void TBusiForm::ApplyUIManage(TCustomForm* form) {
  if (auto* ui = dynamic_cast<IUIManage*>(GetService("UIManage"))) ui->ApplyToForm(form);
}

// Looks at the account edits' own state only: their OnValidate handlers send
// requests and must not run for this question.
bool TBusiForm::HasIdInput(TComponent* component) {
  if (!component) return false;
  for (TComponent* c : component->ComponentList()) {
    if (auto* e = dynamic_cast<TQd08IDEdit*>(c))
      if (!e->Text().empty() || e->PassesOwnChecks()) return true;
    if (c->ComponentCount() > 0 && HasIdInput(c)) return true;
  }
  return false;
}

bool TBusiForm::HasCurrentClient() const {
  return !rt::Trim(CommonInfo.FundAccount).empty() || !rt::Trim(CommonInfo.ClientId).empty();
}

void TBusiForm::OpenClientViewer(char page, bool applyUIManage) {
  if (!g_viewerFactory) return;
  TCustomForm* viewer = g_viewerFactory(this, page);
  if (!viewer) return;
  std::unique_ptr<TCustomForm, void (*)(TCustomForm*)> owned(viewer, [](TCustomForm* f) { TComponent::Free(f); });
  if (applyUIManage) ApplyUIManage(viewer);
  viewer->ShowModal();
}

void TBusiForm::ShowClientInfo() {
  if (ClientInfoFlag <= 0) return;
  if (!HasCurrentClient()) return;
  if (!HasIdInput(this)) return;
  OpenClientViewer('0', true);
}

void TBusiForm::ShowClientFileInfo() {
  if (!HasCurrentClient()) return;
  if (!HasIdInput(this)) return;
  OpenClientViewer('1', false);
}

void TBusiForm::OpenClientLayout() {
  char kind;
  std::string text;
  if (!rt::Trim(CommonInfo.FundAccount).empty()) {
    kind = '1';
    text = CommonInfo.FundAccount;
  } else if (!rt::Trim(CommonInfo.ClientId).empty()) {
    kind = '6';
    text = CommonInfo.ClientId;
  } else {
    return;
  }
  text = CutBytes(text, 255);
  // Zero-filled first: no byte the host reads is left unset.
  auto block = std::make_unique<TOpenClientBlock>();
  std::memset(block->Bytes, 0, sizeof block->Bytes);
  block->Bytes[0] = static_cast<std::uint8_t>(kind);
  block->Bytes[6] = static_cast<std::uint8_t>(text.size());
  std::memcpy(block->Bytes + 7, text.data(), text.size());
  ILayoutForm* layout = nullptr;
  OpenBizLayoutFormById(kClientLayout, layout);
  if (!layout) return;
  IBizForm* receiver = layout->GetBizForm(rt::Variant(0));
  TCustomForm* form = receiver ? receiver->GetForm() : nullptr;
  if (!form) return;
  // Once posted, the block belongs to the receiver (it frees it with delete).
  if (Application().PostMessage(form->Handle(), WM_OPENCLIENT, reinterpret_cast<WPARAM>(block.get()), 0))
    block.release();
}
