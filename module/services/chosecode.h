#pragma once
// The security-code chooser: turns what the operator typed into a code edit, a
// security code or the letters of a spell code, into one security (function
// 112029). The only match is taken at once; among several the operator picks
// one in the modal 选择证券代码 dialog. The chosen code goes back into the edit
// and its exchange type into the edit's ExchangeType, where the window reads
// it (empty when none was chosen).
//
// Also the header of a client's deputy list.
#include <string>
#include <vector>

#include "forms/form.h"
#include "frame/windowguard.h"
#include "runtime/stringlist.h"

class TBusiForm;
class TPanel;
class TQd08Edit;
class TQd08HeaderControl;
class TQd08ListBox;
class THeaderSection;

// Settles the code in the edit. An empty (or blank) edit is left alone and
// nothing is asked. A typed code that matches nothing stays in the edit
// without exchange type; a spell code that matches nothing, a failed lookup
// (the send has shown why) or an operator who leaves the dialog with Esc
// empties the edit.
void ChooseStockCode(TBusiForm* window, TQd08Edit* edit);

// Looks the values up (function 112029) and fills the items with one
// "code|name|exchange caption|exchange type" line per answer row, in answer
// order; returns the number of rows, 0 when the request failed (the items are
// then left as they were). With exactly one row stockCode and exchangeType
// become that row's.
int LookupSecurities(TBusiForm* window, rt::TStringList& items, char& exchangeType, std::string& spellCode,
                     std::string& stockName, std::string& stockCode);

// Replaces the sections by the five of a deputy list: name, document kind,
// document number, rights and end date.
void SetupDeputyHeader(std::vector<THeaderSection>& sections);

// 选择证券代码: the securities that matched, one row each; Enter, Space, Insert
// or a double click takes the selected row, Esc takes none.
class TfrmChoseCode : public TCustomForm {
 public:
  // Made without owner, for the window whose code it settles.
  explicit TfrmChoseCode(TComponent* owner, TBusiForm* window = nullptr)
      : TCustomForm(owner), OwnerBizForm(window) {}
  const char* ClassName() const override { return "TfrmChoseCode"; }
  // Its handlers run through the guard of the window it settles a code for.
  THandlerGuard* HandlerGuard() override;
  void DeclareLayout(THandlerTable& table) override;

  // Looks the securities up into the list; by code false takes ChosenCode as
  // the spell code. Returns the number of matches.
  int Fill(bool byCode);

  void FormCreate(TComponent* sender);
  void FormKeyDown(TComponent* sender, std::uint16_t& key, TShiftState shift);
  void hlbStockCodeDblClick(TComponent* sender);
  void hlbStockCodeKeyDown(TComponent* sender, std::uint16_t& key, TShiftState shift);

  std::string ChosenCode;
  std::string ChosenName;
  std::string SpellCode;
  char ChosenExchange = '\0';  // '\0': none
  TBusiForm* OwnerBizForm = nullptr;

  TPanel* Panel1 = nullptr;
  TQd08HeaderControl* HeaderControl1 = nullptr;
  TQd08ListBox* hlbStockCode = nullptr;
};
