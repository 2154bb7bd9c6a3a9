/*
 * Checks how a typed security code or spell code is turned into one code with its exchange type.
 * ChooseStockCode sends the edit's text to the lookup; a single match, or a single row with
 * exactly the typed code, settles it at once, and otherwise the operator picks in a modal chooser.
 * The result goes back into the edit's text and ExchangeType. The tests queue the lookup's reply
 * and script the chooser's handling before the call, because the dialog runs inside it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "forms/stdctrls.h"
#include "service_window.h"
#include "services/chosecode.h"

namespace {

using host::Reply;
using host::RowsOf;

// Only types 1 and 2 are given captions here, which leaves type 7 for the test of a type without
// one.
host::HostProfile WithExchangeCaptions() {
  host::HostProfile p = host::HostProfile::Sample();
  p.dictionary.push_back({"exchange_type", "1", "上海"});
  p.dictionary.push_back({"exchange_type", "2", "深圳"});
  return p;
}

// Answer rows of the lookup: code, name, exchange type.
Reply Matches(const std::vector<std::vector<rt::Variant>>& rows) {
  return Reply::Rows(RowsOf({"stock_code", "stock_name", "exchange_type"}, rows));
}

// The members are initialised in the order they are declared: the window needs the host and the
// edit needs the window, so they must not be rearranged.
struct ChooseTest : ::testing::Test {
  th::TestHost t{WithExchangeCaptions()};
  TBusiForm* w = svc::OpenWindow(t);
  TQd08Edit* edit = new TQd08Edit(w);

  void Choose(const std::string& typed) {
    edit->SetText(typed);
    ChooseStockCode(w, edit);
  }
  // What the next chooser dialog does: the rows it listed, then its handling.
  std::vector<std::string> listed;
  // Scripts one coming dialog. The rows are copied before the handling runs, while the list is
  // still as it was opened. The handler returns mrNone, so whatever ends the dialog must come from
  // the handling itself.
  void OnDialog(std::function<void(TfrmChoseCode&)> act) {
    t.ui.OnModal("TfrmChoseCode", [this, act](TCustomForm& f) {
      auto& d = dynamic_cast<TfrmChoseCode&>(f);
      listed = d.hlbStockCode->Items.Lines();
      act(d);
      return mrNone;
    });
  }
};

TEST_F(ChooseTest, ABlankEditAsksNothing) {
  // The exchange type set beforehand survives, which tells a skipped lookup from one without a
  // match, where it is emptied.
  edit->ExchangeType = "2";
  for (const char* typed : {"", "   "}) {
    Choose(typed);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(edit->ExchangeType, "2");
  }
  EXPECT_EQ(t.backend.Count(112029), 0);
}

TEST_F(ChooseTest, TheLookupRequest) {
  t.backend.On(112029, Matches({{"600000", "浦发银行", "1"}}));
  Choose(" 600000 ");
  const host::Request& r = t.backend.Last(112029);
  // The password column appears twice, once in the operator header and once among the function's
  // own columns; both belong to the request.
  EXPECT_EQ(svc::ColumnsOf(r),
            "op_branch_no:I operator_no:S18 op_password:S15 op_station:S64 op_entrust_way:S1 function_id:I "
            "menu_id:I op_password:S15 spell_code:S6 stock_code:S6 stock_name:S32 exchange_type:S4");
  EXPECT_EQ(r.Str("op_branch_no"), "8");
  EXPECT_EQ(r.Str("operator_no"), "1001");
  EXPECT_EQ(r.Str("op_password"), "112233");
  EXPECT_EQ(r.Str("op_station"), "00-16-3E-12-34-56");
  EXPECT_EQ(r.Str("op_entrust_way"), "4");
  EXPECT_EQ(r.Str("function_id"), "112029");
  EXPECT_EQ(r.Str("menu_id"), "830303");
  EXPECT_EQ(r.Str("spell_code"), "");
  EXPECT_EQ(r.Str("stock_code"), "600000");  // trimmed
  EXPECT_EQ(r.Str("stock_name"), "");
  EXPECT_EQ(r.Str("exchange_type"), "");
  EXPECT_EQ(r.sysNode, 2);
}

TEST_F(ChooseTest, WhatTheEditHoldsAfterTheLookup) {
  struct Case {
    const char* what;
    std::string typed;
    Reply answer;
    // A non-negative number is sent as stock_code and anything else as spell_code, with the other
    // column left empty. The minus sign alone makes "-5" a spell code.
    std::string spellSent, codeSent;
    std::string code, exchange;
  };
  // Without a match a typed code may stay, since it can be a code in its own right, but a spell
  // code cannot and is emptied. In the last case two rows come back, yet only one is exactly
  // 000001, so no dialog is needed.
  const Case cases[] = {
      {"a code with one match", "600000", Matches({{"600000", "浦发银行", "1"}}), "", "600000", "600000", "1"},
      {"a spell code with one match", "PFYH", Matches({{"600000", "浦发银行", "1"}}), "PFYH", "", "600000", "1"},
      {"a code without match stays", "123456", Reply::Empty(), "", "123456", "123456", ""},
      {"a spell code without match is emptied", "XYZ", Reply::Empty(), "XYZ", "", "", ""},
      {"a failed lookup keeps a code", "600000", Reply::Fail(-1, "超时"), "", "600000", "600000", ""},
      {"a failed lookup empties a spell code", "PF", Reply::Fail(-1, "超时"), "PF", "", "", ""},
      {"a negative number is a spell code", "-5", Reply::Empty(), "-5", "", "", ""},
      {"several rows, one of that very code", "000001",
       Matches({{"000001", "平安银行", "2"}, {"000010", "美丽生态", "2"}}), "", "000001", "000001", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A value that no answer contains, so that a stale exchange type left by the lookup would be
    // noticed.
    edit->ExchangeType = "9";
    t.backend.On(112029, c.answer);
    Choose(c.typed);
    EXPECT_EQ(t.backend.Last(112029).Str("spell_code"), c.spellSent);
    EXPECT_EQ(t.backend.Last(112029).Str("stock_code"), c.codeSent);
    EXPECT_EQ(edit->Text(), c.code);
    EXPECT_EQ(edit->ExchangeType, c.exchange);
  }
  // None of the eight cases opened the chooser. Two of them were failed lookups, hence the two
  // messages expected next.
  EXPECT_TRUE(t.ui.modals.empty());
  // The failed lookups were told by the send.
  EXPECT_EQ(t.ui.Texts(), std::vector<std::string>(2, "错  误  号:-1\n\r错误信息:超时"));
}

TEST_F(ChooseTest, TheOperatorPicksAmongSeveral) {
  struct Case {
    const char* what;
    std::uint16_t key;
    TShiftState shift;
    bool doubleClick;
    int row;  // selected row, -1 none
    std::string code, exchange;
  };
  // The shift states are given in the order Shift, Alt, Ctrl. Where a key does nothing, the
  // selected row is not taken: the edit keeps the typed 600000 and loses its exchange type. Esc
  // differs, as it empties the code as well.
  const Case cases[] = {
      {"Enter", VK_RETURN, {}, false, 1, "600000", "2"},
      {"Space", 32, {}, false, 0, "600000", "1"},
      {"Insert", 45, {}, false, 1, "600000", "2"},
      {"double click", 0, {}, true, 0, "600000", "1"},
      {"Enter without a row: the typed code, no exchange", VK_RETURN, {}, false, -1, "600000", ""},
      {"Shift+Enter does nothing", VK_RETURN, {true, false, false}, false, 1, "600000", ""},
      {"Ctrl+Space does nothing", 32, {false, false, true}, false, 1, "600000", ""},
      {"Alt+Insert does nothing", 45, {false, true, false}, false, 1, "600000", ""},
      {"another key does nothing", 'A', {}, false, 1, "600000", ""},
      {"Esc takes nothing", VK_ESCAPE, {}, false, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit->ExchangeType = "9";
    // The same code on two exchanges.
    t.backend.On(112029, Matches({{"600000", "浦发银行", "1"}, {"600000", "浦发转债", "2"}}));
    // Both rows carry the typed code, so an exact match does not settle it and the chooser has to
    // open; only the exchange type, 1 or 2, tells which row was taken.
    OnDialog([c](TfrmChoseCode& d) {
      if (c.row >= 0) d.hlbStockCode->SetItemIndex(c.row);
      if (c.doubleClick) d.hlbStockCode->OnDblClick(d.hlbStockCode);
      else d.PressKey(c.key, c.shift);
    });
    Choose("600000");
    EXPECT_EQ(edit->Text(), c.code);
    EXPECT_EQ(edit->ExchangeType, c.exchange);
  }
  // One dialog for each case, which proves that every handling above really ran.
  EXPECT_EQ(t.ui.modals.size(), std::size(cases));
  EXPECT_EQ(listed, (std::vector<std::string>{"600000|浦发银行|上海|1", "600000|浦发转债|深圳|2"}));
}

TEST_F(ChooseTest, ClosingTheDialogKeepsWhatWasTyped) {
  t.backend.On(112029, Matches({{"600000", "浦发银行", "1"}, {"600001", "邯郸钢铁", "1"}}));
  // Closes the form without a key or a choice. Unlike Esc, this keeps a typed code, though the
  // exchange type is still emptied.
  t.ui.OnModal("TfrmChoseCode", [](TCustomForm& f) {
    f.Close();
    return mrNone;
  });
  edit->ExchangeType = "9";
  Choose("60000");
  EXPECT_EQ(edit->Text(), "60000");
  EXPECT_EQ(edit->ExchangeType, "");

  // A spell code closed the same way: nothing was chosen, the edit empties.
  t.backend.On(112029, Matches({{"600000", "浦发银行", "1"}, {"600001", "邯郸钢铁", "1"}}));
  // The code edit's rule for spell codes holds here too: "P" is no code, so it cannot remain when
  // nothing was picked.
  Choose("P");
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(t.ui.modals.size(), 2u);
}

TEST_F(ChooseTest, TheDialog) {
  t.backend.On(112029, Matches({{"600000", "浦发银行", "1"}, {"600001", "邯郸钢铁", "7"}}));
  OnDialog([this](TfrmChoseCode& d) {
    EXPECT_EQ(d.Caption(), "选择证券代码");
    EXPECT_TRUE(d.KeyPreview);
    EXPECT_EQ(d.BorderStyle, TBorderStyle::bsSingle);
    EXPECT_EQ(d.BorderIcons, std::vector<std::string>{"biSystemMenu"});
    // An ASSERT leaves only the function it stands in, here the lambda, which therefore has to
    // return void. It protects the indexing below.
    ASSERT_EQ(d.HeaderControl1->Sections.size(), 4u);
    const std::pair<const char*, int> sections[] = {{"证券代码", 72}, {"证券名称", 72}, {"交易类别", 80}, {"", 50}};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(d.HeaderControl1->Sections[i].Text, sections[i].first);
      EXPECT_EQ(d.HeaderControl1->Sections[i].Width, sections[i].second);
    }
    EXPECT_TRUE(d.HeaderControl1->Flat);
    EXPECT_FALSE(d.HeaderControl1->DragReorder);
    EXPECT_EQ(d.hlbStockCode->HeaderName, "HeaderControl1");
    EXPECT_EQ(d.hlbStockCode->ItemHeight, 16);
    EXPECT_EQ(d.ActiveControl(), d.hlbStockCode);
    EXPECT_EQ(d.hlbStockCode->ItemIndex(), -1);
    // The chooser starts with the typed text as its choice and with no row selected. That is why
    // Enter without a row gives back what was typed.
    EXPECT_EQ(d.ChosenCode, "6000");
    EXPECT_EQ(d.OwnerBizForm, w);
    EXPECT_EQ(d.Owner(), nullptr);
  });
  Choose("6000");
  // An exchange type without caption shows its code.
  EXPECT_EQ(listed, (std::vector<std::string>{"600000|浦发银行|上海|1", "600001|邯郸钢铁|7|7"}));
}

// The chooser has no owner; it runs through the guard of the window whose
// code it settles: while that window waits, a row is not chosen and no key is
// taken, and afterwards they are.
TEST_F(ChooseTest, WhileItsWindowWaitsTheChooserTakesNothing) {
  struct Case {
    const char* what;
    std::uint16_t key;
    std::string code, exchange;
  };
  const Case cases[] = {
      {"Enter", VK_RETURN, "600000", "2"},
      {"Esc", VK_ESCAPE, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.backend.On(112029, Matches({{"600000", "浦发银行", "1"}, {"600000", "浦发转债", "2"}}));
    // The three values start as the opposite of what is expected below, so the checks cannot pass
    // if the handling is never run.
    int chosenDuringTheWait = 0;
    std::string codeDuringTheWait;
    bool endedDuringTheWait = true;
    OnDialog([&](TfrmChoseCode& d) {
      {
        // The wait lasts as long as this object, so the inner braces end it before the second
        // attempt.
        TBusiForm::TWait wait(w);
        d.hlbStockCode->Select(0);
        chosenDuringTheWait = d.hlbStockCode->ItemIndex();
        d.PressKey(c.key);
        codeDuringTheWait = d.ChosenCode;
        endedDuringTheWait = d.ModalResult() != mrNone;
      }
      // The same key is pressed again once the wait is over. Enter now takes row 1, type 2, and
      // Esc empties the edit, so the refusal left nothing behind.
      d.hlbStockCode->Select(1);
      d.PressKey(c.key);
    });
    Choose("600000");
    // The selection made during the wait was dropped: the index is still -1, and the choice is
    // still the typed code.
    EXPECT_EQ(chosenDuringTheWait, -1);
    EXPECT_EQ(codeDuringTheWait, "600000");
    EXPECT_FALSE(endedDuringTheWait);
    EXPECT_EQ(edit->Text(), c.code);
    EXPECT_EQ(edit->ExchangeType, c.exchange);
    // A key is refused silently.
    EXPECT_TRUE(t.ui.dialogs.empty());
  }
}

TEST(LookupSecurities, FillsTheItemsOrLeavesThemOnFailure) {
  th::TestHost t{WithExchangeCaptions()};
  TBusiForm* w = svc::OpenWindow(t);
  // An old line shows whether the list was touched: a failed lookup returns 0 and leaves it in
  // place, while an answer with rows replaces it rather than adding to it.
  rt::TStringList items{"old"};
  char exchange = '2';
  std::string spell = "PF", name, code;
  t.backend.On(112029, Reply::Fail(-1, "超时"));
  EXPECT_EQ(LookupSecurities(w, items, exchange, spell, name, code), 0);
  // The exchange type passed in narrows the lookup; ChooseStockCode, by contrast, sends it empty.
  EXPECT_EQ(t.backend.Last(112029).Str("exchange_type"), "2");
  EXPECT_EQ(items.Lines(), std::vector<std::string>{"old"});

  // Several rows: listed in answer order, the values stay.
  t.backend.On(112029, Matches({{"600000", "浦发银行", "1"}, {"000001", "平安银行", "2"}}));
  // The return value is the number of rows. With two of them there is no single answer, so code
  // and exchange type stay as passed.
  EXPECT_EQ(LookupSecurities(w, items, exchange, spell, name, code), 2);
  EXPECT_EQ(items.Lines(), (std::vector<std::string>{"600000|浦发银行|上海|1", "000001|平安银行|深圳|2"}));
  EXPECT_EQ(code, "");
  EXPECT_EQ(exchange, '2');

  // One row: its code and exchange type, the spell code and name untouched.
  t.backend.On(112029, Matches({{"600000", "浦发银行", "1"}}));
  // With exactly one row the arguments serve as output: the code is filled and the exchange type
  // changes from 2 to 1. The list is filled in this case as well.
  EXPECT_EQ(LookupSecurities(w, items, exchange, spell, name, code), 1);
  EXPECT_EQ(code, "600000");
  EXPECT_EQ(exchange, '1');
  EXPECT_EQ(spell, "PF");
  EXPECT_EQ(name, "");
  EXPECT_EQ(items.Lines(), std::vector<std::string>{"600000|浦发银行|上海|1"});
}

TEST(SetupDeputyHeader, LeavesExactlyTheFiveDeputySections) {
  // Starts with three sections, one of them labelled, to show that the old ones are replaced:
  // adding to them would give eight, not five.
  std::vector<THeaderSection> sections(3);
  sections[0].Text = "旧的";
  SetupDeputyHeader(sections);
  struct Expected {
    const char* text;
    TAlignment alignment;
    int width;
  };
  const Expected expected[] = {{"代理人姓名", TAlignment::taLeftJustify, 100},
                               {"证件类型", TAlignment::taLeftJustify, 80},
                               {"证件号码", TAlignment::taLeftJustify, 120},
                               {"代理权限", TAlignment::taLeftJustify, 130},
                               {"代理到期", TAlignment::taRightJustify, 80}};
  // Must hold before the loop, which indexes five sections.
  ASSERT_EQ(sections.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(sections[i].Text, expected[i].text);
    EXPECT_EQ(sections[i].Alignment, expected[i].alignment);
    EXPECT_EQ(sections[i].Width, expected[i].width);
  }
}

}  // namespace
