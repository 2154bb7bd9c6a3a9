// The identity verification dialog: identity cards read by the timer or with
// the account, certificates of institutions, the client photo and the buttons.
#include "services/qpass.h"

#include <gtest/gtest.h>

#include "forms/application.h"
#include "locked_file.h"
#include "verify_fixture.h"

namespace {

using host::Reply;
using host::RowsOf;
using vf::VerifyTest;

// TColor keeps red in the lowest byte, so 255 is full red and 32768 (0x8000) is a medium green.
constexpr TColor kRed = 255;
constexpr TColor kGreen = 32768;

std::string Message(TCustomForm& f) { return th::Text(&f, "lblCheck_Message"); }
TColor MessageColor(TCustomForm& f) { return th::Get<TLabel>(&f, "lblCheck_Message").Font.Color; }
bool TimerOn(TCustomForm& f) { return th::Get<TTimer>(&f, "tmrIDCard").Enabled(); }

// The button's own click ends the dialog, so mrNone is returned to add no result. Returning
// mrCancel instead stands for the system button, as the last test does.
int PressCancel(TCustomForm& f) {
  th::Click(&f, "btnCancel");
  return mrNone;
}

// The reader is installed with no overrides, which gives a card that matches the fixture's client.
// It has to be there before a dialog opens, hence the constructor.
struct CardTest : VerifyTest {
  explicit CardTest(int menuId = vf::kMenu) : VerifyTest(menuId) { InstallReader({}); }
};

struct PasswordMenuCard : CardTest {
  PasswordMenuCard() : CardTest(140216) {}
};

// The handler runs inside CrossBranch while the dialog is open. What it copies into the locals is
// compared after the call returns, when the dialog's controls can no longer be read.
TEST_F(PasswordMenuCard, AMatchingCardAloneVerifiesTheClient) {
  std::vector<std::string> items;
  // Each flag starts as the opposite of what is expected below, so a handler that was not run
  // cannot pass.
  bool comboEnabled = true, passwordEnabled = true, passwordShown = true, timerAtShow = false;
  std::vector<std::string> card;
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    items = th::Get<TQd08ComboBox>(&f, "hcmbjudgetype").Items.Lines();
    EXPECT_EQ(th::Text(&f, "hcmbjudgetype"), "1|第二代身份证读卡");
    comboEnabled = th::Get<TQd08ComboBox>(&f, "hcmbjudgetype").Enabled();
    passwordEnabled = th::Get<TQd08PassEdit>(&f, "hedPassword").Enabled();
    passwordShown = th::Get<TQd08PassEdit>(&f, "hedPassword").Visible();
    timerAtShow = TimerOn(f);
    // '1' is the unverified outcome the dialog opens with; '0' after the tick means the client is
    // verified.
    EXPECT_EQ(QPassResult().CheckResult, '1');
    // One tick does the whole round: it reads the card, sends it with 143053, compares name and
    // number with the client and, on a match, stops the timer.
    Tick();
    // The first ten labels show the card, with the birth date split into year, month and day; the
    // last four show the client's branch, number, name and identity number.
    for (const char* name : {"lblIdName", "lblGender", "lblNation", "lblYear", "lblMonth", "lblDay", "lblAddress",
                             "lblIdNo", "lblBegin", "lblEnd", "lblBranchName", "lblClient_Id", "lblClientName",
                             "lblId_No"})
      card.push_back(th::Text(&f, name));
    EXPECT_EQ(Message(f), "身份信息校验通过！");
    EXPECT_EQ(MessageColor(f), kGreen);
    EXPECT_FALSE(TimerOn(f));
    EXPECT_TRUE(QPassState().IdentityMatched);
    th::Click(&f, "btnOk");
    EXPECT_EQ(f.ModalResult(), mrOk);
    return mrNone;
  });
  EXPECT_TRUE(CrossBranch());
  EXPECT_EQ(items, (std::vector<std::string>{"1|第二代身份证读卡"}));
  EXPECT_FALSE(comboEnabled);
  EXPECT_FALSE(passwordEnabled);
  EXPECT_FALSE(passwordShown);
  EXPECT_TRUE(timerAtShow);
  EXPECT_EQ(card, (std::vector<std::string>{"王五", "男", "汉", "1990", "01", "01", "北京市", vf::kIdNo, "2010.01.01",
                                            "2030.01.01", "异地营业部", "C020", "王五", vf::kIdNo}));
  // No password was typed, so the kind stays '0' even though the verification succeeded.
  EXPECT_EQ(QPassResult().PasswordKind, '0');
  EXPECT_EQ(QPassResult().CheckResult, '0');
  EXPECT_TRUE(t.ui.dialogs.empty());
  // The card read was sent for the client.
  EXPECT_EQ(t.backend.Last(143053).Str("client_id"), "C020");
  EXPECT_EQ(t.backend.Count(120000), 0);
  // A card is no password: the function's own is still asked.
  t.ui.OnModal("TframeQPASS", PressCancel);
  TQPassResult r;
  VerifyClientPassword(w, vf::kFunction, "C020", "20001", 0, "", r);
  // The second modal is the password dialog for vf::kFunction: a card match is not carried over as
  // a password, so the operator is asked again.
  EXPECT_EQ(t.ui.modals.size(), 2u);
}

