#pragma once
// The controls the module's windows are made of: labels, panels, group boxes,
// page controls, buttons, the validating edits and combo boxes of the module's
// control package, lists, list views, header controls, timers and the rest.
// Where the behaviour of a control is not the window system's but ours (the
// package's validation rules, way codes of the account edit), the class says so.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "runtime/stringlist.h"

// ---- plain controls

class TLabel : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TLabel"; }
  bool Transparent = false;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

class TPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TPanel"; }
  std::string Align = "alNone";
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

class TGroupBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TGroupBox"; }
};

class TBevel : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TBevel"; }
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

class TImage : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TImage"; }
  std::string PictureFile;  // the file last loaded into the picture
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

class TProgressBar : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TProgressBar"; }
  int Min = 0, Max = 100, Position = 0;
  int Step = 10;
  // Moves the position on by Step, never beyond Max.
  void StepIt();
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
};

class TAnimate : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TAnimate"; }
  std::string FileName;
  bool Active = false;
  int StopFrame = 0;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

class TMemo : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TMemo"; }
  rt::TStringList Lines;
  bool ReadOnly = false;
  std::string Text() const override { return Lines.Text(); }
  void SetText(const std::string& s) override;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

// The rich-text box: a memo whose lines the window shows in one font; the text
// attributes of rich text play no part here.
class TRichEdit : public TMemo {
 public:
  using TMemo::TMemo;
  const char* ClassName() const override { return "TRichEdit"; }
  std::string Align = "alNone";
  bool WordWrap = true;
  bool PlainText = false;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

// The save dialog: Execute asks the UI driver for a file to save to, starting
// from FileName; a chosen name without extension gets DefaultExt.
class TSaveDialog : public TComponent {
 public:
  using TComponent::TComponent;
  const char* ClassName() const override { return "TSaveDialog"; }
  std::string DefaultExt;
  std::string FileName;
  std::string Filter;
  std::string Title;
  std::vector<std::string> Options;  // ofHideReadOnly, ofNoChangeDir, ...
  // True when the operator chose a file (then in FileName).
  bool Execute();
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

class TCheckBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TCheckBox"; }
  bool Checked() const { return checked_; }
  // Setting it raises OnClick, as ticking it does.
  void SetChecked(bool v);
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;

 private:
  bool checked_ = false;
};

class TButton : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TButton"; }
  // Esc presses the Cancel button, Enter the Default button; a button with a
  // modal result gives it to its modal form before its OnClick runs (which
  // may set the form's result back to mrNone), unless the form takes no input
  // now (TakesInput).
  bool Cancel = false;
  bool Default = false;
  int ModalResult = mrNone;
  void Click() override;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
};

// The flat tool button beside an edit: no handle and no focus, a caption and
// OnClick.
class TSpeedButton : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TSpeedButton"; }
  bool Flat = false;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

class TQd08BitBtn : public TButton {
 public:
  using TButton::TButton;
  const char* ClassName() const override { return "TQd08BitBtn"; }
  std::string Kind = "bkCustom";
  bool SetProperty(const std::string& name, const TPropValue& value) override;
};

// ---- page controls

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TPageControl"; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int i) const { return pages_.at(i); }
  TTabSheet* ActivePage() const { return active_; }
  // Shows a page; raises OnChange when the page changed.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int i);
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
  void Loaded() override;

 private:
  friend class TTabSheet;
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
  std::string pendingActive_;
};

class TTabSheet : public TWinControl {
 public:
  using TWinControl::TWinControl;
  ~TTabSheet() override;
  const char* ClassName() const override { return "TTabSheet"; }
  TPageControl* PageControl() const { return pageControl_; }
  int PageIndex() const;
  // A hidden tab (TabVisible false) is not offered.
  bool TabVisible = true;
  void SetParent(TWinControl* parent) override;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;

 private:
  TPageControl* pageControl_ = nullptr;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  const char* ClassName() const override { return "TTimer"; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  TNotifyEvent OnTimer;
  // Called by the application's loop: fires when the interval has passed.
  void Poll(std::uint32_t now);
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
  bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table) override;
  void Loaded() override;

