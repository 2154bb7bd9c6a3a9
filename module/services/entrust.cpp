/*
 * Turns the fields of an order into request packets and unpacks the answers back into those
 * fields. SetBusiness gives the order its type, property, direction and function, QueryStockInfo
 * then loads the security and can go on to the quotation and the quota, and the ETF orders send
 * what the fields hold by that time. The requests share the window's one packer and one reader, so
 * an answer has to be read out before the next request starts. Later steps lean on fields set by
 * earlier ones, such as ExchangeType, StockExchangeType and DefaultPriceType, which makes the
 * order of calls matter.
 */
#include "services/entrust.h"

#include "frame/busiform.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/packing.h"
#include "text/gbk.h"

namespace {

constexpr int kMenuWithAction = 300009;  // the stock query asks for action 1 there
constexpr int kChannelTimeout = 10000;   // each of the two channel steps
constexpr std::size_t kCodeWidth = 6;
// Equals the width of the entrust_prop column in the stock query and in the ETF order, so the two
// have to change together. The longest properties set below, such as "LFS", fill it exactly.
constexpr std::size_t kEntrustPropWidth = 3;

bool HongKongMarket(char c) { return c == 'G' || c == 'S'; }
bool KeepsAccount(char queryMode) { return queryMode == '2' || queryMode == '5'; }

// An answer code of one of the 6-character fields.
std::string AnswerCode(IBizUnpacker* r, const std::string& name) { return gbk::Cut(AnswerStr(r, name), kCodeWidth); }

}  // namespace

// ConfigList is built from the parameter and not from owner_: it is declared before owner_ in the
// class, so owner_ has no value yet while ConfigList is constructed.
TEntrust::TEntrust(TBusiForm* owner) : ConfigList(owner), owner_(owner) {
  Config3116 = '0';
  ConfigList.GetCharConfig(cfgEntrustSwitch, Config3116, 0);
}

// The tests are cumulative: a low level passes its own test and those after it. ClearFrom(2) keeps
// the client but drops the direction, the security, the amount and the number; ClearFrom(5) drops
// the amount and the number. Level 4 has no test of its own and acts like 5. The entrust type and
// property, ExchangeType, StockAccount and the quotation stay as they are at any level.
void TEntrust::ClearFrom(int level) {
  if (level <= 1) {
    BranchNo = owner_->GetCommonInfo().ClientBranchNo;
    FundAccount = " ";
  }
  if (level <= 2) EntrustBs = '\0';
  if (level <= 3) {
    StockCode.clear();
    StockName.clear();
    MoneyType.clear();
    EnableAmount = 0;
    TransmitAmount = 0;
    EntrustPrice = 0;
    StoreUnit = 0;
    EnableBalance = 0;
  }
  if (level <= 5) EntrustAmount = 0;
  if (level <= 6) {
    EntrustNo = -1;
    EntrustNoText.clear();
  }
}

