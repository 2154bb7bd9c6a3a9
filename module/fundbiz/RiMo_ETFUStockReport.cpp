#include "fundbiz/RiMo_ETFUStockReport.h"

#include "catalogue/flow.h"
#include "forms/application.h"
#include "frame/hostservices.h"
#include "frame/qddbf.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "services/packing.h"
#include "system/files.h"
#include "text/gbk.h"

namespace RiMo_ETFUStockReport {

std::vector<std::int32_t> SplitAmount(std::int32_t amount, std::int32_t stockMin, std::int32_t stockMax) {
  std::vector<std::int32_t> parts;
  std::int64_t a = amount;
  while (a > 0) {
    if (a < stockMax || stockMax < 1) {
      parts.push_back(static_cast<std::int32_t>(a));
      break;
    }
    if (a - stockMax > stockMin) {
      parts.push_back(stockMax);
      a -= stockMax;
      continue;
    }
    // stockMax <= a <= stockMax + stockMin: cutting off stockMax would leave a
    // last record of stockMin or less. The last record takes stockMin and the
    // one before it the rest (at most stockMax); with limits where stockMin
    // exceeds stockMax, records of stockMax go on until the rest fits.
    if (a == stockMax) {
      parts.push_back(stockMax);
      break;
    }
    if (stockMin <= stockMax) {
      parts.push_back(static_cast<std::int32_t>(a - stockMin));
      parts.push_back(stockMin);
      break;
    }
    parts.push_back(stockMax);
    a -= stockMax;
  }
  return parts;
}

std::string ExportFileName(const std::string& folder, const std::string& agencyCode, int date) {
  // The agency code is typed by the operator and becomes part of a file name:
  // it may name no other folder, so separators, ".." and control characters
  // make no name at all.
  if (agencyCode.find("..") != std::string::npos) return "";
  for (char c : agencyCode)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return "";
  return sys::JoinPath(folder, agencyCode + "EFUNDGP" + rt::IntToStr(date) + ".dbf");
}

std::string SelectExportDirectory(const std::string& root, const std::string& caption,
                                  const std::string& defaultFolder, bool withTrailing) {
  TPathRequest request;
  request.kind = TPathRequest::Kind::Folder;
  request.title = caption;
  request.initial = root;
  std::string folder;
  if (!Application().UI().ChoosePath(request, folder)) return defaultFolder;
  // Either separator ends a folder here; a missing one is added as "/".
  auto endsWithSeparator = [](const std::string& s) { return !s.empty() && (s.back() == '/' || s.back() == '\\'); };
  if (withTrailing) {
    if (!endsWithSeparator(folder)) folder += '/';
  } else {
    while (folder.size() > 1 && endsWithSeparator(folder)) folder.pop_back();
  }
  return folder;
}

}  // namespace RiMo_ETFUStockReport

using namespace RiMo_ETFUStockReport;

namespace {

const char* const kError = "错误";
const char* const kWarning = "警告";
const char* const kPrompt = "提示";
const char kCR = '\r';
// The node of the holder query and of the branch list.
constexpr int kHolderNode = 2;

// The eleven fields of the export file, in file order.
const char* const kExportFields[] = {"WTBH|C|10", "ZQZH|C|10", "GPDM|C|6",  "GPJC|C|8",  "ZDXW|C|6", "SL|C|17",
                                     "FYBL|N|5|4", "ZHMC|C|60", "SFZH|C|30", "XGWD|C|6", "XGZH|C|10"};

std::string Cut(const std::string& s, std::size_t width) { return gbk::Cut(s, width); }

// The first answer row's text of a column ("" without rows).
std::string FirstRowText(IBizUnpacker* r, const std::string& name) {
  if (!r) return "";
  r->First();
  if (r->Eof()) return "";
  return AnswerStr(r, name);
}

}  // namespace

