#pragma once
// What the client verification tests share: a host whose back end answers a
// cross-branch client (fund account 20001 of branch 20, which is none of the
// operator's branches 8, 9 and 12) and every check of the cross-branch rules
// as passed, the image module and card reader stand-ins, and the module's
// verification state fresh for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "forms/stdctrls.h"
#include "service_window.h"
#include "services/fund.h"
#include "services/passwdpop.h"
#include "services/qpass.h"
#include "system/files.h"
#include "text/gbk.h"

namespace vf {

using host::Reply;
using host::RowsOf;

constexpr int kMenu = 830303;
constexpr int kFunction = 250201;         // trade password, allowed across branches
constexpr int kFundFunction = 250215;     // fund password, allowed across branches
constexpr int kNoPassword = 250216;       // no password of its own, allowed across branches
constexpr int kOwnBranchOnly = 250217;    // not allowed across branches
constexpr const char* kIdNo = "110101199001011234";

inline host::HostProfile Profile() {
  host::HostProfile p = host::HostProfile::Sample();
  using F = host::HostProfile::Function;
  p.functions = {F{TFunctionItem{kFunction, "基金分拆", "01"}, '2'},
                 F{TFunctionItem{kFundFunction, "ETF申购", "01"}, '1'},
                 F{TFunctionItem{kNoPassword, "ETF赎回", "01"}, '0'},
                 F{TFunctionItem{kOwnBranchOnly, "ETF冲正", "00"}, '2'}};
  p.dictionary.push_back({"branch_no", "20", "异地营业部"});
  return p;
}

// The client as 143011 answers it.
struct Client {
  std::string clientId = "C020";
  int branch = 20;
  std::string fullName = "王五";
  std::string organFlag = "0";
  std::string idKind = "0";
  std::string idNo = kIdNo;
};

inline host::Packet ClientRows(const Client& c) {
  return RowsOf({"client_id", "branch_no", "full_name", "client_name", "organ_flag", "id_kind", "id_no",
                 "client_status"},
                {{c.clientId, c.branch, c.fullName, c.fullName, c.organFlag, c.idKind, c.idNo, "0"}});
}

// The located account, as 144029 answers it.
inline host::Packet AccountRows(const std::string& fundAccount, int branch, const std::string& clientId) {
  return RowsOf({"fund_account", "branch_no", "client_id", "sysnode_version", "sysnode_id", "asset_prop",
                 "content_type", "account_content", "info_str"},
                {{fundAccount, branch, clientId, "30", 3, "0", "1", fundAccount, "00"}});
}

struct VerifyTest : ::testing::Test {
  explicit VerifyTest(int menuId = kMenu, const host::HostProfile& profile = Profile())
      : t(profile), w(svc::OpenWindow(t, menuId)) {
    ResetQPassState();
    // No client photo needed unless a test asks for one.
    Settings("[DefaulValue]\r\nOrganScan=00\r\n");
    t.dir.Write("Data\\qdtrade20.ini", "[SUB_PUBLIC]\r\nCLIENT_TRANSBRANCH_AGREEMENT_SIGNED=1\r\n");
    InstallImageModule("cache=K020\n");
    Answer(client);
  }
  ~VerifyTest() override {
    ResetQPassState();
    std::filesystem::current_path(cwd);
  }

  void Settings(const std::string& text) { t.dir.Write("Data\\OpenAcctConfig_acct.ini", text); }

  // A back end that locates the client and passes every rule.
  void Answer(const Client& c) {
    t.backend.Always(144029, Reply::Rows(AccountRows("20001", c.branch, c.clientId)));
    t.backend.Always(144067, Reply::Rows(RowsOf({"sysnode_version"}, {{"30"}})));
    t.backend.Always(143011, Reply::Rows(ClientRows(c)));
    t.backend.Always(143322, Reply::Rows(RowsOf({"agree_type"}, {{" t "}})));
    t.backend.Always(110103, Reply::Rows(RowsOf({"branch_zone"}, {{7}})));
    t.backend.Always(120038, Reply::Rows(RowsOf({"operator_rights"}, {{"aZb"}})));
    t.backend.Always(144032, Reply::Rows(RowsOf({"client_id", "branch_no", "restriction"}, {{c.clientId, c.branch, ""}})));
    svc::AnswerConfigs(t.backend, configs);
  }
  void Configs(std::map<int, std::string> items) {
    configs = std::move(items);
    svc::AnswerConfigs(t.backend, configs);
  }

  void InstallImageModule(const std::string& cfg) {
    std::string lib;
    ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_BIN_DIR) + "/c_imagedesk.so", lib));
    t.dir.Write("Trade\\Biz\\c_imagedesk.so", lib);
    t.dir.Write("Trade\\Biz\\c_imagedesk.cfg", cfg);
  }
  // The card reader stand-in beside the host program, with a card on it.
  void InstallReader(std::map<std::string, std::string> card) {
    std::string lib;
    ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_BIN_DIR) + "/sdtapi.so", lib));
    t.dir.Write("sdtapi.so", lib);
    PutCard(std::move(card));
  }
  void PutCard(std::map<std::string, std::string> card) {
    std::map<std::string, std::string> cfg = {{"port", "1001"},        {"authenticate", "1"}, {"result", "1"},
                                              {"name", "王五"},        {"gender", "男"},      {"nation", "汉"},
                                              {"birthday", "19900101"}, {"id", kIdNo},        {"address", "北京市"},
                                              {"issuer", "北京市公安局"}, {"begin", "20100101"}, {"end", "20300101"}};
    for (const auto& [k, v] : card) cfg[k] = v;
    std::string text;
    for (const auto& [k, v] : cfg) text += k + "=" + gbk::FromUtf8(v) + "\r\n";
    t.dir.Write("sdtapi.cfg", text);
  }
  // One tick of the card timer.
  void Tick() {
    t.clock.Advance(1000);
    t.Pump();
  }

  // The cross-branch check of the split window's function for the located
  // fund account 20001.
  bool CrossBranch(int functionId = kFunction) {
    return CheckCrossBranchBusiness(w, nullptr, functionId, nullptr, " 20001 ", 0);
  }
  TQPassResult Verify(int functionId = kFunction, const std::string& fundAccount = "20001",
                      const std::string& clientId = "C020") {
    TQPassResult r;
    VerifyClientPassword(w, functionId, clientId, fundAccount, 0, "", r);
    return r;
  }
  // Texts of the boxes shown since the last call.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts = t.ui.Texts();
    t.ui.dialogs.clear();
    return texts;
  }
  static TframeQPASS& Dialog(TCustomForm& f) { return dynamic_cast<TframeQPASS&>(f); }

  std::filesystem::path cwd = std::filesystem::current_path();
  th::TestHost t;
  TBusiForm* w;
  Client client;
  std::map<int, std::string> configs;
};

}  // namespace vf
