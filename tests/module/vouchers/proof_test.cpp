// A business window's voucher, from the order to the client's rating: through
// a template to the text file, to the preview and to the port, through the
// report module, and what stops it.
#include "vouchers/proof.h"

#include "forms/application.h"
#include "proof_support.h"
#include "runtime/strings.h"
#include "system/env.h"
#include "system/files.h"
#include "vouchers/stockproof.h"

using host::Reply;
using host::RowsOf;
using pt::BusinessVoucherTest;
using vt::Gbk;

namespace {

// The lines of the preview window as the printer would have got them.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  // The CR LF goes between the lines and not after the last, which is the open line of the
  // preview. The result then equals what direct printing writes, and one golden file serves both.
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
  return out;
}

}  // namespace

TEST_F(BusinessVoucherTest, TheOrderPrintsToTheFileAndTheClientRatesTheBusinessOnce) {
  // The audit marks the window's function as one to be rated and queues the client's answer, 4.
  // Printing the voucher uses both up and sends them as request 120127.
  AuditRatedFunction(4);
  const std::string out = t.dir.File("out/voucher.txt");
  t.ui.AnswerInput(out);

  PrintVoucher(22085);

  EXPECT_TRUE(vt::MatchesGolden(ReadFile(out), "proof_22085.out"));
  ASSERT_EQ(t.ui.prompts.size(), 1u);
  EXPECT_TRUE(rt::EndsWith(t.ui.prompts[0], "输出到文件:"));
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(YPrinter().State(), 0);
  EXPECT_EQ(YPrinter().FileName(), out);
  EXPECT_EQ(Value("sub_header"), "【基金分拆】");  // the host's name of the business
  // The rating goes out after the voucher, for the audited function.
  ASSERT_EQ(t.backend.Count(120127), 1);
  const host::Request& r = t.backend.Last(120127);
  EXPECT_EQ(r.Str("evl_level"), "4");
  EXPECT_EQ(r.Str("function_id"), std::to_string(pt::kRatedFunction));
  // The number passed to PrintBusinessVoucher, here the order's SerialNo, ties the rating to the
  // business.
  EXPECT_EQ(r.Str("join_serial_no"), "3721");
  EXPECT_EQ(r.Str("client_id"), "C001");
  EXPECT_EQ(r.Str("fund_account"), "10001");
  EXPECT_EQ(r.Str("branch_no"), "8");

  // The next voucher of the window has no rating left to take.
  t.ui.AnswerInput(out);
  PrintVoucher(22085);
  EXPECT_TRUE(vt::MatchesGolden(ReadFile(out), "proof_22085.out"));
  EXPECT_EQ(t.backend.Count(120127), 1);
  // An entry is added here when the client is asked for a rating. Still one entry after two
  // vouchers means that the second did not ask again.
  EXPECT_EQ(t.host->rating.timeouts.size(), 1u);
}

TEST_F(BusinessVoucherTest, ThePreviewHoldsWhatThePrinterWouldGet) {
  // SHOW in the template chooses the way out: 0 prints, 2 opens the preview.
  UseTemplates({{"SHOW=0", "SHOW=2"}});
  AuditRatedFunction(5);
  std::vector<std::string> shown;
  // -1 tells a preview that did not open from one that opened before any rating was sent, which
  // gives 0.
  int ratingsWhenShown = -1;
  t.ui.OnModal("TfrmShow", [&](TCustomForm& f) {
    // The lines are copied while the window is open, so the test does not depend on what the
    // window holds after the voucher.
    shown = static_cast<TfrmShow&>(f).Lines();
    ratingsWhenShown = t.backend.Count(120127);
    return mrCancel;
  });

  PrintVoucher(22085);

  EXPECT_EQ(t.ui.modals, std::vector<std::string>{"TfrmShow"});
  EXPECT_TRUE(vt::MatchesGolden(Joined(shown), "proof_22085.out"));
  EXPECT_TRUE(t.ui.prompts.empty());  // no file is asked for
  EXPECT_TRUE(print.jobs.empty());
  EXPECT_EQ(ratingsWhenShown, 0);     // the rating comes after the preview
  EXPECT_EQ(t.backend.Count(120127), 1);
  // The preview carries the name of the template section that the table gives for 22085.
  EXPECT_EQ(frmShow()->VoucherName, "基金分拆凭条");
}

