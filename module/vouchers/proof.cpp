/*
 * Prints the voucher of a business operation: it gathers the data, turns it into the engine's
 * named values and prints them through the report module or a template section.
 * PrintBusinessVoucher picks the way by business number; transfers and designations query their
 * entrusts and fill Data themselves, the others use LoadData. Each way asks VoucherConfigured
 * before TProof::Print, because that call sets the preview choice PrintByTemplate reads. Engine,
 * text printer and preview window are shared by the module, so PreparePrinter sets the printer up
 * again for each template voucher.
 */
#include "vouchers/proof.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "forms/application.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "services/entrust.h"
#include "services/evaluation.h"
#include "vouchers/autoprt.h"
#include "vouchers/mshow.h"
#include "vouchers/stockproof.h"
#include "vouchers/yprinter.h"

namespace {

// Compared with the text of the exception BeginDoc throws, so it must stay byte for byte the same
// as the printer's message.
const char kCancelled[] = "用户取消输出！";
const char kPortRefused[] = "WindowsNT系列（包括Widnows2000及后续版本）不能使用Dos中断打印方式！";
// The file name the text printer is given before every voucher; the file
// channel asks the operator with it.
const char kDefaultFileName[] = "C:\\HELLO.TXT";

// Both 15002 and 15003 print under this number, since PrintTransferVoucher ignores the number it
// is given.
constexpr int kTransferBizNo = 15002;
// Business number 15006 prints under this one: the voucher lookup, the report module and the
// sub-header all get 90006.
constexpr int kDesignatedBizNo = 90006;

// Business numbers whose sub-header is fixed.
struct TSubHeader {
  int bizNo;
  const char* text;
};
// Searched from the top and the first match wins, so the order is free but a second entry for a
// number would never be found.
constexpr TSubHeader kSubHeaders[] = {
    {39, "【定时定额】"},
    {41, "【机构户修改】"},
    {54, "【委托撤单】"},
    {15009, "【委托撤单】"},
    {1003, "【资金账户修改】"},
    {1009, "【清资金密码】"},
    {1010, "【清交易密码】"},
    {1032, "【币种销户】"},
    {1036, "【资金卡打印】"},
    {1037, "【资金卡修改】"},
    {1077, "【清服务密码】"},
    {1314, "【客户关系人关系建立】"},
    {1316, "【客户关系人关系解除】"},
    {1821, "【机构客户信息修改】"},
    {1850, "【合伙人信息增加】"},
    {1851, "【合伙人信息修改】"},
    {1852, "【合伙人信息删除】"},
    {3601, "【银行转存】"},
    {3602, "【银行转取】"},
    {9300, "【预约委托】"},
    {9301, "【国债预发行委托】"},
    {10001, "【转汇存款】"},
    {10002, "【预约登记】"},
    {10003, "【结息取款】"},
    {10004, "【预约取款】"},
    {11001, "【沪B开户确认】"},
    {11002, "【深B开户确认】"},
    {11003, "【沪A开户确认】"},
    {11004, "【深A开户确认】"},
    {11007, "【沪B指定交易确认】"},
    {11008, "【沪B撤销指定交易确认】"},
    {11009, "【股东资料修改确认】"},
    {15001, "【委托买卖】"},
    {15004, "【委托买卖】"},
    {15005, "【委托买卖】"},
    {15007, "【委托买卖】"},
    {15002, "【证券转托】"},
    {15003, "【证券转托】"},
    {15006, "【指定交易】"},
    {15008, "【银证转帐】"},
    {15010, "【网下现金认购】"},
    {15011, "【网下股票认购】"},
    {15012, "【ETF申购赎回】"},
    {15013, "【网上现金认购】"},
    {15014, "【要约登记】"},
    {15015, "【要约解除】"},
    {15016, "【存管账户销户】"},
    {15018, "【报价回购买入】"},
    {15019, "【报价回购提前购回】"},
    {15020, "【报价回购委托撤单】"},
    {15021, "【报价回购预约终止】"},
    {15022, "【报价回购展期变更】"},
    {15024, "【约定购回征信评级】"},
    {15025, "【自主行权委托】"},
    {16001, "【基本信息】"},
    {17001, "【债券认购】"},
    {19000, "【联合开户】"},
    {19001, "【客户信息修改】"},
    {19020, "【短信定制】"},
    {19021, "【短信定制取消】"},
    {19022, "【套餐定制】"},
    {19023, "【套餐定制取消】"},
    {19042, "【特转报价委托】"},
    {20001, "【基金账户开户】"},
    {20003, "【基金账户修改】"},
    {20006, "【基金帐户挂失】"},
    {20007, "【基金帐户解挂】"},
    {20020, "【认购申请】"},
    {20021, "【认购申请】"},
    {20022, "【申购申请】"},
    {20023, "【预约申购委托】"},
    {20026, "【基金内部转托管】"},
    {20030, "【机构账户开户】"},
    {20036, "【转换申请】"},
    {20041, "【机构账户修改】"},
    {20089, "【帐户撤销指定】"},
    {20101, "【机构开户确认】"},
    {20108, "【机构开户确认】"},
    {20301, "【机构开户确认】"},
    {20308, "【机构开户确认】"},
    {20103, "【机构修改确认】"},
    {20303, "【机构修改确认】"},
};

// The standard single-quote quoting: quotes around, inner quotes doubled.
std::string Quoted(const std::string& s) {
  // For example, it's becomes 'it''s', and an empty text becomes a pair of quotes.
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// The message of the transfer and designation vouchers when their business
// number has no voucher.
void ShowNoVoucher(TBusiForm* form, int bizNo) {
  form->MsgBox("业务标志" + rt::IntToStr(bizNo) + "打印配置文件不存在,无法打印凭条,请检查!", "提示!",
               MB_ICONASTERISK);
}

// The dictionary caption of an exchange type.
std::string ExchangeName(TBusiForm* form, char exchangeType) {
  if (exchangeType == '\0') return std::string();
  return TDictService::GetCaption(form->GetCommonInfo().Dictionary, "open_exchange_type", exchangeType);
}

// The price in hundredths, rounded.
std::int64_t Hundredths(double price) { return static_cast<std::int64_t>(std::llround(price * 100)); }

// The filters the transfer and designation vouchers query their entrusts with.
void SetEntrustFilters(TSecuClientInfo& q, int branchNo, const std::string& fundAccount,
                       const std::string& stockAccount, int startSerialNo, int endSerialNo,
                       const std::string& entrustProp, int batchNo) {
  q.BranchNo = branchNo;
  q.FundAccount = fundAccount;
  q.StockAccount = stockAccount;
  // The batch range is the same for both vouchers; callers narrow the query by account, serial
  // numbers, entrust property and BatchNo.
  q.StartBatchNo = 0;
  q.EndBatchNo = 999999999;
  q.StartSerialNo = startSerialNo;
  q.EndSerialNo = endSerialNo;
  q.EntrustProp = entrustProp;
  q.BatchNo = batchNo;
}

// The voucher data anew from the first entrust row and the caller's client.
void TakeFirstEntrust(TStockProof& proof, const TEntrustItemInfo& row, const std::string& clientName,
                      const std::string& fundAccount, const std::string& entrustProp) {
  TBusiForm* form = proof.OwnerForm();
  const TRCommonInfo info = form->GetCommonInfo();
  // Clear comes before the fields are set, and callers add their own fields after this function.
  // The row belongs to the entrust list inside the same proof object and is read after this call,
  // so Clear must leave that list alone.
  proof.Clear();
  TProofStockData& d = proof.Data;
  d.client_id = TProofStockData::Fit(row.client_id, 60);
  d.client_name = TProofStockData::Fit(clientName, 14);
  d.fund_account = fundAccount;
  d.company_name = TProofStockData::Fit(proof.SysArg.GetSysArg()->company_name, 64);
  d.branch_name = TProofStockData::Fit(TBranchService::GetBranchName(info.BranchList, row.branch_no), 64);
  d.exchange_name = TProofStockData::Fit(ExchangeName(form, row.exchange_type), 10);
  d.operator_no = TProofStockData::Fit(info.OperCode, 32);
  d.entrust_prop = TProofStockData::Fit(entrustProp, 3);
}

}  // namespace

// ---- TProof

std::string TProof::SubHeader(int bizNo, const std::string& subHeaderText) const {
  // The table wins over the caller's text: 15002 gives its fixed caption whatever subHeaderText
  // holds.
  for (const TSubHeader& h : kSubHeaders)
    if (h.bizNo == bizNo) return h.text;
  IBusinessList* businesses = owner_->GetCommonInfo().BusinessList;
  // Number 30 shows the name of business 1 and ignores the caller's text.
  if (bizNo == 30) return "【" + rt::Trim(TBusinessService::GetBusinessName(businesses, 1)) + "】";
  // A text of blanks alone counts as none and falls through to the business name; any other text
  // goes in untrimmed.
  if (!rt::Trim(subHeaderText).empty()) return "【" + subHeaderText + "】";
  return "【" + rt::Trim(TBusinessService::GetBusinessName(businesses, bizNo)) + "】";
}

// FillValues has to run first: the sub-header is added to the values it leaves, and the client,
// account, branch and serial number are read back from them.
void TProof::Print(int bizNo, const std::string& subHeaderText) {
  FillValues();
  TAutoPrt& engine = AutoPrt();
  engine.SetValue("sub_header", SubHeader(bizNo, subHeaderText));

  // Whom the client evaluation is for.
  std::string clientId, fundAccount, branchNo, serialNo;
  // A name missing from the table leaves its string empty, and an empty branch or serial number
  // becomes 0 in the call at the end.
  engine.GetValue("client_id", clientId);
  engine.GetValue("fund_account", fundAccount);
  engine.GetValue("branch_no", branchNo);
  engine.GetValue("serial_no", serialNo);

  const std::string bizNoText = rt::IntToStr(bizNo);
  bool printed = false;
  // With '1' the report comes first and the template serves when the report did not print. With
  // '2' the report is tried just when the number has no section. Any other setting leaves the
  // report out.
  if (engine.ReportSetting() == '1') printed = PrintByReport(bizNoText);
  std::string section;
  // "0" is how the table says that a number has no voucher: never a section.
  const bool hasSection = engine.GetVoucherSection(bizNo, section) && section != "0";
  if (!printed && hasSection) {
    // False means the operator cancelled or the port mode was refused, and then the client
    // evaluation is skipped too.
    if (!PrintByTemplate(section)) return;
  } else if (!printed && engine.ReportSetting() == '2') {
    PrintByReport(bizNoText);
  }

  // Also reached when there was neither a section nor a report to print.
  WaitClientEvaluation(owner_, -1, rt::StrToIntDef(rt::Trim(serialNo), 0), clientId, fundAccount,
                       rt::StrToIntDef(rt::Trim(branchNo), 0));
}

// A preview needs no print job: the engine's lines fill the window, which is then shown modally.
// Direct printing wraps the same PrintVoucher call in a document and a page, and hands the printer
// back whether it succeeds or throws.
bool TProof::PrintByTemplate(const std::string& section) {
  ClearShow();
  if (!PreparePrinter()) return false;
  TAutoPrt& engine = AutoPrt();
  TYPrinter& printer = YPrinter();
  if (engine.Preview()) {
    engine.PrintVoucher(section);
    frmShow()->ShowModal();
    return true;
  }
  // Must follow PreparePrinter, because in driver mode "0" it replaces the general font with the
  // one for this section.
  frmShow()->SelectVoucherPrinter(section);
  printer.SetFileName(kDefaultFileName);
  try {
    printer.BeginDoc();
  } catch (const rt::EAbort& e) {
    // The operator cancelled the file name, or said No to the port's
    // question: both stay silent.
    if (std::strcmp(e.what(), kCancelled) == 0) return false;
    throw;
  } catch (const std::exception& e) {
    // The error keeps its text but becomes an rt::Exception. EAbort is caught ahead of this so
    // that it keeps its type, which PrintBusinessVoucher ends silently.
    throw rt::Exception(e.what());
  }
  try {
    printer.NewPage();
    engine.PrintVoucher(section);
    printer.EndPage();
    printer.EndDoc();
  } catch (...) {
    // Close what was begun and give the printer back before the error goes on.
    try {
      // A second failure here is dropped, so the printer is still restored and the rethrow below
      // passes on the first error.
      printer.EndDoc();
    } catch (...) {
    }
    frmShow()->RestorePrinter();
    throw;
  }
  frmShow()->RestorePrinter();
  return true;
}

bool TProof::PreparePrinter() {
  TYPrinter& p = YPrinter();
  const TPrnCtrl& settings = AutoPrt().PrnCtrl();
  // Set outside the try: a failure here reaches the caller, while a failure among the settings
  // below just leaves the rest of them unset.
  p.SetPrintMode(settings.PrintMode);
  try {
    p.SetPrinterType(settings.PrinterType);
    p.SetFontName(settings.FontName);
    p.SetFontSize(settings.FontSize);
    p.SetOrientation(false);
    p.PaperLength = settings.PageLength;
    p.PaperWidth = settings.PageWidth;
    p.TinyFormFeed = settings.TinyFormFeed;
    p.SetHighSpeed(settings.HighSpeed);
    p.SetInitPrint(settings.InitPrint);
    p.Jiggle = settings.Jiggle;
  } catch (...) {
    // The settings are copied as far as they go.
  }
  p.SetState(0);
  // PrintByTemplate calls this before it looks at the preview choice, so the refusal stops a
  // preview as well.
  if (IsNtFamily() && p.PrintMode() == "1") {
    Application().MessageDlg(kPortRefused, TMsgDlgType::mtWarning, mbOK);
    return false;
  }
  return true;
}

// True means PrintReport was called; false lets Print turn to the template when the report setting
// is '1'. When InitReport returns zero, nothing is released or freed.
bool TProof::PrintByReport(const std::string& bizNoText) {
  TAutoPrt& engine = AutoPrt();
  InitReportFn init = engine.InitReportProc();
  if (!init) return false;
  IReportObject* first = nullptr;
  IReportValues* second = nullptr;
  if (!init(bizNoText.c_str(), &first, &second)) return false;
  // Whatever happens from here, the interfaces go back and the report is freed.
  struct TRelease {
    IReportObject*& first;
    IReportValues*& second;
    TAutoPrt& engine;
    // Runs on every way out below, exceptions included: the interfaces are released first, and
    // FreeReport comes last, after any printing.
    ~TRelease() {
      if (first) first->Release();
      if (second) second->Release();
      if (FreeReportFn fr = engine.FreeReportProc()) fr();
    }
  } release{first, second, engine};

  PrintReportFn print = engine.PrintReportProc();
  if (!second || !print) return false;
  for (int i = 0; i < engine.ValueCount(); ++i) {
    std::string value = engine.ValueText(i);
    // Just the exact value "#0" is replaced. The blank is also stored back in the engine's table,
    // and the report receives it quoted, as a blank between two single quotes.
    if (value == "#0") {
      value = " ";
      engine.SetValueText(i, value);
    }
    second->SetValue(engine.ValueName(i).c_str(), Quoted(value).c_str());
  }
  print(bizNoText.c_str());
  return true;
}

// ---- the entries

void PrintBusinessVoucher(TBusiForm* Form, int BizNo, int Number, TEntrust* Entrust, const std::string& KindFlag,
                          const std::string& EntrustList, const std::string& Extra) {
  // Without a form or an entrust no voucher is printed and nothing is shown.
  if (!Form || !Entrust) return;
  try {
    TStockProof proof(Form);
    proof.Entrust = Entrust;
    proof.Data.branch_no = Entrust->BranchNo;
    const TEntrust& e = *Entrust;
    const int today = CurrentDateInt();
    // Loads the data as the number asks, then prints when it loaded.
    auto loadAndPrint = [&](int date, const std::string& kind, const std::string& text) {
      // LoadData takes the text before the kind, the reverse of this lambda's order; keep that in
      // mind when adding a case.
      if (proof.LoadData(e.BranchNo, date, Number, text, kind, e.ExchangeType, KindFlag)) proof.Print(BizNo, "");
    };
    switch (BizNo) {
      case 15002:
        // One entrust: its number is both ends of the serial range. 15003 passes its start and end
        // serial numbers instead, with no stock account.
        PrintTransferVoucher(Form, e.BranchNo, today, today, e.FundAccount, e.EntrustNo, e.EntrustNo,
                             e.StockAccount, "2", e.ClientName, BizNo, e.BatchNo, EntrustList, e.ClientId, Extra);
        break;
      case 15003:
        PrintTransferVoucher(Form, e.BranchNo, today, today, e.FundAccount, e.StartSerialNo, e.EndSerialNo, "",
                             "2", e.ClientName, BizNo, e.BatchNo, EntrustList, e.ClientId, Extra);
        break;
      case 15006:
        PrintDesignatedVoucher(Form, e.BranchNo, today, today, e.FundAccount, e.StartSerialNo, e.EndSerialNo, "",
                               " ", e.ClientName, e.BatchNo);
        break;
      case 15004:
      case 15005:
      case 15008:
        // Asked before loading, so a number without a voucher costs no query and ends without a
        // message, unlike the transfer and designation vouchers.
        if (AutoPrt().VoucherConfigured(BizNo)) loadAndPrint(0, "0", "");
        break;
      case 15009:
        // A withdrawal loads by today's date and the fund account, with kind "1"; the other
        // numbers loaded here pass date 0 and kind "0".
        if (AutoPrt().VoucherConfigured(BizNo)) loadAndPrint(today, "1", e.FundAccount);
        break;
      default:
        if (AutoPrt().VoucherConfigured(BizNo)) loadAndPrint(0, "0", " ");
        break;
    }
  } catch (const rt::EAbort&) {
    // A silent stop, such as the operator's No to the printer port's question
    // (a cancelled file name already ended the voucher quietly): nothing more
    // is shown.
  } catch (const std::exception& e) {
    // The business itself is done: the operator is told why the voucher did
    // not print, and the window goes on to its own success message.
    try {
      Application().HandleException(e.what());
    } catch (...) {
    }
  } catch (...) {
    // Nothing to tell: the window goes on.
  }
}

// The entrusts come from EntrustList when the caller has one, or else from a query. A query that
// fails ends the voucher without a message.
void PrintTransferVoucher(TBusiForm* Form, int BranchNo, int /*Date1*/, int /*Date2*/, const std::string& FundAccount,
                          int StartSerialNo, int EndSerialNo, const std::string& StockAccount,
                          const std::string& EntrustProp, const std::string& ClientName, int /*BizNo*/,
                          int BatchNo, const std::string& EntrustList, const std::string& ClientId,
                          const std::string& /*Extra*/) {
  // The voucher object's own system arguments and entrust query serve here.
  TStockProof proof(Form);
  TSecuClientInfo& query = proof.SecuClientInfo;
  TProofStockData& d = proof.Data;
  SetEntrustFilters(query, BranchNo, FundAccount, StockAccount, StartSerialNo, EndSerialNo, EntrustProp, BatchNo);
  const TRCommonInfo info = Form->GetCommonInfo();

  if (!rt::Trim(EntrustList).empty()) {
    proof.Clear();
    d.client_id = TProofStockData::Fit(ClientId, 60);
    d.client_name = TProofStockData::Fit(ClientName, 14);
    d.fund_account = FundAccount;
    d.company_name = TProofStockData::Fit(proof.SysArg.GetSysArg()->company_name, 64);
    d.date = CurrentDateInt();
    d.entrust_time = CurrentTimeInt();
    d.operator_no = TProofStockData::Fit(info.OperCode, 32);
    d.entrust_prop = TProofStockData::Fit(EntrustProp, 3);
    // The caller's list is taken as it is, so it must already have the record form built in the
    // query branch below.
    d.lstentrust = EntrustList;
  } else {
    if (!query.QueryEntrustPages()) return;
    const TSecuClientList& rows = query.EntrustList;
    if (!rows.Empty()) {
      const TEntrustItemInfo& row = *rows[0];
      TakeFirstEntrust(proof, row, ClientName, FundAccount, EntrustProp);
      d.date = CurrentDateInt();
      d.entrust_time = row.curr_time;
      d.entrust_no = row.entrust_no;
      d.stock_account = TProofStockData::Fit(row.stock_account, 11);
      d.stock_code = TProofStockData::Fit(row.stock_code, 6);
      d.stock_name = TProofStockData::Fit(row.stock_name, 8);
      d.entrust_amount = row.entrust_amount;
      // Rounding matters: 1.15 * 100 lies just below 115 in binary, and cutting it off would give
      // 114. The text "115" is then padded with '0' to a width of 6.
      d.entrust_price_temp = PadLeftChar(rt::IntToStr(Hundredths(row.entrust_price)), '0', 6);
      for (int i = 0; i < rows.Count(); ++i) {
        const TEntrustItemInfo& r = *rows[i];
        // The single fields above come from the first row whatever its property; the list takes
        // just rows with property "2".
        if (r.entrust_prop != "2") continue;
        // Each record starts with a comma, the first one too: entrust 7, account A1, name N, code
        // 600000, amount 500 and price 12.34 give ",7|A1|N|600000|500|1234".
        d.lstentrust = rt::Trim(d.lstentrust) + "," + rt::IntToStr(r.entrust_no) + "|" + r.stock_account + "|" +
                       r.stock_name + "|" + r.stock_code + "|" + rt::IntToStr(r.entrust_amount) + "|" +
                       rt::IntToStr(Hundredths(r.entrust_price));
      }
    }
  }

  if (AutoPrt().VoucherConfigured(kTransferBizNo)) proof.Print(kTransferBizNo, "");
  else ShowNoVoucher(Form, kTransferBizNo);
}

void PrintDesignatedVoucher(TBusiForm* Form, int BranchNo, int /*Date1*/, int /*Date2*/,
                            const std::string& FundAccount, int StartSerialNo, int EndSerialNo,
                            const std::string& StockAccount, const std::string& EntrustProp,
                            const std::string& ClientName, int /*BatchNo*/) {
  TStockProof proof(Form);
  TSecuClientInfo& query = proof.SecuClientInfo;
  TProofStockData& d = proof.Data;
  // The caller's batch number is not used; the query gets 0 in its place.
  SetEntrustFilters(query, BranchNo, FundAccount, StockAccount, StartSerialNo, EndSerialNo, EntrustProp, 0);

  if (!query.QueryEntrusts(false)) return;
  const TSecuClientList& rows = query.EntrustList;
  // No entrusts, no voucher: the rest needs a first row.
  if (rows.Empty()) return;
  const TEntrustItemInfo& row = *rows[0];
  std::string busiName;
  // The first row's code names the whole voucher; a code other than these four leaves the name
  // empty.
  if (row.stock_code == "799996") busiName = "撤消回购指定";
  else if (row.stock_code == "799997") busiName = "登记回购指定";
  else if (row.stock_code == "799998") busiName = "撤消指定";
  else if (row.stock_code == "799999") busiName = "登记指定";
  TakeFirstEntrust(proof, row, ClientName, FundAccount, EntrustProp);
  d.busi_name = TProofStockData::Fit(busiName, 20);
  // The date is the entrust's own, where the transfer voucher uses the current day.
  d.date = row.init_date;
  for (int i = 0; i < rows.Count(); ++i) {
    const TEntrustItemInfo& r = *rows[i];
    // Unlike the transfer list, this one takes every row, leaves out the stock name and writes the
    // price as a decimal number, as in ",7|A1|799999|1|12.34".
    d.lstentrust = rt::Trim(d.lstentrust) + "," + rt::IntToStr(r.entrust_no) + "|" + r.stock_account + "|" +
                   r.stock_code + "|" + rt::IntToStr(r.entrust_amount) + "|" + rt::FloatToStr(r.entrust_price);
  }

  if (AutoPrt().VoucherConfigured(kDesignatedBizNo)) proof.Print(kDesignatedBizNo, "");
  else ShowNoVoucher(Form, kDesignatedBizNo);
}