void TfrmRiMo_ETFUStockReport::DeclareLayout(THandlerTable& t) {
  t.Field("hcmbTradeCenter", hcmbTradeCenter);
  t.Field("hccmbBranchNo", hccmbBranchNo);
  t.Field("hcbOutType", hcbOutType);
  t.Field("hedFStockCode", hedFStockCode);
  t.Field("hccbOutCondition", hccbOutCondition);
  t.Field("hedStartEntrustNo", hedStartEntrustNo);
  t.Field("hedcompanyno", hedcompanyno);
  t.Field("hedOutPath", hedOutPath);
  t.Field("SpeedButton1", SpeedButton1);
  t.Field("pbDo", pbDo);
  t.Field("QdBitBtn1", QdBitBtn1);
  t.Field("hbtWt", hbtWt);
  t.On("hcmbTradeCenterChange", this, &TfrmRiMo_ETFUStockReport::hcmbTradeCenterChange);
  t.On("hccmbBranchNoValidate", this, &TfrmRiMo_ETFUStockReport::hccmbBranchNoValidate);
  t.On("hccbOutConditionValidate", this, &TfrmRiMo_ETFUStockReport::hccbOutConditionValidate);
  t.On("hedFStockCodeValidate", this, &TfrmRiMo_ETFUStockReport::hedFStockCodeValidate);
  t.On("SpeedButton1Click", this, &TfrmRiMo_ETFUStockReport::SpeedButton1Click);
  t.On("QdBitBtn1Click", this, &TfrmRiMo_ETFUStockReport::QdBitBtn1Click);
  t.On("hbtWtClick", this, &TfrmRiMo_ETFUStockReport::hbtWtClick);
  t.On("FormClose", this, &TfrmRiMo_ETFUStockReport::FormClose);
}

int TfrmRiMo_ETFUStockReport::TradeCenter() const { return rt::StrToIntDef(rt::Trim(hcmbTradeCenter->Value()), 0); }

std::string TfrmRiMo_ETFUStockReport::CodeExchangeType() const {
  // The type belongs to the code it was found for, not to another code typed since.
  return rt::Trim(hedFStockCode->Text()) == codeOfExchangeType_ ? codeExchangeType_ : std::string();
}

void TfrmRiMo_ETFUStockReport::DeclareInputs() {
  // No trade centre chosen is node 0, the operator's own. The branches and
  // the export condition left empty are confirmed too: their validation
  // ticks every item. The agency code and the folder may stay empty.
  tradeCentreInput_ = Inputs.Declare(hcmbTradeCenter, {}, {.ByValidation = false, .Optional = true});
  branchInput_ = Inputs.Declare(hccmbBranchNo, {tradeCentreInput_}, {.EmptyIsInput = true});
  codeInput_ = Inputs.Declare(hedFStockCode, {tradeCentreInput_}, {.EmptyIsInput = true});
  conditionInput_ = Inputs.Declare(hccbOutCondition, {}, {.EmptyIsInput = true});
  agencyInput_ = Inputs.Declare(hedcompanyno, {}, {.Optional = true});
  folderInput_ = Inputs.Declare(hedOutPath, {}, {.Optional = true});
}

std::vector<TAcceptedInput*> TfrmRiMo_ETFUStockReport::RunInputs() const {
  return {branchInput_, codeInput_, conditionInput_, agencyInput_, folderInput_};
}

void TfrmRiMo_ETFUStockReport::InitBizForm() {
  TBusiForm::InitBizForm();
  ResetFields();
  SetField("action_in", 0);
  SetField("en_sysnode_version", "90,96");
  SetField("fund_account", " ");
  if (CallPubFunction(this, 320515, true, false) == 0) {
    IBizUnpacker* r = GetBizUnpacker();
    for (r->First(); !r->Eof(); r->Next())
      hcmbTradeCenter->Items.Add(AnswerStr(r, "sysnode_id") + "|" + AnswerStr(r, "sysnode_name"));
  }
  hcbOutType->ClearItems();
  hcbOutType->Items.Add("0|跨市基金公司接口");
  hcbOutType->SetItemIndex(0);
  hedFStockCode->SetText("");
  hccbOutCondition->ClearItems();
  hccbOutCondition->Items.Add("0|尚未导出的部分");
  hccbOutCondition->Items.Add("2|已经导出的部分");
  hedStartEntrustNo->SetText("1");
  hedOutPath->SetText("");
  rows_.Clear();
  rowCount_ = 0;
  pbDo->Min = 0;
  pbDo->Max = 0;
  pbDo->Position = 0;
  DeclareInputs();
}

void TfrmRiMo_ETFUStockReport::OnActivatePage() {
  TBusiForm::OnActivatePage();
  if (hcmbTradeCenter->CanFocus()) hcmbTradeCenter->SetFocus();
}

void TfrmRiMo_ETFUStockReport::hcmbTradeCenterChange(TComponent*) {
  // The branches of node 2, of any kind, whichever trade centre was chosen:
  // the holders are asked there too.
  hccmbBranchNo->ClearItems();
  TBranchService::FillBranchItems(GetBranchList(), hccmbBranchNo->Items, kHolderNode, 8888);
  if (tradeCentreInput_) tradeCentreInput_->Accept();
}

