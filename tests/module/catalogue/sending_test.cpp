#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/flow.h"
#include "catalogue_helpers.h"
#include "frame/busiform.h"
#include "test_host.h"

// The flow entries against the window's real sending: what the back end gets.

using ct::OpenProbe;
using ct::Show;
using ct::Unknown;

namespace {

std::string Show(const TCatalogueFunction& f) { return ct::Show(f.Columns); }

}  // namespace

TEST(Sending, TheSplitRequestCarriesItsDeclaredColumnsFilledFromTheStore) {
  th::TestHost t;
  auto* w = OpenProbe(t);
  w->ResetFields();
  w->SetField("client_id", "C0001");
  w->SetField("fund_account", "1001");
  w->SetField("exchange_type", "1");
  w->SetField("stock_account", "A123456789");
  w->SetField("stock_code", "501001");
  w->SetField("entrust_amount", 1000.0);
  w->SetField("id_kind", "0");
  w->SetField("id_no", "110101199001011234");
  w->SetField("action_in", 1);  // set by the window, not declared by 250201
  t.backend.On(250201, host::Reply::Rows(host::RowsOf({"serial_no"}, {{"77"}})));
  EXPECT_EQ(CallTradeFunction(w, 250201, true, false), 0);
  ASSERT_EQ(t.backend.Count(250201), 1);
  const host::Request& r = t.backend.Last(250201);
  EXPECT_EQ(Show(r.body), Show(*TradeCatalogue().Find(250201)));
  EXPECT_EQ(r.body.columns.size(), 18u);
  EXPECT_FALSE(r.Has("action_in"));
  EXPECT_FALSE(r.Has("sysnode_id"));
  EXPECT_EQ(r.Str("op_branch_no"), "8");
  EXPECT_EQ(r.Str("operator_no"), "1001");
  EXPECT_EQ(r.Str("op_entrust_way"), "4");
  EXPECT_EQ(r.Str("menu_id"), "830303");
  EXPECT_EQ(r.Str("function_id"), "250201");
  EXPECT_EQ(r.Str("audit_action"), "0");
  EXPECT_EQ(r.Str("stock_code"), "501001");
  EXPECT_EQ(r.Str("id_no"), "110101199001011234");
  EXPECT_DOUBLE_EQ(r.body.Get(0, "entrust_amount").ToFloat(), 1000.0);
  EXPECT_EQ(r.functionId, 250201);
  EXPECT_EQ(r.waitTimeout, 5000);
  EXPECT_EQ(r.sysNode, 2);     // the store's sysnode_id
  EXPECT_EQ(r.destBranch, 8);  // the store's branch_no
  EXPECT_EQ(w->GetBizUnpacker()->FieldOf("serial_no")->Value().ToStr(), "77");
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST(Sending, EveryCataloguedIdTravelsWithItsColumnsAndTimeout) {
  th::TestHost t;
  auto* w = OpenProbe(t);
  for (const TFunctionCatalogue* c : {&TradeCatalogue(), &PubCatalogue()}) {
    for (std::int32_t id : c->Ids()) {
      SCOPED_TRACE(id);
      const TCatalogueFunction& f = *c->Find(id);
      w->ResetFields();
      int r = c == &TradeCatalogue() ? CallTradeFunction(w, id, true, false) : CallPubFunction(w, id, true, false);
      EXPECT_EQ(r, 0);
      ASSERT_EQ(t.backend.Count(id), 1);
      const host::Request& q = t.backend.Last(id);
      EXPECT_EQ(Show(q.body), Show(f));
      EXPECT_EQ(q.waitTimeout, f.Timeout);
    }
  }
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST(Sending, FieldsTheFunctionDoesNotDeclareStayBehind) {
  th::TestHost t;
  auto* w = OpenProbe(t);
  for (std::int32_t id : {250204, 250218}) {
    w->ResetFields();
    w->SetField("request_num", 50);
    w->SetField("entrust_no", 12);
    ASSERT_EQ(CallTradeFunction(w, id, true, false), 0);
    EXPECT_FALSE(t.backend.Last(id).Has("request_num")) << id;
    EXPECT_EQ(t.backend.Last(id).Str("entrust_no"), "12") << id;
  }
}

TEST(Sending, TheAuditGoesFirstAndANonZeroResultStopsTheRequest) {
  th::TestHost t;
  auto* w = OpenProbe(t);
  t.host->auditList.Add(250201);
  t.backend.On(121000, host::Reply::Fail(3001, "不允许"));
  w->ResetFields();
  // The audit always shows its errors, whatever the flow entry's ShowError.
  EXPECT_EQ(CallTradeFunction(w, 250201, false, true), 3001);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{121000}));
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "错  误  号:3001\n\r错误信息:不允许");

  // Audit passed: the request follows it.
  t.backend.Clear();
  t.ui.Clear();
  t.backend.On(121000, host::Reply::Empty());
  w->ResetFields();
  EXPECT_EQ(CallTradeFunction(w, 250201, true, true), 0);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{121000, 250201}));

  // Without AuditFirst nothing is submitted for audit.
  t.backend.Clear();
  w->ResetFields();
  EXPECT_EQ(CallTradeFunction(w, 250201, true, false), 0);
  EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{250201}));
}