// PutCard overrides single fields of the matching card, so each case differs from the client just
// where it says: number, name, or both. A mismatch leaves the timer on, so the operator can simply
// lay down another card.
TEST_F(CardTest, AForeignCardKeepsTheTimerPolling) {
  struct Case {
    std::map<std::string, std::string> card;
    std::string message;
  };
  const Case cases[] = {
      {{{"id", "110101199001019999"}}, "读卡身份证号与客户开户身份证号不一致！"},
      {{{"name", "赵六"}}, "读卡姓名与客户全称不一致！"},
      {{{"name", "赵六"}, {"id", "110101199001019999"}}, "读卡姓名、身份证号与客户开户全称、身份证号不一致！"},
  };
  std::vector<std::string> messages;
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    // With a function that needs a password the list holds two ways: entry 0 is the password and
    // entry 1 the card.
    th::Choose(&f, "hcmbjudgetype", 1);
    EXPECT_EQ(Message(f), "请先刷二代身份证！");
    EXPECT_EQ(MessageColor(f), kRed);
    EXPECT_TRUE(TimerOn(f));
    // The function needs its password: it can be typed beside the card.
    EXPECT_TRUE(th::Get<TQd08PassEdit>(&f, "hedPassword").Enabled());
    for (const Case& c : cases) {
      PutCard(c.card);
      Tick();
      messages.push_back(Message(f));
      EXPECT_EQ(MessageColor(f), kRed);
      EXPECT_TRUE(TimerOn(f));
      EXPECT_FALSE(QPassState().IdentityMatched);
    }
    // OK names what differs.
    th::Click(&f, "btnOk");
    EXPECT_EQ(f.ModalResult(), mrNone);
    // No card on the reader: nothing is read.
    PutCard({{"authenticate", "0"}});
    // Each card read sends 143053, so an unchanged count proves that the tick stopped at the
    // failed authentication.
    const int uploads = t.backend.Count(143053);
    Tick();
    EXPECT_EQ(t.backend.Count(143053), uploads);
    // The right card at last.
    PutCard({});
    Tick();
    EXPECT_EQ(Message(f), "身份信息校验通过！");
    EXPECT_FALSE(TimerOn(f));
    // The function needs a password of its own: the card does not show the client.
    EXPECT_EQ(th::Text(&f, "lblClient_Id"), "");
    // The card matched, yet the outcome stays '1', because this function is not verified until its
    // password is too.
    EXPECT_EQ(QPassResult().CheckResult, '1');
    // Back to the password: the timer stops and the message goes.
    th::Choose(&f, "hcmbjudgetype", 0);
    EXPECT_FALSE(TimerOn(f));
    EXPECT_EQ(Message(f), "");
    return PressCancel(f);
  });
  EXPECT_FALSE(CrossBranch());
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.message);
  EXPECT_EQ(messages, expected);
  // Three mismatching ticks but one box: the timer writes to the label alone and the box comes
  // from the OK click. A box per tick would pile up while the timer polls.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"读卡姓名、身份证号与客户开户全称、身份证号不一致！"}));
  EXPECT_EQ(QPassResult().Cancelled, 1);
}

