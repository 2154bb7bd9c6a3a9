#pragma once
// TBusiForm: the base of the thirteen business windows: the field store and
// request sending, the audit procedure, initialisation, hot keys and the
// client setters.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/acceptance.h"
#include "frame/appform.h"
#include "runtime/variant.h"

// One entry of a window's field store.
struct TFieldByValue {
  std::string Name;
  rt::Variant Value;
};

// The field store: entries in insertion order, names unique and matched exactly.
using TBusiField = std::vector<TFieldByValue>;

class TBusiForm;
class TButton;

// Creates the client viewer for a business window, opened on a page ('0' the
// client's deputies, '1' the client's file), or null. F5 and F6 hand what it
// made to the window, which shows it modally and frees it. The module installs
// TfrmClientProperty's when it is loaded (frame/entry.cpp); without a factory
// F5 and F6 do nothing.
using TClientViewerFactory = TCustomForm* (*)(TBusiForm* owner, char page);
void SetClientViewerFactory(TClientViewerFactory factory);
TClientViewerFactory ClientViewerFactory();

class TBusiForm : public TAppForm {
 public:
  explicit TBusiForm(TComponent* owner);
  ~TBusiForm() override;
  const char* ClassName() const override { return "TBusiForm"; }

  // ---- initialisation, hot keys, closing
  // Fills the common record and takes the host's services; refuses the window
  // when the host has no audit list (message, CloseBizForm, then rt::EAbort so
  // that the window's own initialisation, which calls this one first, does not
  // run).
  void InitBizForm() override;
  virtual void CloseBizForm();
  void OnHotKey(int commandId) override;
  std::string GetModuleName() const;

  // ---- the field store and request sending
  void ResetFields();
  void SetField(const std::string& name, const rt::Variant& value);
  rt::Variant GetField(const std::string& name, char kind) const;
  // 0 success; -1 transport failure; else the back end's (or channel's) error number.
  int SendRequest(int functionId, int sysNode, bool showError, bool fillFromFields, int timeout);
  int SendAndWait(int timeout, bool showError);
  // Opens a channel answer of `length` bytes and hands its body to the
  // reader. When either cannot be read, shows why as every send does and
  // gives false, with the channel's error number (or -1) in `failure`.
  bool OpenAnswer(IW4Unpacker* answer, IBizUnpacker* reader, const std::uint8_t* data, std::int32_t length,
                  int& failure);
  int SendFieldRequest(int functionId);
  // Rebuilds the packet the builder finished with the values of the store;
  // branch gets the store's branch_no when the packet declares it. False
  // (nothing rebuilt) when the finished packet cannot be copied or read.
  bool FillPacketFromFields(int& branch);
  void BeginRequestPacket();
  void ShowBizError();
  void PumpMessages(HWND window);
  // True when the last SendAndWait read an answer into the reader (what
  // ShowBizError shows); false after a send failure, a time-out or an answer
  // that could not be read.
  bool AnswerRead() const { return answerRead_; }

  // ---- the operation guard
  // An operation of the window runs from an operator action (a handler of one
  // of its controls or timers, or of a form its operation shows; a hot key) or
  // a request until it returns. While it waits (for an answer, a file lock, a
  // device: whatever pumps messages, see TWait) the window is waiting, and
  // what the pump delivers meanwhile cannot touch what the operation uses: its
  // controls take no input, operator actions are refused (the Cancel
  // button's click is held, once), requests are refused, the field store does
  // not change, and a close is kept. Held clicks and kept closes come back,
  // posted, once the operation has ended; a held click acts as it would have
  // when it was pressed (IdleWhenClicked). Help (F1) is no operation and is
  // let in at any time.
  class TOperation {
   public:
    explicit TOperation(TBusiForm* form);
    ~TOperation();
    TOperation(const TOperation&) = delete;
    TOperation& operator=(const TOperation&) = delete;

   private:
    TBusiForm* form_;
  };
  // A wait of the running operation (or of a request made outside any): the
  // window waits for as long as the scope lives.
  class TWait {
   public:
    explicit TWait(TBusiForm* form);
    ~TWait();
    TWait(const TWait&) = delete;
    TWait& operator=(const TWait&) = delete;

