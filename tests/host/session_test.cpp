// Reading operator sessions and the failures asked for on the command line.
#include "session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/exceptions.h"

namespace {

// The title, business and success lines fill fields of the session and add no step, and neither do
// the comment, end and bar lines. That leaves nine top-level steps; the enter inside the modal is
// held by the modal's own step.
TEST(SessionFile, ReadsStepsAnswersAndExpectations) {
  const host::Session s = host::Session::Parse(
      "# a comment\n"
      "title 分拆\n"
      "business 250201\n"
      "success box 操作成功!\n"
      "window rimofc\n"
      "window frmRimoappredeem 300703\n"
      "modal TframeQPASS\n"
      "  enter hedPassword 135790\n"
      "end\n"
      "enter sedAccount 20260101\n"
      "type hedAmount \n"
      "choose hlbDeputy 1\n"
      "box yes\n"
      "expect item ListView1 0 8|*|902\n"
      "expect voucher\n"
      "| *客户:张三  资产账号:20260101\n"
      "|\n",
      "x");
  EXPECT_EQ(s.title, "分拆");
  EXPECT_EQ(s.business, 250201);
  EXPECT_EQ(s.successBox, "操作成功!");
  std::vector<std::string> verbs;
  for (const host::SessionStep& step : s.steps) verbs.push_back(step.verb);
  EXPECT_EQ(verbs, (std::vector<std::string>{"window", "window", "modal", "enter", "type", "choose", "box", "expect",
                                             "expect"}));
  // The first window line gives no number and its step carries 830303; the second gives its own,
  // 300703.
  EXPECT_EQ(s.steps[0].number, 830303);
  EXPECT_EQ(s.steps[1].number, 300703);
  ASSERT_EQ(s.steps[2].steps.size(), 1u);
  EXPECT_EQ(s.steps[2].steps[0].name, "hedPassword");
  EXPECT_EQ(s.steps[2].steps[0].text, "135790");
  EXPECT_EQ(s.steps[3].line, 10);
  // A type line with nothing but a blank after the name gives an empty text, not a refusal.
  EXPECT_EQ(s.steps[4].text, "");
  EXPECT_EQ(s.steps[5].number, 1);
  // The script answers in lower case; the step holds the answer in capitals.
  EXPECT_EQ(s.steps[6].text, "YES");
  EXPECT_EQ(s.steps[7].name, "ListView1");
  // The text begins after the 0 that follows the name, and its bars and star stay as written.
  EXPECT_EQ(s.steps[7].text, "8|*|902");
  // Bar lines belong to the expect voucher before them. The bar and the one blank after it are
  // dropped, so a bar alone stands for an empty line.
  EXPECT_EQ(s.steps[8].lines, (std::vector<std::string>{"*客户:张三  资产账号:20260101", ""}));
}

TEST(SessionFile, ReadsTheDisorderRunsLines) {
  const host::Session s = host::Session::Parse(
      "account sedAccount\n"
      "cancel btnCancel clears\n"
      "window rimofc\n"
      "other hcmbExchangeType 1\n"
      "modal TframeQPASS\n"
      "  enter hedPassword 135790\n"
      "  other hedPassword 246810\n"
      "  cancel btnCancel\n"
      "end\n"
      "enter sedAccount 20260101\n"
      "other sedAccount  20260111 \n",
      "x");
  EXPECT_EQ(s.account, "sedAccount");
  EXPECT_FALSE(s.accountKept);
  EXPECT_EQ(s.cancel, "btnCancel");
  EXPECT_FALSE(s.cancelCloses);
  // The account and cancel lines add no step, so the eleven lines give five: window, other, modal,
  // enter, other.
  ASSERT_EQ(s.steps.size(), 5u);
  EXPECT_EQ(s.steps[1].verb, "other");
  EXPECT_EQ(s.steps[1].name, "hcmbExchangeType");
  EXPECT_EQ(s.steps[1].text, "1");
  // Inside a modal, cancel is kept on the modal's step itself, beside the two inner steps and not
  // among them.
  EXPECT_EQ(s.steps[2].cancel, "btnCancel");
  ASSERT_EQ(s.steps[2].steps.size(), 2u);
  EXPECT_EQ(s.steps[2].steps[1].text, "246810");
  // The doubled blank before the value and the one after it are both gone.
  EXPECT_EQ(s.steps[4].text, "20260111");

  const host::Session kept = host::Session::Parse("account hedFundAccount kept\ncancel btnCancel closes\n", "y");
  EXPECT_TRUE(kept.accountKept);
  EXPECT_TRUE(kept.cancelCloses);
}

TEST(SessionFile, RefusesALineItCannotReadNamingIt) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"window rimofc\npress btnOK\n", "line 2: no step \"press\""},
      {"choose hlbDeputy first\n", "line 1: \"first\" is no number"},
      {"box MAYBE\n", "line 1: a box is answered"},
      {"| a voucher line\n", "line 1: a line without a voucher"},
      {"modal TframeQPASS\n  enter hedPassword 1\n", "modal without end"},
      {"end\n", "line 1: end without modal"},
      {"modal A\nwindow rimofc\nend\n", "line 2: a window inside a modal answer"},
      {"click\n", "line 1: click names nothing"},
      {"expect colour red\n", "line 1: nothing to expect: colour"},
      {"success label x\n", "line 1: success is a box or a text"},
      {"other hedAmount\n", "line 1: other NAME VALUE"},
      {"account sedAccount always\n", "line 1: account NAME [kept]"},
      {"cancel btnCancel\n", "line 1: cancel NAME clears|closes"},
      {"modal A\ncancel b closes\nend\n", "line 2: a modal form's Cancel just names its button"},
      {"modal A\naccount x\nend\n", "line 2: the account is the window's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      host::Session::Parse(c.text, "bad");
      // Reached only when Parse accepted the text. The failure is recorded without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "read";
    } catch (const rt::Exception& e) {
      const std::string what = e.what();
      // A search from position 0 backwards can match only at the start, so the message must begin
      // with the name handed to Parse.
      EXPECT_EQ(what.rfind("bad.session line ", 0), 0u) << what;
      EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
  }
}

// The smallest request number read is 1: 0 is refused, as are a missing number, a number that is
// no number, and the kind none.
TEST(SessionFault, ReadsTheRequestAndTheKind) {
  const struct {
    const char* text;
    bool read;
    int at;
    host::Fault::Kind kind;
  } cases[] = {
      {"3:timeout", true, 3, host::Fault::Kind::Timeout},
      {"1:transport", true, 1, host::Fault::Kind::Transport},
      {"12:error", true, 12, host::Fault::Kind::ErrorAnswer},
      {"0:error", false, 0, host::Fault::Kind::None},
      {"error", false, 0, host::Fault::Kind::None},
      {"2:none", false, 0, host::Fault::Kind::None},
      {"x:error", false, 0, host::Fault::Kind::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    host::Fault f;
    EXPECT_EQ(host::ParseFault(c.text, f), c.read);
    // After a refusal only the return value counts; what the fault then holds is left open.
    if (c.read) {
      EXPECT_EQ(f.at, c.at);
      EXPECT_EQ(f.kind, c.kind);
    }
  }
}

}  // namespace