// Setting 1403 makes the card compulsory. The choice of method is then hidden, and the order is
// fixed: card first, then password, then OK. It is set before the dialog opens, which already
// shows the prompt and polls.
TEST_F(CardTest, WithCardsRequiredOkAndThePasswordWaitForTheCard) {
  Configs({{1403, "1"}});
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    EXPECT_EQ(Message(f), "请先刷二代身份证！");
    EXPECT_TRUE(TimerOn(f));
    EXPECT_FALSE(th::Get<TQd08ComboBox>(&f, "hcmbjudgetype").Visible());
    EXPECT_TRUE(th::Get<TQd08PassEdit>(&f, "hedPassword").Enabled());
    th::Click(&f, "btnOk");
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"请先刷二代身份证！"}));
    // The password waits for the card.
    EXPECT_FALSE(th::Enter(&f, "hedPassword", "123456"));
    EXPECT_EQ(th::Text(&f, "hedPassword"), "");
    // Shown() returns the texts since its previous call, so this is a second box with the same
    // wording, raised by the password edit and not by OK.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"请先刷二代身份证！"}));
    EXPECT_EQ(t.backend.Count(120000), 0);
    Tick();
    // The same password is accepted now because the tick above matched the card.
    EXPECT_TRUE(th::Enter(&f, "hedPassword", "123456"));
    EXPECT_EQ(QPassResult().PasswordKind, '2');
    th::Click(&f, "btnOk");
    EXPECT_EQ(f.ModalResult(), mrOk);
    return mrNone;
  });
  EXPECT_TRUE(CrossBranch(vf::kFundFunction));
  EXPECT_EQ(t.backend.Last(120000).Str("password_type"), "2");
  // The trade password verified in the dialog stands for a trade-password function.
  TQPassResult r;
  VerifyClientPassword(w, vf::kFunction, "C020", "20001", 0, "", r);
  // Still one modal: the verification took its '0' from the stored result of the first dialog and
  // did not ask again.
  EXPECT_EQ(t.ui.modals.size(), 1u);
  EXPECT_EQ(r.CheckResult, '0');
}

// A window has one request under way at a time. A tick that falls into the wait is skipped without
// a read, a box or a change of the label, and the timer stays on so that the next tick does the
// work.
TEST_F(CardTest, TheTimerWaitsWhileTheWindowWaitsForAnAnswer) {
  Configs({{1403, "1"}});
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    // The tick is fired from inside the wait; after it the same call is made with the window idle,
    // so the two counts, 0 and 1, differ by the wait alone.
    svc::WhileWaiting(t, w, [&] { Tick(); });
    EXPECT_EQ(t.backend.Count(143053), 0);
    EXPECT_EQ(Message(f), "请先刷二代身份证！");
    EXPECT_TRUE(TimerOn(f));
    Tick();
    EXPECT_EQ(t.backend.Count(143053), 1);
    EXPECT_EQ(Message(f), "身份信息校验通过！");
    return PressCancel(f);
  });
  EXPECT_FALSE(CrossBranch());
  // No box said the window was busy.
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(CardTest, TheTimerWaitsWhileTheWindowWaitsForAFileLock) {
  Configs({{1403, "1"}});
  const std::string file = th::LockedFile::MakeTable(t.dir.File("table.dbf"));
  // Holds the lock from the start, so the Open in the handler has to wait until the second queued
  // step releases it.
  th::LockedFile other(file);
  int closes = 0;
  w->OnClose = [&](TComponent*, TCloseAction&) { ++closes; };
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    // The operation writes a table another program holds locked; meanwhile a
    // second passes and the window is asked to close.
    t.Later([&] {
      Tick();
      Application().PostMessage(w->Handle(), WM_CLOSE, 0, 0);
    });
    t.Later([&] { other.Release(); });
    {
      TQdDBF table;
      table.SetFileName(file);
      table.Open();
    }
    EXPECT_EQ(t.backend.Count(143053), 0);
    EXPECT_EQ(Message(f), "请先刷二代身份证！");
    Tick();
    EXPECT_EQ(t.backend.Count(143053), 1);
    // The close request was posted during the wait, but the window must not close under an open
    // dialog and a running operation.
    EXPECT_EQ(closes, 0);
    return PressCancel(f);
  });
  {
    // The account edit's validation that asks for the card.
    TBusiForm::TOperation validation(w);
    EXPECT_FALSE(CrossBranch());
  }
  EXPECT_TRUE(t.ui.dialogs.empty());
  t.Pump();
  EXPECT_EQ(closes, 1);
}

