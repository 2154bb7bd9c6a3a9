#pragma once
// 盘后ETF组合证券认购导出: writes the day's off-exchange subscriptions of one ETF
// (paid with component stocks) for a set of branches into the DBF file the
// branch hands to the fund company. Each press of "导出" checks that today is a
// declaration day of the code (853069), loads the subscriptions (250212) with
// their holders (150050), registers each with the back end (250213), splits its
// amount within the ETF's per-record limits (853006) and writes one record per
// part into <folder>/<agency code>EFUNDGP<YYYYMMDD>.dbf.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/utils.h"
#include "fundbiz/ustockrow.h"

namespace RiMo_ETFUStockReport {

// One subscription row of 250212 (its holder name and id number from the
// stock holder query).
struct TETFUStockInfo : TUStockRow {};

// What the back end answered when a row was registered (250213).
struct TRegisteredRow {
  std::string seat_no;
  std::string join_seat_no;
  std::string stock_account;
  std::string join_stock_account;
  double fare_rate = 0;
};

// The shares of one row split into records: every record at most stockMax
// (no limit when stockMax < 1) and all of them together the whole amount; a
// remainder that would fall to stockMin or less is shared by the last two
// records. An amount of 0 or less gives no record.
std::vector<std::int32_t> SplitAmount(std::int32_t amount, std::int32_t stockMin, std::int32_t stockMax);

// The export file of an agency code on a day in a folder:
// <folder>/<agency>EFUNDGP<YYYYMMDD>.dbf. The agency code comes from the
// operator and names part of a file: a code with a path separator ("/" or
// "\") or "..", or a character below the blank, names no file (empty result).
std::string ExportFileName(const std::string& folder, const std::string& agencyCode, int date);

// The folder dialog (through the UI driver) with a caption: the chosen folder
// with its trailing separator added (withTrailing) or removed (else; the root
// "/" stays), or `defaultFolder` when none was chosen. The root the dialog
// starts from is `root`.
std::string SelectExportDirectory(const std::string& root, const std::string& caption,
                                  const std::string& defaultFolder, bool withTrailing);

}  // namespace RiMo_ETFUStockReport

class TfrmRiMo_ETFUStockReport : public TBusiForm {
 public:
  using TETFUStockInfo = RiMo_ETFUStockReport::TETFUStockInfo;
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmRiMo_ETFUStockReport"; }
  void DeclareLayout(THandlerTable& t) override;

  void InitBizForm() override;
  void OnActivatePage() override;

  // ---- handlers
  void hcmbTradeCenterChange(TComponent* Sender);
  void hccmbBranchNoValidate(TComponent* Sender, bool& Accept);
  void hccbOutConditionValidate(TComponent* Sender, bool& Accept);
  void hedFStockCodeValidate(TComponent* Sender, bool& Accept);
  void SpeedButton1Click(TComponent* Sender);
  void QdBitBtn1Click(TComponent* Sender);
  void hbtWtClick(TComponent* Sender);
  void FormClose(TComponent* Sender, TCloseAction& Action);

  // ---- the steps of an export
  bool LoadRows();
  // holder_name + "|" + id_no of the stock account ("" when the query fails).
  std::string GetHolderInfo(const std::string& fundAccount, const std::string& stockAccount, char exchangeType);
  bool LoadSplitLimits();
  bool RegisterRow(const TETFUStockInfo& row);
  void ExportRows();
  bool CreateDbfFile(const std::string& fileName);

  // ---- what the window holds
  const TMyList<TETFUStockInfo>& Rows() const { return rows_; }
  int RowCount() const { return rowCount_; }
  const std::string& FileName() const { return fileName_; }
  // The exchange type kept with the code (one character): empty until the
  // code was validated, and for a code typed since.
  std::string CodeExchangeType() const;
  // The inputs an export run carries, in the window's chain (TBusiForm::
  // Inputs): the trade centre, then the branches and the code asked for on
  // it; the export condition, the agency code and the folder. A run goes out
  // only with all of them accepted now.
  std::vector<TAcceptedInput*> RunInputs() const;
  std::int32_t StockMin() const { return stockMin_; }
  std::int32_t StockMax() const { return stockMax_; }

  TQd08ComboBox* hcmbTradeCenter = nullptr;
  TQd08CheckCombo* hccmbBranchNo = nullptr;
  TQd08ComboBox* hcbOutType = nullptr;
  TQd08Edit* hedFStockCode = nullptr;
  TQd08CheckCombo* hccbOutCondition = nullptr;
  TQd08Edit* hedStartEntrustNo = nullptr;
  TQd08Edit* hedcompanyno = nullptr;
  TQd08Edit* hedOutPath = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
  TProgressBar* pbDo = nullptr;
  TQd08BitBtn* QdBitBtn1 = nullptr;
  TQd08BitBtn* hbtWt = nullptr;

 private:
  // The chosen trade centre's node (0, the operator's own, when none is chosen).
  int TradeCenter() const;
  // Sets the fields of the pending record for one part of a row as registered.
  void FillRecord(class TQdDBF& dbf, const TETFUStockInfo& row, const RiMo_ETFUStockReport::TRegisteredRow& g,
                  std::int32_t part, int recordNo);
  // Raises, as writing it would, when a record of the row cannot be written
  // with what the row itself holds; nothing is posted.
  void CheckWritable(class TQdDBF& dbf, const TETFUStockInfo& row, int recordNo);
  void WriteRecords(class TQdDBF& dbf, const TETFUStockInfo& row, int& recordNo, int& written);
  void DeclareInputs();

  TMyList<TETFUStockInfo> rows_;
  int rowCount_ = 0;
  std::string fileName_;
  std::string codeExchangeType_;
  std::string codeOfExchangeType_;  // the code it was found for
  // The per-record limits of the code being exported, read for each run.
  std::int32_t stockMin_ = 0;
  std::int32_t stockMax_ = 0;
  // The run in progress.
  bool errorPrompts_ = true;
  bool cancelled_ = false;
  RiMo_ETFUStockReport::TRegisteredRow registered_;

  TAcceptedInput* tradeCentreInput_ = nullptr;
  TAcceptedInput* branchInput_ = nullptr;
  TAcceptedInput* codeInput_ = nullptr;
  TAcceptedInput* conditionInput_ = nullptr;
  TAcceptedInput* agencyInput_ = nullptr;
  TAcceptedInput* folderInput_ = nullptr;
};