void TfrmRiMo_ETFUStockReport::hccmbBranchNoValidate(TComponent*, bool& Accept) {
  if (hccmbBranchNo->Text().empty()) hccmbBranchNo->CheckAll(true);
  if (rt::Trim(hccmbBranchNo->Text()).empty()) {
    MsgBox("营业部代码为空", kWarning, MB_ICONEXCLAMATION);
    if (hccmbBranchNo->CanFocus()) hccmbBranchNo->SetFocus();
    Accept = false;
  }
}

void TfrmRiMo_ETFUStockReport::hccbOutConditionValidate(TComponent*, bool&) {
  if (hccbOutCondition->Text().empty()) hccbOutCondition->CheckAll(true);
}

void TfrmRiMo_ETFUStockReport::hedFStockCodeValidate(TComponent*, bool&) {
  const std::string code = rt::Trim(hedFStockCode->Text());
  if (code.empty() || gbk::Width(code) < 6) {
    MsgBox("必须输入需要正确的代码", kError, MB_ICONHAND);
    return;
  }
  ResetFields();
  SetField("exchange_type", CodeExchangeType());
  SetField("stock_code", hedFStockCode->Text());
  SetField("request_num", 0);
  SetField("position_str", "");
  SetField("sysnode_id", TradeCenter());
  if (CallPubFunction(this, 850027, true, false) != 0) return;
  IBizUnpacker* r = GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next()) {
    char c = FirstChar(AnswerStr(r, "exchange_type"));
    codeExchangeType_ = c ? std::string(1, c) : std::string();
    codeOfExchangeType_ = code;
  }
}

void TfrmRiMo_ETFUStockReport::SpeedButton1Click(TComponent*) {
  hedOutPath->SetText(SelectExportDirectory("", "导出路径..", "", false));
}

void TfrmRiMo_ETFUStockReport::QdBitBtn1Click(TComponent*) {
  // A run carries only what is accepted now: an input typed or chosen and not
  // confirmed is confirmed first, in the chain's order, as leaving it would
  // (the code's exchange type is asked for then); a refusal ends the click
  // there, with the focus on that input.
  if (!Inputs.Confirm(RunInputs())) return;
  // The agency code names part of a file: one that would name another folder
  // is refused, and said why, before the run asks anything.
  const std::string fileName = ExportFileName(hedOutPath->Text(), hedcompanyno->Text(), CurrentDateInt());
  if (fileName.empty()) {
    MsgBox("代销机构代码不能含有路径字符:" + hedcompanyno->Text(), kError, MB_ICONHAND);
    if (hedcompanyno->CanFocus()) hedcompanyno->SetFocus();
    return;
  }
  try {
    ResetFields();
    SetField("exchange_type", CodeExchangeType());
    SetField("stock_code", rt::Trim(hedFStockCode->Text()));
    SetField("stage_kind", "3");
    SetField("sysnode_id", TradeCenter());
    if (CallPubFunction(this, 853069, true, false) != 0) return;
    if (FirstChar(FirstRowText(GetBizUnpacker(), "useable")) != '1') {
      MsgBox("非网下股票认购申报日,不允许做网下股票认购申报!", kError, MB_ICONHAND);
      return;
    }
    fileName_ = fileName;
    // A file that cannot be made shows as missing when the rows are written.
    if (!sys::FileExists(fileName_)) CreateDbfFile(fileName_);
    if (!LoadRows()) return;
    if (rowCount_ == 0) MsgBox("没有数据需要导出", kWarning, MB_ICONEXCLAMATION);
    else ExportRows();
  } catch (const rt::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    // What the file class raised ended the run; it is shown as the
    // application shows an error.
    Application().HandleException(e.what());
  }
}

void TfrmRiMo_ETFUStockReport::hbtWtClick(TComponent*) { CloseBizForm(); }

void TfrmRiMo_ETFUStockReport::FormClose(TComponent*, TCloseAction& Action) {
  rows_.Clear();
  Action = TCloseAction::caFree;
}

bool TfrmRiMo_ETFUStockReport::CreateDbfFile(const std::string& fileName) {
  rt::TStringList defs;
  for (const char* f : kExportFields) defs.Add(f);
  return CreateDBFFile(fileName, defs);
}