TEST_F(CardTest, ACardReadWithTheAccountIsComparedWhenTheDialogOpens) {
  auto* edit = new TQd08IDEdit(w);
  edit->SetInputKind(0);
  // Covers the forms a date can have: the birth date with dots is split into three labels,
  // "20100101" is shown as 2010.01.01, and "长期", a card without an end, as 3000.12.31.
  edit->CardData = TIdCardData{"王五", "男", "汉", "1990.01.01", "北京市", vf::kIdNo, "北京市公安局", "20100101", "长期"};
  TFund fund(w);
  // An assertion and not an expectation, because the cases below compare the card with the client
  // of this account and mean nothing without it.
  ASSERT_TRUE(fund.LocateAccount('1', "1", " ", "20001", true));

  struct Case {
    const char* what;
    int functionId;
    std::string name;
    bool verified, passwordShown;
    std::string message;
  };
  // The card is compared before the operator does anything. A match verifies the client where the
  // function has no password of its own; otherwise the password edit appears. A mismatch leaves
  // the client unverified and offers no password. The success text here has no exclamation mark,
  // unlike the one after a timer read.
  const Case cases[] = {
      {"no password of its own: the card verifies", vf::kNoPassword, "王五", true, false, "身份信息校验通过"},
      {"a password of its own is asked", vf::kFunction, "王五", false, true, "身份信息校验通过"},
      {"another name", vf::kNoPassword, "赵六", false, false, "读卡姓名与客户全称不一致！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The state outlives the dialog, so without the reset a verified case would carry over into
    // the next one.
    ResetQPassState();
    edit->CardData.Name = c.name;
    std::vector<std::string> card;
    bool shown = false;
    std::string message;
    char checkResult = ' ';
    t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
      for (const char* name : {"lblIdName", "lblGender", "lblYear", "lblMonth", "lblDay", "lblBegin", "lblEnd"})
        card.push_back(th::Text(&f, name));
      shown = th::Get<TQd08PassEdit>(&f, "hedPassword").Visible();
      message = Message(f);
      // Read before the cancel, which makes the call return false even where the card had verified
      // the client.
      checkResult = QPassResult().CheckResult;
      // The card is already known, so nothing is polled.
      EXPECT_FALSE(TimerOn(f));
      return PressCancel(f);
    });
    EXPECT_FALSE(CheckCrossBranchBusiness(w, edit, c.functionId, &fund, " ", 0));
    EXPECT_EQ(card, (std::vector<std::string>{c.name, "男", "1990", "01", "01", "2010.01.01", "3000.12.31"}));
    EXPECT_EQ(shown, c.passwordShown);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(checkResult, c.verified ? '0' : '1');
  }
}

TEST_F(VerifyTest, TheClientPhotoIsCheckedAndTakenInTheDialog) {
  Settings("[DefaulValue]\r\nOrganScan=01\r\n");  // individuals need a photo
  // The archive starts without a photo of the client. The scan entry S80 is the identifier that
  // comes back in the registration at the end, together with image number 80.
  InstallImageModule("cache=K020\nconfig.80=12\nscan=S80\n");
  std::string picture;
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    EXPECT_FALSE(QPassState().PhotoOk);
    // No photo before the identity is proven.
    th::Get<TImage>(&f, "imgClientTmpRead").OnDblClick(&f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"客户身份验证未通过，不允许采集头像！"}));
    th::Choose(&f, "hcmbjudgetype", 0);
    EXPECT_TRUE(th::Enter(&f, "hedPassword", "123456"));
    // The archive has no photo of the client.
    th::Click(&f, "btnOk");
    // The password is right, so the missing photo alone keeps the dialog open. OK stays enabled
    // for another try after the picture is taken.
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"客户头像校验失败，请双击拍照采集！"}));
    EXPECT_TRUE(th::Get<TQd08BitBtn>(&f, "btnOk").Enabled());
    th::Get<TImage>(&f, "imgClientTmpRead").OnDblClick(&f);
    EXPECT_TRUE(QPassState().NewPhoto);
    EXPECT_TRUE(QPassState().PhotoOk);
    picture = th::Get<TImage>(&f, "imgClientTmpRead").PictureFile;
    // Taking the picture registers nothing yet; 703067 is sent once OK has been accepted, so a
    // cancelled dialog leaves no record behind.
    EXPECT_EQ(t.backend.Count(703067), 0);
    th::Click(&f, "btnOk");
    EXPECT_EQ(f.ModalResult(), mrOk);
    return mrNone;
  });
  EXPECT_TRUE(CrossBranch());
  // The file name is the client number followed by the image number: C020 and 80 give C02080.jpg.
  EXPECT_EQ(picture, t.dir.Path() + "/template/scanfile/OpenFile/C02080.jpg");
  const host::Request& registered = t.backend.Last(703067);
  EXPECT_EQ(registered.Str("image_no"), "80");
  EXPECT_EQ(registered.Str("client_id"), "C020");
  EXPECT_EQ(registered.Str("scanimage_id"), "S80");
  EXPECT_EQ(registered.Str("branch_no"), "8");
}

