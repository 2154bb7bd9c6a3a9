#include "session.h"

#include <cstdio>

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "runtime/strings.h"
#include "system/files.h"
#include "text/gbk.h"

namespace host {

namespace {

// The split's voucher on the file channel.
const char* const kVoucherTemplates =
    "; Vouchers of the operator session\r\n"
    "[PRINTER]\r\n"
    "PRINTTYPE=EPSON\r\n"
    "PRINTMODE=2\r\n"
    "\r\n"
    "[YYB_]\r\n"
    "22085=基金分拆凭条\r\n"
    "\r\n"
    "[基金分拆凭条]\r\n"
    "SHOW=0\r\n"
    "DefaultTop=0\r\n"
    "DefaultLeft=1\r\n"
    "count=6\r\n"
    "L1=&title(-S,30)\r\n"
    "L2=&sub_header(-S,14)日期:&today(-S,10)\r\n"
    "L3=客户:&client_name(-S,10)资产账号:&fund_account(-S,12)\r\n"
    "L4=基金:&stock_code(-S,6) &stock_name(-S,10) 证券账号:&stock_account(-S,11)\r\n"
    "L5=委托号:&entrust_no(-D,8)分拆数量:&entrust_amount(-S,14)\r\n"
    "L6=柜员:&operator_no(-S,6)营业部:&op_branch_name(-S,12)\r\n";

void PrintLabels(const TCustomForm& form, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (auto* c = FindAs<TControl>(&form, name); c && !c->Text().empty())
      std::printf("    %s: %s\n", name, c->Text().c_str());
}

// Types into a validating control and confirms it, as the operator does.
bool Enter(TCustomForm& form, const char* name, const std::string& text) {
  auto* c = FindAs<TQd08Validating>(&form, name);
  if (!c) {
    std::printf("  no component %s\n", name);
    return false;
  }
  std::printf("  > %s: %s\n", name, text.c_str());
  c->SetText(text);
  const bool accepted = c->Validate();
  Application().ProcessMessages();
  if (!accepted) std::printf("  (%s refused)\n", name);
  return accepted;
}

}  // namespace

int SessionUI::RunModal(TCustomForm& form) {
  if (std::string(form.ClassName()) != "TframeQPASS") return console_.RunModal(form);
  std::printf("  [modal %s]\n", form.Caption().c_str());
  auto* password = FindAs<TQd08PassEdit>(&form, "hedPassword");
  if (!password) return mrCancel;
  std::printf("  > hedPassword: ******\n");
  password->SetText(password_);
  password->Validate();
  return form.ModalResult() != mrNone ? form.ModalResult() : mrCancel;
}

bool SessionUI::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  if (prompt.find("输出到文件") == std::string::npos) return console_.InputQuery(caption, prompt, value);
  std::printf("  [%s] %s\n  > %s\n", caption.c_str(), prompt.c_str(), voucherFile_.c_str());
  value = voucherFile_;
  return true;
}

int RunSplitSession(ModuleLibrary& module, LayoutWindow* layout, SimBackOffice& backOffice, ConsoleUI& console,
                    const std::string& folder) {
  if (backOffice.clients.empty() || backOffice.funds.empty()) return 1;
  const SimClient& client = backOffice.clients.front();
  const SimFund& fund = backOffice.funds.front();
  const std::string voucherFile = sys::JoinPath(folder, "voucher.txt");
  if (!sys::ForceDirectories(sys::JoinPath(folder, "Trade")) ||
      !sys::WriteFileBytes(sys::JoinPath(folder, "Trade/uservouc.ini"), gbk::FromUtf8(kVoucherTemplates))) {
    std::printf("cannot set up the host folder %s\n", folder.c_str());
    return 1;
  }
  sys::SetHostFolder(folder);
  SessionUI ui(console, client.tradePassword, voucherFile);
  Application().SetUIDriver(&ui);

  std::printf("\nsession: one split on rimofc (host folder %s)\n", folder.c_str());
  int status = 1;
  TCustomForm* form = module.Entry("rimofc", layout);
  if (form && layout->Embed(form)) {
    Application().ProcessMessages();
    bool done = false;
    if (Enter(*form, "sedAccount", client.fundAccount)) {
      PrintLabels(*form, {"lbClientName", "lbIdKind", "lbIdNo", "lbClientGroup"});
      std::printf("    hcbStkAcco: %s\n", FindAs<TControl>(form, "hcbStkAcco")->Text().c_str());
      if (Enter(*form, "hedStockCode", fund.code)) {
        PrintLabels(*form, {"lbStockName", "lbExchangeType", "lbStockAccount", "lbEnableAmount", "lbSplitAmount",
                            "lbMergeAmount"});
        if (Enter(*form, "hedAmount", "1000")) {
          std::printf("  > btnOK\n");
          FindAs<TControl>(form, "btnOK")->Click();
          Application().ProcessMessages();
          done = true;
        }
      }
    }
    std::string bytes;
    if (done && sys::ReadFileBytes(voucherFile, bytes)) {
      std::printf("  voucher %s:\n", voucherFile.c_str());
      for (const std::string& line : rt::SplitString(gbk::ToUtf8(bytes), '\n'))
        std::printf("    | %s\n", rt::TrimRight(line).c_str());
    } else {
      std::printf("  no voucher was printed\n");
    }
    status = 0;
    // Idle again: Cancel closes the window.
    FindAs<TControl>(form, "btnCancel")->Click();
    Application().ProcessMessages();
  } else {
    std::printf("  rimofc: no window\n");
  }
  Application().SetUIDriver(&console);
  sys::SetHostFolder("");
  return status;
}

}  // namespace host
