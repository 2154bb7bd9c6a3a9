/*
 * Packs one request from ExchangeType and StockCode, sends it through the owner form and copies
 * the first answer row into the fields. The answer overwrites the two search values as well, so a
 * repeated call asks for the security as it was last answered.
 */
#include "fundbiz/stock.h"

#include "frame/busiform.h"
#include "services/packing.h"

bool TStock::GetStockInfo(char /*flag*/) {
  const TRCommonInfo info = OwnerForm->GetCommonInfo();
  IBizPacker* p = OwnerForm->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"op_password", 'S', 15},
                   {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1}, {"function_id", 'I'}, {"menu_id", 'I'},
                   {"exchange_type", 'S', 4}, {"stock_code", 'S', 6}, {"stock_type", 'S', 4},
                   {"action_in", 'I'}});
  PackOperatorHeader(p, info, 112028);
  PackValue(p, "exchange_type", CharText(ExchangeType));
  PackValue(p, "stock_code", StockCode);
  PackValue(p, "action_in", 2);
  EndColumns(p);
  if (OwnerForm->SendRequest(112028, info.SysID, true, false, 0) != 0) return false;

  IBizUnpacker* r = OwnerForm->GetBizUnpacker();
  r->First();
  if (r->Eof()) return false;
  ExchangeType = AnswerChar(r, "exchange_type");
  // Built from one character, so the text has length 1 even for a zero character; testing it with
  // empty() would not detect a missing type.
  StockType = std::string(1, AnswerChar(r, "stock_type"));
  StockCode = AnswerStr(r, "stock_code");
  StockName = AnswerStr(r, "stock_name");
  DefaultPriceType = AnswerChar(r, "defaultprice_type");
  DefaultPrice = AnswerFloat(r, "default_price");
  ParValue = AnswerFloat(r, "par_value");
  PriceStep = AnswerInt(r, "price_step");
  HighAmount = AnswerInt(r, "high_amount");
  LastPrice = AnswerFloat(r, "last_price");
  MoneyType = AnswerChar(r, "money_type");
  ClosePrice = AnswerFloat(r, "close_price");
  return true;
}
