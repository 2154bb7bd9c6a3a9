/*
 * Checks how a layout text becomes a live form. ParseLayout turns the text into a tree, and
 * LoadLayout builds the components from it through a class registry, then ties them to the fields
 * and handlers the form declared in DeclareLayout. Most tests start from one sample text, kLayout,
 * and change a single spot with Replace, so a result can be traced to that change. The last tests
 * cover the parser's errors and a bundle that holds several layouts, looked up by form class.
 */
#include <gtest/gtest.h>

#include "forms/form.h"
#include "forms/layout.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"

namespace {

class TfrmSample : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TfrmSample"; }
  // Links names in the layout text to members of this class. Field has the load fill the pointer
  // with the component of that name and checks its class; On offers a method under the name an
  // event property uses. A declared field that the layout lacks makes the load fail.
  void DeclareLayout(THandlerTable& t) override {
    t.Field("btnOK", btnOK);
    t.Field("hedCode", hedCode);
    t.On("btnOKClick", this, &TfrmSample::btnOKClick);
    t.On("hedCodeValidate", this, &TfrmSample::hedCodeValidate);
    t.On("FormShow", this, &TfrmSample::FormShow);
  }
  void btnOKClick(TComponent*) { ++clicks; }
  // Takes an extra accept argument, so it fits OnValidate but not OnClick; the mismatch test below
  // relies on that.
  void hedCodeValidate(TComponent*, bool& accept) { accept = hedCode->Text() == "600000"; }
  void FormShow(TComponent*) { ++shows; }
  // Null until LoadLayout has filled them; the components belong to the form.
  TQd08BitBtn* btnOK = nullptr;
  TQd08Edit* hedCode = nullptr;
  int clicks = 0, shows = 0;
};

// Covers the text rules in one go: '+' joins two pieces, a doubled quote stands for one, #13 is a
// character by its number, and parentheses hold a list. Both buttons use btnOKClick on purpose.
// Changing a name here can break the Replace calls below, which search for exact pieces.
const char* kLayout = R"(// a sample window
object frmSample: TfrmSample
  Caption = '样例' + '窗口'
  OnShow = FormShow
  object pnlMain: TPanel
    Align = alClient
    object hedCode: TQd08Edit
      MaxLength = 8
      Style = esString
      Hint = 'it''s'
      OnValidate = hedCodeValidate
    end
    object hcmb: TQd08ComboBox
      Items = ('2|深圳A股' '9|特转A')
      ItemIndex = 1
    end
  end
  object btnOK: TQd08BitBtn
    Caption = '确定'#13'!'
    OnClick = btnOKClick
  end
  object SpeedButton1: TSpeedButton
    Caption = '>>'
    Flat = True
    OnClick = btnOKClick
  end
end
)";

// Changes the first occurrence only. from must be present: otherwise find gives npos and
// std::string::replace throws out_of_range, which stops a test whose search text no longer
// matches.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

}  // namespace

TEST(Layout, BuildsTheFormAndBindsHandlersAndFields) {
  TfrmSample f(nullptr);
  f.LoadLayout(ParseLayout(kLayout, "sample"), TClassRegistry::Standard());
  EXPECT_EQ(f.Name(), "frmSample");
  EXPECT_EQ(f.Caption(), "样例窗口");
  ASSERT_NE(f.hedCode, nullptr);
  // Nesting in the text sets the parent, while the form itself owns the components at every depth.
  EXPECT_EQ(f.hedCode->Parent()->Name(), "pnlMain");
  EXPECT_EQ(f.hedCode->Owner(), &f);
  EXPECT_EQ(f.hedCode->Hint(), "it's");
  EXPECT_EQ(f.btnOK->Caption(), "确定\r!");
  // ItemIndex = 1 is the second entry, '9|特转A', whose value is the part before the bar.
  EXPECT_EQ(dynamic_cast<TQd08ComboBox*>(f.FindComponent("hcmb"))->Value(), "9");
  f.btnOK->Click();
  EXPECT_EQ(f.clicks, 1);
  auto* speed = dynamic_cast<TSpeedButton*>(f.FindComponent("SpeedButton1"));
  ASSERT_NE(speed, nullptr);
  EXPECT_TRUE(speed->Flat);
  // The second button shares the handler, so the same counter goes from 1 to 2.
  speed->Click();
  EXPECT_EQ(f.clicks, 2);
  f.hedCode->SetText("600000");
  EXPECT_TRUE(f.hedCode->Validate());
  f.Show();
  EXPECT_EQ(f.shows, 1);
}

