// What a window's inputs have had accepted: an input is accepted now only
// while its control shows what was accepted and the inputs before it are
// accepted now as they were; Confirm confirms, in chain order, what was typed
// and not confirmed.
#include "frame/acceptance.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/stdctrls.h"

namespace {

// An account, a code after it and an amount after the code; the code's
// validation refuses "bad", and counts its runs.
struct Chain {
  Chain() {
    code.OnValidate = [this](TComponent*, bool& accept) {
      ++codeValidations;
      accept = code.Text() != "bad";
    };
    accountInput = inputs.Declare(&account, {}, {.ByValidation = false});
    codeInput = inputs.Declare(&code, {accountInput});
    amountInput = inputs.Declare(&amount, {codeInput});
  }
  void Ready() {
    account.SetText("10001");
    ASSERT_TRUE(accountInput->Accept());
    code.SetText("150001");
    ASSERT_TRUE(code.Validate());
    amount.SetText("1000");
    ASSERT_TRUE(amount.Validate());
    ASSERT_TRUE(amountInput->AcceptedNow());
  }

  TQd08Edit account{nullptr}, code{nullptr}, amount{nullptr};
  TAcceptChain inputs;
  TAcceptedInput* accountInput = nullptr;
  TAcceptedInput* codeInput = nullptr;
  TAcceptedInput* amountInput = nullptr;
  int codeValidations = 0;
};

TEST(AcceptChain, AnInputIsAcceptedOnlyWhileItAndTheInputsBeforeItAreAsAccepted) {
  struct Case {
    const char* sequence;
    std::function<void(Chain&)> after;
    bool account, code, amount;
  } cases[] = {
      {"nothing changed", [](Chain&) {}, true, true, true},
      {"the amount typed over", [](Chain& c) { c.amount.SetText("2000"); }, true, true, false},
      // The same value typed again is not the value accepted.
      {"the code typed over with itself", [](Chain& c) { c.code.SetText("150001"); }, true, false, false},
      {"the account reset", [](Chain& c) { c.account.Reset(); }, false, false, false},
      {"the account accepted again", [](Chain& c) {
         c.accountInput->Withdraw();
         c.accountInput->Accept();
       },
       true, false, false},
      {"the code validated again", [](Chain& c) { c.code.Validate(); }, true, true, false},
      {"the code refused", [](Chain& c) {
         c.code.SetText("bad");
         c.code.Validate();
       },
       true, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sequence);
    Chain c;
    c.Ready();
    k.after(c);
    EXPECT_EQ(c.accountInput->AcceptedNow(), k.account);
    EXPECT_EQ(c.codeInput->AcceptedNow(), k.code);
    EXPECT_EQ(c.amountInput->AcceptedNow(), k.amount);
  }
}

TEST(AcceptChain, NothingIsAcceptedAfterAnInputThatIsNot) {
  Chain c;
  c.code.SetText("150001");
  EXPECT_TRUE(c.code.Validate());
  EXPECT_FALSE(c.codeInput->AcceptedNow());
  c.account.SetText("10001");
  EXPECT_TRUE(c.accountInput->Accept());
  EXPECT_FALSE(c.codeInput->AcceptedNow());
}

TEST(AcceptChain, ConfirmValidatesWhatWasTypedAndNotConfirmedInChainOrder) {
  struct Case {
    const char* sequence;
    std::function<void(Chain&)> after;
    bool confirmed;
    int codeValidations;  // by Confirm
    TQd08Edit Chain::*focus;
  } cases[] = {
      {"all accepted", [](Chain&) {}, true, 0, nullptr},
      {"an amount typed", [](Chain& c) { c.amount.SetText("2000"); }, true, 0, nullptr},
      // Confirmed before the code accepted now: confirmed again.
      {"a new code after the amount", [](Chain& c) { c.code.Validate(); }, true, 0, nullptr},
      {"a code typed", [](Chain& c) { c.code.SetText("150002"); }, true, 1, nullptr},
      {"a code typed that its validation refuses", [](Chain& c) { c.code.SetText("bad"); }, false, 1, &Chain::code},
      // Refused as it stands: the refusal was told, nothing runs again.
      {"a code refused and left", [](Chain& c) {
         c.code.SetText("bad");
         c.code.Validate();
       },
       false, 0, &Chain::code},
      // Empty inputs are not confirmed.
      {"the code emptied", [](Chain& c) { c.code.Reset(); }, false, 0, &Chain::code},
      {"the account typed over", [](Chain& c) { c.account.SetText("10002"); }, false, 0, &Chain::account},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sequence);
    Chain c;
    c.Ready();
    k.after(c);
    const int before = c.codeValidations;
    EXPECT_EQ(c.inputs.Confirm({c.amountInput}), k.confirmed);
    EXPECT_EQ(c.codeValidations - before, k.codeValidations);
    TAcceptedInput* first = c.inputs.FirstNotAccepted({c.amountInput});
    if (k.focus) {
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->Control(), &(c.*k.focus));
    } else {
      EXPECT_EQ(first, nullptr);
    }
  }
}

TEST(AcceptChain, AnOptionalInputLeftEmptyIsAcceptedAsNothing) {
  TQd08Edit code{nullptr}, target{nullptr}, amount{nullptr};
  TAcceptChain inputs;
  TAcceptedInput* codeInput = inputs.Declare(&code);
  TAcceptedInput* targetInput = inputs.Declare(&target, {codeInput}, {.Optional = true});
  TAcceptedInput* amountInput = inputs.Declare(&amount, {targetInput});
  code.SetText("150001");
  ASSERT_TRUE(code.Validate());
  EXPECT_TRUE(targetInput->AcceptedNow());
  amount.SetText("1000");
  ASSERT_TRUE(amount.Validate());
  EXPECT_TRUE(amountInput->AcceptedNow());
  // A target typed now is to be confirmed, and the amount after it again.
  target.SetText("160105");
  EXPECT_FALSE(targetInput->AcceptedNow());
  EXPECT_FALSE(amountInput->AcceptedNow());
  EXPECT_TRUE(inputs.Confirm({amountInput}));
  EXPECT_TRUE(amountInput->AcceptedNow());
}

}  // namespace
