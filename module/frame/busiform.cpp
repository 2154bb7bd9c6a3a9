#include "frame/busiform.h"

// The bodies below are the frame's first cut; the field store, sending, the
// audit and the setters are filled in by their own units' work.

TBusiForm::TBusiForm(TComponent* owner) : TAppForm(owner) {}

TBusiForm::~TBusiForm() = default;

void TBusiForm::InitBizForm() { TAppForm::InitBizForm(); }
void TBusiForm::CloseBizForm() {}
void TBusiForm::OnHotKey(int commandId) { TAppForm::OnHotKey(commandId); }
std::string TBusiForm::GetModuleName() const { return {}; }
void TBusiForm::ResetFields() { Fields.clear(); }
void TBusiForm::SetField(const std::string&, const rt::Variant&) {}
rt::Variant TBusiForm::GetField(const std::string&, char) const { return {}; }
int TBusiForm::SendRequest(int, int, bool, bool, int) { return -1; }
int TBusiForm::SendAndWait(int, bool) { return -1; }
int TBusiForm::SendFieldRequest(int) { return -1; }
void TBusiForm::BeginRequestPacket() {}
void TBusiForm::ShowBizError() {}
void TBusiForm::PumpMessages(HWND) {}
int TBusiForm::RunAuditCheck(int, bool, bool, const std::string&, const std::string&, char, const std::string&,
                             const std::string&, char) {
  return 0;
}
int TBusiForm::SubmitAudit(char) { return -1; }
void TBusiForm::SetClientBranchNo(int b) { CommonInfo.ClientBranchNo = b; }
void TBusiForm::SetClientId(const std::string& s) { CommonInfo.ClientId = s; }
void TBusiForm::SetClientInput(char c) { CommonInfo.ClientInput = c; }
void TBusiForm::SetClientSysNode(int n) { CommonInfo.ClientSysNode = n; }
void TBusiForm::SetFundAccount(const std::string& s) { CommonInfo.FundAccount = s; }
void TBusiForm::SetAssetProp(char c) { CommonInfo.AssetProp = c; }
void TBusiForm::SetClientInfoFlag(int f) { ClientInfoFlag = f; }
bool TBusiForm::NeedsClientEvaluation(int) { return false; }
void TBusiForm::ApplyUIManage(TCustomForm*) {}
bool TBusiForm::HasIdInput(TComponent*) { return false; }
void TBusiForm::ShowClientInfo() {}
void TBusiForm::ShowClientFileInfo() {}
void TBusiForm::OpenClientLayout() {}

bool CheckAuditor(TBusiForm*, const std::string&, const std::string&, int) { return false; }
