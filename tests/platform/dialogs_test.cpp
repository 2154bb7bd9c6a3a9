/*
 * Loads a small form from layout text and checks the properties of its edit and save dialog, then
 * runs the dialog against scripted answers. The fixture installs the scripted driver in the shared
 * application object, and Load builds the form the tests use.
 */
#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/layout.h"
#include "forms/stdctrls.h"
#include "scripted_ui.h"

namespace {

class TfrmBox : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  const char* ClassName() const override { return "TfrmBox"; }
  // The names tie the layout's objects to the fields, so they have to match those in kLayout.
  void DeclareLayout(THandlerTable& t) override {
    t.Field("rtfText", rtfText);
    t.Field("dlgSave", dlgSave);
  }
  TRichEdit* rtfText = nullptr;
  TSaveDialog* dlgSave = nullptr;
};

const char* kLayout = R"(object frmBox: TfrmBox
  WindowState = wsMaximized
  object rtfText: TRichEdit
    Align = alClient
    Font.Charset = GB2312_CHARSET
    ReadOnly = True
    WordWrap = False
    PlainText = True
  end
  object dlgSave: TSaveDialog
    DefaultExt = 'txt'
    FileName = 'temp.txt'
    Filter = '文本文件|*.txt'
    Options = [ofHideReadOnly, ofNoChangeDir, ofEnableSizing]
  end
end
)";

struct Dialogs : ::testing::Test {
  void SetUp() override { Application().SetUIDriver(&ui); }
  void TearDown() override {
    // The form goes while the driver is still installed; the driver is a member of the fixture and
    // must be taken out before it dies.
    TComponent::Free(form);
    Application().SetUIDriver(nullptr);
  }
  // TearDown frees just the form stored last, so call this once a test.
  TfrmBox* Load() {
    form = new TfrmBox(nullptr);
    form->LoadLayout(ParseLayout(kLayout, "box"), TClassRegistry::Standard());
    return form;
  }
  th::ScriptedUI ui;
  TfrmBox* form = nullptr;
};

}  // namespace

TEST_F(Dialogs, RichEditAndSaveDialogTakeTheirLayoutProperties) {
  TfrmBox* f = Load();
  EXPECT_EQ(f->WindowState, "wsMaximized");
  EXPECT_EQ(f->rtfText->Align, "alClient");
  EXPECT_FALSE(f->rtfText->WordWrap);
  EXPECT_TRUE(f->rtfText->ReadOnly);
  EXPECT_EQ(f->dlgSave->DefaultExt, "txt");
  EXPECT_EQ(f->dlgSave->Filter, "文本文件|*.txt");
  EXPECT_EQ(f->dlgSave->Options.size(), 3u);
}

TEST_F(Dialogs, SaveDialogAsksTheDriverAndAddsTheDefaultExtension) {
  TfrmBox* f = Load();
  // A path without an extension gets DefaultExt, one with its own keeps it, and an empty answer
  // cancels.
  ui.AnswerPath("/tmp/out").AnswerPath("/tmp/out.lst").AnswerPath("");
  ASSERT_TRUE(f->dlgSave->Execute());
  EXPECT_EQ(f->dlgSave->FileName, "/tmp/out.txt");
  ASSERT_TRUE(f->dlgSave->Execute());
  EXPECT_EQ(f->dlgSave->FileName, "/tmp/out.lst");
  EXPECT_FALSE(f->dlgSave->Execute());  // cancelled: the name stays
  EXPECT_EQ(f->dlgSave->FileName, "/tmp/out.lst");
}