TEST_F(VerifyTest, APhotoInTheArchivePassesThePhotoCheck) {
  struct Case {
    const char* what;
    std::string organFlag, imageNo;
  };
  // Individuals and institutions keep their photo under different image numbers, 80 and 81, so the
  // archive row and the module's download entry are built from the case's number.
  for (const Case& c : {Case{"an individual", "0", "80"}, Case{"an institution", "1", "81"}}) {
    SCOPED_TRACE(c.what);
    ResetQPassState();
    t.ui.Clear();
    Settings("[DefaulValue]\r\nOrganScan=11\r\n");
    // The key after "download." is the row's efile_dir joined to its file_path, for example /arch/
    // and 81.jpg. The value is the local file name that later appears as the picture.
    InstallImageModule("cache=K020\ndownload./arch/" + c.imageNo + ".jpg=photo" + c.imageNo + ".jpg\n");
    client.organFlag = c.organFlag;
    // The replies are built from the client, so they have to be set again after its flag has
    // changed.
    Answer(client);
    t.backend.Always(703034, Reply::Rows(RowsOf({"image_no", "image_set", "client_id", "up_flag", "branch_no",
                                                 "efile_dir", "file_path", "file_md5", "password_flag"},
                                                {{c.imageNo, "1", "C020", "0", 20, "/arch/", c.imageNo + ".jpg", "m",
                                                  "0"}})));
    std::string picture;
    t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
      th::Choose(&f, "hcmbjudgetype", 0);
      EXPECT_TRUE(th::Enter(&f, "hedPassword", "123456"));
      picture = th::Get<TImage>(&f, "imgClientTmpRead").PictureFile;
      th::Click(&f, "btnOk");
      return mrNone;
    });
    EXPECT_TRUE(CrossBranch());
    EXPECT_TRUE(t.ui.dialogs.empty());
    EXPECT_EQ(picture, t.dir.Path() + "/Trade/Biz/photo" + c.imageNo + ".jpg");
    // No new photo was taken, so there is nothing to register.
    EXPECT_EQ(t.backend.Count(703067), 0);
  }
}

// Turns the fixture's client into an institution and renews the replies before the test body runs,
// which gives the dialog its certificate choices.
struct InstitutionTest : VerifyTest {
  InstitutionTest() {
    client.organFlag = "1";
    client.fullName = "某某基金管理公司";
    Answer(client);
  }
  // Sets the organisation's own record. An empty organ code or licence means the system holds
  // none, and the check then falls back on the client's identity kind and number.
  void Organisation(const std::string& organCode, const std::string& licence) {
    t.backend.Always(143022, Reply::Rows(RowsOf({"client_id", "organ_code", "business_licence"},
                                                {{"C020", organCode, licence}})));
  }
};

// The organisation code wins if there is one: kind 2 with code P001 passes on P001. Without it the
// identity kind must be P, and the typed number is compared with the identity number. The kind is
// looked at first, so kind 2 with L1 typed fails on the kind although the numbers agree.
TEST_F(InstitutionTest, TheCertificateNumberMustBeTheClients) {
  struct Case {
    const char* what;
    std::string idKind, idNo, organCode, licence;
    int item;  // of 0|密码校验, 1|组织机构代码, 2|营业执照, 3|事业法人登记证书
    std::string typed;
    std::string failure;  // "" passes
  };
  const std::string organKind = "组织机构代码校验失败：选择的证件类型与系统内客户的证件类型不一致";
  const std::string organNumber = "组织机构代码校验失败：输入的证件代码与系统内客户的证件号不一致";
  // Blanks around a number are ignored, as " P002 " shows. The registration certificate does not
  // use the organisation's record: with kind P the typed T9 fails on the kind although it equals
  // the identity number and a code P001 exists.
  const Case cases[] = {
      {"no organisation code, another kind", "2", "L1", "", "", 1, "L1", organKind},
      {"no organisation code, another kind, the code typed", "2", "L1", "", "", 1, "P001", organKind},
      {"the organisation's code", "2", "L1", "P001", "", 1, "P001", ""},
      {"an identity kind P and its number", "P", "P002", "", "", 1, " P002 ", ""},
      {"an identity kind P, another number", "P", "P002", "", "", 1, "P003", organNumber},
      {"an empty number where the client has none", "P", "P002", "", "", 1, "", organNumber},
      {"the licence", "0", "X", "", "L123", 2, "L123", ""},
      {"a wrong licence", "0", "X", "", "L123", 2, "L999", "营业执照校验失败：输入的证件代码与系统内客户的证件号不一致"},
      {"no licence, another kind", "0", "X", "", "", 2, "X",
       "营业执照校验失败：选择的证件类型与系统内客户的证件类型不一致"},
      {"a registration certificate", "T", "T9", "", "", 3, "T9", ""},
      {"a certificate of another kind", "P", "T9", "P001", "", 3, "T9",
       "事业法人登记证书校验失败：选择的证件类型与系统内客户的证件类型不一致"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetQPassState();
    t.ui.Clear();
    client.idKind = c.idKind;
    client.idNo = c.idNo;
    Answer(client);
    Organisation(c.organCode, c.licence);
    bool accepted = false;
    std::string left, shownName;
    t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
      EXPECT_EQ(th::Get<TQd08ComboBox>(&f, "hcmbjudgetype").Items.Lines(),
                (std::vector<std::string>{"0|密码校验", "1|组织机构代码", "2|营业执照", "3|事业法人登记证书"}));
      EXPECT_TRUE(th::Get<TQd08Edit>(&f, "hedidno").Visible());
      th::Choose(&f, "hcmbjudgetype", c.item);
      EXPECT_TRUE(th::Get<TQd08Edit>(&f, "hedidno").Enabled());
      accepted = th::Enter(&f, "hedidno", c.typed);
      // Copied before OK is clicked, so it shows what the failed Enter itself left in the edit.
      left = th::Text(&f, "hedidno");
      shownName = th::Text(&f, "lblClientName");
      th::Click(&f, "btnOk");
      return mrNone;
    });
    const bool passed = CrossBranch();
    const bool passes = c.failure.empty();
    EXPECT_EQ(passed, passes);
    EXPECT_EQ(accepted, passes);
    // The client's name is shown after a match; an operator whose number was refused does not get
    // to see whose account it is.
    EXPECT_EQ(shownName, passes ? "某某基金管理公司" : "");
    if (passes) {
      EXPECT_TRUE(t.ui.dialogs.empty());
    } else {
      // Typed, then OK: the same check, the same message.
      EXPECT_EQ(Shown(), (std::vector<std::string>{c.failure, c.failure}));
      EXPECT_EQ(left, "");
    }
  }
}

