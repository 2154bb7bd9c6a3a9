/*
 * Copies the reader's current row into a plain record without moving the reader, so the caller
 * does the stepping. Each field of the record is assigned, so one record can be reused from row to
 * row without clearing it first.
 */
#include "fundbiz/ustockrow.h"

#include "services/packing.h"
#include "text/gbk.h"

void ReadUStockRow(IBizUnpacker* r, TUStockRow& row, std::size_t fundAccountWidth) {
  auto text = [r](const char* name, std::size_t width) { return gbk::Cut(AnswerStr(r, name), width); };
  row.branch_no = AnswerInt(r, "branch_no");
  // A width of 18 cuts the account to 18 bytes; 0 bypasses Cut and stores what AnswerStr returned.
  row.fund_account = fundAccountWidth ? text("fund_account", fundAccountWidth) : AnswerStr(r, "fund_account");
  row.stock_account = text("stock_account", 12);
  row.exchange_type = AnswerChar(r, "exchange_type");
  row.stock_code = text("stock_code", 8);
  row.stock_name = text("stock_name", 32);
  row.component_code = text("component_code", 8);
  row.component_name = text("component_name", 32);
  row.bank_no = text("bank_no", 8);
  row.entrust_amount = AnswerInt(r, "entrust_amount");
  row.entrust_status = AnswerChar(r, "entrust_status");
  row.seat_no = text("seat_no", 8);
  row.fare_rate = AnswerFloat(r, "fare_rate");
  row.entrust_date = AnswerInt(r, "entrust_date");
  row.entrust_time = AnswerInt(r, "entrust_time");
  row.entrust_no = AnswerInt(r, "entrust_no");
  row.entrust_operator = text("entrust_operator", 30);
  row.holder_name = text("holder_name", 32);
  row.id_no = text("id_no", 32);
}
