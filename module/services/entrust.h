#pragma once
// TEntrust: the order a business window builds for its client: whose order it
// is, the security it is about and how it is entered, the stock information
// the back end answered for the code, the security's quotation, the Hong Kong
// connect quota of its market, the information of an ETF and the result of a
// sent order. The windows fill and read its fields directly; the voucher
// printing copies many of them.
//
// The stock query (250002, 255002, 210109 or 251401), the ETF information
// (112123) and the two ETF orders (250215, 250216) go through the window's
// packer and TBusiForm::SendRequest. The quotation (channel functions 391, 389
// and 400) and the quota (392) go straight on the window's channel, addressed
// to branch 0 and system node 0, and are refused while the window waits for
// another answer.
#include <cstdint>
#include <string>

#include "services/sysconfig.h"

class TBusiForm;

class TEntrust {
 public:
  // Reads item 3116 of the operator's branch into Config3116 ("0" when it is
  // not found).
  explicit TEntrust(TBusiForm* owner);
  TBusiForm* OwnerForm() const { return owner_; }

  // Clears the order from a level down (levels below cover those above):
  // 1 the client (the current client's branch, FundAccount one blank),
  // 2 the direction, 3 the security, its amounts and price, 5 the amount,
  // 6 the entrust number.
  void ClearFrom(int level);
  // The entrust type, property, direction and function of a menu's business;
  // kind and prop matter for some menus (the windows pass "1" and " "). Other
  // menus change nothing.
  void SetBusiness(int menuId, const std::string& kind, const std::string& prop);

  // The stock information of a code; true when the back end answered without
  // error (the send has shown any error). flags[0] '1' also refreshes the
  // quotation; flags[1] '0' (or no second flag) lets the back end find the
  // exchange type. market 'G' or 'S' takes the Hong Kong connect path for a
  // client of asset property '0'.
  bool QueryStockInfo(const std::string& code, const std::string& flags, char market);
  // The quotation of StockCode on ExchangeType; proposes DefaultPrice by
  // DefaultPriceType ('0'/'3' last, '1' close, '2' open price).
  bool QueryQuotation();
  // QueryQuotation, then DefaultPriceType '4' proposes StockDefaultPrice and
  // '5' ParValue.
  bool RefreshQuotation();
  // The Hong Kong connect quota of ExchangeType.
  bool QueryHKQuota();
  void ClearQuotation();
  void ClearQuota();

  // The information of an ETF (code, or one of the component codes); true
  // when the request succeeded, with or without a row: EtfRowCount tells. The
  // channel argument is not used: ChannelType is sent.
  bool QueryETFInfo(const std::string& code, const std::string& code0 = "", const std::string& code2 = "",
                    const std::string& code3 = "", const std::string& code4 = "", char channel = ' ');
  // Sends the ETF creation (250215) or redemption (250216) of the order with
  // the client's identity document; EntrustNo and EntrustTime on success. The
  // first argument is not used.
  bool SendETFCreation(char flag, char idKind, const std::string& idNo);
  bool SendETFRedemption(char flag, char idKind, const std::string& idNo);

  // ---- the order and its client
  std::string OperCode;
  std::int32_t BranchNo = 0;
  std::string FundAccount;
  std::string StockQueryMode;  // not empty and not "0": the stock query uses 210109
  std::string ClientId;
  std::string ClientName;
  char IdKind = '\0';
  std::string IdNo;
  std::string LocatedStockAccount;  // the account the client was located through
  std::string Password;             // the client's verified password (ETF orders)
  char EntrustType = '\0';
  std::string EntrustProp;  // at most 3 characters
  std::int32_t FunctionId = 0;
  std::string OtherCode;
  std::string StockAccount;
  std::string InternalAccount;
  char HolderStatus = '\0';
  std::string ShownStockAccount;  // StockAccount as the last stock query left it
  std::string QueryStockAccount;  // sent with the stock query
  // '5' (or '2'): the account was typed as a stock account; the stock query
  // keeps ExchangeType and StockAccount.
  char QueryMode = '\0';
  char ExchangeType = '\0';
  char StockExchangeType = '\0';  // the stock's exchange type as answered
  std::string StockCode;
  std::string StockName;
  char StockType = '\0';
  std::int64_t EnableAmount = 0;
  double EnableAmountValue = 0;
  std::int64_t EnableAmount2 = 0;
  std::int64_t PreAmount = 0;
  double PreAmountValue = 0;
  char FundDirection = '\0';
  char StockDirection = '\0';
  std::int64_t CurrentAmount = 0;
  double CurrentAmountValue = 0;
  std::int64_t TransmitAmount = 0;
  std::int64_t CorrectAmount = 0;
  double EntrustPrice = 0;
  std::string MoneyType;
  std::int32_t StoreUnit = 0;
  std::int32_t ReportUnit = 0;
  char DefaultPriceType = '\0';
  double DefaultPrice = 0;       // the price proposed to the operator
  double StockDefaultPrice = 0;  // default_price of the stock query
  double ParValue = 0;
  char EntrustBs = '\0';  // '1' buy or creation, '2' sell or redemption
  double EnableBalance = 0;
  std::int64_t EntrustAmount = 0;
  std::int32_t EntrustNo = -1;  // -1: none
  // The entrust number as the back end gave it when that is no whole number
  // (EntrustNo is then -1); empty otherwise.
  std::string EntrustNoText;
  std::int32_t EntrustTime = 0;  // HHMMSS
  char StkcodeStatus = '\0';
  double LastPrice = 0;
  double ClosePrice = 0;
  double UpPrice = 0;
  double DownPrice = 0;
  std::int32_t PriceStep = 0;
  std::string SeatNo;
  double StockInterest = 0;
  char Config3116 = '0';
  TSysConfigList ConfigList;
  std::int32_t NoticeNo = 0;
  std::string NoticeInfo;
  std::int32_t RowCount = 0;
  std::string NostdholderFlag;
  std::string ComponentCode;
  std::string ComponentName;
  double EntrustBalance = 0;
  char DelistFlag = '\0';
  std::string DelistDate;
  char StbtransType = '\0';
  char StbtransStatus = '\0';
  std::string SubStockType;
  double BuyExchangeRate = 0;
  double SellExchangeRate = 0;
  std::int32_t BuyUnit = 0;
  std::int32_t SellUnit = 0;