 private:
  void Restart();
  bool enabled_ = true;
  int interval_ = 1000;
  std::uint32_t started_ = 0;
};

// ---- the control package's validating controls
//
// A validating control checks its input when the operator confirms it (Enter,
// or leaving the control): first its own rules (Style, Max, MaxLength of an
// edit), then its OnValidate handler, which may refuse through Accept. A refused
// control keeps the focus. Reset empties the control and forgets the result.

class TQd08Validating : public TWinControl {
 public:
  using TWinControl::TWinControl;
  TValidateEvent OnValidate;
  bool Nullable = true;  // an empty input passes the control's own rules

  // Runs the checks and the handler; returns and keeps the result.
  virtual bool Validate();
  bool Validated() const { return validated_; }
  bool Valid() const { return valid_; }
  // The control's own rules only; never raises OnValidate.
  virtual bool PassesOwnChecks() const { return true; }
  // Told the outcome of every validation that reached its end (not one its
  // form's guard refused), after OnValidate. Ours: what a window records of
  // what its inputs accepted listens here.
  std::function<void(bool accepted)> OnValidated;
  virtual void Reset();
  void KeyDown(std::uint16_t& key, TShiftState shift) override;

  bool SetProperty(const std::string& name, const TPropValue& value) override;
  bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table) override;
  void DescribeProperties(TPropertyList& out) const override;

 protected:
  // The input changed: not validated any more, unless the change is its own
  // validation's (a chosen code written into the edit, a located account).
  void Invalidate() {
    Touched();
    if (validating_ > 0) return;
    validated_ = false;
    valid_ = false;
  }
  // Counts the validations of the control under way.
  struct TValidating {
    explicit TValidating(TQd08Validating* c) : c_(c) { ++c_->validating_; }
    ~TValidating() { --c_->validating_; }
    TQd08Validating* c_;
  };

 private:
  bool validated_ = false;
  bool valid_ = false;
  int validating_ = 0;
};

enum class TQd08EditStyle { esString, esNumeric, esInteger, esFloat };

class TQd08Edit : public TQd08Validating {
 public:
  using TQd08Validating::TQd08Validating;
  const char* ClassName() const override { return "TQd08Edit"; }
  TQd08EditStyle Style = TQd08EditStyle::esString;
  double Max = 0;         // 0: no upper bound, unless Maxable
  double Min = 0;         // 0: no lower bound, unless Minable
  bool Maxable = false;   // Max bounds the value even when it is 0
  bool Minable = false;   // Min bounds the value even when it is 0
  int MaxLength = 0;      // in GBK bytes; 0: no limit
  int Scale = -1;         // decimals allowed for numeric styles; -1: any
  bool ReadOnly = false;
  std::string EditMask;
  // The exchange type of what the edit holds: a code edit keeps the exchange
  // type of its security here, the account edit that of a typed stock account.
  std::string ExchangeType;
  // Typing: the text is cut to MaxLength and the result forgotten.
  void SetText(const std::string& s) override;
  double AsFloat() const;
  bool PassesOwnChecks() const override;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
};

// The password edit: what was typed, and the edit's own password form of it. In
// this package the password form is the typed text itself; a device-input edit
// takes it from the PIN pad, which a host or test types for it.
class TQd08PassEdit : public TQd08Edit {
 public:
  using TQd08Edit::TQd08Edit;
  const char* ClassName() const override { return "TQd08PassEdit"; }
  bool UseDevice = false;
  std::string Password() const { return Text(); }
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  void DescribeProperties(TPropertyList& out) const override;
};

