#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/flow.h"
#include "catalogue_helpers.h"
#include "frame/busiform.h"
#include "pooled.h"
#include "test_host.h"

namespace {

using ct::OpenProbe;
using ct::Unknown;

const host::Packet& Declared(TBusiForm* w) { return dynamic_cast<host::BizPacker*>(w->GetBizPacker())->Current(); }

}  // namespace

TEST(Flow, AnIdTheCatalogueLacksIsWarnedOfAndSendsNothing) {
  struct Case {
    bool trade;
    std::int32_t id;
    bool showError;
  };
  // An id of the other catalogue, a gap of the trade range that a menu names,
  // an id of no catalogue; the warning shows whatever ShowError says.
  const std::vector<Case> cases = {{true, 110131, true},  {true, 250020, true},  {true, 250020, false},
                                   {false, 250201, true}, {false, 999999, false}, {true, -7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    th::TestHost t;
    auto* w = OpenProbe(t);
    w->ResetFields();
    w->SetField("stock_code", "501001");
    const TBusiField before = w->Fields;
    t.ui.Clear();
    int r = c.trade ? CallTradeFunction(w, c.id, c.showError, false) : CallPubFunction(w, c.id, c.showError, false);
    EXPECT_EQ(r, -1);
    ASSERT_EQ(t.ui.dialogs.size(), 1u);
    const TDialogRequest& d = t.ui.Last();
    EXPECT_EQ(d.kind, TDialogRequest::Kind::MessageDlg);
    EXPECT_EQ(d.dlgType, TMsgDlgType::mtWarning);
    EXPECT_EQ(d.buttons, mbOK);
    EXPECT_EQ(d.caption, "Warning");
    EXPECT_EQ(d.text, Unknown(c.id));
    EXPECT_TRUE(t.backend.Requests().empty());
    EXPECT_TRUE(Declared(w).columns.empty());
    ASSERT_EQ(w->Fields.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(w->Fields[i].Name, before[i].Name);
      EXPECT_EQ(w->Fields[i].Value.ToStr(), before[i].Value.ToStr());
    }
  }
}

TEST(Flow, IdZeroWithoutAuditIsNoRequest) {
  th::TestHost t;
  auto* w = OpenProbe(t);
  t.ui.Clear();
  EXPECT_EQ(CallTradeFunction(w, 0, true, false), 0);
  EXPECT_EQ(CallPubFunction(w, 0, true, false), 0);
  EXPECT_TRUE(t.ui.dialogs.empty());
  EXPECT_TRUE(t.backend.Requests().empty());
  EXPECT_TRUE(Declared(w).columns.empty());
}

TEST(Flow, TheDispatcherDeclaresTheCataloguedColumnsOnTheWindowsPacker) {
  th::TestHost t;
  auto* w = OpenProbe(t);
  for (auto [trade, id] : std::vector<std::pair<bool, std::int32_t>>{{true, 250201}, {false, 112303}, {false, 320515}}) {
    SCOPED_TRACE(id);
    t.ui.Clear();
    if (trade)
      DispatchTradeRequest(w, id, 0, true);
    else
      DispatchPubRequest(w, id, 0, true);
    const TCatalogueFunction& f = *(trade ? TradeCatalogue() : PubCatalogue()).Find(id);
    const host::Packet& p = Declared(w);
    ASSERT_EQ(p.columns.size(), f.Columns.size());
    for (std::size_t i = 0; i < p.columns.size(); ++i) {
      EXPECT_EQ(p.columns[i].name, f.Columns[i].Name);
      EXPECT_EQ(static_cast<char>(p.columns[i].type), static_cast<char>(f.Columns[i].Kind));
      EXPECT_EQ(p.columns[i].width, f.Columns[i].Size);
    }
    for (const auto& d : t.ui.dialogs) EXPECT_NE(d.text, Unknown(id));
  }
}
