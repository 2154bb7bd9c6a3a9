/*
 * Asks the back end for a client's account data and keeps the answers in TFund and in the owning
 * window. Each query follows one path: pack a request on the window's shared packer, send it, then
 * read the window's shared reader, so an answer has to be read out before the next request starts.
 * LocateAccount comes first in use, because it sets the window's current client, which the notices
 * and the balance query then take from GetCommonInfo. FillSubAccounts alone bypasses SendRequest
 * and talks to the channel itself.
 */
#include "services/fund.h"

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/packing.h"
#include "text/gbk.h"

namespace {

// A one-digit flag of info_str: 0 when absent or not a digit.
int DigitAt(const std::string& s, std::size_t i) {
  // The length test comes first, so a short string is no error: for "1", position 1 gives 0, and
  // LocateAccount then shows no notices.
  return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
}

}  // namespace

bool TFund::LocateAccount(char way, const std::string& content, const std::string& bankNo,
                          const std::string& account, bool showError) {
  // Nothing of the previous client may outlive a new location.
  FundAccount.clear();
  SysnodeVersion.clear();
  ContentType = '\0';
  AccountContent.clear();
  AccountInfo = TFundAccountInfo{};

  const TRCommonInfo info = owner_->GetCommonInfo();
  const std::string padded = FormatStockAccount(10, account, content.substr(0, 1), way);
  // Runs after FormatStockAccount, which therefore gets the way as it was typed. Way '5' with
  // content "F1" is sent as input_content 'A' with content_type "F1"; with content "1" it stays
  // '5'.
  if (way == '5' && (content == "F1" || content == "F2" || content == "F3" || content == "F4")) way = 'A';

  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 10}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"menu_id", 'I'}, {"function_id", 'I'}, {"action_in", 'I'}, {"input_content", 'S', 1},
                   {"check_type", 'S', 1}, {"bank_no", 'S', 4}, {"content_type", 'S', 6},
                   {"account_content", 'S', 255}, {"branch_no", 'I'}, {"position_str", 'S', 32},
                   {"request_num", 'I'}, {"fund_account", 'S', 18}});
  // The location sends no operator password (and no action).
  PackOperatorHeader(p, info, 144029, false);
  PackValue(p, "input_content", CharText(way));
  PackValue(p, "bank_no", "0");
  PackValue(p, "check_type", "0");
  // What content_type carries depends on the way: content for '1', '2', '5' and 'A', "0" for the
  // rest. For '4' the bank number takes the place of the "0" packed above, and content_type is
  // given no value.
  if (way == '1' || way == '2' || way == '5' || way == 'A') PackValue(p, "content_type", content);
  else if (way == '4') PackValue(p, "bank_no", bankNo);
  else PackValue(p, "content_type", "0");
  PackValue(p, "account_content", padded);
  PackValue(p, "branch_no", info.BranchNo);
  PackValue(p, "position_str", "0");
  PackValue(p, "request_num", 30);
  PackValue(p, "fund_account", padded);
  EndColumns(p);

  // The old client must not stay current in the window after a failed search. AccountInfo and the
  // other fields here were already emptied at the start.
  if (owner_->SendRequest(144029, info.SysID, showError, false, 0) != 0) {
    owner_->SetFundAccount("");
    owner_->SetClientBranchNo(0);
    owner_->SetClientId("");
    owner_->SetClientInfoFlag(0);
    owner_->SetAssetProp('0');
    return false;
  }

  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  AccountInfo.asset_prop = AnswerChar(r, "asset_prop");
  owner_->SetAssetProp(AccountInfo.asset_prop);
  FundAccount = AnswerStr(r, "fund_account");
  ContentType = AnswerChar(r, "content_type");
  AccountInfo.branch_no = AnswerInt(r, "branch_no");
  AccountInfo.client_id = AnswerStr(r, "client_id");
  owner_->SetClientBranchNo(AccountInfo.branch_no);
  owner_->SetClientSysNode(AnswerInt(r, "sysnode_id"));
  owner_->SetFundAccount(FundAccount);
  AccountContent = gbk::Cut(AnswerStr(r, "account_content"), 18);
  SysnodeVersion = AnswerStr(r, "sysnode_version");
  owner_->SetClientId(AccountInfo.client_id);
  owner_->SetFundAccount(FundAccount);

  // info_str holds one digit per position: "12" gives the client info flag 1 and a notice figure
  // of 2. It is read out before ShowClientNotices, whose own request reuses the reader.
  const std::string infoStr = AnswerStr(r, "info_str");
  owner_->SetClientInfoFlag(DigitAt(infoStr, 0));
  const int notices = DigitAt(infoStr, 1);
  if (notices > 0 && owner_->PopupMsg) ShowClientNotices();
  return true;
}

// Sends a second request on the same packer and reader, so afterwards the reader no longer holds
// the location's answer. A failed request is passed over, and LocateAccount still returns true.
void TFund::ShowClientNotices() {
  // Fetched anew, since ClientId was set on the window only after LocateAccount took its copy.
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"client_id", 'S', 18}, {"action_in", 'I'}});
  PackValue(p, "client_id", info.ClientId);
  PackValue(p, "action_in", 1);
  EndColumns(p);
  if (owner_->SendRequest(143033, info.SysID, false, false, 0) != 0) return;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  std::string text;
  for (r->First(); !r->Eof(); r->Next()) {
    std::string note = AnswerStr(r, "message_notes");
    const std::string criterion = AnswerStr(r, "criterion_prop");
    const char code = criterion.empty() ? ' ' : criterion[0];
    // A row without a text of its own is shown by the dictionary's caption for its criterion_prop
    // code, with a blank as the code when that field is empty.
    if (rt::Trim(note).empty()) note = TDictService::GetCaption(info.Dictionary, "criterion_prop", code);
    text += note + "\r";
  }
  if (rt::Trim(text).empty()) return;
  if (IPopupMessage* popup = owner_->PopupMsg) popup->Popup("客户公告信息", "客户" + info.ClientId, text);
}

