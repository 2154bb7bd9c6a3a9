/*
 * Checks the two function catalogues, trade and common, against lists written out by hand, so that
 * a change to a table shows up as a difference from a second source. The tests go from whole-table
 * facts (counts, ids, headers, time-outs) to exact column lists, which are also declared on a
 * packer and decoded again from its buffer. The catalogues are only read here; the consistency
 * check itself is tried on a small catalogue that is wrong on purpose. Column order counts
 * throughout, because the lists are compared as text or as vectors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue_helpers.h"
#include "pooled.h"

namespace {

using ct::Cols;
using ct::Show;

// The operator columns with the trade widths (op_station 255) and the common
// ones (op_station 64).
const std::string kTradeH1 =
    "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S255 op_entrust_way:S1 menu_id:I "
    "function_id:I ";
// The second set has the first one's eight columns in another order: function_id comes right after
// op_entrust_way, and user_type moves from third place to seventh. The closing blank in each of
// these strings lets a function's own columns be appended directly.
const std::string kTradeH2 =
    "op_branch_no:I operator_no:S18 op_password:S15 op_station:S255 op_entrust_way:S1 function_id:I user_type:S1 "
    "menu_id:I ";
// The first set with its last two columns exchanged: function_id before menu_id.
const std::string kTradeH3 =
    "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S255 op_entrust_way:S1 function_id:I "
    "menu_id:I ";
// The common sets repeat the order of the trade sets of the same number; only op_station is
// narrower.
const std::string kPubH1 =
    "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 menu_id:I "
    "function_id:I ";
const std::string kPubH2 =
    "op_branch_no:I operator_no:S18 op_password:S15 op_station:S64 op_entrust_way:S1 function_id:I user_type:S1 "
    "menu_id:I ";
const std::string kPubH3 =
    "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S64 op_entrust_way:S1 function_id:I "
    "menu_id:I ";
// The third set with op_password and user_type exchanged. It has no trade counterpart here, since
// no trade function uses a fourth header.
const std::string kPubH4 =
    "op_branch_no:I operator_no:S18 op_password:S15 user_type:S1 op_station:S64 op_entrust_way:S1 function_id:I "
    "menu_id:I ";

// One expected function. The full list is spelled out, operator columns included, so a wrong
// header set shows as a wrong list.
struct Golden {
  // Picks the catalogue to look in: true for trade, false for common.
  bool trade;
  std::int32_t id;
  int timeout;
  // In the notation of the shared helpers, in declaration order; the header strings above supply
  // the operator columns where a function uses a whole set.
  std::string columns;
};

// Written out from the back end's function descriptions: every header set of
// both catalogues, every time-out other than 5000 ms, lists without operator
// columns, repeated lists and the widths that differ between the catalogues.
const std::vector<Golden> kGolden = {
    {true, 250201, 5000,
     kTradeH1 + "branch_no:I audit_action:S1 client_id:S18 fund_account:S18 exchange_type:S4 stock_account:S20 "
                "stock_code:S6 entrust_amount:F2 id_kind:S1 id_no:S40"},
    {true, 250202, 5000,
     kTradeH1 + "branch_no:I audit_action:S1 client_id:S18 fund_account:S18 exchange_type:S4 stock_account:S20 "
                "stock_code:S6 action_in:I"},
    {true, 250204, 5000,
     kTradeH1 + "branch_no:I audit_action:S1 exchange_type:S4 fund_account:S18 stock_account:S20 stock_code:S6 "
                "entrust_no:I position_str:S100 action_in:I"},
    {true, 250042, 60000,
     "op_branch_no:I operator_no:S18 user_type:S1 op_station:S255 op_entrust_way:S1 menu_id:I function_id:I "
     "branch_no:I op_password:S15 exchange_type:S4 stock_code:S6 char_config_3123:S1 client_rights:S64 "
     "restriction:S64 en_branch_no:S4000 request_num:I position_str:S100"},
    {true, 250043, 60000,
     "op_branch_no:I operator_no:S18 user_type:S1 op_station:S255 op_entrust_way:S1 menu_id:I function_id:I "
     "branch_no:I op_password:S15 exchange_type:S4 stock_code:S6 char_config_3123:S1 client_rights:S64 "
     "restriction:S64 en_branch_no:S4000 request_num:I position_str:S100"},
    {true, 250103, 10000,
     kTradeH1 + "audit_action:S1 action_in:I branch_no:I client_id:S18 fund_account:S18 password:S15 "
                "exchange_type:S4 stock_account:S20 stock_code:S6 op_remark:S2000 batch_no:I entrust_no:I seat_no:S8 "
                "entrust_type:S1 entrust_prop:S3 entrust_price:F3 entrust_amount:F2 entrust_bs:S1"},
    {true, 250230, 50000, kTradeH1 + "branch_no:I audit_action:S1 stock_code:S6 exchange_type:S4"},
    {true, 250001, 5000,
     kTradeH2 + "branch_no:I client_id:S18 fund_account:S18 exchange_type:S4 stock_account:S20 stock_code:S6 "
                "entrust_price:F3 entrust_prop:S3 other_code:S10 entrust_type:S1"},
    {true, 250107, 5000,
     kTradeH3 + "audit_action:S1 action_in:I client_id:S18 fund_account:S18 password:S15 stock_code:S6 "
                "channel_type:S1 op_remark:S2000 branch_no:I exchange_type:S4 stock_account:S20 seat_no:S8 "
                "entrust_type:S1 entrust_prop:S3 entrust_price:F3 entrust_amount:F2 entrust_bs:S1 batch_no:I"},
    {true, 250214, 5000,
     kTradeH1 + "audit_action:S1 action_in:I branch_no:I client_id:S18 fund_account:S18 password:S15 "
                "exchange_type:S4 stock_account:S20 stock_code:S6 component_code:S6 entrust_date:I fare_rate:F8 "
                "op_remark:S2000"},
    {true, 250058, 5000,
     "op_password:S15 branch_no:I fund_account:S18 exchange_type:S4 stock_account:S20 stock_code:S6 "
     "en_stock_type:S2000 op_en_stock_type:S500 position_str:S100 query_mode:S1 request_num:I"},
    {true, 250064, 5000, "fund_account:S18 exchange_type:S4 stock_account:S20 main_flag:S1 request_num:I"},
    {false, 112028, 5000,
     "op_branch_no:I operator_no:S18 op_password:S15 op_station:S64 op_entrust_way:S1 function_id:I menu_id:I "
     "exchange_type:S4 stock_code:S6 stock_type:S4 action_in:I"},
    {false, 112303, 5000, kPubH2 + "exchange_type:S4 stock_code:S6"},
    {false, 150071, 20000,
     kPubH1 + "branch_no:I audit_action:S1 en_exchange_type:S2000 en_branch_no:S2000 main_flag:S1 "
              "en_holder_kind:S32 en_holder_level:S32 report_level:S1 en_holder_status:S32 en_regflag:S32 "
              "en_bondreg:S32 en_seat_no:S255 begin_date:I end_date:I position_str:S32 request_num:I"},
    {false, 210027, 10000,
     "op_branch_no:I operator_no:S18 op_station:S64 op_entrust_way:S1 branch_no:I client_id:S18 fund_account:S18 "
     "exchange_type:S4 stock_account:S15 stock_code:S6 real_balance:F2 entrust_type:S1 entrust_prop:S3 "
     "entrust_price:F3 entrust_amount:F2 entrust_bs:S1 sysnode_id_t:I menu_id:I function_id:I"},
    {false, 320515, 5000,
     "op_branch_no:I operator_no:S18 user_type:S1 op_password:S15 op_station:S255 action_in:I "
     "en_sysnode_version:S4000 fund_account:S18"},
    {false, 380029, 300000, kPubH1 + "branch_no:I client_id:S18"},
    {false, 110131, 5000, kPubH3 + "branch_no:I audit_action:S1 sysnode_id_t:I subsys_id:I"},
    {false, 853006, 5000,
     kPubH4 + "audit_action:S1 action_in:I exchange_type:S4 stock_code:S6 stock_code_0:S6 stock_code_2:S6 "
              "stock_code_3:S6 stock_code_4:S6 request_num:I position_str:S32"},
    {false, 150050, 5000,
     kPubH1 + "branch_no:I audit_action:S1 fund_account:S18 exchange_type:S4 stock_account:S15 main_flag:S1 "
              "request_num:I"},
    {false, 320013, 5000, "sql_str:S5000"},
};

}  // namespace

TEST(Catalogue, CountsRangesAndDisjointIds) {
  const auto trade = TradeCatalogue().Ids();
  const auto pub = PubCatalogue().Ids();
  EXPECT_EQ(trade.size(), 114u);
  EXPECT_EQ(pub.size(), 22u);
  // The first and last ids pin the span that the loop below keeps the common ids out of.
  EXPECT_EQ(trade.front(), 250001);
  EXPECT_EQ(trade.back(), 250230);
  // A common id must lie outside the whole trade span, gaps included, which is stricter than
  // merely not being found in the trade catalogue.
  for (std::int32_t id : pub) {
    EXPECT_FALSE(id >= 250001 && id <= 250230) << id;
    EXPECT_EQ(TradeCatalogue().Find(id), nullptr) << id;
  }
  for (std::int32_t id : trade) EXPECT_EQ(PubCatalogue().Find(id), nullptr) << id;
  // Gaps of the trade range have no function.
  for (std::int32_t id : {250000, 250020, 250067, 250099, 250111, 250231})
    EXPECT_EQ(TradeCatalogue().Find(id), nullptr) << id;
}

TEST(Catalogue, TablesHoldTogether) {
  // Every "same columns as" resolves with the same header, every column has
  // exactly one type, no request declares a column twice.
  EXPECT_EQ(TradeCatalogue().Problems(), std::vector<std::string>{});
  // An empty list means no problem was found; comparing with an empty vector makes a failing run
  // print the problems themselves.
  EXPECT_EQ(PubCatalogue().Problems(), std::vector<std::string>{});
  // And every typed name is declared by some function: a misspelt name in a
  // type list would otherwise go unnoticed.
  for (const TFunctionCatalogue* c : {&TradeCatalogue(), &PubCatalogue()}) {
    // Collected anew for each catalogue, so a name used only by trade functions does not excuse an
    // unused type in the common one.
    std::set<std::string> used;
    for (std::int32_t id : c->Ids())
      for (const auto& col : c->Find(id)->Columns) used.insert(col.Name);
    for (const std::string& name : c->TypeNames()) EXPECT_TRUE(used.count(name)) << name;
  }
}

TEST(Catalogue, HeaderSetCounts) {
  // Counts functions per header set. A set that no function uses gets no entry in the map, so the
  // expected maps must leave it out.
  auto count = [](const TFunctionCatalogue& c) {
    std::map<THeaderSet, int> n;
    for (std::int32_t id : c.Ids()) ++n[c.Find(id)->Header];
    return n;
  };
  // The numbers add up to the catalogue's size, 17 + 46 + 46 + 5 = 114. A function moved to
  // another set therefore changes two of them, and a first trade function with the fourth set
  // would add an entry.
  EXPECT_EQ(count(TradeCatalogue()), (std::map<THeaderSet, int>{{THeaderSet::None, 17},
                                                                {THeaderSet::Header1, 46},
                                                                {THeaderSet::Header2, 46},
                                                                {THeaderSet::Header3, 5}}));
  // Here too the sum is the size: 7 + 8 + 2 + 1 + 4 = 22.
  EXPECT_EQ(count(PubCatalogue()), (std::map<THeaderSet, int>{{THeaderSet::None, 7},
                                                              {THeaderSet::Header1, 8},
                                                              {THeaderSet::Header2, 2},
                                                              {THeaderSet::Header3, 1},
                                                              {THeaderSet::Header4, 4}}));
}

TEST(Catalogue, GoldenColumnListsOnARealPacker) {
  // One packer serves all the entries, so each declaration must also replace the columns of the
  // function before it.
  host::BizPacker packer;
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.id);
    const TFunctionCatalogue& c = g.trade ? TradeCatalogue() : PubCatalogue();
    const TCatalogueFunction* f = c.Find(g.id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Timeout, g.timeout);
    // Both sides go through Show, which writes no width for integers, so only differences that the
    // notation can express count.
    EXPECT_EQ(Show(f->Columns), Show(Cols(g.columns)));
    // From here on the list is checked as the packer took it, not as the catalogue holds it.
    DeclareColumns(packer, *f);
    EXPECT_EQ(Show(packer.Current()), Show(Cols(g.columns)));
    // The finished packet decodes to the same columns.
    auto decoded = host::Packet::Decode(packer.GetPackBuffer(), packer.GetPackSize());
    // The columns are read through this pointer next, so a packet that does not decode has to end
    // the test here.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Show(*decoded), Show(Cols(g.columns)));
  }
}

TEST(Catalogue, TimeoutsOtherThanTheDefault) {
  // Gathers every function whose time-out is not 5000. Comparing the whole map proves two things
  // at once: the listed functions have their values, and no other function departs from the
  // default.
  auto exceptions = [](const TFunctionCatalogue& c) {
    std::map<std::int32_t, int> t;
    for (std::int32_t id : c.Ids())
      if (c.Find(id)->Timeout != 5000) t[id] = c.Find(id)->Timeout;
    return t;
  };
  EXPECT_EQ(exceptions(TradeCatalogue()),
            (std::map<std::int32_t, int>{{250042, 60000}, {250043, 60000}, {250103, 10000}, {250230, 50000}}));
  EXPECT_EQ(exceptions(PubCatalogue()),
            (std::map<std::int32_t, int>{{150071, 20000}, {210027, 10000}, {380029, 300000}}));
}

TEST(Catalogue, WidthsOfTheSameNameDifferBetweenCatalogues) {
  // Each row holds a name, its trade width and its common width.
  const std::vector<std::tuple<std::string, int, int>> widths = {
      {"op_station", 255, 64}, {"stock_account", 20, 15}, {"position_str", 100, 32}, {"en_branch_no", 4000, 2000}};
  for (const auto& [name, trade, pub] : widths) {
    // A name without a type gives null, and its size is read just below, so the test must stop
    // here.
    ASSERT_NE(TradeCatalogue().TypeOf(name), nullptr) << name;
    ASSERT_NE(PubCatalogue().TypeOf(name), nullptr) << name;
    EXPECT_EQ(TradeCatalogue().TypeOf(name)->Size, trade) << name;
    EXPECT_EQ(PubCatalogue().TypeOf(name)->Size, pub) << name;
  }
  // Inside the common catalogue only 320515 declares op_station 255.
  for (std::int32_t id : PubCatalogue().Ids()) {
    // TypeOf gives the width of the type list, while a single function may declare its own; that
    // is why the columns of each function are looked at as well.
    for (const auto& col : PubCatalogue().Find(id)->Columns) {
      if (col.Name == "op_station") {
        EXPECT_EQ(col.Size, id == 320515 ? 255 : 64) << id;
      }
    }
  }
}

TEST(Catalogue, RepeatedListsAndOperatorColumnExceptions) {
  auto cols = [](std::int32_t id) { return TradeCatalogue().Find(id)->Columns; };
  // Names only, in declaration order, for the checks that concern position and not type.
  auto names = [&](std::int32_t id) {
    std::vector<std::string> n;
    for (const auto& c : cols(id)) n.push_back(c.Name);
    return n;
  };
  auto has = [&](std::int32_t id, const std::string& name) {
    auto n = names(id);
    return std::find(n.begin(), n.end(), name) != n.end();
  };
  // These pairs must agree in their whole column lists, operator columns included, and not just in
  // the names.
  for (auto [a, b] : std::vector<std::pair<int, int>>{
           {250105, 250212}, {250110, 250214}, {250104, 250211}, {250205, 250220}, {250200, 250201}, {250200, 250210}})
    EXPECT_EQ(cols(a), cols(b)) << a << " " << b;
  // Eight operator columns and ten of its own, from branch_no to id_no.
  EXPECT_EQ(cols(250201).size(), 18u);
  EXPECT_FALSE(has(250004, "op_password"));
  // The second header set would have function_id and user_type side by side at positions 5 and 6.
  // In this function audit_action stands between them, so its list cannot be that set followed by
  // its own columns.
  auto n24 = names(250024);
  EXPECT_EQ(std::vector<std::string>(n24.begin() + 5, n24.begin() + 8),
            (std::vector<std::string>{"function_id", "audit_action", "user_type"}));
  for (std::int32_t id : {250042, 250043, 250044, 250046, 250047}) {
    auto n = names(id);
    // In these lists op_password stands directly after branch_no and not among the operator
    // columns, as the written-out lists of 250042 and 250043 show.
    auto b = std::find(n.begin(), n.end(), "branch_no");
    ASSERT_NE(b, n.end()) << id;
    EXPECT_EQ(*(b + 1), "op_password") << id;
  }
  // All the operator columns but op_password, which is checked apart because 250058 declares it
  // and the other six functions do not.
  for (const char* op : {"op_branch_no", "operator_no", "user_type", "op_station", "op_entrust_way", "menu_id",
                         "function_id"}) {
    EXPECT_FALSE(has(250058, op)) << op;
    for (std::int32_t id : {250051, 250059, 250060, 250061, 250062, 250064}) EXPECT_FALSE(has(id, op)) << id << op;
  }
  EXPECT_TRUE(has(250058, "op_password"));
  for (std::int32_t id : {250051, 250059, 250060, 250061, 250062, 250064}) EXPECT_FALSE(has(id, "op_password"));
  // No list carries the system node: it is the request's address.
  for (const TFunctionCatalogue* c : {&TradeCatalogue(), &PubCatalogue()})
    for (std::int32_t id : c->Ids())
      for (const auto& col : c->Find(id)->Columns) EXPECT_NE(col.Name, "sysnode_id") << id;
  // 112123 and 853006 have no stock_code_1.
  for (std::int32_t id : {112123, 853006})
    for (const auto& col : PubCatalogue().Find(id)->Columns) EXPECT_NE(col.Name, "stock_code_1");
}

// A small catalogue with one fault or more in nearly every row, to show that each is reported and
// how it is worded. Building it must succeed, as the faults are only reported when asked for.
TEST(Catalogue, FindsWhatDoesNotHoldTogether) {
  // branch_no is in both rows, first as an integer and then as text. Several operator columns are
  // missing, which function 3 needs for its messages.
  const std::vector<TColumnTypes> types = {
      {TColumnKind::Int, 0, {"branch_no", "menu_id"}},
      {TColumnKind::Str, 4, {"exchange_type", "branch_no"}},
  };
  // After the columns come the function whose columns are repeated, the time-out, and column types
  // for this function alone. Id 1 is there twice, and function 6 points at 2, which itself only
  // points at 99.
  const std::vector<TFunctionEntry> functions = {
      {1, "own", THeaderSet::None, {"branch_no", "exchange_type"}},
      {2, "repeats a missing one", THeaderSet::None, {}, 99},
      {3, "repeats under another header", THeaderSet::Header1, {}, 1},
      {4, "untyped", THeaderSet::None, {"stock_code"}},
      {5, "twice", THeaderSet::None, {"menu_id", "menu_id"}},
      {1, "listed twice", THeaderSet::None, {"menu_id"}},
      {6, "repeats a repeat", THeaderSet::None, {}, 2},
      {7, "both", THeaderSet::None, {"menu_id"}, 1},
      {8, "exception for a column it lacks", THeaderSet::None, {"menu_id"}, 0, 5000,
       {{"op_station", TColumnKind::Str, 9}}},
  };
  TFunctionCatalogue c(types, functions);
  // The order is part of the expectation: types first, then repeated ids, then the functions by
  // id. Function 3 gets the eight columns of the first header set but only seven messages, because
  // menu_id has a type. Function 6 is refused because a repeat must name a function with columns
  // of its own; chains are not followed.
  const std::vector<std::string> expected = {
      "column branch_no has more than one type",
      "function 1 is listed twice",
      "function 2 repeats the columns of 99, which has no columns of its own",
      "function 3 repeats the columns of 1 under another header",
      "function 3: column op_branch_no has no type",
      "function 3: column operator_no has no type",
      "function 3: column user_type has no type",
      "function 3: column op_password has no type",
      "function 3: column op_station has no type",
      "function 3: column op_entrust_way has no type",
      "function 3: column function_id has no type",
      "function 4: column stock_code has no type",
      "function 5 declares menu_id twice",
      "function 6 repeats the columns of 2, which has no columns of its own",
      "function 7 has columns of its own and repeats another's",
      "function 8 types op_station, which it does not declare",
  };
  EXPECT_EQ(c.Problems(), expected);
  // The first type of a name holds; the first row of an id holds.
  EXPECT_EQ(c.TypeOf("branch_no")->Kind, TColumnKind::Int);
  // Id 1 also belongs to the row with the purpose "listed twice", so this tells which of the two
  // was kept.
  EXPECT_EQ(c.Find(1)->Purpose, "own");
}

// Declaring again must give the same columns and drop the values set in between, so a packer can
// be used for one request after another.
TEST(Catalogue, TheSameBuilderDeclaresTheSameColumnsEveryTime) {
  host::BizPacker packer;
  const TCatalogueFunction& f = *TradeCatalogue().Find(250201);
  DeclareColumns(packer, f);
  // Gives the second declaration something to clear.
  packer.FieldByName("stock_code")->SetValue("501001");
  // Show writes names, kinds and widths but no values, so the comparison after the second
  // declaration is not disturbed by the value just set; the value needs its own check at the end.
  std::string first = Show(packer.Current());
  DeclareColumns(packer, f);
  EXPECT_EQ(Show(packer.Current()), first);
  // A new declaration starts from nothing: the earlier value is gone.
  EXPECT_EQ(packer.Current().Str("stock_code"), "");
}
