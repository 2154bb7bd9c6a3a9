// The common catalogue: back-end functions outside the trade range (system
// configuration, trade centres and system nodes, stock, fund-code and ETF
// information, clients and stock holders), their column types and requests.
#include "catalogue/catalogue.h"

namespace {

// Every name has one kind and size throughout the common functions; only
// 320515 declares op_station wider (its type exception).
const std::vector<TColumnTypes>& PubTypes() {
  static const std::vector<TColumnTypes> types = {
    {TColumnKind::Int, 0, {"action_in", "begin_date", "branch_no", "config_no", "end_date", "function_id", "menu_id",
      "op_branch_no", "request_num", "subsys_id", "sysnode_id_t"}},
    {TColumnKind::Float, 2, {"entrust_amount", "real_balance"}},
    {TColumnKind::Float, 3, {"entrust_price"}},
    {TColumnKind::Str, 1, {"audit_action", "entrust_bs", "entrust_type", "main_flag", "op_entrust_way",
      "report_level", "stage_kind", "user_type"}},
    {TColumnKind::Str, 3, {"entrust_prop"}},
    {TColumnKind::Str, 4, {"exchange_type", "stock_type"}},
    {TColumnKind::Str, 6, {"component_code", "stock_code", "stock_code_0", "stock_code_2", "stock_code_3",
      "stock_code_4"}},
    {TColumnKind::Str, 15, {"op_password", "stock_account"}},
    {TColumnKind::Str, 18, {"client_id", "fund_account", "operator_no"}},
    {TColumnKind::Str, 32, {"en_bondreg", "en_holder_kind", "en_holder_level", "en_holder_status", "en_regflag",
      "position_str"}},
    {TColumnKind::Str, 64, {"op_station"}},
    {TColumnKind::Str, 255, {"en_seat_no"}},
    {TColumnKind::Str, 2000, {"en_branch_no", "en_exchange_type"}},
    {TColumnKind::Str, 4000, {"en_sysnode_version"}},
    {TColumnKind::Str, 5000, {"sql_str"}},
  };
  return types;
}

// Id, purpose, operator header, the columns after it (or the id whose header
// and columns are repeated) and, where it is not 5000 ms, the time-out.
const std::vector<TFunctionEntry>& PubFunctions() {
  static const std::vector<TFunctionEntry> functions = {
    {110006, "system configuration item", THeaderSet::Header1, {"branch_no", "config_no"}},
    {110131, "trade centres of a subsystem", THeaderSet::Header3, {"branch_no", "audit_action", "sysnode_id_t",
      "subsys_id"}},
    {112028, "stock code information", THeaderSet::None, {"op_branch_no", "operator_no", "op_password", "op_station",
      "op_entrust_way", "function_id", "menu_id", "exchange_type", "stock_code", "stock_type", "action_in"}},
    {112123, "ETF code information", THeaderSet::Header4, {"audit_action", "action_in", "exchange_type", "stock_code",
      "stock_code_0", "stock_code_2", "stock_code_3", "stock_code_4", "request_num", "position_str"}},
    {112127, "ETF component information", THeaderSet::Header4, {"audit_action", "action_in", "exchange_type",
      "stock_code", "component_code", "request_num", "position_str"}},
    {112132, "stock stage information", THeaderSet::Header4, {"audit_action", "action_in", "exchange_type",
      "stock_code", "stage_kind"}},
    {112154, "stock information", THeaderSet::Header2, {"exchange_type", "stock_code"}},
    {112303, "fund code information", THeaderSet::Header2, {}, 112154},
    {120061, "branch action", THeaderSet::None, {"user_type", "op_branch_no", "operator_no", "op_password",
      "op_station", "op_entrust_way", "menu_id", "function_id", "audit_action", "action_in", "branch_no"}},
    {143011, "client information", THeaderSet::Header1, {"fund_account", "client_id"}},
    {150050, "stock holder of a stock account", THeaderSet::Header1, {"branch_no", "audit_action", "fund_account",
      "exchange_type", "stock_account", "main_flag", "request_num"}},
    {150064, "stock holders of a fund account", THeaderSet::Header1, {"branch_no", "audit_action", "fund_account",
      "exchange_type", "stock_account", "request_num"}},
    {150065, "one stock holder", THeaderSet::Header1, {"branch_no", "audit_action", "exchange_type", "stock_account",
      "fund_account"}},
    {150071, "stock holder search", THeaderSet::Header1, {"branch_no", "audit_action", "en_exchange_type",
      "en_branch_no", "main_flag", "en_holder_kind", "en_holder_level", "report_level", "en_holder_status",
      "en_regflag", "en_bondreg", "en_seat_no", "begin_date", "end_date", "position_str", "request_num"}, 0, 20000},
    {210027, "entrust with real balance", THeaderSet::None, {"op_branch_no", "operator_no", "op_station",
      "op_entrust_way", "branch_no", "client_id", "fund_account", "exchange_type", "stock_account", "stock_code",
      "real_balance", "entrust_type", "entrust_prop", "entrust_price", "entrust_amount", "entrust_bs", "sysnode_id_t",
      "menu_id", "function_id"}, 0, 10000},
    {320013, "raw sql text (requested by no window)", THeaderSet::None, {"sql_str"}},
    {320515, "system nodes by version", THeaderSet::None, {"op_branch_no", "operator_no", "user_type", "op_password",
      "op_station", "action_in", "en_sysnode_version", "fund_account"}, 0, DefaultRequestTimeout,
      {{"op_station", TColumnKind::Str, 255}}},
    {380029, "client action", THeaderSet::Header1, {"branch_no", "client_id"}, 0, 300000},
    {850027, "exchange of a code", THeaderSet::None, {"op_branch_no", "operator_no", "user_type", "op_password",
      "op_station", "op_entrust_way", "exchange_type", "stock_code"}},
    {853006, "stock amount limits", THeaderSet::Header4, {}, 112123},
    {853069, "declaration stage of a stock", THeaderSet::Header1, {"branch_no", "stage_kind", "exchange_type",
      "stock_code"}},
    {853404, "fund account on an exchange", THeaderSet::None, {"exchange_type", "fund_account"}},
  };
  return functions;
}

}  // namespace

const TFunctionCatalogue& PubCatalogue() {
  static const TFunctionCatalogue catalogue(PubTypes(), PubFunctions());
  return catalogue;
}
