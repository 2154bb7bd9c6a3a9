/*
 * Settles a typed security code by looking it up and, when several rows match and none stands out,
 * letting the operator pick. ChooseStockCode drives it: it creates the dialog, has Fill run
 * LookupSecurities into the dialog's list, and shows the dialog only if needed. The outcome
 * travels in ChosenCode and ChosenExchange, which the lookup, the key handlers and ChooseStockCode
 * share. The list lines are also the data format from which a picked row is read back.
 */
#include "services/chosecode.h"

#include <memory>

#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/resources.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/packing.h"

namespace {

constexpr std::uint16_t kKeySpace = 32;
constexpr std::uint16_t kKeyInsert = 45;

// Cell 0 (the code) and cell 3 (the exchange type) of a list row.
std::string RowCode(const std::string& row) { return rt::Trim(GetDelimitedField(row, '|', 1)); }
// Cells are counted from 0 but GetDelimitedField counts from 1, so cell 3 is field 4:
// "600000|Name|Caption|1" yields '1'.
char RowExchange(const std::string& row) { return FirstChar(rt::Trim(GetDelimitedField(row, '|', 4))); }

bool NoShiftKey(TShiftState s) { return !s.Shift && !s.Ctrl && !s.Alt; }

}  // namespace

// stockCode and exchangeType are search values on entry and results on return, but only for a
// single match. With no row or several they keep what was asked, and the caller has to choose from
// the items.
int LookupSecurities(TBusiForm* window, rt::TStringList& items, char& exchangeType, std::string& spellCode,
                     std::string& stockName, std::string& stockCode) {
  const TRCommonInfo info = window->GetCommonInfo();
  IBizPacker* p = window->GetBizPacker();
  // op_password is declared twice, as the back end has always been sent it.
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"op_password", 'S', 15},
                   {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1}, {"function_id", 'I'}, {"menu_id", 'I'},
                   {"op_password", 'S', 15}, {"spell_code", 'S', 6}, {"stock_code", 'S', 6},
                   {"stock_name", 'S', 32}, {"exchange_type", 'S', 4}});
  PackOperatorHeader(p, info, 112029);
  PackValue(p, "spell_code", spellCode);
  PackValue(p, "stock_code", stockCode);
  PackValue(p, "stock_name", stockName);
  PackValue(p, "exchange_type", CharText(exchangeType));
  EndColumns(p);
  if (window->SendRequest(112029, info.SysID, true, false, 0) != 0) return 0;

  IBizUnpacker* r = window->GetBizUnpacker();
  const int n = r->RowCount();
  // Reading this row does not use it up: the loop below goes back to the first row and lists it
  // too.
  if (n == 1) {
    r->First();
    stockCode = AnswerStr(r, "stock_code");
    exchangeType = AnswerChar(r, "exchange_type");
  }
  ClearStringsObjects(items);
  for (r->First(); !r->Eof(); r->Next()) {
    const std::string exchange = AnswerStr(r, "exchange_type");
    // The order of the cells is fixed by RowCode and RowExchange, which read the first and the
    // fourth back. The raw exchange type is kept beside its caption because the caption cannot
    // serve as the value.
    items.Add(AnswerStr(r, "stock_code") + "|" + AnswerStr(r, "stock_name") + "|" +
              TDictService::GetFlagsCaption(info.Dictionary, "exchange_type", exchange) + "|" + exchange);
  }
  return n;
}

void SetupDeputyHeader(std::vector<THeaderSection>& sections) {
  struct Column {
    const char* text;
    TAlignment alignment;
    int width;
  };
  static const Column columns[] = {{"代理人姓名", TAlignment::taLeftJustify, 100},
                                   {"证件类型", TAlignment::taLeftJustify, 80},
                                   {"证件号码", TAlignment::taLeftJustify, 120},
                                   {"代理权限", TAlignment::taLeftJustify, 130},
                                   {"代理到期", TAlignment::taRightJustify, 80}};
  // Emptied first, so calling this again on the same header does not add the columns twice.
  sections.clear();
  for (const Column& c : columns) {
    THeaderSection s;
    s.Text = c.text;
    s.Alignment = c.alignment;
    s.Width = c.width;
    sections.push_back(s);
  }
}

