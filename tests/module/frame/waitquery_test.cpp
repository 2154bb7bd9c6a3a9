#include "frame/waitquery.h"

#include <gtest/gtest.h>

#include "fundbiz/rimocd.h"
#include "test_host.h"

namespace {

const char* kDefault = "正在查询，请稍等......";

class WaitBox : public ::testing::Test {
 protected:
  ~WaitBox() override { HideWaitQuery(); }
  th::TestHost t;
};

TEST_F(WaitBox, CoversTheActiveWindowUntilHidden) {
  host::LayoutWindow* l = t.Layout();
  auto* w = t.Open<TfrmRimocd>();  // embedded: the layout window stays the active one
  ASSERT_EQ(Screen().ActiveForm(), l);

  ShowWaitQuery("正在查询委托，请稍等......", 1);
  TfrmWaitQuery* box = WaitQuery();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Owner(), l);
  EXPECT_EQ(box->Covered(), l);
  EXPECT_TRUE(box->Visible());
  EXPECT_EQ(Screen().ActiveForm(), box);
  EXPECT_EQ(box->Caption(), "正在查询委托，请稍等......");
  EXPECT_EQ(box->Label1->Caption(), "正在查询委托，请稍等......");
  EXPECT_EQ(box->Label2->Caption(), "正在查询委托，请稍等......");
  EXPECT_FALSE(l->Enabled());
  // The animation is named after the host folder's file and never played.
  EXPECT_EQ(box->Animate1->FileName, t.dir.Path() + "/Wait.avi");
  EXPECT_FALSE(box->Animate1->Active);
  EXPECT_EQ(l->FindComponent("frmWaitQuery"), box);

  HideWaitQuery();
  EXPECT_EQ(WaitQuery(), nullptr);
  EXPECT_TRUE(l->Enabled());
  EXPECT_EQ(Screen().ActiveForm(), l);
  EXPECT_EQ(l->FindComponent("frmWaitQuery"), nullptr);
  EXPECT_TRUE(w->Enabled());
}

TEST_F(WaitBox, LayoutIsAShadowedTextOverAnAnimation) {
  t.Layout();
  ShowWaitQuery(kDefault, 0);
  TfrmWaitQuery* box = WaitQuery();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->BorderStyle, TBorderStyle::bsNone);
  EXPECT_TRUE(box->BorderIcons.empty());
  for (TLabel* label : {box->Label1, box->Label2}) {
    EXPECT_EQ(label->Font.Name, "楷体_GB2312");
    EXPECT_EQ(label->Font.Height, -24);
    EXPECT_TRUE(label->Font.Bold);
    EXPECT_EQ(label->Color, 0x3080B);
    EXPECT_TRUE(label->Transparent);
  }
  EXPECT_EQ(box->Label2->Left, box->Label1->Left + 1);
  EXPECT_EQ(box->Label2->Top, box->Label1->Top);
  EXPECT_GT(box->Animate1->Top, box->Label1->Top + box->Label1->Height - 1);
  EXPECT_EQ(box->Animate1->StopFrame, 60);
}

TEST_F(WaitBox, LabelColoursByStyle) {
  t.Layout();
  struct {
    int style;
    TColor label1, label2;
  } cases[] = {{2, clBlack, clMaroon}, {0, clWhite, clBlue}, {1, clWhite, clBlue}, {3, clWhite, clBlue},
               {2, clBlack, clMaroon}};
  // One box throughout: a box shown already takes each new style's colours.
  for (const auto& c : cases) {
    ShowWaitQuery(kDefault, c.style);
    ASSERT_NE(WaitQuery(), nullptr);
    EXPECT_EQ(WaitQuery()->Style(), c.style);
    EXPECT_EQ(WaitQuery()->Label1->Font.Color, c.label1) << c.style;
    EXPECT_EQ(WaitQuery()->Label2->Font.Color, c.label2) << c.style;
  }
}