// Replaces the whole record, including the branch, client and asset property that LocateAccount
// had put there; FundAccount and the window's current client stay as they are. After a failed
// request the record is left empty, not old.
bool TFund::GetAccountInfo(const std::string& fundAccount, bool showError) {
  AccountInfo = TFundAccountInfo{};
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1}, {"menu_id", 'I'},
                   {"function_id", 'I'}, {"fund_account", 'S', 18}});
  PackOperatorHeader(p, info, 144032);
  PackValue(p, "fund_account", fundAccount);
  EndColumns(p);
  if (owner_->SendRequest(144032, info.SysID, showError, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  TFundAccountInfo& a = AccountInfo;
  a.client_id = AnswerStr(r, "client_id");
  a.branch_no = AnswerInt(r, "branch_no");
  a.client_group = AnswerInt(r, "client_group");
  a.room_code = AnswerInt(r, "room_code");
  a.asset_prop = AnswerChar(r, "asset_prop");
  a.en_entrust_way = AnswerStr(r, "en_entrust_way");
  a.client_rights = AnswerStr(r, "client_rights");
  a.restriction = AnswerStr(r, "restriction");
  a.fundacct_status = AnswerChar(r, "fundacct_status");
  a.discount_model = AnswerInt(r, "discount_model");
  return true;
}

// Returns true only when the back end answered without error and with at least one row. A failed
// send or a wait that runs out returns false without a message, while an error answer or an empty
// list is shown in a box.
bool TFund::FillSubAccounts(TQd08IDEdit* edit, const std::string& clientId) {
  // The list goes out on the window's own packer and reader: not while they
  // serve a request that is still waiting for its answer.
  if (owner_->RefuseWhileWaiting()) return false;
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 15}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"menu_id", 'I'}, {"function_id", 'I'}, {"branch_no", 'I'}, {"audit_action", 'S', 1},
                   {"client_id", 'S', 18}});
  PackOperatorHeader(p, info, 143014);
  PackValue(p, "branch_no", 0);
  PackValue(p, "audit_action", "0");
  PackValue(p, "client_id", clientId);
  EndColumns(p);

  // Straight on the window's channel, addressed as every request is (the
  // operator's branch and system node): the frame packer may still hold the
  // address of whatever it carried before.
  ICommChannel* channel = owner_->GetComm();
  IW4Packer* frame = owner_->GetCommPacker();
  IW4Unpacker* answer = owner_->GetCommUnpacker();
  if (!p || !channel || !frame || !answer) return false;
  constexpr int kSendTimeout = 5000;
  constexpr int kReceiveWait = 2000;
  frame->SetDestBranch(info.BranchNo);
  frame->SetFunctionId(143014);
  frame->SetSysNode(info.SysID);
  frame->SetWaitTimeout(kSendTimeout);
  frame->SetBizData(p->GetPackBuffer(), p->GetPackSize());
  const std::int32_t length = frame->GetChannelLength();
  const std::int32_t id = channel->SendPacket(frame->GetChannelBuffer(), length, kSendTimeout);
  if (id < 1) return false;
  const std::uint8_t* data = nullptr;
  std::int32_t size = 0;
  if (channel->ReceivePacket(id, kReceiveWait, data, size) != 0) return false;
  // An answer that cannot be read is shown as the common send shows it.
  IBizUnpacker* r = owner_->GetBizUnpacker();
  int failure = 0;
  if (!r || !owner_->OpenAnswer(answer, r, data, size, failure)) return false;
  r->First();
  if (answer->GetReturnCode() != 0) {
    owner_->MsgBox("错  误  号:" + AnswerStr(r, "error_no") + "\n\r" + "错误路径:" + AnswerStr(r, "error_pathinfo") +
                       "\n\r" + "错误信息:" + AnswerStr(r, "error_info"),
                   "警告", 48);
    return false;
  }
  if (r->Eof()) {
    owner_->MsgBox("该客户号无对应资产账户！", "警告", 48);
    return false;
  }
  rt::TStringList accounts;
  for (; !r->Eof(); r->Next()) accounts.Add(AnswerStr(r, "fund_account"));
  if (edit) edit->SetSubAccounts(accounts);
  return true;
}

bool TFund::QueryBalance(const std::string& moneyType, const std::string& fundAccount, char showError,
                         const std::string& actionStr) {
  // EnableBalance is 0 after a failure or an empty answer, so the result has to be looked at to
  // tell that from a real balance of 0.
  EnableBalance = 0;
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1}, {"menu_id", 'I'},
                   {"function_id", 'I'}, {"branch_no", 'I'}, {"fund_account", 'S', 18},
                   {"money_type", 'S', 3}, {"action_str", 'S', 255}});
  PackOperatorHeader(p, info, 201044);
  PackValue(p, "branch_no", info.ClientBranchNo);
  PackValue(p, "fund_account", fundAccount);
  PackValue(p, "money_type", moneyType);
  PackValue(p, "action_str", actionStr);
  EndColumns(p);
  if (owner_->SendRequest(201044, info.SysID, showError == '0', false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  bool read = false;
  // The last row wins and nothing is added up: rows of 100 and 250 leave EnableBalance at 250. An
  // answer with no rows returns false although the request succeeded.
  for (r->First(); !r->Eof(); r->Next()) {
    EnableBalance = AnswerFloat(r, "enable_balance");
    read = true;
  }
  return read;
}
