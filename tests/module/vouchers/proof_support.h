#pragma once
// What the tests of the business vouchers share: a business window of the test
// host with a filled order (TEntrust), the system arguments and dictionary
// entries its vouchers read, and the voucher templates of the business numbers
// (data/proof_uservouc.ini, GBK).
#include <memory>
#include <string>

#include "../services/service_window.h"
#include "services/entrust.h"
#include "services/longinfo.h"
#include "vouchers/proof.h"
#include "voucher_support.h"

namespace pt {

// The audited function whose business asks for the client's rating (its
// catalogue entry carries the evaluation mark).
constexpr int kRatedFunction = 250203;

class BusinessVoucherTest : public vt::VoucherTest {
 protected:
  void SetUp() override {
    vt::VoucherTest::SetUp();
    ResetClientLongInfoSettings();
    UseTemplates();
    t.backend.Always(110002, host::Reply::Rows(host::RowsOf({"branch_no", "company_name", "init_date"},
                                                            {{8, "示例证券", 20261226}})));
    t.host->dictionary.Add("branch_no", "8", "总部营业部");
    t.host->dictionary.Add("branch_no", "12", "西城营业部");
    t.host->dictionary.Add("entrust_bs", "1", "买入");
    t.host->dictionary.Add("entrust_bs", "2", "卖出");
    w = svc::OpenWindow(t);
    order = std::make_unique<TEntrust>(w);
    TEntrust& e = *order;
    e.OperCode = "1001";
    e.BranchNo = 8;
    e.FundAccount = "10001";
    e.ClientId = "C001";
    e.ClientName = "王五";
    e.IdKind = '0';
    e.IdNo = "110101199001011234";
    e.ExchangeType = '1';
    e.StockAccount = "A000000123";
    e.StockCode = "161706";
    e.StockName = "招商成长";
    e.EntrustNo = 4711;
    e.EntrustBs = '1';
    e.EntrustAmount = 1000;
    e.EntrustPrice = 1.025;
    e.StoreUnit = 1;
    e.OccurAmount = 500;
    e.OccurAmountValue = 500;
    e.PreAmount = 1000;
    e.PreAmountValue = 1000;
    e.EntrustTime = 93005;
    e.EntrustBalance = 1025.5;
    e.SerialNo = 3721;
    e.Remark = "#0";
  }
  void TearDown() override {
    order.reset();
    ResetClientLongInfoSettings();
    vt::VoucherTest::TearDown();
  }

  // The templates, each replacement (GBK bytes of UTF-8 texts) made once.
  void UseTemplates(const std::vector<std::pair<std::string, std::string>>& replacements = {}) {
    std::string bytes = vt::DataFile("proof_uservouc.ini");
    for (const auto& [from, to] : replacements) {
      std::size_t at = bytes.find(vt::Gbk(from));
      if (at == std::string::npos) ADD_FAILURE() << "not in the templates: " << from;
      else bytes.replace(at, vt::Gbk(from).size(), vt::Gbk(to));
    }
    t.dir.Write("Trade\\uservouc.ini", bytes);
  }
  // Fresh voucher objects, as when the module is loaded again.
  void Reload() {
    FreeVoucherObjects();
    SetPrintService(&print);
    SetPortDevice(&port);
  }
  // The audit check of a function that asks for the client's rating: the
  // voucher's client evaluation takes it.
  void AuditRatedFunction(int rating) {
    ASSERT_EQ(w->RunAuditCheck(kRatedFunction, true, true, "", "", '0', "", "", '0'), 0);
    t.host->rating.ratings.push_back(rating);
  }
  // The voucher of a business number, as a window prints it.
  void PrintVoucher(int bizNo) { PrintBusinessVoucher(w, bizNo, order->SerialNo, order.get(), "1", " ", " "); }
  std::string Value(const std::string& name) {
    std::string text = "(none)";
    AutoPrt().GetValue(name, text);
    return text;
  }

  TBusiForm* w = nullptr;
  std::unique_ptr<TEntrust> order;
};

}  // namespace pt