// Call this after ClearFrom, not before: ClearFrom(2) or lower would wipe the direction set here,
// and ClearFrom(3) or lower the price set for menu 300103. Fields that a menu passes as unchanged
// keep what the previous menu left in them.
void TEntrust::SetBusiness(int menuId, const std::string& kind, const std::string& prop) {
  // Type and property of the menu ('\0' / nullptr: unchanged), its direction
  // ('\0': unchanged) and function (0: unchanged). The property, which a
  // window may pass in, keeps its three characters.
  auto set = [this](char type, const char* entrustProp, char bs, int functionId) {
    if (type) EntrustType = type;
    if (entrustProp) EntrustProp = gbk::Cut(entrustProp, kEntrustPropWidth);
    if (bs) EntrustBs = bs;
    if (functionId) FunctionId = functionId;
  };
  const bool kindOne = kind == "1";
  switch (menuId) {
    case 300001: set('0', "0", 0, 250003); break;
    case 300002: set('0', "0", 0, 250008); break;
    case 300004: set('0', "0", 0, 250009); break;
    case 300009: set('0', "0", 0, 250063); break;
    case 300101: set('0', prop.c_str(), 0, 250040); break;
    case 300102: set('0', "P", '2', 250033); break;
    case 300103:
      set('0', kindOne ? "7" : "8", '2', kindOne ? 250010 : 250011);
      // Reads ExchangeType as it stands at the time of the call, so the exchange has to be known
      // before the menu is set. Exchange '1' gives a price of 100, any other value 0, for both
      // kinds.
      EntrustPrice = ExchangeType == '1' ? 100 : 0;
      break;
    case 300105: set('0', "4", 0, 250032); break;
    case 300106: set('0', "f", 0, 250041); break;
    case 300109: set('0', "5", 0, 250016); break;
    case 300113: {
      int functionId = 0;
      // The kind is trimmed and read as a number: " 2 " gives 250012. Text that is no number
      // becomes 0 and ends in the default branch, where functionId stays 0 and FunctionId is left
      // unchanged, while type '0' and property "6" are still set.
      switch (rt::StrToIntDef(rt::Trim(kind), 0)) {
        case 1: functionId = 250014; break;
        case 2: functionId = 250012; break;
        case 3: functionId = 250015; break;
        case 4: functionId = 250013; break;
        default: break;
      }
      set('0', "6", 0, functionId);
      break;
    }
    case 300121: set('5', "0", 0, 250039); break;
    case 300123: set('3', "0", 0, 250038); break;
    case 300124: set('0', nullptr, 0, 250039); break;
    case 300301: set('0', "Y", '2', 250024); break;
    case 300303: set('0', "J", '1', 250026); break;
    case 300401: set('0', "L", 0, 250034); break;
    case 300402: set('0', "M", 0, 250035); break;
    case 300403: set('0', "K", 0, 250036); break;
    case 300404: set('0', "W", 0, 250037); break;
    case 300408: set('0', "LFS", 0, 212700); break;
    case 300409: set('0', kindOne ? "LFC" : "LFR", 0, 212701); break;
    case 300410: set('0', "LFT", 0, 212702); break;
    // Changes the function alone; type, property and direction stay those of the business set
    // before.
    case 300411: set('\0', nullptr, 0, 212703); break;
    case 300501: set('0', "3", '1', 250100); break;
    case 300510: set('0', "N", '1', 250107); break;
    case 300511: set('0', "N", '2', 250108); break;
    case 300513: set('0', "0", 0, 250003); break;
    case 300515:
    case 300519: set('0', "N", '1', 212300); break;
    case 300516:
    case 300520: set('0', "N", '2', 212301); break;
    case 300712: set('0', "N", '1', 250215); break;
    case 300713: set('0', "N", '2', 250216); break;
    default: break;
  }
}

// ---- the stock query