TEST_F(InstitutionTest, AnInstitutionMayUseItsPassword) {
  Organisation("P001", "");
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    th::Choose(&f, "hcmbjudgetype", 0);
    // The certificate edit belongs to entries 1 to 3 and is disabled for the password; an Enter
    // that reaches it anyway is refused with a box.
    EXPECT_FALSE(th::Get<TQd08Edit>(&f, "hedidno").Enabled());
    // The certificate edit takes nothing then.
    EXPECT_FALSE(th::Enter(&f, "hedidno", "P001"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"个人暂不支持非二代身份证校验！"}));
    EXPECT_TRUE(th::Enter(&f, "hedPassword", "123456"));
    th::Click(&f, "btnOk");
    return mrNone;
  });
  EXPECT_TRUE(CrossBranch());
  // The organisation's data is loaded into the shared state even when the password is used, and
  // the photo number is that of institutions.
  EXPECT_EQ(QPassState().OrganCode, "P001");
  EXPECT_EQ(QPassState().PhotoImageNo, "81");
}

TEST_F(VerifyTest, ARefusedPasswordIdentifiesNobodyInTheDialog) {
  t.backend.Always(120000, Reply::Fail(-51, "密码错误"));
  // The queued answers are used in order: OK for the error box, then Yes or No. Neither second
  // answer may turn the refused password into a verified client.
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    ResetQPassState();
    t.ui.Clear();
    t.ui.Answer(IDOK).Answer(answer);
    t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
      th::Choose(&f, "hcmbjudgetype", 0);
      EXPECT_FALSE(th::Enter(&f, "hedPassword", "999999"));
      EXPECT_EQ(th::Text(&f, "lblClient_Id"), "");
      EXPECT_EQ(QPassResult().PasswordKind, '0');
      th::Click(&f, "btnOk");
      // OK after a refusal must not close the dialog, since CheckResult is still '1'.
      EXPECT_EQ(f.ModalResult(), mrNone);
      return PressCancel(f);
    });
    EXPECT_FALSE(CrossBranch());
    EXPECT_EQ(QPassResult().CheckResult, '1');
    EXPECT_EQ(QPassResult().Cancelled, 1);
  }
}

TEST_F(CardTest, CancelRefusesAlsoAfterTheIdentityWasProven) {
  t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
    th::Choose(&f, "hcmbjudgetype", 0);
    EXPECT_TRUE(th::Enter(&f, "hedPassword", "123456"));
    // The outcome is already '0' here, so the refusal below comes from Cancelled and not from a
    // failed check. A caller has to respect both.
    EXPECT_EQ(QPassResult().CheckResult, '0');
    return PressCancel(f);
  });
  EXPECT_FALSE(CrossBranch());
  EXPECT_EQ(QPassResult().Cancelled, 1);
}

// ---- what reaches the dialog while one of its checks waits