void ChooseStockCode(TBusiForm* window, TQd08Edit* edit) {
  if (!window || !edit) return;
  const std::string typed = rt::Trim(edit->Text());
  edit->SetText(typed);
  if (typed.empty()) return;
  const std::optional<int> number = rt::TryStrToInt(typed);
  // The number only decides the kind of search; the text itself is sent, so "000001" keeps its
  // zeros. Letters, and a negative number such as -1, are looked up as a spell code.
  const bool byCode = number && *number >= 0;

  // The dialog is created even if it is never shown, because it holds the list and the result. It
  // is released through TComponent::Free.
  std::unique_ptr<TfrmChoseCode, void (*)(TfrmChoseCode*)> dialog(
      CreateModuleForm<TfrmChoseCode>(nullptr, window), [](TfrmChoseCode* f) { TComponent::Free(f); });
  dialog->OwnerBizForm = window;
  dialog->ChosenCode = typed;
  dialog->ChosenExchange = '\0';
  const int n = dialog->Fill(byCode);
  // With one match the lookup has already filled in code and exchange. With none, ChosenCode is
  // still the typed code, or empty after a spell search, and the exchange stays '\0'.
  if (n >= 2) {
    // A row of exactly the typed code settles it when it is the only one.
    const rt::TStringList& rows = dialog->hlbStockCode->Items;
    int same = 0;
    int at = -1;
    for (int i = 0; i < rows.Count(); ++i) {
      if (RowCode(rows[i]) == typed) {
        ++same;
        at = i;
      }
    }
    // Two rows with the typed code, for instance on two exchanges, make same 2, and the operator
    // must decide; so must a search in which no row equals the typed text.
    if (same == 1) {
      dialog->ChosenCode = typed;
      dialog->ChosenExchange = RowExchange(rows[at]);
    } else {
      dialog->hlbStockCode->SetFocus();
      // The modal result is not examined: the handlers leave the outcome in ChosenCode and
      // ChosenExchange.
      dialog->ShowModal();
    }
  }
  // Copied out before the reset, which destroys the dialog that holds them.
  const std::string code = dialog->ChosenCode;
  const char exchange = dialog->ChosenExchange;
  dialog.reset();

  if (edit->Text() != code) edit->SetText(code);
  // Set even when the text did not change, so the exchange type of an earlier choice cannot remain
  // beside a code that was not found.
  edit->ExchangeType = CharText(exchange);
}

// ---- the dialog

THandlerGuard* TfrmChoseCode::HandlerGuard() { return BusinessWindowGuard(OwnerBizForm); }

void TfrmChoseCode::DeclareLayout(THandlerTable& t) {
  t.Field("Panel1", Panel1);
  t.Field("HeaderControl1", HeaderControl1);
  t.Field("hlbStockCode", hlbStockCode);
  t.On("FormCreate", this, &TfrmChoseCode::FormCreate);
  t.On("FormKeyDown", this, &TfrmChoseCode::FormKeyDown);
  t.On("hlbStockCodeDblClick", this, &TfrmChoseCode::hlbStockCodeDblClick);
  t.On("hlbStockCodeKeyDown", this, &TfrmChoseCode::hlbStockCodeKeyDown);
}

// Clears the search values and the result, so ChooseStockCode sets its own after the dialog has
// been created.
void TfrmChoseCode::FormCreate(TComponent*) {
  ChosenCode.clear();
  ChosenName.clear();
  SpellCode.clear();
  ChosenExchange = '\0';
}

int TfrmChoseCode::Fill(bool byCode) {
  if (!byCode) {
    // The typed text moves to SpellCode and ChosenCode is emptied, so the request carries it in
    // one column only, and a search without a match ends with an empty code.
    SpellCode = ChosenCode;
    ChosenCode.clear();
  }
  if (!OwnerBizForm) return 0;
  const int n = LookupSecurities(OwnerBizForm, hlbStockCode->Items, ChosenExchange, SpellCode, ChosenName, ChosenCode);
  // No row starts out selected, so Enter takes nothing until the operator has moved to a row.
  hlbStockCode->SetItemIndex(-1);
  return n;
}

void TfrmChoseCode::hlbStockCodeKeyDown(TComponent*, std::uint16_t& key, TShiftState shift) {
  if (!NoShiftKey(shift) || (key != VK_RETURN && key != kKeySpace && key != kKeyInsert)) return;
  const int row = hlbStockCode->ItemIndex();
  if (row < 0) return;
  const std::string& item = hlbStockCode->Items[row];
  ChosenCode = RowCode(item);
  ChosenExchange = RowExchange(item);
  SetModalResult(mrOk);
}

void TfrmChoseCode::hlbStockCodeDblClick(TComponent* sender) {
  // Passes as an unshifted Insert, so a double click takes the row by the same path as the keys,
  // including the check for no selection.
  std::uint16_t key = kKeyInsert;
  hlbStockCodeKeyDown(sender, key, TShiftState{});
}

void TfrmChoseCode::FormKeyDown(TComponent*, std::uint16_t& key, TShiftState) {
  if (key != VK_ESCAPE) return;
  // Both must be emptied here, since ChooseStockCode copies them into the edit after a cancelled
  // dialog too.
  ChosenCode.clear();
  ChosenExchange = '\0';
  SetModalResult(mrCancel);
}