// A value wrapped onto continuation lines stays whole in the table; the rating
// goes to the whole account.
TEST_F(BusinessVoucherTest, TheRatingIsForTheWholeAccountWhenTheTemplateWrapsIt) {
  // The field shrinks from 12 characters to 2, so the account 10001 is laid out as 10, 00 and 1 on
  // successive lines. A rating that took the printed text would carry 10.
  UseTemplates({{"SHOW=0", "SHOW=2"}, {"&fund_account(-S,12)", "&fund_account(-S,2)"}});
  order->ClientId = "C0012345";
  std::vector<std::string> shown;
  t.ui.OnModal("TfrmShow", [&](TCustomForm& f) {
    shown = static_cast<TfrmShow&>(f).Lines();
    return mrCancel;
  });
  AuditRatedFunction(5);
  PrintVoucher(22085);
  // Stops the test here when the preview is too short, since the two lines below index into it.
  ASSERT_GE(shown.size(), 5u);
  EXPECT_TRUE(rt::EndsWith(shown[3], Gbk("资金账号:10"))) << vt::Escape(shown[3]);
  EXPECT_TRUE(rt::EndsWith(shown[4], "00")) << vt::Escape(shown[4]);  // the continuation line
  EXPECT_EQ(Value("fund_account"), "10001");
  EXPECT_EQ(t.backend.Last(120127).Str("fund_account"), "10001");
  EXPECT_EQ(t.backend.Last(120127).Str("client_id"), "C0012345");
}

