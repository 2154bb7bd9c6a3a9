#pragma once
// One off-exchange subscription of an ETF paid with component stocks, as the
// subscription queries answer it (250105, and 250212 with the same columns).
// The export and the fee-rate window each keep their own record of it
// (TETFUStockInfo of their unit), built on this one.
#include <cstddef>
#include <cstdint>
#include <string>

class IBizUnpacker;

struct TUStockRow {
  std::int32_t branch_no = 0;
  std::string fund_account;
  std::string stock_account;  // at most 12
  char exchange_type = '\0';
  std::string stock_code;      // at most 8
  std::string stock_name;      // at most 32
  std::string component_code;  // at most 8
  std::string component_name;  // at most 32
  std::string bank_no;         // at most 8
  std::int32_t entrust_amount = 0;
  char entrust_status = '\0';
  std::string seat_no;  // at most 8
  double fare_rate = 0;
  std::int32_t entrust_date = 0;
  std::int32_t entrust_time = 0;
  std::int32_t entrust_no = 0;
  std::string entrust_operator;  // at most 30
  std::string holder_name;       // at most 32
  std::string id_no;             // at most 32
};

// Reads the reader's current row: texts cut at the first zero character and
// to their widths (GBK bytes, never splitting a character); the fund account
// to fundAccountWidth (0: not cut).
void ReadUStockRow(IBizUnpacker* reader, TUStockRow& row, std::size_t fundAccountWidth);
