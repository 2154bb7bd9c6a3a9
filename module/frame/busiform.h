#pragma once
// TBusiForm: the base of the thirteen business windows: the field store and
// request sending, the audit procedure, initialisation, hot keys and the
// client setters.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/appform.h"
#include "runtime/variant.h"

// One entry of a window's field store.
struct TFieldByValue {
  std::string Name;
  rt::Variant Value;
};

// The field store: entries in insertion order, names unique and matched exactly.
using TBusiField = std::vector<TFieldByValue>;

class TBusiForm : public TAppForm {
 public:
  explicit TBusiForm(TComponent* owner);
  ~TBusiForm() override;
  const char* ClassName() const override { return "TBusiForm"; }

  // ---- initialisation, hot keys, closing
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
  int SendFieldRequest(int functionId);
  void BeginRequestPacket();
  void ShowBizError();
  void PumpMessages(HWND window);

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

  TBusiField Fields;
  std::string ModuleName;
  bool AuditConfirmed = false;
  int ClientInfoFlag = 0;
  std::uint32_t ClientTipMessage = 0;
  IPopupMessage* PopupMsg = nullptr;
  IAuditList* AuditList = nullptr;
  int EvaluationFunctionId = 0;
};

// Checks a second operator for a counter audit (function 121042).
bool CheckAuditor(TBusiForm* window, const std::string& auditOperatorNo, const std::string& auditPassword,
                  int processId);