TEST(Sending, TheAuditRunsBeforeTheIdIsLookedUp) {
  struct Case {
    bool trade;
    std::int32_t id;
    int result;
  };
  // An unknown id is submitted for audit, then warned of; id 0 is audited and
  // then sends nothing.
  for (const Case& c : std::vector<Case>{{true, 250020, -1}, {false, 250201, -1}, {true, 0, 0}, {false, 0, 0}}) {
    SCOPED_TRACE(c.id);
    th::TestHost t;
    auto* w = OpenProbe(t);
    t.host->auditList.Add(c.id);
    t.backend.On(121000, host::Reply::Empty());
    w->ResetFields();
    t.ui.Clear();
    EXPECT_EQ(c.trade ? CallTradeFunction(w, c.id, true, true) : CallPubFunction(w, c.id, true, true), c.result);
    EXPECT_EQ(t.backend.FunctionIds(), (std::vector<std::int32_t>{121000}));
    if (c.id != 0) {
      ASSERT_EQ(t.ui.dialogs.size(), 1u);
      EXPECT_EQ(t.ui.Last().text, Unknown(c.id));
    } else {
      EXPECT_TRUE(t.ui.dialogs.empty());
    }
  }
}

TEST(Sending, ShowErrorHidesOnlyTheBackEndsErrorBox) {
  struct Case {
    host::Reply reply;
    bool showError;
    int result;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {host::Reply::Fail(1234, "无此委托"), true, 1234, {"错  误  号:1234\n\r错误信息:无此委托"}},
      {host::Reply::Fail(1234, "无此委托"), false, 1234, {}},
      {host::Reply::SendFails(5, "断开"), false, -1, {"数据包发送失败\n\r错  误  号:5\n\r错误信息:断开"}},
  };
  for (const Case& c : cases) {
    th::TestHost t;
    auto* w = OpenProbe(t);
    t.backend.On(250212, c.reply);
    w->ResetFields();
    t.ui.Clear();
    EXPECT_EQ(CallTradeFunction(w, 250212, c.showError, false), c.result);
    EXPECT_EQ(t.ui.Texts(), c.texts);
  }
  // No answer in time: shown whatever ShowError says.
  th::TestHost t;
  auto* w = OpenProbe(t);
  t.backend.On(250213, host::Reply::Silent());
  w->ResetFields();
  t.ui.Clear();
  EXPECT_EQ(CallTradeFunction(w, 250213, false, false), -1);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text.rfind("数据包接收失败\n\r错  误  号:", 0), 0u);
}

TEST(Sending, TwoCallsDeclareTheSameColumnsWhateverTheStoreHolds) {
  th::TestHost t;
  auto* w = OpenProbe(t);
  w->ResetFields();
  ASSERT_EQ(CallPubFunction(w, 112303, true, true), 0);
  w->ResetFields();
  w->SetField("exchange_type", "2");
  w->SetField("stock_code", "159901");
  w->SetField("fund_status", "0");
  w->SetField("sysnode_id", 5);
  ASSERT_EQ(CallPubFunction(w, 112303, true, true), 0);
  auto reqs = t.backend.RequestsOf(112303);
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(Show(reqs[0].body), Show(reqs[1].body));
  EXPECT_EQ(Show(reqs[1].body),
            "op_branch_no:I operator_no:S18 op_password:S15 op_station:S64 op_entrust_way:S1 function_id:I "
            "user_type:S1 menu_id:I exchange_type:S4 stock_code:S6");
  EXPECT_EQ(reqs[1].Str("stock_code"), "159901");
  EXPECT_EQ(reqs[1].sysNode, 5);
  EXPECT_EQ(reqs[1].waitTimeout, 5000);
}