// Combo box whose items are a value and a caption joined by "|".
class TQd08ComboBox : public TQd08Validating {
 public:
  using TQd08Validating::TQd08Validating;
  const char* ClassName() const override { return "TQd08ComboBox"; }
  rt::TStringList Items;
  std::string Style = "csDropDownList";
  int ItemIndex() const { return itemIndex_; }
  // Sets the selection without raising OnChange (as the program does).
  void SetItemIndex(int i);
  // The operator chooses an item: selection, then OnChange.
  void Select(int i);
  // Chooses the first item whose value is v; false when there is none.
  bool SelectValue(const std::string& v);
  // The selected item's value (before "|"), or the typed text without selection.
  std::string Value() const;
  std::string ItemValue(int i) const;
  std::string ItemCaption(int i) const;
  int IndexOfValue(const std::string& v) const;
  void ClearItems();
  std::string Text() const override;
  void SetText(const std::string& s) override;
  void Reset() override;
  bool PassesOwnChecks() const override;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
  void DescribeProperties(TPropertyList& out) const override;

 private:
  int itemIndex_ = -1;
};

// Check combo: items "value|caption" that the operator ticks; its text is the
// ticked items' values joined by ",".
class TQd08CheckCombo : public TQd08Validating {
 public:
  using TQd08Validating::TQd08Validating;
  const char* ClassName() const override { return "TQd08CheckCombo"; }
  rt::TStringList Items;
  bool ForceSeparate = false;
  int ValueWidth = 0;
  int Count() const { return Items.Count(); }
  bool Checked(int i) const;
  void SetChecked(int i, bool v);
  void CheckAll(bool v);
  void ClearItems();
  std::string ItemValue(int i) const;
  std::string Text() const override;
  // Ticks the items whose values are listed (comma-separated).
  void SetText(const std::string& s) override;
  void Reset() override;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  void DescribeProperties(TPropertyList& out) const override;

 private:
  void Sync();
  std::vector<bool> checked_;
};

class TQd08SwitchLabel : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TQd08SwitchLabel"; }
  rt::TStringList Items;
  int ItemIndex() const { return itemIndex_; }
  // Shows the item's caption; raises OnChange.
  void SetItemIndex(int i);
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;

 private:
  int itemIndex_ = 0;
};

// Identity-card data that the account edit carries for a card that was read.
struct TIdCardData {
  std::string Name, Sex, Nation, Birthday, Address, IdNo, Department, BeginDate, EndDate;
};

// The account edit. Its input kind is the index of its caption (0 fund account,
// 1 stock account, 2 fund card, 3 bank card, 4 none, 5 client id, 6 identity
// card), chosen on its switch label. Validation raises OnValidate for the typed
// text, then OnSubAccountValidate for the account it settles on: at once for a
// single account, or once the operator chose one of the accounts given by
// SetSubAccounts. The way code of each kind is a property of ours (WayCodes,
// one character per kind); the exchange type is what the operator or the
// window set for the typed account.
class TQd08IDEdit : public TQd08Edit {
 public:
  explicit TQd08IDEdit(TComponent* owner);
  const char* ClassName() const override { return "TQd08IDEdit"; }
  rt::TStringList Captions;
  std::string InputWay = "iwFundAccount";
  std::string WayCodes = "1524560";
  std::string SwitchLabelName;  // the switch label that chooses the kind
  // The exchange types ("value|caption") the edit offers for a typed stock
  // account; the window fills them.
  rt::TStringList Items;
  TIdCardData CardData;
  TValidateEvent OnSubAccountValidate;

  int InputKind() const;
  void SetInputKind(int kind);
  // The way code of the current kind.
  std::string Way() const;
  void SetWay(const std::string& way) { way_ = way; }

  // The accounts the operator chooses from; the chosen one is SubAccount.
  void SetSubAccounts(const rt::TStringList& accounts);
  const rt::TStringList& SubAccounts() const { return subAccounts_; }
  const std::string& SubAccount() const { return subAccount_; }
  // The operator's choice among the sub-accounts: raises OnSubAccountValidate.
  bool ChooseSubAccount(int index);
  bool SubAccountValid() const { return subValid_; }