   private:
    TOperation operation_;
    TBusiForm* form_;
  };
  // True while an operation of the window runs.
  bool Busy() const { return operations_ > 0; }
  // True while the running operation waits.
  bool Waiting() const { return waiting_ > 0; }
  // The window whose operation runs innermost, or null: the one a wait that
  // knows no window (a file lock) belongs to.
  static TBusiForm* RunningOperation();
  // Shows why a request is refused while the window waits; true when refused.
  // Whatever the window sends on its own channel asks this first.
  bool RefuseWhileWaiting();
  THandlerGuard* HandlerGuard() override { return &guard_; }
  // The guard of the business window a form belongs to (the form itself or
  // its first owner that is one), or null: a dialog that a window's operation
  // shows runs its handlers through it.
  static THandlerGuard* GuardOf(TComponent* component);
  // Whether nothing is being entered in the window: Cancel closes it then. A
  // window without such a state is always idle.
  virtual bool IsIdle() const { return true; }
  // For the click being handled: whether the window was idle when it was
  // pressed (a click held during a wait comes back later).
  bool IdleWhenClicked() const;
  // Takes back the held click of a button (of the window a component belongs
  // to): a dialog whose running check is to end as that click says acts on it
  // itself. False when none is held.
  static bool TakeHeldClick(TComponent* component, const TButton* button);
  // Whether a click of the button (of the window or of a form its operation
  // shows) pressed while the window waits is held: a Cancel button's. A window
  // whose own buttons close it without being Cancel buttons names them too.
  virtual bool HoldsClick(const TButton* button) const;

  // ---- what the window's inputs have had accepted (frame/acceptance.h)
  TAcceptChain Inputs;

  // ---- the audit procedure
  int RunAuditCheck(int functionId, bool showError, bool showLevelMessage, const std::string& caption1,
                    const std::string& expected1, char kind1, const std::string& caption2,
                    const std::string& expected2, char kind2);
  int SubmitAudit(char auditCheck);

  // ---- the client being served
  void SetClientBranchNo(int branchNo);
  void SetClientId(const std::string& clientId);
  void SetClientInput(char clientInput);
  void SetClientSysNode(int sysNode);
  void SetFundAccount(const std::string& fundAccount);
  void SetAssetProp(char assetProp);
  void SetClientInfoFlag(int flag);
  bool NeedsClientEvaluation(int functionId);
  void ApplyUIManage(TCustomForm* form);
  bool HasIdInput(TComponent* component);
  void ShowClientInfo();
  void ShowClientFileInfo();
  void OpenClientLayout();

  void WndProc(TMessage& msg) override;

  TBusiField Fields;
  std::string ModuleName;
  bool AuditConfirmed = false;
  int ClientInfoFlag = 0;
  std::uint32_t ClientTipMessage = 0;
  IPopupMessage* PopupMsg = nullptr;
  IAuditList* AuditList = nullptr;
  int EvaluationFunctionId = 0;

 private:
  // Lets the window's handlers in unless the window waits.
  class TActionGuard : public THandlerGuard {
   public:
    explicit TActionGuard(TBusiForm* form) : form_(form) {}
    bool EnterHandler(TComponent* sender, THandlerKind kind) override;
    void LeaveHandler() override;
    bool TakesInput(const TControl* control) override;

   private:
    TBusiForm* form_;
    std::vector<bool> admitted_;  // per handler running: whether it began an operation
  };
  // Keeps a close message (or CloseBizForm) for the end of the operation.
  void DeferClose(std::uint32_t msg);
  void BeginOperation();
  void EndOperation();
  // True when a close asked for now is to be kept: the window waits, or the
  // close came through a pump inside the running operation.
  bool KeepsCloses() const;
  void PostDeferred();
  void PacketCopyFailed();
  void HostObjectsMissing();
  // The packer and frame packer of a request the window packs itself; false
  // (after saying why) while it waits, when it was refused or the host lacks them.
  bool ReadyToPack(IBizPacker*& packer, IW4Packer*& frame);
  int PackStore(IBizPacker* packer, bool withOpContent);
  void OpenClientViewer(char page, bool applyUIManage);
  bool HasCurrentClient() const;
  TCustomForm* TipTargetForm();

  int operations_ = 0;
  int waiting_ = 0;
  int pumpDepth_ = 0;  // the application's when the outermost operation began
  bool refused_ = false;
  bool answerRead_ = false;
  // A click held while the window waited: the button (of this window or of a
  // form its operation showed) and whether the window was idle then.
  struct THeldClick {
    TCustomForm* form;
    TButton* button;
    std::string name;
    bool idle;
  };
  void HoldClick(TButton* button);
  void ReplayHeldClicks();
  // The business window a component belongs to (itself or its first owner
  // that is one), or null.
  static TBusiForm* WindowOf(TComponent* component);

  std::vector<std::uint32_t> deferredCloses_;
  std::vector<THeldClick> heldClicks_;
  const THeldClick* replaying_ = nullptr;
  bool closed_ = false;  // the window was closed and the host told
  TActionGuard guard_{this};
};

// Checks a second operator for a counter audit (function 121042).
bool CheckAuditor(TBusiForm* window, const std::string& auditOperatorNo, const std::string& auditPassword,
                  int processId);