bool TEntrust::QueryStockInfo(const std::string& code, const std::string& flags, char market) {
  const TRCommonInfo info = owner_->GetCommonInfo();
  // Either flag may be missing. "10" refreshes the quotation and lets the exchange be found, "01"
  // does neither, and an empty string acts like "00".
  const bool refreshQuote = !flags.empty() && flags[0] == '1';
  const char keep = flags.size() >= 2 ? flags[1] : '0';
  // Both conditions are needed: market 'G' with asset property '7' is not treated as Hong Kong
  // connect here and goes on to the choices below.
  const bool hongKong = HongKongMarket(market) && info.AssetProp == '0';

  int functionId = 0;
  int sysNode = info.ClientSysNode;
  // The order of the tests decides. Hong Kong connect wins over the query mode, and the query mode
  // wins over the asset property, so mode "1" gives 210109 for any asset property. Mode " 0 " is
  // trimmed to "0" and counts as not set.
  const std::string queryMode = rt::Trim(StockQueryMode);
  if (hongKong) {
    functionId = 251401;
    // This query goes to system node 0; the other stock queries go to the client's own node.
    sysNode = 0;
  } else if (!queryMode.empty() && queryMode != "0") {
    functionId = 210109;
  } else if (info.AssetProp == '0') {
    functionId = 250002;
  } else if (info.AssetProp == '7') {
    functionId = 255002;
  }
  if (functionId == 0) {
    // No stock query serves this kind of account: nothing is sent, nothing
    // of the order changes. Without a located client (a window that accepts
    // an empty account) there is nothing to tell the operator.
    if (info.AssetProp != '\0') owner_->MsgBox("该资产属性的账户不能查询证券信息!", "警告", 48);
    return false;
  }

  // Done after the refusal above, so a refused query leaves these fields alone, and before
  // packing, so the cleared exchange type is what goes out. If the send fails afterwards, the
  // cleared values remain.
  if (!KeepsAccount(QueryMode)) {
    StockAccount.clear();
    if (keep == '0') ExchangeType = '\0';
  }

  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 15}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"menu_id", 'I'}, {"function_id", 'I'}, {"branch_no", 'I'}, {"client_id", 'S', 18},
                   {"fund_account", 'S', 18}, {"entrust_prop", 'S', 3}, {"other_code", 'S', 6},
                   {"entrust_type", 'S', 1}, {"exchange_type", 'S', 4}, {"stock_account", 'S', 15},
                   {"stock_code", 'S', 6}, {"action_in", 'I'}, {"channel_type", 'S', 1}});
  // function_id, client_id and entrust_type go out unset.
  PackOperatorHeader(p, info, 0);
  PackValue(p, "branch_no", BranchNo);
  PackValue(p, "fund_account", FundAccount);
  PackValue(p, "entrust_prop", EntrustProp);
  PackValue(p, "exchange_type", CharText(ExchangeType));
  // Takes the separate QueryStockAccount, since StockAccount may just have been cleared.
  PackValue(p, "stock_account", QueryStockAccount);
  PackValue(p, "stock_code", code);
  PackValue(p, "other_code", OtherCode);
  PackValue(p, "action_in", info.MenuId == kMenuWithAction ? 1 : 0);
  PackValue(p, "channel_type", CharText(ChannelType));
  // Has to follow the general values: entrust_prop and exchange_type are packed a second time
  // here, and the Hong Kong values must come last. EntrustProp itself keeps the menu's property,
  // whereas ExchangeType does take the market.
  if (hongKong) {
    PackValue(p, "entrust_prop", "HKN");
    ExchangeType = market;
    PackValue(p, "exchange_type", CharText(market));
  }
  EndColumns(p);

  if (owner_->SendRequest(functionId, sysNode, true, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  const char answeredExchange = AnswerChar(r, "exchange_type");
  // In modes '2' and '5' the order stays on the exchange it had, while StockExchangeType takes the
  // answered one in every mode. The two can therefore differ; the quotation uses the first and the
  // ETF order the second.
  if (!KeepsAccount(QueryMode)) ExchangeType = answeredExchange;
  StockExchangeType = answeredExchange;
  StockAccount = AnswerStr(r, "stock_account");
  InternalAccount = AnswerStr(r, "internal_account");
  HolderStatus = AnswerChar(r, "holder_status");
  ShownStockAccount = StockAccount;
  StockCode = AnswerStr(r, "stock_code");
  StockName = AnswerStr(r, "stock_name");
  NoticeNo = AnswerInt(r, "notice_no");
  NoticeInfo = AnswerStr(r, "notice_info");
  StockType = AnswerChar(r, "stock_type");
  EnableAmount = AnswerInt64(r, "enable_amount");
  // The same column is read twice, once as a whole number and once as a floating-point value that
  // can hold a fraction.
  EnableAmountValue = AnswerFloat(r, "enable_amount");
  // Tests the market alone, not hongKong, so for 'G' or 'S' these two amounts keep their former
  // values whatever the asset property.
  if (!HongKongMarket(market)) {
    EnableAmount2 = AnswerInt64(r, "enable_amount2");
    TransmitAmount = AnswerInt64(r, "transmit_amount");
  }
  CurrentAmount = AnswerInt64(r, "current_amount");
  CurrentAmountValue = AnswerFloat(r, "current_amount");
  // Comes from enable_amount as well, so it starts equal to EnableAmount. ClearFrom(3) later
  // zeroes EnableAmount but leaves this copy.
  PreAmount = AnswerInt64(r, "enable_amount");
  PreAmountValue = AnswerFloat(r, "enable_amount");
  LastPrice = AnswerFloat(r, "last_price");
  ClosePrice = AnswerFloat(r, "close_price");
  UpPrice = AnswerFloat(r, "up_price");
  DownPrice = AnswerFloat(r, "down_price");
  PriceStep = AnswerInt(r, "price_step");
  DefaultPriceType = AnswerChar(r, "defaultprice_type");
  MoneyType = CharText(AnswerChar(r, "money_type"));
  StoreUnit = AnswerInt(r, "store_unit");
  ReportUnit = AnswerInt(r, "report_unit");
  FundDirection = AnswerChar(r, "fund_direction");
  StockDirection = AnswerChar(r, "stock_direction");
  StockDefaultPrice = AnswerFloat(r, "default_price");
  ParValue = AnswerFloat(r, "par_value");
  StkcodeStatus = AnswerChar(r, "stkcode_status");
  CorrectAmount = AnswerInt64(r, "correct_amount");
  StockInterest = AnswerFloat(r, "stock_interest");
  RowCount = AnswerInt(r, "rowcount");
  NostdholderFlag = AnswerStr(r, "nostdholder_flag");
  DelistDate = AnswerStr(r, "delist_date");
  DelistFlag = AnswerChar(r, "delist_flag");
  // Comes from the window's common information, not from the answer.
  OperCode = info.OperCode;
  StbtransType = AnswerChar(r, "stbtrans_type");
  StbtransStatus = AnswerChar(r, "stbtrans_status");
  SubStockType = AnswerStr(r, "sub_stock_type");
  if (hongKong) {
    BuyExchangeRate = AnswerFloat(r, "buy_exchange_rate");
    SellExchangeRate = AnswerFloat(r, "sell_exchange_rate");
    BuyUnit = AnswerInt(r, "buy_unit");
    SellUnit = AnswerInt(r, "sell_unit");
  }
  SeatNo = AnswerStr(r, "seat_no");
  // Taken now: the quotation below reads its own answer into the reader.
  const double answeredLastPrice = LastPrice;

  // Needs the exchange, code, sub type and default price fields set above. Its result is ignored:
  // a missing quotation does not make the stock query fail.
  if (refreshQuote) RefreshQuotation();
  // Has to come after the refresh, which resets DefaultPrice and may propose another price. Menu
  // 300103 with kind "2" sets property "8"; on exchange '1' the last price of the stock query then
  // wins over the choice by DefaultPriceType, and it does so without a refresh too.
  if (EntrustProp == "P" || (ExchangeType == '1' && EntrustProp == "8")) DefaultPrice = answeredLastPrice;
  // Comes last because it loads its own answer into the shared reader. A failure here leaves the
  // result true as well.
  if (hongKong) QueryHKQuota();
  return true;
}

// ---- quotation and quota, straight on the channel

bool TEntrust::ExchangeOnChannel(int channelFunction, const char* sendFailed, const char* receiveFailed) {
  // The caller must have closed its packet with EndColumns. On true the reader stands on the first
  // row of the answer; on false the caller must not read from it, since it may hold an older
  // answer or one that reports an error.
  IBizPacker* p = owner_->GetBizPacker();
  IBizUnpacker* r = owner_->GetBizUnpacker();
  ICommChannel* channel = owner_->GetComm();
  IW4Packer* frame = owner_->GetCommPacker();
  IW4Unpacker* answer = owner_->GetCommUnpacker();
  if (!p || !r || !channel || !frame || !answer) return false;
  const std::uint8_t* body = p->GetPackBuffer();
  if (!body) return false;

  // Addressed in full: the frame packer still holds whatever it carried last.
  frame->SetDestBranch(0);
  frame->SetFunctionId(channelFunction);
  frame->SetSysNode(0);
  frame->SetWaitTimeout(kChannelTimeout);
  frame->SetBizData(body, p->GetPackSize());
  // Fetched in a statement of its own, so the length is asked for before the buffer. As two
  // arguments of one call, C++ would leave their order open.
  const std::int32_t length = frame->GetChannelLength();
  const std::int32_t id = channel->SendPacket(frame->GetChannelBuffer(), length, kChannelTimeout);
  // Packet numbers count from 1; 0 and negative values mean that nothing was sent.
  if (id < 1) {
    owner_->MsgBox(sendFailed, "错误", 0);
    return false;
  }
  const std::uint8_t* data = nullptr;
  std::int32_t size = 0;
  // Waits for the answer to this very packet by its number. Send and receive each have their own
  // timeout, so the two together may take up to 20000.
  if (channel->ReceivePacket(id, kChannelTimeout, data, size) != 0) {
    owner_->MsgBox(receiveFailed, "错误", 0);
    return false;
  }
  // The answer has two layers: the channel frame is opened first, then the business packet inside
  // it goes into the reader. The error numbers belong to the frame and are tested once both are
  // open. Failures from here on return false without a message.
  if (!answer->OpenChannelAnswer(data, size)) return false;
  if (!r->OpenPacket(answer->GetAnswerData(), answer->GetAnswerSize())) return false;
  if (answer->GetReturnCode() != 0 || answer->GetChannelErrorNo() != 0) return false;
  r->First();
  return true;
}

void TEntrust::ClearQuoteLevels() {
  BuyPrice1 = BuyPrice2 = BuyPrice3 = BuyPrice4 = BuyPrice5 = 0;
  SalePrice1 = SalePrice2 = SalePrice3 = SalePrice4 = SalePrice5 = 0;
  BuyAmount1 = BuyAmount2 = BuyAmount3 = BuyAmount4 = BuyAmount5 = 0;
  SaleAmount1 = SaleAmount2 = SaleAmount3 = SaleAmount4 = SaleAmount5 = 0;
}

void TEntrust::ClearQuotation() {
  QuoteBusinessAmount = 0;
  QuoteBusinessBalance = 0;
  ExchangeIndex = 0;
  QuoteLastPrice = 0;
  OpenPrice = 0;
  QuoteClosePrice = 0;
  HighPrice = 0;
  LowPrice = 0;
  ClearQuoteLevels();
  MarketmakerAmount = 0;
  DefaultPrice = 0;
}

bool TEntrust::QueryQuotation() {
  // Cleared before any test, so an early return leaves zeros and not the prices of the security
  // asked for before. This also resets DefaultPrice.
  ClearQuotation();
  if (SubStockType == "02" && (ExchangeType == '1' || ExchangeType == '2')) return false;
  // The packer and reader may still serve a request that waits for its answer.
  if (owner_->RefuseWhileWaiting()) return false;

  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"exchange_type", 'S', 4}, {"stock_code", 'S', 6}});
  PackValue(p, "exchange_type", CharText(ExchangeType));
  PackValue(p, "stock_code", StockCode);
  EndColumns(p);
  // 'G' gives 391, 'S' gives 389, and any other exchange, including an unset one, gives 400.
  const int channelFunction = ExchangeType == 'G' ? 391 : ExchangeType == 'S' ? 389 : 400;
  if (!ExchangeOnChannel(channelFunction, "数据包发送失败", "数据包接收失败")) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  ExchangeIndex = AnswerFloat(r, "exchange_index");
  QuoteLastPrice = AnswerFloat(r, "last_price");
  OpenPrice = AnswerFloat(r, "open_price");
  QuoteClosePrice = AnswerFloat(r, "close_price");
  HighPrice = AnswerFloat(r, "high_price");
  LowPrice = AnswerFloat(r, "low_price");
  QuoteBusinessBalance = AnswerFloat(r, "business_balance");
  QuoteBusinessAmount = AnswerInt(r, "business_amount");

  // The levels: all of them, or none when the answer lacks one.
  const bool hongKong = HongKongMarket(ExchangeType);
  // A Hong Kong answer is read for one level, so levels 2 to 5 stay at the zeros set at the start.
  const int levels = hongKong ? 1 : 5;
  // Pointers to the numbered fields let the loop address them by index: i = 0 stands for BuyPrice1
  // and column buy_price1. The order within each list must follow the numbers.
  double* buyPrices[] = {&BuyPrice1, &BuyPrice2, &BuyPrice3, &BuyPrice4, &BuyPrice5};
  double* salePrices[] = {&SalePrice1, &SalePrice2, &SalePrice3, &SalePrice4, &SalePrice5};
  std::int32_t* buyAmounts[] = {&BuyAmount1, &BuyAmount2, &BuyAmount3, &BuyAmount4, &BuyAmount5};
  std::int32_t* saleAmounts[] = {&SaleAmount1, &SaleAmount2, &SaleAmount3, &SaleAmount4, &SaleAmount5};
  bool complete = true;
  for (int i = 0; i < levels && complete; ++i) {
    const std::string n = std::to_string(i + 1);
    for (const char* column : {"buy_price", "sale_price", "buy_amount", "sale_amount"})
      if (!AnswerValue(r, column + n)) complete = false;
    *buyPrices[i] = AnswerFloat(r, "buy_price" + n);
    *salePrices[i] = AnswerFloat(r, "sale_price" + n);
    *buyAmounts[i] = AnswerInt(r, "buy_amount" + n);
    *saleAmounts[i] = AnswerInt(r, "sale_amount" + n);
  }
  // Example: if sale_amount4 is missing, the loop stops after the fourth level and levels 1 to 3,
  // already filled, are zeroed again. The prices read before the loop are kept.
  if (!complete) ClearQuoteLevels();
  // Leaves before the default price is chosen, so for Hong Kong DefaultPrice is still 0 here;
  // RefreshQuotation or QueryStockInfo may set it afterwards.
  if (hongKong) return true;
  MarketmakerAmount = AnswerInt(r, "marketmaker_amount");

  const double interest = AnswerFloat(r, "stock_interest");
  // A negative value becomes 0, so the field never goes below zero.
  QuoteStockInterest = interest > 0 ? interest : 0;
  // Types '4' and '5' are left to RefreshQuotation, as their prices come from the stock query.
  // They and unknown types leave DefaultPrice at 0 here.
  switch (DefaultPriceType) {
    case '0':
    case '3': DefaultPrice = QuoteLastPrice; break;
    case '1': DefaultPrice = QuoteClosePrice; break;
    case '2': DefaultPrice = OpenPrice; break;
    default: break;
  }
  return true;
}