TEST_F(BusinessVoucherTest, TheReportModuleOrTheTemplate) {
  struct Case {
    const char* what;
    std::string setting;
    std::string reports;
    std::vector<std::pair<std::string, std::string>> templates;
    bool template_;  // the template is printed
    bool report;     // the report is printed
  };
  // The table entry that leads from the business number to its template section. Replacing it by
  // 22085=0 switches the template off, and by 22084=0 leaves 22085 without an entry.
  const std::string section = "22085=基金分拆凭条";
  // Setting 1 prefers the report but falls back on the template when the report is absent or has
  // no values. Setting 2 prefers the template and takes the report when the table says 0 or lacks
  // the number. Setting 0 keeps to the template even with a usable report there.
  const Case cases[] = {
      {"setting 1, a report with values", "1", "22085=values\r\n", {}, false, true},
      {"setting 1, a report without values", "1", "22085=bare\r\n", {}, true, false},
      {"setting 1, no report", "1", "", {}, true, false},
      {"setting 2 with a section", "2", "22085=values\r\n", {}, true, false},
      {"setting 2, the table says 0", "2", "22085=values\r\n", {{section, "22085=0"}}, false, true},
      {"setting 2, no entry in the table", "2", "22085=values\r\n", {{section, "22084=0"}}, false, true},
      {"setting 0", "0", "22085=values\r\n", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The voucher objects are freed first, so the ones made for this case read the templates and
    // the report setting written next.
    Reload();
    UseTemplates(c.templates);
    InstallReportModule(c.reports, c.setting);
    // Log and output file are removed before printing; otherwise those of an earlier case could
    // satisfy the checks below.
    sys::DeleteFile(t.dir.File("Trade\\Biz\\c_printdesk.log"));
    t.ui.Clear();
    // The quote in the name is there to be doubled in the report's script.
    order->ClientName = "王'五";
    order->Remark = "#0";
    const std::string out = t.dir.File("out/" + c.setting + ".txt");
    sys::DeleteFile(out);
    // An answer is queued only where the template prints. A report case has to get by with no
    // prompt and no file.
    if (c.template_) t.ui.AnswerInput(out);

    PrintVoucher(22085);

    EXPECT_EQ(t.ui.prompts.size(), c.template_ ? 1u : 0u);
    EXPECT_EQ(sys::FileExists(out), c.template_);
    EXPECT_TRUE(t.ui.dialogs.empty());
    const std::string log = ReportLog();
    EXPECT_EQ(log.find("PrintReport 22085\n") != std::string::npos, c.report) << log;
    if (!c.report) continue;
    // Every value in the order of the table, quoted; "#0" goes as a blank and
    // stays one.
    std::string values;
    // The expected script is rebuilt from the value table itself, so a value left out or sent in
    // another order fails the comparison.
    for (int i = 0; i < AutoPrt().ValueCount(); ++i) {
      std::string v = AutoPrt().ValueText(i);
      std::string quoted = "'";
      // The value is enclosed in single quotes and a quote inside is doubled: 王'五 goes out as
      // '王''五'.
      for (char ch : v) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
      values += "SetValue " + AutoPrt().ValueName(i) + "=" + quoted + "'\n";
    }
    // One search for the whole run of calls, so nothing may come between the start of the report,
    // its values, the printing and the release.
    EXPECT_NE(log.find("InitReport 22085 -> 1\n" + values + "PrintReport 22085\nFreeReport\n"), std::string::npos)
        << log;
    // These three values are also spelled out, since the loop above takes its texts from the same
    // table as the code under test.
    EXPECT_NE(log.find("SetValue client_name='王''五'\n"), std::string::npos);
    EXPECT_NE(log.find("SetValue remark=' '\n"), std::string::npos);
    EXPECT_NE(log.find("SetValue sub_header='【基金分拆】'\n"), std::string::npos);
    EXPECT_EQ(Value("remark"), " ");
  }
}

TEST_F(BusinessVoucherTest, ANumberWithoutVoucherPrintsNothingAndAsksNothing) {
  AuditRatedFunction(3);
  for (int bizNo : {22099 /* SHOW=3 */, 22086 /* not in the table */}) {
    SCOPED_TRACE(bizNo);
    PrintVoucher(bizNo);
  }
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_TRUE(t.ui.prompts.empty());
  EXPECT_EQ(t.backend.Count(110002), 0);  // no voucher data was gathered
  EXPECT_EQ(t.backend.Count(120127), 0);
  // The function to be rated stays on the window: a number without a voucher does not use it up.
  EXPECT_EQ(w->EvaluationFunctionId, pt::kRatedFunction);
}

TEST_F(BusinessVoucherTest, CancellingTheFileNameEndsTheVoucherQuietly) {
  AuditRatedFunction(3);
  t.ui.AnswerInput("");
  PrintVoucher(22085);
  EXPECT_EQ(t.ui.prompts.size(), 1u);
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_EQ(t.backend.Count(120127), 0);
  // The cancel comes before the rating, so the client is not even asked.
  EXPECT_TRUE(t.host->rating.timeouts.empty());
  EXPECT_EQ(YPrinter().State(), 0);
}

TEST_F(BusinessVoucherTest, ThePortIsRefusedOnTheNtFamilyOnly) {
  UseTemplates({{"PRINTMODE=2", "PRINTMODE=1"}});
  AuditRatedFunction(3);
  PrintVoucher(22085);
  // A business voucher gets a plain warning here, not the question of the preview's print button,
  // which offers the driver instead.
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "WindowsNT系列（包括Widnows2000及后续版本）不能使用Dos中断打印方式！");
  EXPECT_EQ(t.ui.Last().kind, TDialogRequest::Kind::MessageDlg);
  EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtWarning);
  EXPECT_EQ(t.ui.Last().buttons, mbOK);
  EXPECT_TRUE(port.written.empty());
  EXPECT_EQ(t.backend.Count(120127), 0);

  sys::SetEnv("RIMO_OS_FAMILY", "9X");
  // Fresh voucher objects and an emptied dialog list, so the checks below see this attempt alone.
  Reload();
  t.ui.Clear();
  PrintVoucher(22085);
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_TRUE(rt::StartsWith(port.written, "\x1B@\x1C&\r\n"));  // the EPSON init code
  EXPECT_NE(port.written.find(Gbk("客户:王五")), std::string::npos);
  // No second audit was needed: the refused voucher left its rating unused, and this one sends it.
  EXPECT_EQ(t.backend.Count(120127), 1);

  // The operator gives up on a port out of paper: the question is all he sees.
  Reload();
  t.ui.Clear();
  // The status byte appears in the question as two hex digits, 38.
  port.status = 0x38;
  t.ui.Answer(IDNO);
  // A new rating is queued so that the count below means something: it stays at 1 because the
  // voucher was given up, not because there was nothing to send.
  AuditRatedFunction(3);
  PrintVoucher(22085);
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"打印机缺纸！（38）\r\n继续重试？"});
  EXPECT_EQ(t.backend.Count(120127), 1);

  // A port still busy after its second, in the middle of the voucher: the
  // same question, and No ends the document there.
  Reload();
  t.ui.Clear();
  // The earlier vouchers' bytes are dropped, since the check below compares everything written.
  port.written.clear();
  // One status is read for each byte sent. ESC @ FS & CR LF are six bytes, so six ready answers
  // let exactly these through and the next byte meets the busy port.
  port.script.assign(6, 0x90);  // ready for the init code and its CR LF
  port.status = 0x50;           // then busy, acknowledging, selected
  t.ui.Answer(IDNO);
  AuditRatedFunction(3);
  PrintVoucher(22085);
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>{"打印机忙！（50）\r\n继续重试？"});
  EXPECT_EQ(port.written, "\x1B@\x1C&\r\n");
  // Giving up in the middle still closes the document; the printer is idle again.
  EXPECT_EQ(YPrinter().State(), 0);
  EXPECT_EQ(t.backend.Count(120127), 1);
}