bool TfrmRiMo_ETFUStockReport::LoadRows() {
  ResetFields();
  SetField("fund_account", " ");
  SetField("stock_account", "");
  SetField("exchange_type", CodeExchangeType());
  SetField("stock_code", rt::Trim(hedFStockCode->Text()));
  SetField("component_code", "");
  SetField("begin_entrust_amount", 0);
  SetField("end_entrust_amount", 999999999);
  SetField("en_entrust_status", rt::Trim(hccbOutCondition->Text()));
  SetField("en_branch_no", rt::Trim(hccmbBranchNo->Text()));
  SetField("request_num", 999999999);
  SetField("position_str", "0");
  SetField("sysnode_id", TradeCenter());
  // The back end's refusal of the load ends the run without a word; a
  // transport failure is still told by the send.
  if (CallTradeFunction(this, 250212, false, false) != 0) return false;

  rows_.Clear();
  IBizUnpacker* r = GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next()) {
    auto row = std::make_unique<TETFUStockInfo>();
    ReadUStockRow(r, *row, 0);
    rows_.Add(std::move(row));
  }
  rowCount_ = rows_.Count();

  for (int i = 0; i < rows_.Count(); ++i) {
    TETFUStockInfo* row = rows_[i];
    const std::string holder = GetHolderInfo(row->fund_account, row->stock_account, row->exchange_type);
    row->holder_name = Cut(StrBefore(holder, "|"), 32);
    row->id_no = Cut(StrAfter(holder, "|"), 32);
  }
  return true;
}

std::string TfrmRiMo_ETFUStockReport::GetHolderInfo(const std::string& fundAccount, const std::string& stockAccount,
                                                    char exchangeType) {
  ResetFields();
  SetField("fund_account", fundAccount);
  SetField("stock_account", stockAccount);
  SetField("exchange_type", CharText(exchangeType));
  SetField("sysnode_id", kHolderNode);
  if (CallPubFunction(this, 150050, true, false) != 0) return "";
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  if (r->Eof()) return "";
  return AnswerStr(r, "holder_name") + "|" + AnswerStr(r, "id_no");
}

bool TfrmRiMo_ETFUStockReport::LoadSplitLimits() {
  ResetFields();
  SetField("audit_action", "0");
  SetField("exchange_type", CodeExchangeType());
  SetField("stock_code", "");
  SetField("stock_code_0", "");
  SetField("stock_code_2", "");
  SetField("stock_code_3", hedFStockCode->Text());
  SetField("stock_code_4", "");
  SetField("request_num", 0);
  SetField("position_str", "");
  SetField("sysnode_id", TradeCenter());
  if (CallPubFunction(this, 853006, true, false) != 0) return false;
  // The limits are those of this code: without an answer row it has none.
  stockMin_ = 0;
  stockMax_ = 0;
  IBizUnpacker* r = GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next()) {
    stockMin_ = AnswerInt(r, "stock_min");
    stockMax_ = AnswerInt(r, "stock_max");
  }
  return true;
}

bool TfrmRiMo_ETFUStockReport::RegisterRow(const TETFUStockInfo& row) {
  ResetFields();
  SetField("fund_account", row.fund_account);
  SetField("stock_code", row.stock_code);
  SetField("component_code", row.component_code);
  SetField("branch_no", row.branch_no);
  SetField("exchange_type", CharText(row.exchange_type));
  SetField("stock_account", row.stock_account);
  SetField("sysnode_id", TradeCenter());
  const int result = CallTradeFunction(this, 250213, false, false);
  if (result != 0) {
    if (errorPrompts_) {
      // A transport failure (-1) was shown by the send and carries no answer.
      const std::string info = result == -1 ? std::string() : FirstRowText(GetBizUnpacker(), "error_info");
      const int answer = MsgBox(std::string("导出发生错误:") + kCR + info + kCR + kCR + "1 继续导出,请按[Yes]" + kCR +
                                    "2 继续导出但不希望报错窗口弹出,请按[No]" + kCR + "3 放弃导出并退出 请按[Cancel]",
                                kError, MB_YESNOCANCEL);
      if (answer == IDNO) errorPrompts_ = false;
      else if (answer != IDYES) cancelled_ = true;
    }
    return false;
  }
  IBizUnpacker* r = GetBizUnpacker();
  r->First();
  registered_ = TRegisteredRow{};
  if (!r->Eof()) {
    registered_.seat_no = AnswerStr(r, "seat_no");
    registered_.join_seat_no = AnswerStr(r, "join_seat_no");
    registered_.stock_account = AnswerStr(r, "stock_account");
    registered_.join_stock_account = AnswerStr(r, "join_stock_account");
    registered_.fare_rate = AnswerFloat(r, "fare_rate");
  }
  return true;
}