bool TEntrust::RefreshQuotation() {
  // Has to run first because it zeroes DefaultPrice. The two cases below do not depend on its
  // success: with type '4' and a StockDefaultPrice of 5.2, a failed quotation returns false but
  // still proposes 5.2.
  const bool quoted = QueryQuotation();
  if (DefaultPriceType == '4') DefaultPrice = StockDefaultPrice;
  else if (DefaultPriceType == '5') DefaultPrice = ParValue;
  return quoted;
}

void TEntrust::ClearQuota() {
  QuotaExchangeType.clear();
  TotalQuota = 0;
  SurplusQuota = 0;
  // A cleared status is a blank, while an object whose quota was never asked for or cleared holds
  // '\0'.
  HkquotaStatus = ' ';
  HkmarketStatus.clear();
  SecumarketCtrlstr.clear();
  QuotaValidDate = 0;
}

bool TEntrust::QueryHKQuota() {
  // Clearing first means that a refused or failed query shows no quota instead of that of another
  // market. Whether ExchangeType is a Hong Kong market is not tested here; the caller decides
  // that.
  ClearQuota();
  if (owner_->RefuseWhileWaiting()) return false;
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"exchange_type", 'S', 4}});
  PackValue(p, "exchange_type", CharText(ExchangeType));
  EndColumns(p);
  if (!ExchangeOnChannel(392, "额度信息数据包发送失败", "额度信息数据包接收失败")) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  QuotaExchangeType = AnswerStr(r, "exchange_type");
  TotalQuota = AnswerFloat(r, "total_quota");
  SurplusQuota = AnswerFloat(r, "surplus_quota");
  HkquotaStatus = AnswerChar(r, "hkquota_status");
  HkmarketStatus = AnswerStr(r, "hkmarket_status");
  SecumarketCtrlstr = AnswerStr(r, "secumarket_ctrlstr");
  QuotaValidDate = AnswerInt(r, "valid_date");
  return true;
}

