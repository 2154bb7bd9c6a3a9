#pragma once
// TStock: the basic information of one security (function 112028), asked by
// exchange type and code: its type, name, prices and trading units. The caller
// sets ExchangeType and StockCode, then asks with GetStockInfo.
#include <cstdint>
#include <string>

class TBusiForm;

class TStock {
 public:
  // Every field empty or zero; StockType the one-character text of the zero
  // character.
  explicit TStock(TBusiForm* ownerForm) : OwnerForm(ownerForm) {}
  TStock(const TStock&) = delete;
  TStock& operator=(const TStock&) = delete;

  // Asks for the security of ExchangeType and StockCode on the owner's packer.
  // True when the back end answered with a row: every field then holds that
  // row, ExchangeType and StockCode as answered. False on an error (the send
  // has shown it) or an answer without rows (nothing shown): the fields keep
  // what they held. The flag is not used.
  bool GetStockInfo(char flag = '1');

  char ExchangeType = '\0';
  std::string StockType = std::string(1, '\0');
  std::string StockCode;
  std::string StockName;
  char DefaultPriceType = '\0';
  double DefaultPrice = 0;
  double ParValue = 0;
  std::int32_t PriceStep = 0;
  std::int32_t HighAmount = 0;
  double LastPrice = 0;
  char MoneyType = '\0';
  double ClosePrice = 0;
  TBusiForm* OwnerForm;
};