const char kBusy[] = "当前窗口正在等待上一笔请求的应答,请稍后再试!";

// Marks a reply as arriving late, which opens the wait in which a step queued with Later can act
// on the dialog.
host::Reply Late(host::Reply r = Reply::Empty()) {
  r.lateAttempts = 1;
  return r;
}

// One verification on its own host, shown as a window shows it: inside the
// operation of the account's validation.
struct Verification : CardTest {
  explicit Verification(int menuId) : CardTest(menuId) {}
  // The gtest base class leaves TestBody pure virtual. An empty one lets the table below create a
  // fixture by hand, one per row and with that row's menu.
  void TestBody() override {}
};

// While a check of the dialog waits for the back end, the dialog takes no
// input (a second Enter, typing, OK are not taken); 取消 pressed then ends it
// cancelled once the check is done, with the outcome it had when 取消 was
// pressed, whatever the check answered; OK confirms a password typed and not
// confirmed. What the edit shows is never emptied for any of this.
TEST(VerificationDuringItsChecks, TakesNoInputAndEndsAsTheOperatorPressed) {
  using Step = std::function<void(Verification&, TCustomForm&)>;
  const Step enter = [](Verification&, TCustomForm& f) { th::Enter(&f, "hedPassword", "123456"); };
  // Type fills the edit without confirming it, so the password is still unchecked when OK is
  // clicked.
  const Step typeAndOk = [](Verification&, TCustomForm& f) {
    th::Type(&f, "hedPassword", "123456");
    th::Click(&f, "btnOk");
  };
  const Step choosePassword = [](Verification&, TCustomForm& f) {
    th::Choose(&f, "hcmbjudgetype", 0);
    th::Enter(&f, "hedPassword", "123456");
    // 取消 during the wait of the Enter above may already have ended the dialog; a click on OK then
    // would come after its end.
    if (f.ModalResult() == mrNone) th::Click(&f, "btnOk");
  };
  // The password is typed but not confirmed, so the wait belongs to the card read alone and no
  // 120000 may be sent.
  const Step chooseCard = [](Verification& x, TCustomForm& f) {
    th::Choose(&f, "hcmbjudgetype", 1);
    th::Type(&f, "hedPassword", "123456");
    x.Tick();
  };
  const Step secondEnter = [](Verification&, TCustomForm& f) { th::Enter(&f, "hedPassword", "999999"); };
  // Typing during the wait is dropped without a box, whereas a second Enter or OK brings the busy
  // message.
  const Step typing = [](Verification&, TCustomForm& f) { th::Type(&f, "hedPassword", "999999"); };
  const Step ok = [](Verification&, TCustomForm& f) { th::Click(&f, "btnOk"); };
  const Step cancel = [](Verification&, TCustomForm& f) { th::Click(&f, "btnCancel"); };
  const Step cancelTwice = [](Verification&, TCustomForm& f) {
    th::Click(&f, "btnCancel");
    th::Click(&f, "btnCancel");
  };
  // Delays the password check itself. The reply is accepted once it comes, so a refused row owes
  // that to 取消 and not to the back end.
  const std::function<void(Verification&)> lateCheck = [](Verification& x) { x.t.backend.On(120000, Late()); };
  const std::string refusal = "错  误  号:-51\n\r错误信息:密码错误";

  struct Case {
    const char* sequence;
    int menu;
    bool identityDialog;  // the cross-branch dialog, else the password box
    std::function<void(Verification&)> late;
    Step operatorSteps, duringTheWait;
    bool passed;  // the window goes on
    int cancelled;
    std::vector<std::string> sent;  // the passwords the checks sent
    std::string passwordText;
    std::vector<std::string> shown;
  };
  // The account is located before the password is sent, so 取消 during that step leaves the list of
  // sent passwords empty. During the password check "123456" is already on its way: it stays in
  // the list, but its answer no longer counts and the stored text is empty.
  const Case cases[] = {
      {"a second Enter", vf::kMenu, false, lateCheck, enter, secondEnter, true, 0, {"123456"}, "123456", {kBusy}},
      {"typing over the password", vf::kMenu, false, lateCheck, enter, typing, true, 0, {"123456"}, "123456", {}},
      {"OK", vf::kMenu, false, lateCheck, enter, ok, true, 0, {"123456"}, "123456", {kBusy}},
      {"取消", vf::kMenu, false, lateCheck, enter, cancel, false, 1, {"123456"}, "", {}},
      {"取消 twice", vf::kMenu, false, lateCheck, enter, cancelTwice, false, 1, {"123456"}, "", {}},
      {"取消 while the account is located", vf::kMenu, false,
       [](Verification& x) { x.t.backend.On(144029, Late(Reply::Rows(vf::AccountRows("20001", 20, "C020")))); },
       enter, cancel, false, 1, {}, "", {}},
      {"取消 while a password is refused: no question of the no-password right", vf::kMenu, false,
       [](Verification& x) {
         x.t.backend.On(120000, Late(Reply::Fail(-51, "密码错误")));
         x.t.ui.Answer(IDOK);
       },
       enter, cancel, false, 1, {"123456"}, "", {refusal}},
      {"a password typed and OK clicked: the click confirms it", vf::kMenu, false, nullptr, typeAndOk, nullptr, true, 0,
       {"123456"}, "123456", {}},
      {"a password typed, OK, and 取消 while its check waits", vf::kMenu, false, lateCheck, typeAndOk, cancel, false,
       1, {"123456"}, "", {}},
      {"menu 142702: a second Enter", 142702, false, lateCheck, enter, secondEnter, true, 0, {"123456"}, "123456",
       {kBusy}},
      {"menu 142702: 取消", 142702, false, lateCheck, enter, cancel, false, 1, {"123456"}, "", {}},
      {"identity dialog: a second Enter", vf::kMenu, true, lateCheck, choosePassword, secondEnter, true, 0,
       {"123456"}, "123456", {kBusy}},
      {"identity dialog: 取消", vf::kMenu, true, lateCheck, choosePassword, cancel, false, 1, {"123456"}, "", {}},
      {"identity dialog: 取消 while the card read is sent", vf::kMenu, true,
       [](Verification& x) { x.t.backend.On(143053, Late()); }, chooseCard, cancel, false, 1, {}, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    // A new fixture per row gives each its own host, so replies, requests and boxes of one row
    // cannot reach the next.
    auto x = std::make_unique<Verification>(c.menu);
    if (c.late) c.late(*x);
    std::string left;
    bool during = false;
    x->t.ui.OnModal("TframeQPASS", [&](TCustomForm& f) {
      if (c.duringTheWait) {
        x->t.Later([&] {
          // Records that the step really met a waiting window. Without a wait the step is skipped
          // and the comparison with the row fails, so a row cannot pass by having tested nothing.
          during = x->w->Waiting();
          if (during) c.duringTheWait(*x, f);
        });
      }
      c.operatorSteps(*x, f);
      left = th::Text(&f, "hedPassword");
      return mrNone;
    });
    bool passed = false;
    {
      // Holds the window in an operation for the whole check and ends it before Pump, which then
      // runs what is still queued.
      TBusiForm::TOperation validation(x->w);
      if (c.identityDialog) {
        passed = x->CrossBranch();
      } else {
        const TQPassResult r = x->Verify();
        // The password box reports through its result: the window stops when the check failed and
        // NoPasswordRight is not '0'. The cross-branch dialog returns the decision directly.
        passed = !(r.CheckResult == '1' && r.NoPasswordRight != '0');
      }
    }
    x->t.Pump();
    EXPECT_EQ(during, c.duringTheWait != nullptr);
    const TQPassResult& r = QPassResult();
    EXPECT_EQ(passed, c.passed);
    EXPECT_EQ(r.Cancelled, c.cancelled);
    std::vector<std::string> sent;
    // Collects the password of each check sent, so a "999999" entered during the wait would show
    // up here.
    for (const host::Request& check : x->t.backend.RequestsOf(120000)) sent.push_back(check.Str("password"));
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(r.PasswordText, c.passwordText);
    EXPECT_EQ(x->Shown(), c.shown);
    // No question of the no-password right after 取消 (the identity dialog asks
    // 120038 for the counter-service right).
    if (!c.identityDialog) {
      EXPECT_EQ(x->t.backend.Count(120038), 0);
    }
    // The edit keeps what the operator typed, also after 取消, where the stored PasswordText is
    // empty.
    EXPECT_EQ(left, "123456");
    EXPECT_EQ(x->t.ui.modals.size(), 1u);
  }
}

// Closing by the system button is not 取消: the call is refused because the outcome is still '1',
// but Cancelled stays 0, so a caller can tell the two apart.
TEST_F(VerifyTest, ClosingByTheSystemButtonKeepsTheOutcome) {
  t.ui.OnModal("TframeQPASS", [](TCustomForm&) { return mrCancel; });
  EXPECT_FALSE(CrossBranch());
  EXPECT_EQ(QPassResult().CheckResult, '1');
  EXPECT_EQ(QPassResult().Cancelled, 0);
  // The dialog is gone with the check; no timer of it is left.
  Tick();
}

}  // namespace
