/*
 * Gathers one voucher into the record Data and writes that record as named texts into the voucher
 * engine's table. LoadData picks a loader by kind: one copies the window's order, the other three
 * load the client, run one entrust query and pass its rows to TakeOneRow. The loaders write only
 * some of the fields and never reset the rest, so Clear has to come before a load when the same
 * object is used for another voucher. FillValues runs last; it reads Data, the system arguments
 * and the owner window's common information, and fills some gaps with today's date or the present
 * time.
 */
#include "vouchers/stockproof.h"

#include <cmath>

#include "forms/application.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "runtime/date.h"
#include "runtime/strings.h"
#include "services/entrust.h"
#include "services/packing.h"
#include "text/gbk.h"
#include "vouchers/autoprt.h"

namespace {

// Dates are written year, month and day joined by the date separator.
const char kDateSeparator = '/';

// Pads a one-digit month or day, so 3 gives "03" and 12 stays "12". It expects no negative number.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + rt::IntToStr(n); }

// A YYYYMMDD number as "YYYY/MM/DD". A number that is no calendar date is
// written as it is, so that one bad date from the back end costs the voucher
// only that value.
std::string DateText(int yyyymmdd) {
  // 20240305 gives "2024/03/05", while 20241350, with no month 13, comes out as "20241350".
  std::optional<rt::TDate> d = DateOf(yyyymmdd);
  if (!d) return rt::IntToStr(yyyymmdd);
  // The year is padded apart from TwoDigits so that the text keeps its ten places for a year below
  // 1000 too.
  std::string year = rt::IntToStr(d->Year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + kDateSeparator + TwoDigits(d->Month) + kDateSeparator + TwoDigits(d->Day);
}

// An HHMMSS number as "HH:MM:SS". Every time has its six digits, so a time
// before one o'clock (3005 is 00:30:05) keeps its places.
std::string TimeText(int hhmmss) {
  // A negative number is returned before the padding, which would otherwise put zeros in front of
  // the minus sign.
  if (hhmmss < 0) return rt::IntToStr(hhmmss);
  std::string s = rt::IntToStr(hhmmss);
  // The substr calls below count on six characters: 93005 becomes "093005" and then "09:30:05",
  // and 0 becomes "00:00:00".
  if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
  return s.substr(0, 2) + ":" + s.substr(2, 2) + ":" + s.substr(4, 2);
}

// Zero is written as "0.00", not as a blank, so a balance that no loader set still shows a figure.
std::string Money(double v) { return rt::FormatFloat("0.00", v); }

// An amount: the integer when its real form has no fraction, else the real
// form with two decimals.
std::string AmountText(std::int64_t amount, double real) {
  // The real form only decides; a whole number is printed from the integer field. With 100 and
  // 100.5 the text is "100.50", with 100 and 100.0 it is "100". A record whose real form was left
  // at 0 therefore prints its integer.
  return real == std::floor(real) ? rt::IntToStr(amount) : rt::FormatFloat("0.00", real);
}

// The dictionary caption of a one-character code; no code (the zero
// character) has no caption.
std::string CharCaption(IDictionary* dict, const std::string& name, char code) {
  // The zero character is the record's default for codes, so the lookup is skipped for fields that
  // no loader filled.
  return code == '\0' ? std::string() : TDictService::GetCaption(dict, name, code);
}

}  // namespace

// The limit counts GBK bytes, not characters: a client name of eight Chinese characters takes 16
// bytes, and a limit of 14 keeps the first seven.
std::string TProofStockData::Fit(const std::string& text, std::size_t n) { return gbk::Cut(text, n); }

TStockProof::TStockProof(TBusiForm* form)
    : TProof(form), SysArg(form), ClientInfo(form), Fund(form), SecuClientInfo(form) {}

TStockProof::~TStockProof() = default;

// Only the record goes back to its defaults. The Entrust pointer and the results held by the query
// members stay as they are.
void TStockProof::Clear() { Data = TProofStockData{}; }

// ---- loading

bool TStockProof::LoadData(int branchNo, int date, int number, const std::string& text, const std::string& kind,
                           char exchangeType, const std::string& /*flag*/) {
  // Kind "0" ignores the other arguments and reads the Entrust member, which the caller must have
  // set before. For the other loaders, text is the fund account; date reaches only kind "3" and
  // exchangeType only kind "4".
  if (kind == "0") return LoadFromEntrust();
  if (kind == "1") return LoadBySerial(branchNo, number, text);
  if (kind == "3") return LoadByEntrustNo(branchNo, date, number, text);
  if (kind == "4") return LoadOptionEntrust(branchNo, number, text, exchangeType);
  return true;
}

bool TStockProof::LoadFromEntrust() {
  // Having no order counts as success: the record stays as it was and the voucher can still go on.
  if (!Entrust) return true;
  const TEntrust& e = *Entrust;
  TProofStockData& d = Data;
  d.operator_no = TProofStockData::Fit(e.OperCode, 32);
  d.fund_account = e.FundAccount;
  d.client_id = TProofStockData::Fit(e.ClientId, 60);
  d.client_name = TProofStockData::Fit(e.ClientName, 14);
  d.id_kind = e.IdKind;
  d.id_no = TProofStockData::Fit(e.IdNo, 18);
  d.stock_account = TProofStockData::Fit(e.StockAccount, 11);
  d.entrust_no = e.EntrustNo;
  // When this text is not empty, FillValues prints it in place of the number copied just above.
  d.entrust_no_text = e.EntrustNoText;
  d.stock_code = TProofStockData::Fit(e.StockCode, 6);
  d.stock_name = TProofStockData::Fit(e.StockName, 8);
  d.entrust_bs = e.EntrustBs;
  d.entrust_amount = e.EntrustAmount;
  d.entrust_price = e.EntrustPrice;
  d.store_unit = e.StoreUnit;
  // The integer and its real form are copied as a pair because AmountText needs both; the same
  // holds for the pre and enable amounts below.
  d.occur_amount = e.OccurAmount;
  d.occur_amount_value = e.OccurAmountValue;
  d.pre_amount = e.PreAmount;
  d.pre_amount_value = e.PreAmountValue;
  d.current_amount = e.CurrentAmount;
  d.serial_no = e.SerialNo;
  d.remark = TProofStockData::Fit(e.Remark, 100);
  d.enable_amount = e.EnableAmount;
  d.enable_amount_value = e.EnableAmountValue;
  d.entrust_num = e.EntrustCount;
  d.amount_sum = e.AmountSum;
  d.entrust_time = e.EntrustTime;
  d.fund_card = TProofStockData::Fit(e.FundCard, 16);
  d.valid_date = e.ValidDate;
  d.component_code = TProofStockData::Fit(e.ComponentCode, 6);
  d.component_name = TProofStockData::Fit(e.ComponentName, 32);
  d.entrust_prop = TProofStockData::Fit(e.EntrustProp, 3);
  d.expire_year_rate = e.ExpireYearRate;
  d.preterm_year_rate = e.PretermYearRate;
  d.entrust_balance = e.EntrustBalance;
  d.purchase_id = TProofStockData::Fit(e.PurchaseId, 16);
  // This date alone does not fill the voucher's "date" value: FillValues leaves that blank while
  // the record's own date field is 0, which this loader does not touch.
  d.curr_date = e.CurrDate;
  d.curr_time = e.CurrTime;
  d.end_date = e.EndDate;
  d.begin_date = e.BeginDate;
  d.adventrust_type = e.AdventrustType;
  // Zero makes FillValues print the present time as "valid_time".
  d.valid_time = 0;
  return true;
}

// Gives no result to its callers. If either lookup fails, it returns before the first write, so
// the record keeps its old client part and the caller still goes on to its entrust query.
void TStockProof::LoadClient(const std::string& fundAccount) {
  if (!ClientInfo.GetClientInfo(fundAccount, "", true, true, true) || !Fund.GetAccountInfo(fundAccount, true))
    return;
  TProofStockData& d = Data;
  d.client_id = TProofStockData::Fit(ClientInfo.client_id, 60);
  d.client_name = TProofStockData::Fit(ClientInfo.client_name, 14);
  d.id_kind = ClientInfo.id_kind;
  d.id_no = TProofStockData::Fit(ClientInfo.id_no, 18);
  d.nationality = ClientInfo.nationality;
  d.zipcode = TProofStockData::Fit(ClientInfo.zipcode, 6);
  d.address = TProofStockData::Fit(ClientInfo.address, 60);
  d.fund_account = fundAccount;
  // The account record has no fund card and no opening date: those two stay
  // as they are.
  const TFundAccountInfo& a = Fund.AccountInfo;
  d.client_group = a.client_group;
  d.room_code = a.room_code;
  d.fundacct_status = a.fundacct_status;
  // The three code lists are cut to 16 bytes here, before FillValues turns them into captions, so
  // codes beyond that length do not reach the voucher.
  d.allow_entrust_way = TProofStockData::Fit(a.en_entrust_way, 16);
  d.client_rights = TProofStockData::Fit(a.client_rights, 16);
  d.restriction = TProofStockData::Fit(a.restriction, 16);
  // The four account texts are emptied so that those of a client loaded earlier cannot appear
  // beside the new client's name.
  d.stock_account_sha.clear();
  d.stock_account_shb.clear();
  d.stock_account_sza.clear();
  d.stock_account_szb.clear();
}

bool TStockProof::TakeOneRow(const TSecuClientList& rows, char kind) {
  // No row at all takes this branch too, with the same message. The record's entrust fields are
  // still untouched then, but the client part has already been loaded.
  if (rows.Count() != 1) {
    Application().MessageDlg("存在多笔记录！", TMsgDlgType::mtInformation, mbOK);
    return false;
  }
  const TEntrustItemInfo& row = *rows[0];
  TProofStockData& d = Data;
  d.operator_no = TProofStockData::Fit(row.operator_no, 32);
  d.stock_account = TProofStockData::Fit(row.stock_account, 11);
  d.entrust_no = row.entrust_no;
  // Option rows carry their code and name in fields of their own. They go into the common stock
  // fields, so a voucher reads "stock_code" and "stock_name" for either kind.
  d.stock_code = TProofStockData::Fit(kind == '4' ? row.sopt_code : row.stock_code, 6);
  d.stock_name = TProofStockData::Fit(kind == '4' ? row.sopt_name : row.stock_name, 8);
  d.entrust_bs = row.entrust_bs;
  d.entrust_amount = row.entrust_amount;
  d.entrust_price = row.entrust_price;
  d.store_unit = row.store_unit;
  d.entrust_time = row.curr_time;
  d.entrust_prop = TProofStockData::Fit(row.entrust_prop, 3);
  // Only these rows bring the validity fields. For the other kinds they keep what the record held;
  // after Clear that is zero, which FillValues replaces with its own defaults.
  if (kind == '3') {
    d.entrust_type = row.entrust_type;
    d.valid_time = row.curr_time;
    d.begin_date = row.begin_date;
    d.end_date = row.end_date;
    d.adventrust_type = row.adventrust_type;
  }
  return true;
}

bool TStockProof::LoadBySerial(int branchNo, int number, const std::string& fundAccount) {
  // The client comes first, so its part is filled even when the entrust query below is skipped or
  // fails.
  LoadClient(fundAccount);
  TSecuClientInfo& q = SecuClientInfo;
  q.BranchNo = branchNo;
  q.FundAccount = fundAccount;
  // Start and end get the same number, which narrows the range to this one batch.
  q.StartBatchNo = number;
  q.EndBatchNo = number;
  q.BatchNo = number;
  // The special number is tested first, so no query is sent for it. A query that reports failure
  // also gives true here, leaving a voucher with the client part only; false comes solely from
  // TakeOneRow.
  if (number == kNoEntrustQuery || !q.QueryEntrusts(false)) return true;
  return TakeOneRow(q.EntrustList, '1');
}

bool TStockProof::LoadByEntrustNo(int branchNo, int date, int number, const std::string& fundAccount) {
  LoadClient(fundAccount);
  TSecuClientInfo& q = SecuClientInfo;
  q.BranchNo = branchNo;
  q.FundAccount = fundAccount;
  // Unlike the search by serial number, this one is also given the date, together with the entrust
  // number.
  q.InitDate = date;
  q.EntrustNo = number;
  if (number == kNoEntrustQuery || !q.QueryAdvanceEntrusts()) return true;
  return TakeOneRow(q.EntrustList, '3');
}

bool TStockProof::LoadOptionEntrust(int branchNo, int number, const std::string& fundAccount, char exchangeType) {
  LoadClient(fundAccount);
  TSecuClientInfo& q = SecuClientInfo;
  q.BranchNo = branchNo;
  q.FundAccount = fundAccount;
  // The zero character becomes an empty text; a string built from it directly would have length
  // one and hold a zero byte.
  q.OptExchangeType = exchangeType == '\0' ? std::string() : std::string(1, exchangeType);
  q.ReportNo = number;
  q.ActionIn = 0;
  q.QueryType = '1';
  if (number == kNoEntrustQuery || !q.QueryOptionEntrusts()) return true;
  // This query's rows are in a list of their own, not in EntrustList, and '4' makes TakeOneRow
  // read the option code and name.
  return TakeOneRow(q.OptionEntrustList, '4');
}

// ---- the voucher values

void TStockProof::FillValues() {
  TAutoPrt& e = AutoPrt();
  // The table has to be emptied first, because "time" and "entrust_time" are not set at all when
  // they are zero and would otherwise still show the previous voucher's values.
  e.ClearValue("");
  const TSysArgInfo args = *SysArg.GetSysArg();
  const TRCommonInfo info = OwnerForm()->GetCommonInfo();
  IDictionary* dict = info.Dictionary;
  TProofStockData& d = Data;
  // The clock is read once for the whole voucher, so "today", "year", "month", "day" and every
  // date that defaults to today agree with each other.
  const int today = CurrentDateInt();
  const int now = CurrentTimeInt();
  auto set = [&e](const char* name, const std::string& value) { e.SetValue(name, value); };
  auto number = [&e](const char* name, std::int64_t value) { e.SetValue(name, rt::IntToStr(value)); };
  // The two date helpers differ only for zero: this one writes a blank, dateOrToday writes today's
  // date.
  auto date = [&e](const char* name, int value) { e.SetValue(name, value == 0 ? std::string() : DateText(value)); };
  auto dateOrToday = [&e, today](const char* name, int value) { e.SetValue(name, DateText(value == 0 ? today : value)); };
  // The value's name and the dictionary entry are passed separately because they can differ, as
  // with "client_status", which is looked up under "fundacct_status".
  auto caption = [&e, dict](const char* name, const char* entry, char code) {
    e.SetValue(name, CharCaption(dict, entry, code));
  };

  set("title", args.company_name + (d.branch_no < 1
                                        ? TBranchService::GetBranchName(info.BranchList, info.BranchNo)
                                        : TDictService::GetCaptionOfInt(dict, "branch_no", d.branch_no)));
  set("date", d.date == 0 ? std::string() : DateText(d.curr_date != 0 ? d.curr_date : today));
  // The time field decides whether the value is set, but curr_time is printed if present: 93000
  // with a curr_time of 101500 gives "10:15:00".
  if (d.time != 0) set("time", TimeText(d.curr_time != 0 ? d.curr_time : d.time));
  date("curr_date", d.curr_date);
  set("curr_time", d.curr_time == 0 ? std::string() : TimeText(d.curr_time));
  // The default is written into the record itself, so it stays there after the call, and both
  // "op_branch_name" and "op_branch_no" below use it.
  if (d.op_branch_no == 0) d.op_branch_no = info.BranchNo;
  // The branch of the record names it. Without one (the transfer and
  // designation vouchers) the name they found stays: the dictionary would
  // only give the number 0 back.
  if (d.branch_no >= 1)
    d.branch_name = TProofStockData::Fit(TDictService::GetCaptionOfInt(dict, "branch_no", d.branch_no), 64);
  set("op_branch_name", TDictService::GetCaptionOfInt(dict, "branch_no", d.op_branch_no));
  number("branch_no", d.branch_no);
  set("today", DateText(today));
  set("current_time", TimeText(now));
  // The eight digits are sliced by position, which keeps leading zeros: 20240305 gives "2024",
  // "03" and "05".
  const std::string todayText = rt::IntToStr(today);
  set("year", todayText.substr(0, 4));
  set("month", todayText.substr(4, 2));
  set("day", todayText.substr(6, 2));
  number("serial_no", d.serial_no);
  set("operator_no", d.operator_no);
  set("station_no", d.operator_no);
  caption("entrust_way", "entrust_way", d.entrust_way);
  number("op_branch_no", d.op_branch_no);
  set("client_id", d.client_id);
  set("fund_account", d.fund_account);
  set("client_name", d.client_name);
  caption("client_status", "fundacct_status", d.fundacct_status);
  set("nationality", TDictService::GetFlagsCaption(dict, "nationality", d.nationality));
  caption("id_kind", "id_kind", d.id_kind);
  set("id_no", d.id_no);
  set("fund_card", d.fund_card);
  set("client_group", TDictService::GetCaptionOfInt(dict, "client_group", d.client_group));
  set("room_code", TDictService::GetCaptionOfInt(dict, "room_code", d.room_code));
  set("bank_no", TDictService::GetFlagsCaption(dict, "bank_no", d.bank_no));
  set("allow_entrust_way", rt::Trim(TDictService::GetListCaption(dict, "entrust_way", d.allow_entrust_way)));
  set("client_rights", rt::Trim(TDictService::GetListCaption(dict, "client_rights", d.client_rights)));
  set("retriction", rt::Trim(TDictService::GetListCaption(dict, "restriction", d.restriction)));
  date("open_date", d.open_date);
  set("zipcode", d.zipcode);
  set("address", d.address);
  set("phonecode", d.phonecode);
  set("stock_account_sha", d.stock_account_sha);
  set("stock_account_shb", d.stock_account_shb);
  set("stock_account_sza", d.stock_account_sza);
  set("stock_account_szb", d.stock_account_szb);
  number("broker_account", d.broker_account);
  set("stock_code", d.stock_code);
  set("stock_name", d.stock_name);
  caption("money_type", "money_type", d.money_type);
  set("remark", d.remark);
  set("pre_balance", Money(d.pre_balance));
  set("occur_balance", Money(d.occur_balance));
  set("balance_capital", AmountToCapital(std::fabs(d.occur_balance)));
  set("post_balance", Money(d.post_balance));
  set("current_balance", Money(d.current_balance));
  set("foregift_balance", Money(d.foregift_balance));
  set("mortgage_balance", Money(d.mortgage_balance));
  set("frozen_balance", Money(d.frozen_balance));
  set("unfrozen_balance", Money(d.unfrozen_balance));
  set("enable_balance", Money(d.enable_balance));
  set("fetch_balance", Money(d.fetch_balance));
  set("fetch_cash", Money(d.fetch_cash));
  set("asset", Money(d.asset));
  set("interest", Money(d.interest));
  set("pre_interest", Money(d.pre_interest));
  set("pre_fine", Money(d.pre_fine));
  set("pre_interest_tax", Money(d.pre_interest_tax));
  set("space", " ");
  dateOrToday("start_date", d.start_date);
  dateOrToday("valid_date", d.valid_date);
  caption("draw_type", "fetch_way", d.fetch_way);
  set("stock_account", d.stock_account);
  set("stock_code", d.stock_code);
  set("stock_name", d.stock_name);
  // Only a store unit of 1 counts as shares; any other value, the default 0 included, gives the
  // lot word. An amount of 500 with unit 1 prints as "500(股)".
  const std::string unit = d.store_unit == 1 ? "股" : "手";
  set("store_unit", unit);
  // The text form wins because it exists for entrust numbers that the integer field cannot hold.
  if (d.entrust_no_text.empty()) number("entrust_no", d.entrust_no);
  else set("entrust_no", d.entrust_no_text);
  caption("entrust_bs", "entrust_bs", d.entrust_bs);
  caption("entrust_type", "entrust_type", d.entrust_type);
  set("entrust_prop", TDictService::GetFlagsCaption(dict, "entrust_prop", d.entrust_prop));
  set("entrust_price", rt::FormatFloat("0.000", d.entrust_price));
  set("entrust_amount", rt::IntToStr(d.entrust_amount) + "(" + unit + ")");
  caption("entrust_status", "entrust_status", d.entrust_status);
  number("entrust_num", d.entrust_num);
  number("amount_sum", d.amount_sum);
  number("start_no", d.start_no);
  set("entrust_balance", Money(d.entrust_balance));
  set("business_balance", Money(d.business_balance));
  set("occur_amount", AmountText(d.occur_amount, d.occur_amount_value));
  set("pre_amount", AmountText(d.pre_amount, d.pre_amount_value));
  number("current_amount", d.current_amount);
  set("enable_amount", AmountText(d.enable_amount, d.enable_amount_value));
  set("entrust_price_temp", d.entrust_price_temp);
  set("bond_name", d.bond_name);
  // A time of zero means not given here, so exactly midnight is not printed either.
  if (d.entrust_time != 0) set("entrust_time", TimeText(d.entrust_time));
  // Zero is treated in three ways in this group: "end_date" becomes today, "valid_time" the
  // present time, and "begin_date" the text "0".
  dateOrToday("end_date", d.end_date);
  set("valid_time", TimeText(d.valid_time == 0 ? now : d.valid_time));
  set("begin_date", d.begin_date == 0 ? std::string("0") : DateText(d.begin_date));
  caption("adventrust_type", "adventrust_type", d.adventrust_type);
  set("exchange_name", d.exchange_name);
  set("company_name", d.company_name);
  set("branch_name", d.branch_name);
  set("busi_name", d.busi_name);
  set("lstentrust", d.lstentrust);
  set("component_code", d.component_code);
  set("component_name", d.component_name);
  set("expire_year_rate", rt::FormatFloat("0.00000", d.expire_year_rate));
  set("preterm_year_rate", rt::FormatFloat("0.00000", d.preterm_year_rate));
  set("entrust_balance", Money(d.entrust_balance));
  set("purchase_id", d.purchase_id);
  set("purchase_name", d.purchase_name);
  set("sopt_code", d.sopt_code);
  set("sopt_name", d.sopt_name);
}
