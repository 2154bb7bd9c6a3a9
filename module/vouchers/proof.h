#pragma once
// Voucher printing by business number. After a successful business operation
// a window calls PrintBusinessVoucher with itself, the business number, a
// number (its order's SerialNo, or its EntrustNo in the ETF creation, ETF
// redemption and off-exchange subscription windows), its TEntrust, "1", " "
// and " ". The voucher data (TStockProof) is loaded and TProof::Print fills
// the voucher engine's values, sets the sub-header, prints through the report
// module or a template (to the text printer or the preview window) and ends
// with the client evaluation.
#include <string>

class TBusiForm;
class TEntrust;

// The base of the voucher data objects: it holds the owner window and prints.
class TProof {
 public:
  explicit TProof(TBusiForm* form) : owner_(form) {}
  virtual ~TProof() = default;
  TProof(const TProof&) = delete;
  TProof& operator=(const TProof&) = delete;
  TBusiForm* OwnerForm() const { return owner_; }

  virtual void Clear() = 0;
  virtual void FillValues() = 0;

  // Fills the values, sets "sub_header", prints by report or template and runs
  // the client evaluation. An empty sub-header text takes the sub-header from
  // the business number. Raises what printing raises, except the operator's
  // cancel of the output file name, which ends the voucher quietly.
  void Print(int bizNo, const std::string& subHeaderText);
  // Copies the printer settings into the text printer; false (after the
  // warning) for the port channel on the NT family of systems.
  bool PreparePrinter();
  // Prints through the report module; true when it printed.
  bool PrintByReport(const std::string& bizNoText);
  // The "sub_header" value of a business number.
  std::string SubHeader(int bizNo, const std::string& subHeaderText) const;

 private:
  // The template path of Print; false when the voucher stopped before the end
  // (no client evaluation then).
  bool PrintByTemplate(const std::string& section);

  TBusiForm* owner_;
};

// The one entry of the business windows. Never raises: a cancelled output
// file name (and every other silent abort) ends the voucher without a word;
// any other error is shown to the operator as the application shows an error,
// and the window goes on to its own success message.
void PrintBusinessVoucher(TBusiForm* Form, int BizNo, int Number, TEntrust* Entrust, const std::string& KindFlag,
                          const std::string& EntrustList, const std::string& Extra);

// The securities-transfer voucher (15002) and the designated-trading voucher
// (90006), reached through PrintBusinessVoucher. The dates, the business
// number and the further text are not used by the query.
void PrintTransferVoucher(TBusiForm* Form, int BranchNo, int Date1, int Date2, const std::string& FundAccount,
                          int StartSerialNo, int EndSerialNo, const std::string& StockAccount,
                          const std::string& EntrustProp, const std::string& ClientName, int BizNo, int BatchNo,
                          const std::string& EntrustList, const std::string& ClientId, const std::string& Extra);
void PrintDesignatedVoucher(TBusiForm* Form, int BranchNo, int Date1, int Date2, const std::string& FundAccount,
                            int StartSerialNo, int EndSerialNo, const std::string& StockAccount,
                            const std::string& EntrustProp, const std::string& ClientName, int BatchNo);