TEST_F(BusinessVoucherTest, AFailedPrintIsShownAndGoesNoFurther) {
  struct Case {
    const char* what;
    std::vector<std::string> printers;
    std::string refusal;
    std::vector<std::string> shown;
  } cases[] = {
      {"no printer: the writes fail", {}, "", {"没有安装打印机驱动程序!", "I/O error: file not open"}},
      {"the print service refuses the job",
       {"LQ"},
       "lp: Destination \"LQ\" is not accepting jobs.",
       {"I/O error: cannot print on LQ (lp: Destination \"LQ\" is not accepting jobs.)"}},
  };
  UseTemplates({{"PRINTMODE=2", "PRINTMODE=0"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reload frees the voucher objects before the printer list changes, so no printer chosen in
    // the case before is carried over.
    Reload();
    t.ui.Clear();
    print.printers = c.printers;
    print.refusal = c.refusal;
    // Each case has a rating ready, so a count of 0 at the end is due to the failed print.
    AuditRatedFunction(3);
    PrintVoucher(22085);
    // Without a printer there are two messages, the missing driver and then the failed write. A
    // refused job gives one, which carries the service's own reason.
    ASSERT_EQ(t.ui.Texts(), c.shown);
    EXPECT_EQ(t.ui.Last().flags, MB_ICONHAND);
    EXPECT_EQ(YPrinter().State(), 0);
    EXPECT_EQ(t.backend.Count(120127), 0);  // no rating for a voucher that did not print
  }
}

TEST_F(BusinessVoucherTest, SubHeaders) {
  t.host->businesses.Add(1, " 开户 ");
  // The host's name differs from the title expected for 15012, so the test can tell which of the
  // two was taken.
  t.host->businesses.Add(15012, "ETF业务");
  t.host->businesses.Add(90006, "指定交易");
  struct Case {
    int bizNo;
    std::string text;
    std::string expected;
  };
  // 15012 and 15009 have titles of their own, which win over the host's name and over a given
  // text. For 22085 a given text wins and keeps its blanks, but one of blanks alone counts as none
  // and the host's name is used. 77777, which the host does not know, leaves the brackets empty.
  const Case cases[] = {
      {15012, "", "【ETF申购赎回】"},    {15009, "自定", "【委托撤单】"}, {20308, "", "【机构开户确认】"},
      {30, "自定", "【开户】"},          {22085, "", "【基金分拆】"},     {22085, " 自定 ", "【 自定 】"},
      {22085, "  ", "【基金分拆】"},      {90006, "", "【指定交易】"},     {77777, "", "【】"},
  };
  TStockProof proof(w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bizNo);
    EXPECT_EQ(proof.SubHeader(c.bizNo, c.text), c.expected);
  }
}

TEST_F(BusinessVoucherTest, ACancelOfTheDayLoadsTheEntrustOfTheBatch) {
  t.backend.Always(144067, Reply::Rows(RowsOf({"sysnode_version"}, {{"40"}})));
  svc::AnswerConfigs(t.backend, {});
  t.backend.On(160208, Reply::Rows(RowsOf({"client_id", "client_name", "id_kind", "id_no", "fund_account"},
                                          {{"C001", "王五", "0", "110101199001011234", "10001"}})));
  t.backend.On(144032, Reply::Rows(RowsOf({"client_id", "client_group", "room_code"}, {{"C001", 2, 3}})));
  t.backend.On(210112, Reply::Rows(RowsOf({"entrust_no", "stock_code", "stock_name", "curr_time"},
                                          {{9001, "161706", "招商成长", 140501}})));
  AuditRatedFunction(2);
  std::vector<std::string> shown;
  t.ui.OnModal("TfrmShow", [&](TCustomForm& f) {
    shown = static_cast<TfrmShow&>(f).Lines();
    return mrCancel;
  });

  // The third argument, 55, is the batch to look up here, not the order's own serial number.
  PrintBusinessVoucher(w, 15009, 55, order.get(), "1", " ", " ");

  // The order's account, and the number as the batch.
  EXPECT_EQ(t.backend.Last(210112).Str("fund_account"), "10001");
  EXPECT_EQ(t.backend.Last(210112).Str("batch_no"), "55");
  // 9001 is the loaded entrust's number, where the order itself has 4711. The blank after it is
  // the preview's open last line.
  EXPECT_EQ(shown, (std::vector<std::string>{Gbk("【委托撤单】9001  王五    "), " "}));
  EXPECT_EQ(Value("entrust_time"), "14:05:01");
  EXPECT_EQ(t.backend.Count(120127), 1);
}

// ---- the transfer and designation vouchers

namespace {

host::Packet TransferRows() {
  // The second row has entrust_prop 0 and the others 2, so it has to drop out of the list. Branch
  // 12 differs from the order's 8, which shows whose branch name is printed.
  return RowsOf({"entrust_no", "client_id", "branch_no", "exchange_type", "stock_account", "stock_code",
                 "stock_name", "entrust_amount", "entrust_price", "entrust_prop", "curr_time"},
                {{31, "C001", 12, "1", "A000000123", "600000", "浦发银行", 1000, 10.125, "2", 93005},
                 {30, "C001", 12, "1", "A000000123", "600036", "招商银行", 200, 35.5, "0", 93010},
                 {29, "C001", 12, "1", "A000000456", "600519", "贵州茅台", 10, 1500.0, "2", 93020}});
}

}  // namespace

TEST_F(BusinessVoucherTest, TheTransferVoucherListsTheTransferredEntrusts) {
  order->BatchNo = 77;
  t.backend.On(210112, Reply::Rows(TransferRows()));
  t.ui.OnModal("TfrmShow", [](TCustomForm&) { return mrCancel; });

  PrintBusinessVoucher(w, 15002, 0, order.get(), "1", " ", " ");

  const host::Request& q = t.backend.Last(210112);
  EXPECT_EQ(q.Str("branch_no"), "8");
  EXPECT_EQ(q.Str("fund_account"), "10001");
  EXPECT_EQ(q.Str("stock_account"), "A000000123");
  EXPECT_EQ(q.Str("start_batch_no"), "0");
  EXPECT_EQ(q.Str("end_batch_no"), "999999999");
  // The order sets no StartSerialNo or EndSerialNo, so its EntrustNo serves as both ends of the
  // range.
  EXPECT_EQ(q.Str("start_serial_no"), "4711");
  EXPECT_EQ(q.Str("end_serial_no"), "4711");
  EXPECT_EQ(q.Str("entrust_prop"), "2");
  EXPECT_EQ(q.Str("batch_no"), "77");
  EXPECT_EQ(Value("sub_header"), "【证券转托】");
  EXPECT_EQ(Value("client_name"), "王五");
  EXPECT_EQ(Value("company_name"), "示例证券");
  EXPECT_EQ(Value("branch_name"), "西城营业部");  // the entrust's branch
  EXPECT_EQ(Value("exchange_name"), "上海A股");
  EXPECT_EQ(Value("date"), "2026/12/26");
  EXPECT_EQ(Value("entrust_time"), "09:30:05");
  EXPECT_EQ(Value("entrust_no"), "31");
  EXPECT_EQ(Value("stock_name"), "浦发银行");
  // The price in hundredths, rounded and filled to six digits: 10.125 gives 1012.5, then 1013,
  // then 001013.
  EXPECT_EQ(Value("entrust_price_temp"), "001013");
  // An entry opens with a comma and joins number, account, name, code, amount and price with bars.
  // The price is in hundredths without filling, so 1500 becomes 150000. Entrust 30 is missing
  // because its entrust_prop is 0.
  EXPECT_EQ(Value("lstentrust"),
            ",31|A000000123|浦发银行|600000|1000|1013,29|A000000456|贵州茅台|600519|10|150000");
  EXPECT_EQ(t.ui.modals, std::vector<std::string>{"TfrmShow"});
}

TEST_F(BusinessVoucherTest, TheTransferVoucherTakesAGivenListAsItIs) {
  order->StartSerialNo = 20;
  order->EndSerialNo = 40;
  t.ui.OnModal("TfrmShow", [](TCustomForm&) { return mrCancel; });

  // A list with content replaces the query and is stored with its outer blanks; the single blank
  // passed in the other tests means that there is none. The remaining values then come from the
  // order.
  PrintBusinessVoucher(w, 15003, 0, order.get(), "1", " ,1|A|B|C|2|3 ", " ");

  EXPECT_EQ(t.backend.Count(210112), 0);
  EXPECT_EQ(Value("lstentrust"), " ,1|A|B|C|2|3 ");
  EXPECT_EQ(Value("client_id"), "C001");
  EXPECT_EQ(Value("entrust_prop"), "2");
  EXPECT_EQ(Value("date"), "2026/12/26");
  EXPECT_EQ(Value("operator_no"), "1001");
}

TEST_F(BusinessVoucherTest, TheTransferVoucherWithoutTemplateSaysSo) {
  UseTemplates({{"15002=证券转托凭条", "15002=0"}});
  order->StartSerialNo = 20;
  order->EndSerialNo = 40;
  t.backend.On(210112, Reply::Empty());
  PrintBusinessVoucher(w, 15003, 0, order.get(), "1", " ", " ");
  // The order's own range now goes into the query in place of its EntrustNo, and the stock account
  // is left empty.
  EXPECT_EQ(t.backend.Last(210112).Str("start_serial_no"), "20");
  EXPECT_EQ(t.backend.Last(210112).Str("end_serial_no"), "40");
  EXPECT_EQ(t.backend.Last(210112).Str("stock_account"), "");
  ASSERT_EQ(t.ui.dialogs.size(), 1u);  // an empty answer still comes to the message
  // 15003 prints with the template of 15002, so the message names that number.
  EXPECT_EQ(t.ui.Last().text, "业务标志15002打印配置文件不存在,无法打印凭条,请检查!");
  EXPECT_EQ(t.ui.Last().caption, "提示!");
  EXPECT_EQ(t.ui.Last().flags, MB_ICONASTERISK);

  // A failed query: the back end's error, nothing more.
  t.ui.Clear();
  t.backend.On(210112, Reply::Fail(-51, "查询失败"));
  PrintBusinessVoucher(w, 15003, 0, order.get(), "1", " ", " ");
  // The failed query ends the voucher before the template is missed, hence a single message.
  EXPECT_EQ(t.ui.Texts().size(), 1u);
  EXPECT_NE(t.ui.Texts()[0].find("查询失败"), std::string::npos);
}

TEST_F(BusinessVoucherTest, TheDesignationVoucherNamesTheDesignation) {
  t.host->businesses.Add(90006, "指定交易");
  t.backend.On(210112, Reply::Rows(RowsOf({"entrust_no", "client_id", "branch_no", "exchange_type", "stock_account",
                                           "stock_code", "entrust_amount", "entrust_price", "init_date"},
                                          {{12, "C001", 12, "1", "A000000123", "799999", 1, 1.5, 20261225},
                                           {13, "C001", 12, "1", "A000000123", "799998", 1, 1.0, 20261225}})));
  std::vector<std::string> shown;
  t.ui.OnModal("TfrmShow", [&](TCustomForm& f) {
    shown = static_cast<TfrmShow&>(f).Lines();
    return mrCancel;
  });
  // The order has a batch, yet the query below must send 0: unlike the transfer voucher, this one
  // does not search by it.
  order->BatchNo = 77;

  PrintBusinessVoucher(w, 15006, 0, order.get(), "1", " ", " ");

  EXPECT_EQ(t.backend.Last(210112).Str("batch_no"), "0");
  // The blank leaves the entrust property open; the rows above carry none and are listed all the
  // same.
  EXPECT_EQ(t.backend.Last(210112).Str("entrust_prop"), " ");
  EXPECT_EQ(Value("sub_header"), "【指定交易】");
  EXPECT_EQ(Value("busi_name"), "登记指定");
  // Without a name column the entries have five fields, and the price stays as it is, 1.5 and 1,
  // not in hundredths as in the transfer list.
  EXPECT_EQ(Value("lstentrust"), ",12|A000000123|799999|1|1.5,13|A000000123|799998|1|1");
  // The entrusts' date only says that there is one: the voucher is dated today.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], Gbk("登记指定    上海A股 2026/12/26"));

  // No rows: nothing, not even the message.
  t.ui.Clear();
  t.backend.On(210112, Reply::Empty());
  // 15006 prints with the template of 90006. Switching that off makes a message possible, as in
  // the transfer test; with the template there, the absence of one would prove nothing.
  UseTemplates({{"90006=指定交易凭条", "90006=0"}});
  Reload();
  PrintBusinessVoucher(w, 15006, 0, order.get(), "1", " ", " ");
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_TRUE(t.ui.modals.empty());
}
