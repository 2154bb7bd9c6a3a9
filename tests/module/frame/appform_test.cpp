#include <gtest/gtest.h>

#include "busiform_probe.h"
#include "fundbiz/rimofc.h"
#include "test_host.h"

TEST(AppForm, CommonRecordFromTheHostProfile) {
  th::TestHost t;
  auto* f = t.Open<TfrmRimofc>();
  TRCommonInfo c = f->GetCommonInfo();
  EXPECT_EQ(c.BranchNo, 8);
  EXPECT_EQ(c.MenuId, 830303);
  EXPECT_EQ(c.LoginType, '1');
  EXPECT_EQ(c.OperCode, "1001");
  EXPECT_EQ(c.OperName, "柜员甲");
  EXPECT_EQ(c.Password, "112233");
  EXPECT_EQ(c.InitDate, 20261226);
  EXPECT_EQ(c.Mac, "00-16-3E-12-34-56");
  EXPECT_EQ(c.OperatorKind, '0');
  EXPECT_EQ(c.ClientInput, '0');
  EXPECT_EQ(c.MainBranchNo, 8);
  EXPECT_EQ(c.MainBranchName, "总部营业部");
  EXPECT_EQ(c.ClientBranchNo, 0);
  EXPECT_EQ(c.Dictionary, &t.host->dictionary);
  EXPECT_EQ(c.BranchList, &t.host->branches);
  EXPECT_EQ(c.BusinessList, &t.host->businesses);
  EXPECT_EQ(c.Functions, &t.host->functions);
  EXPECT_EQ(c.AppDir, t.dir.Path() + "/");
  EXPECT_EQ(c.SysID, 2);
  EXPECT_EQ(c.OperNodeID, 1);
  EXPECT_EQ(c.AssetProp, '\0');
  EXPECT_EQ(f->Channel, 3);
  // F1 is the help command under the menu id, mode 2.
  const auto& keys = t.Layout()->HotKeys();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0].commandId, 830303);
  EXPECT_EQ(keys[0].key, VK_F1);
  EXPECT_EQ(keys[0].mode, 2);
  EXPECT_TRUE(t.PressHotKey(VK_F1));
  EXPECT_EQ(t.host->help.shown, (std::vector<std::int32_t>{830303}));
}

TEST(AppForm, MenuIdOfALayoutNameWithoutNumberIsZero) {
  th::TestHost t;
  host::LayoutWindow* l = t.Layout(1);
  l->SetName("Mabc");
  auto* f = TAppForm::CreateForm<TfrmRimofc>(l);
  l->Embed(f);
  EXPECT_EQ(f->GetCommonInfo().MenuId, 0);
}

TEST(AppForm, DefaultsAndNumbersThatAreNot) {
  host::HostProfile p = host::HostProfile::Sample();
  for (auto& [k, v] : p.personal) {
    if (k == "LoginType" || k == "OperatorKind" || k == "ClientInput") v = "";
    if (k == "BranchNo" || k == "SysID") v = "x8";
  }
  th::TestHost t(p);
  auto* f = t.Open<TfrmRimofc>();
  TRCommonInfo c = f->GetCommonInfo();
  EXPECT_EQ(c.LoginType, '1');
  EXPECT_EQ(c.OperatorKind, '0');
  EXPECT_EQ(c.ClientInput, '0');
  EXPECT_EQ(c.BranchNo, 0);
  EXPECT_EQ(c.SysID, 0);
}

TEST(AppForm, PooledObjectsGoBackInOrder) {
  th::TestHost t;
  auto* f = t.Open<TfrmRimofc>();
  // Taken out of order, cached, and given back W4 packer, W4 reader, packer, reader.
  IBizUnpacker* r = f->GetBizUnpacker();
  IBizPacker* p = f->GetBizPacker();
  EXPECT_EQ(f->GetBizPacker(), p);
  EXPECT_EQ(f->GetBizUnpacker(), r);
  EXPECT_EQ(f->GetCommUnpacker(), f->GetW4Unpacker());
  EXPECT_EQ(f->GetCommPacker(), f->GetW4Packer());
  EXPECT_EQ(f->GetComm(), f->GetW4Comm());
  EXPECT_EQ(f->GetW4Comm(), &t.host->channel);
  EXPECT_EQ(t.host->pool.Outstanding(), 4);
  TComponent::Free(f);
  EXPECT_EQ(t.host->pool.Outstanding(), 0);
  EXPECT_EQ(t.host->pool.ReturnOrder(), (std::vector<std::string>{"TW4CommDataPacker", "TW4CommDataUnpacker",
                                                                   "TBiz2Packer", "TBiz2Unpacker"}));
  // The help command was withdrawn too.
  EXPECT_TRUE(t.Layout()->HotKeys().empty());
}

TEST(AppForm, MissingServicesGiveNullAndAreAskedAgain) {
  th::TestHost t;
  auto* f = probe::OpenPlain(t);
  t.host->Services().Remove("ObjectPool");
  t.host->Services().lookups.clear();
  // The pool was not asked for yet: a fresh window finds none.
  auto* g = probe::OpenPlain(t);
  EXPECT_EQ(g->GetBizPacker(), nullptr);
  EXPECT_EQ(g->GetBizPacker(), nullptr);
  EXPECT_EQ(std::count(t.host->Services().lookups.begin(), t.host->Services().lookups.end(), "ObjectPool"), 2);
  (void)f;
}

TEST(AppForm, PageActivationGoesToTheUIManager) {
  th::TestHost t;
  t.Open<TfrmRimofc>();
  t.Layout()->ActivatePage(0);
  ASSERT_EQ(t.host->uiManage.inputModes.size(), 1u);
  EXPECT_EQ(t.host->uiManage.inputModes[0], '0');
  EXPECT_EQ(t.host->uiManage.dictionaries[0], &t.host->dictionary);
  ASSERT_EQ(t.host->uiManage.forms.size(), 1u);
  EXPECT_EQ(t.host->uiManage.forms[0], nullptr);
}

TEST(AppForm, OpenLayoutById) {
  th::TestHost t;
  auto* f = t.Open<TfrmRimofc>();
  ILayoutForm* l = nullptr;
  f->OpenBizLayoutFormById(4200, l);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetForm()->Name(), "M4200");
  t.host->Services().Remove("OpenBizLayOutFormByID");
  f->OpenBizLayoutFormById(4200, l);
  EXPECT_EQ(l, nullptr);
}