TEST_F(WaitBox, ASecondShowReusesTheBoxWithTheNewText) {
  host::LayoutWindow* l = t.Layout();
  ShowWaitQuery("第一次", 1);
  TfrmWaitQuery* box = WaitQuery();
  ShowWaitQueryFor(nullptr, "第二次", 2);  // the box is the active window now
  EXPECT_EQ(WaitQuery(), box);
  EXPECT_EQ(box->Caption(), "第二次");
  EXPECT_EQ(box->Label1->Caption(), "第二次");
  EXPECT_EQ(box->Label2->Caption(), "第二次");
  EXPECT_EQ(box->Covered(), l);
  EXPECT_FALSE(l->Enabled());
  int boxes = 0;
  for (TCustomForm* f : Screen().Forms()) boxes += dynamic_cast<TfrmWaitQuery*>(f) != nullptr;
  EXPECT_EQ(boxes, 1);

  HideWaitQuery();
  EXPECT_TRUE(l->Enabled());
  EXPECT_EQ(Screen().ActiveForm(), l);
}

TEST_F(WaitBox, ShownAgainFromAnotherWindowEnablesTheFirstOne) {
  host::LayoutWindow* first = t.Layout(830303);
  host::LayoutWindow* second = t.Layout(830304);
  Screen().Activate(first);
  ShowWaitQuery("查询一", 1);
  TfrmWaitQuery* box = WaitQuery();
  EXPECT_FALSE(first->Enabled());

  Screen().Activate(second);  // the operator turns to the other window
  ShowWaitQuery("查询二", 1);
  EXPECT_EQ(WaitQuery(), box);
  EXPECT_EQ(box->Covered(), second);
  EXPECT_TRUE(first->Enabled());
  EXPECT_FALSE(second->Enabled());
  EXPECT_EQ(box->Caption(), "查询二");

  HideWaitQuery();
  EXPECT_TRUE(first->Enabled());
  EXPECT_TRUE(second->Enabled());
  EXPECT_EQ(Screen().ActiveForm(), second);
}

TEST_F(WaitBox, HideWithoutABoxDoesNothing) {
  host::LayoutWindow* l = t.Layout();
  l->SetEnabled(false);  // disabled by somebody else
  HideWaitQuery();
  EXPECT_FALSE(l->Enabled());
  EXPECT_EQ(Screen().ActiveForm(), l);
  EXPECT_EQ(WaitQuery(), nullptr);
}

TEST_F(WaitBox, NothingWithoutAnActiveWindow) {
  ASSERT_EQ(Screen().ActiveForm(), nullptr);
  ShowWaitQuery(kDefault, 1);
  EXPECT_EQ(WaitQuery(), nullptr);
}

TEST_F(WaitBox, GoesWithItsOwnerAndFreesTheWindowItCovers) {
  host::LayoutWindow* first = t.Layout(830303);
  host::LayoutWindow* second = t.Layout(830304);
  Screen().Activate(first);
  ShowWaitQuery("查询一", 1);  // owned by the first window
  Screen().Activate(second);
  ShowWaitQuery("查询二", 1);  // now covering the second
  t.host->CloseLayout(first);
  EXPECT_EQ(WaitQuery(), nullptr);
  EXPECT_TRUE(second->Enabled());
  HideWaitQuery();  // nothing left to hide
  EXPECT_TRUE(second->Enabled());
}

TEST_F(WaitBox, TheCoveredWindowMayCloseWhileShown) {
  host::LayoutWindow* first = t.Layout(830303);
  host::LayoutWindow* second = t.Layout(830304);
  // The box belongs to the first window but covers the second, which closes.
  Screen().Activate(first);
  ShowWaitQuery("查询一", 1);
  Screen().Activate(second);
  ShowWaitQuery("查询二", 1);
  t.host->CloseLayout(second);
  ASSERT_NE(WaitQuery(), nullptr);
  EXPECT_EQ(WaitQuery()->Covered(), nullptr);
  HideWaitQuery();
  EXPECT_EQ(WaitQuery(), nullptr);
  EXPECT_TRUE(first->Enabled());
}

}  // namespace