// ---- ETF information and orders

bool TEntrust::QueryETFInfo(const std::string& code, const std::string& code0, const std::string& code2,
                            const std::string& code3, const std::string& code4, char) {
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"op_password", 'S', 15},
                   {"user_type", 'S', 1}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"function_id", 'I'}, {"menu_id", 'I'}, {"audit_action", 'S', 1}, {"action_in", 'I'},
                   {"exchange_type", 'S', 4}, {"stock_code", 'S', 6}, {"channel_type", 'S', 1},
                   {"stock_code_0", 'S', 6}, {"stock_code_2", 'S', 6}, {"stock_code_3", 'S', 6},
                   {"stock_code_4", 'S', 6}, {"request_num", 'I'}, {"position_str", 'S', 32}});
  // function_id, audit_action and action_in go out unset.
  PackOperatorHeader(p, info, 0);
  PackValue(p, "exchange_type", CharText(ExchangeType));
  PackValue(p, "stock_code", code);
  // ChannelType is both sent and, when a row comes back, replaced by the answered value, so the
  // next query sends what this one returned.
  PackValue(p, "channel_type", CharText(ChannelType));
  PackValue(p, "stock_code_0", code0);
  PackValue(p, "stock_code_2", code2);
  PackValue(p, "stock_code_3", code3);
  PackValue(p, "stock_code_4", code4);
  PackValue(p, "request_num", 1);
  PackValue(p, "position_str", "");
  EndColumns(p);
  // Goes to the system node SysID, unlike the ETF orders, which go to the client's node.
  if (owner_->SendRequest(112123, info.SysID, true, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  // Without a row the ETF fields keep the values of the ETF asked for before, so a caller has to
  // look at EtfRowCount before using them.
  if (!r->Eof()) {
    EtfCode = AnswerCode(r, "stock_code");
    ChannelType = AnswerChar(r, "channel_type");
    EtfCode0 = AnswerCode(r, "stock_code_0");
    EtfCode2 = AnswerCode(r, "stock_code_2");
    EtfCode3 = AnswerCode(r, "stock_code_3");
    EtfCode4 = AnswerCode(r, "stock_code_4");
    ExchangeUnit = AnswerInt(r, "exchange_unit");
    CashBalance = AnswerFloat(r, "cash_balance");
    MaxCashRatio = AnswerFloat(r, "max_cash_ratio");
    EtfStatus = AnswerChar(r, "status");
    EtfcodeType = AnswerChar(r, "etfcode_type");
  }
  // Set outside the test, so an answer without rows is recorded as well. A failed send returns
  // earlier and leaves the old count.
  EtfRowCount = r->RowCount();
  return true;
}

// Creation and redemption differ here in the function number alone. The direction is sent from
// EntrustBs, which SetBusiness sets to '1' for menu 300712 and '2' for 300713; it is not derived
// from the method called.
bool TEntrust::SendETFCreation(char, char idKind, const std::string& idNo) {
  return SendETFOrder(250215, idKind, idNo);
}

bool TEntrust::SendETFRedemption(char, char idKind, const std::string& idNo) {
  return SendETFOrder(250216, idKind, idNo);
}

// Sends the fields as they stand, without checking them. The security and its account have to come
// from an earlier stock query, and the amount, price and direction must be set before the call.
// FunctionId is not consulted: the function comes in as an argument.
bool TEntrust::SendETFOrder(int functionId, char idKind, const std::string& idNo) {
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 15}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"function_id", 'I'}, {"menu_id", 'I'}, {"audit_action", 'S', 1}, {"action_in", 'I'},
                   {"client_id", 'S', 18}, {"fund_account", 'S', 18}, {"password", 'S', 15},
                   {"stock_code", 'S', 6}, {"op_remark", 'S', 2000}, {"branch_no", 'I'},
                   {"exchange_type", 'S', 4}, {"stock_account", 'S', 15}, {"seat_no", 'S', 8},
                   {"entrust_type", 'S', 1}, {"entrust_prop", 'S', 3}, {"entrust_price", 'F', 3},
                   {"entrust_amount", 'F', 2}, {"entrust_bs", 'S', 1}, {"batch_no", 'I'}, {"id_kind", 'S', 1},
                   {"id_no", 'S', 32}});
  // function_id, action_in, client_id, op_remark, seat_no and batch_no go out unset.
  PackOperatorHeader(p, info, 0);
  PackValue(p, "audit_action", "0");
  PackValue(p, "fund_account", FundAccount);
  PackValue(p, "password", Password);
  PackValue(p, "stock_code", StockCode);
  PackValue(p, "branch_no", BranchNo);
  // Sends the exchange that the stock query answered, which can differ from ExchangeType when
  // QueryMode is '2' or '5'.
  PackValue(p, "exchange_type", CharText(StockExchangeType));
  PackValue(p, "stock_account", StockAccount);
  PackValue(p, "entrust_type", CharText(EntrustType));
  PackValue(p, "entrust_prop", EntrustProp);
  PackValue(p, "entrust_price", EntrustPrice);
  // The column is a floating-point one, hence the cast. A double holds whole numbers exactly up to
  // 2 to the power of 53.
  PackValue(p, "entrust_amount", static_cast<double>(EntrustAmount));
  PackValue(p, "entrust_bs", CharText(EntrustBs));
  PackValue(p, "id_kind", CharText(idKind));
  PackValue(p, "id_no", idNo);
  EndColumns(p);
  // On failure EntrustNo and EntrustTime keep their former values. Calling ClearFrom(6) beforehand
  // puts EntrustNo at -1, so an older number cannot be taken for the result of this order.
  if (owner_->SendRequest(functionId, info.ClientSysNode, true, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  EntrustNo = AnswerInt(r, "entrust_no");
  EntrustTime = AnswerInt(r, "entrust_time");
  return true;
}