  // ---- copied by the voucher data; no operation here sets them
  std::int64_t OccurAmount = 0;
  double OccurAmountValue = 0;
  std::int32_t SerialNo = 0;
  std::string Remark;
  std::int32_t EntrustCount = 0;
  std::int32_t AmountSum = 0;
  std::string FundCard;
  std::int32_t ValidDate = 0;
  double ExpireYearRate = 0;
  double PretermYearRate = 0;
  std::string PurchaseId;
  std::int32_t CurrDate = 0;
  std::int32_t CurrTime = 0;
  std::int32_t BeginDate = 0;
  std::int32_t EndDate = 0;
  char AdventrustType = '\0';
  // The batch and the serial-number range of the transfer and designation
  // vouchers.
  std::int32_t BatchNo = 0;
  std::int32_t StartSerialNo = 0;
  std::int32_t EndSerialNo = 0;

  // ---- the quotation
  std::int32_t QuoteBusinessAmount = 0;
  double QuoteBusinessBalance = 0;
  double ExchangeIndex = 0;
  double QuoteLastPrice = 0;
  double OpenPrice = 0;
  double QuoteClosePrice = 0;
  double HighPrice = 0;
  double LowPrice = 0;
  double BuyPrice1 = 0, BuyPrice2 = 0, BuyPrice3 = 0, BuyPrice4 = 0, BuyPrice5 = 0;
  double SalePrice1 = 0, SalePrice2 = 0, SalePrice3 = 0, SalePrice4 = 0, SalePrice5 = 0;
  std::int32_t BuyAmount1 = 0, BuyAmount2 = 0, BuyAmount3 = 0, BuyAmount4 = 0, BuyAmount5 = 0;
  std::int32_t SaleAmount1 = 0, SaleAmount2 = 0, SaleAmount3 = 0, SaleAmount4 = 0, SaleAmount5 = 0;
  double QuoteStockInterest = 0;
  std::int32_t MarketmakerAmount = 0;

  // ---- the Hong Kong connect quota
  std::string QuotaExchangeType;
  double TotalQuota = 0;
  double SurplusQuota = 0;
  char HkquotaStatus = '\0';
  std::string HkmarketStatus;
  std::string SecumarketCtrlstr;
  std::int32_t QuotaValidDate = 0;  // YYYYMMDD

  // ---- the ETF (codes of at most 6 characters)
  std::string EtfCode;
  char ChannelType = '\0';
  std::string EtfCode0, EtfCode2, EtfCode3, EtfCode4;
  std::int32_t ExchangeUnit = 0;  // shares per creation unit
  double CashBalance = 0;
  double MaxCashRatio = 0;
  char EtfStatus = '\0';
  std::int32_t EtfRowCount = 0;
  char EtfcodeType = '\0';

 private:
  bool SendETFOrder(int functionId, char idKind, const std::string& idNo);
  // Sends the packet on the window's packer once over its channel as channel
  // function `channelFunction` and loads the answer into the window's reader.
  bool ExchangeOnChannel(int channelFunction, const char* sendFailed, const char* receiveFailed);
  void ClearQuoteLevels();

  TBusiForm* owner_;
};