void TfrmRiMo_ETFUStockReport::FillRecord(TQdDBF& dbf, const TETFUStockInfo& row, const TRegisteredRow& g,
                                          std::int32_t part, int recordNo) {
  // A joined seat carries the subscription for the fund company; otherwise the
  // row's own account and seat do.
  const bool joined = !rt::Trim(g.join_seat_no).empty();
  const std::string account = joined ? g.join_stock_account : g.stock_account;
  const std::string seat = joined ? g.join_seat_no : g.seat_no;
  dbf.FieldByName("GPDM")->SetAsString(row.component_code);
  dbf.FieldByName("GPJC")->SetAsString(row.component_name);
  dbf.FieldByName("SL")->SetAsString(rt::IntToStr(part));
  dbf.FieldByName("FYBL")->SetAsString(rt::FormatFloat(".0000", g.fare_rate));
  dbf.FieldByName("WTBH")->SetAsString(rt::IntToStr(recordNo));
  dbf.FieldByName("ZHMC")->SetAsString(row.holder_name);
  dbf.FieldByName("SFZH")->SetAsString(row.id_no);
  dbf.FieldByName("ZQZH")->SetAsString(account);
  dbf.FieldByName("ZDXW")->SetAsString(seat);
  dbf.FieldByName("XGZH")->SetAsString(g.stock_account);
  dbf.FieldByName("XGWD")->SetAsString(g.seat_no);
}

void TfrmRiMo_ETFUStockReport::CheckWritable(TQdDBF& dbf, const TETFUStockInfo& row, int recordNo) {
  // A registered row is taken as exported by the back end, so the file must
  // hold it: its records are tried on a pending record before the row is
  // registered, with the account, seat and rate the row was listed with.
  const std::vector<std::int32_t> parts = SplitAmount(row.entrust_amount, stockMin_, stockMax_);
  if (parts.empty()) return;
  TRegisteredRow listed;
  listed.seat_no = row.seat_no;
  listed.stock_account = row.stock_account;
  listed.fare_rate = row.fare_rate;
  dbf.Append();
  FillRecord(dbf, row, listed, parts.front(), recordNo);
}

void TfrmRiMo_ETFUStockReport::WriteRecords(TQdDBF& dbf, const TETFUStockInfo& row, int& recordNo, int& written) {
  for (std::int32_t part : SplitAmount(row.entrust_amount, stockMin_, stockMax_)) {
    dbf.Append();
    FillRecord(dbf, row, registered_, part, recordNo);
    dbf.Post();
    ++written;
    ++recordNo;
  }
}

void TfrmRiMo_ETFUStockReport::ExportRows() {
  if (!sys::FileExists(fileName_)) {
    MsgBox("Dbf库不存在:" + fileName_, kError, MB_ICONHAND);
    return;
  }
  int recordNo = rt::StrToIntDef(rt::Trim(hedStartEntrustNo->Text()), 1);
  int written = 0;
  pbDo->Max = rowCount_;
  pbDo->Step = 1;
  pbDo->Position = 0;
  errorPrompts_ = true;
  cancelled_ = false;
  if (rowCount_ > 0 && !LoadSplitLimits()) return;

  TQdDBF dbf;
  try {
    dbf.SetFileName(fileName_);
    dbf.Open();
    dbf.Zap();
    for (int i = 0; i < rows_.Count(); ++i) {
      const TETFUStockInfo& row = *rows_[i];
      CheckWritable(dbf, row, recordNo);
      if (RegisterRow(row)) {
        WriteRecords(dbf, row, recordNo, written);
        pbDo->StepIt();
      }
      if (cancelled_) {
        dbf.Close();
        rows_.Clear();
        return;
      }
    }
    dbf.Close();
  } catch (...) {
    try {
      dbf.Close();
    } catch (...) {
    }
    rows_.Clear();
    throw;
  }
  rows_.Clear();
  MsgBox("导出完成:共" + rt::IntToStr(rowCount_) + "条,成功导出" + rt::IntToStr(written) + "条!", kPrompt,
         MB_ICONASTERISK);
}