  bool Validate() override;
  void Reset() override;
  // The tip message, registered under "锦石桥ABC" as the business windows
  // register it (our handling: kept in TipShown / TipTimeout).
  void WndProc(TMessage& msg) override;
  std::uint32_t TipMessage;
  bool TipShown = false;
  int TipTimeout = 0;

  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
  bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table) override;

 private:
  bool RaiseSubAccount(const std::string& account);
  int kind_ = -1;
  std::string way_;
  rt::TStringList subAccounts_;
  std::string subAccount_;
  bool subValid_ = false;
};

// The second kind of identity-number edit of the package.
class TQd08IDRZEdit : public TQd08IDEdit {
 public:
  using TQd08IDEdit::TQd08IDEdit;
  const char* ClassName() const override { return "TQd08IDRZEdit"; }
};

// ---- lists

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class THeaderSection {
 public:
  std::string Text;
  int Width = 50;
  TAlignment Alignment = TAlignment::taLeftJustify;
};

class TQd08HeaderControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TQd08HeaderControl"; }
  std::vector<THeaderSection> Sections;
  bool Flat = false;
  bool DragReorder = false;
  TSectionClickEvent OnSectionClick;
  void ClickSection(int i);
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table) override;
  void DescribeProperties(TPropertyList& out) const override;
};

// A list box of texts; a multi-column list keeps cells joined by "|".
class TQd08ListBox : public TQd08Validating {
 public:
  using TQd08Validating::TQd08Validating;
  const char* ClassName() const override { return "TQd08ListBox"; }
  rt::TStringList Items;
  std::string HeaderName;
  int ItemHeight = 16;
  bool MultiSelect = false;
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);
  // The operator selects an item: selection, then OnClick.
  void Select(int i);
  bool Selected(int i) const;
  void SetSelected(int i, bool v);
  void ClearItems();
  std::string Text() const override;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  rt::Variant GetProperty(const std::string& name) const override;
  void DescribeProperties(TPropertyList& out) const override;

 private:
  int itemIndex_ = -1;
  std::vector<bool> selected_;
};

class TQd08CheckListBox : public TQd08ListBox {
 public:
  using TQd08ListBox::TQd08ListBox;
  const char* ClassName() const override { return "TQd08CheckListBox"; }
  bool Checked(int i) const;
  void SetChecked(int i, bool v);

 private:
  std::vector<bool> checked_;
};

class TListColumn {
 public:
  std::string Caption;
  int Width = 50;
  TAlignment Alignment = TAlignment::taLeftJustify;
  int Index = 0;
};

class TListItem {
 public:
  std::string Caption;
  rt::TStringList SubItems;
  bool Checked = false;
  bool Selected = false;
  std::shared_ptr<void> Data;  // the row's own record
  int Index = 0;
};

class TQd08ListView : public TQd08Validating {
 public:
  using TQd08Validating::TQd08Validating;
  const char* ClassName() const override { return "TQd08ListView"; }
  std::vector<TListColumn> Columns;
  bool CheckBoxes = false;
  bool RowSelect = false;
  std::string ViewStyle = "vsReport";
  int ItemCount() const { return static_cast<int>(items_.size()); }
  TListItem* Items(int i) const { return items_.at(i).get(); }
  TListItem* AddItem();
  void DeleteItem(int i);
  void ClearItems();
  TListItem* Selected() const;
  // The operator selects a row: OnSelectItem, then OnClick.
  void SelectItem(int i);
  // The operator ticks (or unticks) a row.
  void Tick(int i);
  void ClickColumn(int i);
  // Orders the rows by the text of a column (0 the caption, k the sub-item
  // k - 1; a missing sub-item counts as empty), ascending, rows of equal text
  // keeping their order. Ours: the package sorts by column this way.
  void SortByColumn(int column);
  TColumnClickEvent OnColumnClick;
  TSelectItemEvent OnSelectItem;
  bool SetProperty(const std::string& name, const TPropValue& value) override;
  bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table) override;
  void DescribeProperties(TPropertyList& out) const override;

 private:
  std::vector<std::unique_ptr<TListItem>> items_;
};
using TListView = TQd08ListView;

// Registers the classes above with a class registry.
class TClassRegistry;
void RegisterStandardClasses(TClassRegistry& registry);