TEST(Layout, SectionsAndColumnsMayNameTheirAlignment) {
  TfrmSample f(nullptr);
  // Puts two more controls in front of btnOK. The rest of the layout stays, since the form still
  // needs its declared fields.
  f.LoadLayout(ParseLayout(Replace(kLayout, "  object btnOK:", R"(  object hdc: TQd08HeaderControl
    Sections = ('a:60:taRightJustify' 'b:72:taCenter' 'c:80' 'd' 'e:f')
  end
  object lv: TQd08ListView
    Columns = ('x:88:taRightJustify' 'y')
  end
  object btnOK:)"),
                           "sample"),
               TClassRegistry::Standard());
  // Entries read as text, width and alignment split by colons, the last two optional.
  const auto& s = dynamic_cast<TQd08HeaderControl*>(f.FindComponent("hdc"))->Sections;
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].Text, "a");
  EXPECT_EQ(s[0].Width, 60);
  EXPECT_EQ(s[0].Alignment, TAlignment::taRightJustify);
  EXPECT_EQ(s[1].Alignment, TAlignment::taCenter);
  EXPECT_EQ(s[2].Width, 80);
  EXPECT_EQ(s[2].Alignment, TAlignment::taLeftJustify);
  EXPECT_EQ(s[3].Text, "d");
  // "f" is not a width, so the colon is taken as part of the text and nothing is cut off.
  EXPECT_EQ(s[4].Text, "e:f");
  const auto& c = dynamic_cast<TQd08ListView*>(f.FindComponent("lv"))->Columns;
  EXPECT_EQ(c[0].Caption, "x");
  EXPECT_EQ(c[0].Width, 88);
  EXPECT_EQ(c[0].Alignment, TAlignment::taRightJustify);
  EXPECT_EQ(c[1].Alignment, TAlignment::taLeftJustify);
}

TEST(Layout, FailsLoudlyWhenFormAndLayoutDisagree) {
  // Each case breaks the sample in one place and names a piece of the message expected. "OnClick =
  // btnOKClick" occurs twice; the change hits btnOK, the first.
  struct Case {
    std::string text;
    std::string expect;
  } cases[] = {
      {Replace(kLayout, "TQd08BitBtn", "TNoSuchButton"), "unknown component class TNoSuchButton"},
      {Replace(kLayout, "OnClick = btnOKClick", "OnClick = btnMissing"), "unknown handler btnMissing"},
      {Replace(kLayout, "OnClick = btnOKClick", "OnClick = hedCodeValidate"), "does not fit its event"},
      {Replace(kLayout, "MaxLength = 8", "MaxLen = 8"), "no such property"},
      {Replace(kLayout, "object btnOK: TQd08BitBtn", "object btnOther: TQd08BitBtn"), "has no component btnOK"},
      {Replace(kLayout, "object btnOK: TQd08BitBtn", "object btnOK: TButton"), "not of the expected class"},
      {Replace(kLayout, "object hcmb:", "object hedCode:"), "duplicate name"},
      {Replace(kLayout, "frmSample: TfrmSample", "frmSample: TfrmOther"), "the layout is for TfrmOther"},
  };
  for (const auto& c : cases) {
    // A new form for each case, so a load that failed halfway leaves nothing behind for the next.
    TfrmSample f(nullptr);
    try {
      f.LoadLayout(ParseLayout(c.text, "sample"), TClassRegistry::Standard());
      // Reached when the load wrongly succeeds. ADD_FAILURE notes it and lets the remaining cases
      // run.
      ADD_FAILURE() << "loaded: " << c.expect;
    } catch (const rt::Exception& e) {
      EXPECT_NE(e.Message().find(c.expect), std::string::npos) << e.Message();
    }
  }
}

TEST(Layout, ParseErrorsNameTheLine) {
  try {
    ParseLayout("object a: TForm\n  Caption = 'open\nend\n", "x.layout");
    FAIL();
  } catch (const rt::Exception& e) {
    EXPECT_EQ(e.Message(), "x.layout:2: unterminated text");
  }
  // An object without its end and an empty text both raise; neither gives an empty layout.
  EXPECT_THROW(ParseLayout("object a: TForm\n", "x"), rt::Exception);
  EXPECT_THROW(ParseLayout("", "x"), rt::Exception);
}

TEST(Layout, BundleHoldsOneLayoutPerClass) {
  TLayoutBundle b;
  // One text may hold several top-level objects. They are found by class name, TfrmB, not by
  // object name, b.
  b.AddText("object a: TfrmA\nend\nobject b: TfrmB\n Caption = 'B'\nend\n", "bundle");
  EXPECT_EQ(b.Size(), 2u);
  ASSERT_NE(b.Find("TfrmB"), nullptr);
  EXPECT_EQ(b.Find("TfrmB")->Prop("Caption")->s, "B");
  EXPECT_EQ(b.Find("TfrmC"), nullptr);
  // A file that cannot be read gives false, not an exception.
  EXPECT_FALSE(b.LoadFile("/nonexistent/bundle.layouts"));
}
