#include "forms/stdctrls.h"

#include <algorithm>
#include <cmath>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/layout.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/clock.h"
#include "system/files.h"
#include "text/gbk.h"

namespace {

std::string BeforeBar(const std::string& s) {
  std::size_t p = s.find('|');
  return p == std::string::npos ? s : s.substr(0, p);
}

std::string AfterBar(const std::string& s) {
  std::size_t p = s.find('|');
  return p == std::string::npos ? s : s.substr(p + 1);
}

// "caption:width" or "caption" (width left as it was).
void SplitCaptionWidth(const std::string& s, std::string& caption, int& width) {
  std::size_t colon = s.rfind(':');
  if (colon != std::string::npos && rt::TryStrToInt(s.substr(colon + 1))) {
    caption = s.substr(0, colon);
    width = rt::StrToInt(s.substr(colon + 1));
  } else {
    caption = s;
  }
}

// "caption:width:alignment" (taLeftJustify, taRightJustify or taCenter), or
// what SplitCaptionWidth reads (alignment left as it was).
void SplitCaptionWidthAlignment(const std::string& s, std::string& caption, int& width, TAlignment& alignment) {
  static const std::pair<const char*, TAlignment> names[] = {{"taLeftJustify", TAlignment::taLeftJustify},
                                                             {"taRightJustify", TAlignment::taRightJustify},
                                                             {"taCenter", TAlignment::taCenter}};
  std::size_t colon = s.rfind(':');
  if (colon != std::string::npos) {
    for (const auto& [name, value] : names) {
      if (s.compare(colon + 1, std::string::npos, name) == 0) {
        alignment = value;
        SplitCaptionWidth(s.substr(0, colon), caption, width);
        return;
      }
    }
  }
  SplitCaptionWidth(s, caption, width);
}

void SetItems(rt::TStringList& items, const TPropValue& v, const std::string& n) {
  items.Clear();
  for (const auto& s : v.AsList(n)) items.Add(s);
}

}  // namespace

// ---- plain controls

bool TLabel::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Transparent") Transparent = v.AsBool(n);
  else if (n == "AutoSize" || n == "WordWrap" || n == "Alignment" || n == "Layout" || n == "ParentFont" ||
           n == "FocusControl")
    ;  // appearance only
  else return TControl::SetProperty(n, v);
  return true;
}

bool TPanel::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Align") Align = v.AsIdent(n);
  else if (n == "BevelOuter" || n == "BevelInner" || n == "BorderOuter" || n == "BorderInner" || n == "BorderStyle")
    ;  // appearance only
  else return TWinControl::SetProperty(n, v);
  return true;
}

bool TBevel::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Shape" || n == "Style") return true;
  return TControl::SetProperty(n, v);
}

bool TImage::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Stretch" || n == "Center" || n == "Proportional") return true;
  return TControl::SetProperty(n, v);
}

bool TProgressBar::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Min") Min = static_cast<int>(v.AsInt(n));
  else if (n == "Max") Max = static_cast<int>(v.AsInt(n));
  else if (n == "Position") Position = static_cast<int>(v.AsInt(n));
  else if (n == "Step") Step = static_cast<int>(v.AsInt(n));
  else if (n == "Smooth" || n == "Orientation") ;  // appearance only
  else return TWinControl::SetProperty(n, v);
  return true;
}

void TProgressBar::StepIt() { Position = std::min(Max, Position + Step); }

rt::Variant TProgressBar::GetProperty(const std::string& n) const {
  if (n == "Position") return Position;
  if (n == "Min") return Min;
  if (n == "Max") return Max;
  if (n == "Step") return Step;
  return TWinControl::GetProperty(n);
}

bool TAnimate::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "FileName") FileName = v.AsStr(n);
  else if (n == "Active") Active = v.AsBool(n);
  else if (n == "StopFrame") StopFrame = static_cast<int>(v.AsInt(n));
  else if (n == "Transparent" || n == "CommonAVI") ;
  else return TWinControl::SetProperty(n, v);
  return true;
}

void TMemo::SetText(const std::string& s) {
  Lines.SetText(s);
  Changed();
}

bool TMemo::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Lines" || n == "Lines.Strings") SetItems(Lines, v, n);
  else if (n == "ReadOnly") ReadOnly = v.AsBool(n);
  else if (n == "ScrollBars" || n == "WordWrap") ;
  else return TWinControl::SetProperty(n, v);
  return true;
}

bool TRichEdit::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Align") Align = v.AsIdent(n);
  else if (n == "WordWrap") WordWrap = v.AsBool(n);
  else if (n == "PlainText") PlainText = v.AsBool(n);
  else if (n == "Font.Charset" || n == "HideSelection" || n == "BorderStyle") ;  // appearance only
  else return TMemo::SetProperty(n, v);
  return true;
}

bool TSaveDialog::Execute() {
  TPathRequest r;
  r.kind = TPathRequest::Kind::SaveFile;
  r.title = Title;
  r.initial = FileName;
  r.filter = Filter;
  std::string path;
  if (!Application().UI().ChoosePath(r, path)) return false;
  if (!DefaultExt.empty() && sys::ExtractFileName(path).find('.') == std::string::npos)
    path += "." + DefaultExt;
  FileName = path;
  return true;
}

bool TSaveDialog::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "DefaultExt") DefaultExt = v.AsStr(n);
  else if (n == "FileName") FileName = v.AsStr(n);
  else if (n == "Filter") Filter = v.AsStr(n);
  else if (n == "Title") Title = v.AsStr(n);
  else if (n == "Options") Options = v.AsList(n);
  else if (n == "Left" || n == "Top") ;  // the designer's place of the icon
  else return TComponent::SetProperty(n, v);
  return true;
}

void TCheckBox::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  if (OnClick) OnClick(this);
}

bool TCheckBox::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Checked") checked_ = v.AsBool(n);
  else return TWinControl::SetProperty(n, v);
  return true;
}

rt::Variant TCheckBox::GetProperty(const std::string& n) const {
  if (n == "Checked") return checked_;
  return TWinControl::GetProperty(n);
}

void TButton::Click() {
  if (!Enabled()) return;
  TCustomForm* f = ModalResult != mrNone ? ParentForm() : nullptr;
  // As in the form library, the result goes to the modal form before the
  // click's handler runs, so that the handler can take it back (a dialog that
  // refuses to close). A form that takes no input now (its window waits)
  // takes no result from a click either, but for its Cancel button's, which
  // ends it as the operator asked once what waits is done: the click goes to
  // its handler's guard alone, which refuses it or holds it for later.
  if (f && f->IsModal() && (Cancel || TakesInput())) f->SetModalResult(ModalResult);
  TControl::Click();
}

bool TButton::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Cancel") Cancel = v.AsBool(n);
  else if (n == "Default") Default = v.AsBool(n);
  else if (n == "ModalResult") {
    if (v.kind == TPropValue::Kind::Int) ModalResult = static_cast<int>(v.i);
    else {
      std::string s = v.AsIdent(n);
      ModalResult = s == "mrOk" ? mrOk : s == "mrCancel" ? mrCancel : s == "mrYes" ? mrYes : s == "mrNo" ? mrNo
                    : s == "mrAbort" ? mrAbort : s == "mrRetry" ? mrRetry : s == "mrIgnore" ? mrIgnore : mrNone;
    }
  } else return TWinControl::SetProperty(n, v);
  return true;
}

rt::Variant TButton::GetProperty(const std::string& n) const {
  if (n == "Cancel") return Cancel;
  if (n == "Default") return Default;
  if (n == "ModalResult") return ModalResult;
  return TWinControl::GetProperty(n);
}

bool TSpeedButton::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Flat") Flat = v.AsBool(n);
  else if (n == "Glyph" || n == "NumGlyphs" || n == "Layout" || n == "GroupIndex") ;  // appearance only
  else return TControl::SetProperty(n, v);
  return true;
}

bool TQd08BitBtn::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Kind") {
    Kind = v.AsIdent(n);
    if (Kind == "bkOK") ModalResult = mrOk, Default = true;
    else if (Kind == "bkCancel") ModalResult = mrCancel, Cancel = true;
  } else if (n == "Glyph" || n == "NumGlyphs" || n == "Layout" || n == "Flat") ;
  else return TButton::SetProperty(n, v);
  return true;
}

// ---- page controls

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page == active_) return;
  active_ = page;
  Changed();
}

int TPageControl::ActivePageIndex() const {
  auto it = std::find(pages_.begin(), pages_.end(), active_);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void TPageControl::SetActivePageIndex(int i) {
  SetActivePage(i >= 0 && i < PageCount() ? pages_[i] : nullptr);
}

bool TPageControl::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "ActivePage") pendingActive_ = v.AsIdent(n);
  else if (n == "TabIndex" || n == "Align" || n == "TabStyle" || n == "ShowShadow" || n == "BoldCurrentTab") ;
  else return TWinControl::SetProperty(n, v);
  return true;
}

rt::Variant TPageControl::GetProperty(const std::string& n) const {
  if (n == "ActivePageIndex") return ActivePageIndex();
  if (n == "ActivePage") return active_ ? active_->Name() : std::string();
  return TWinControl::GetProperty(n);
}

void TPageControl::Loaded() {
  // The page named by the layout, once every page exists: see TTabSheet.
  if (pendingActive_.empty() && !pages_.empty() && !active_) active_ = pages_.front();
}

TTabSheet::~TTabSheet() {
  if (pageControl_) {
    auto& p = pageControl_->pages_;
    p.erase(std::remove(p.begin(), p.end(), this), p.end());
    if (pageControl_->active_ == this) pageControl_->active_ = nullptr;
  }
}

void TTabSheet::SetParent(TWinControl* parent) {
  if (pageControl_) {
    auto& p = pageControl_->pages_;
    p.erase(std::remove(p.begin(), p.end(), this), p.end());
    if (pageControl_->active_ == this) pageControl_->active_ = nullptr;
  }
  TWinControl::SetParent(parent);
  pageControl_ = dynamic_cast<TPageControl*>(parent);
  if (pageControl_) {
    pageControl_->pages_.push_back(this);
    if (!pageControl_->pendingActive_.empty() && rt::SameText(pageControl_->pendingActive_, Name()))
      pageControl_->active_ = this;
  }
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  auto& p = pageControl_->pages_;
  auto it = std::find(p.begin(), p.end(), this);
  return it == p.end() ? -1 : static_cast<int>(it - p.begin());
}

bool TTabSheet::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "TabVisible") TabVisible = v.AsBool(n);
  else if (n == "ImageIndex") ;
  else return TWinControl::SetProperty(n, v);
  return true;
}

rt::Variant TTabSheet::GetProperty(const std::string& n) const {
  if (n == "TabVisible") return TabVisible;
  if (n == "PageIndex") return PageIndex();
  return TWinControl::GetProperty(n);
}

// ---- timer

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() { Application().RemoveTimer(this); }

void TTimer::Restart() {
  Application().RemoveTimer(this);
  if (enabled_ && interval_ > 0 && OnTimer) {
    started_ = sys::Ticks();
    Application().AddTimer(this);
  }
}

void TTimer::SetEnabled(bool v) {
  enabled_ = v;
  Restart();
}

void TTimer::SetInterval(int ms) {
  interval_ = ms;
  Restart();
}

void TTimer::Poll(std::uint32_t now) {
  if (!enabled_ || interval_ <= 0 || !OnTimer) return;
  if (now - started_ >= static_cast<std::uint32_t>(interval_)) {
    started_ = now;
    OnTimer(this);
  }
}

bool TTimer::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Enabled") enabled_ = v.AsBool(n);
  else if (n == "Interval") interval_ = static_cast<int>(v.AsInt(n));
  else return TComponent::SetProperty(n, v);
  return true;
}

rt::Variant TTimer::GetProperty(const std::string& n) const {
  if (n == "Enabled") return enabled_;
  if (n == "Interval") return interval_;
  return TComponent::GetProperty(n);
}

bool TTimer::BindEvent(const std::string& e, const std::string& h, const THandlerTable& t) {
  if (e == "OnTimer") {
    OnTimer = t.Get<TNotifyEvent>(h);
    return true;
  }
  return TComponent::BindEvent(e, h, t);
}

void TTimer::Loaded() { Restart(); }

// ---- validating controls

bool TQd08Validating::Validate() {
  bool accept = PassesOwnChecks();
  THandlerGuard::SetLastRefused(false);
  if (accept && OnValidate) {
    TValidating validating(this);
    OnValidate(this, accept);
  }
  if (Destroying()) return accept;
  // A validation its form's guard refused never reached the window: the
  // input stays as it was, to be confirmed later.
  if (THandlerGuard::LastRefused()) return false;
  validated_ = true;
  valid_ = accept;
  if (OnValidated) OnValidated(accept);
  if (!accept && CanFocus()) SetFocus();
  return accept;
}

void TQd08Validating::Reset() {
  text_.clear();
  Invalidate();
}

void TQd08Validating::KeyDown(std::uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == VK_RETURN) {
    key = 0;
    Validate();
  }
}

bool TQd08Validating::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Nullable") Nullable = v.AsBool(n);
  else if (n == "LabelName" || n == "LeadLabel" || n == "AutoSelect" || n == "ImeMode" || n == "CharCase" ||
           n == "Alignment" || n == "BorderStyle" || n == "Ctl3D" || n == "ParentFont" || n == "EnterMode")
    ;  // appearance and typing aids
  else return TWinControl::SetProperty(n, v);
  return true;
}

bool TQd08Validating::BindEvent(const std::string& e, const std::string& h, const THandlerTable& t) {
  if (e == "OnValidate") {
    OnValidate = t.Get<TValidateEvent>(h);
    return true;
  }
  return TWinControl::BindEvent(e, h, t);
}

void TQd08Validating::DescribeProperties(TPropertyList& out) const {
  TWinControl::DescribeProperties(out);
  if (validated_) out.emplace_back("Valid", valid_);
}

void TQd08Edit::SetText(const std::string& s) {
  std::string t = MaxLength > 0 ? gbk::Cut(s, static_cast<std::size_t>(MaxLength)) : s;
  Invalidate();
  TQd08Validating::SetText(t);
}

double TQd08Edit::AsFloat() const { return rt::StrToFloatDef(rt::Trim(Text()), 0); }

bool TQd08Edit::PassesOwnChecks() const {
  std::string t = rt::Trim(Text());
  if (t.empty()) return Nullable;
  switch (Style) {
    case TQd08EditStyle::esString: return true;
    case TQd08EditStyle::esInteger:
      if (!rt::TryStrToInt64(t)) return false;
      break;
    case TQd08EditStyle::esNumeric:
    case TQd08EditStyle::esFloat: {
      if (!rt::TryStrToFloat(t)) return false;
      if (Scale >= 0) {
        std::size_t dot = t.find('.');
        if (dot != std::string::npos && static_cast<int>(t.size() - dot - 1) > Scale) return false;
      }
      break;
    }
  }
  double v = rt::StrToFloatDef(t, 0);
  if ((Maxable || Max > 0) && v > Max) return false;
  if ((Minable || Min != 0) && v < Min) return false;
  return true;
}

bool TQd08Edit::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Style") {
    std::string s = v.AsIdent(n);
    Style = s == "esNumeric" ? TQd08EditStyle::esNumeric
            : s == "esInteger" ? TQd08EditStyle::esInteger
            : s == "esFloat" ? TQd08EditStyle::esFloat
                             : TQd08EditStyle::esString;
  } else if (n == "Max") Max = v.AsFloat(n);
  else if (n == "Min") Min = v.AsFloat(n);
  else if (n == "Maxable") Maxable = v.AsBool(n);
  else if (n == "Minable") Minable = v.AsBool(n);
  else if (n == "MaxLength") MaxLength = static_cast<int>(v.AsInt(n));
  else if (n == "Scale") Scale = static_cast<int>(v.AsInt(n));
  else if (n == "ReadOnly") ReadOnly = v.AsBool(n);
  else if (n == "EditMask") EditMask = v.AsStr(n);
  else if (n == "ExchangeType") ExchangeType = v.AsStr(n);
  else return TQd08Validating::SetProperty(n, v);
  return true;
}

rt::Variant TQd08Edit::GetProperty(const std::string& n) const {
  if (n == "MaxLength") return MaxLength;
  if (n == "Max") return Max;
  if (n == "Scale") return Scale;
  if (n == "ReadOnly") return ReadOnly;
  if (n == "ExchangeType") return ExchangeType;
  return TQd08Validating::GetProperty(n);
}

bool TQd08PassEdit::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "UseDevice") UseDevice = v.AsBool(n);
  else if (n == "PasswordChar") ;
  else return TQd08Edit::SetProperty(n, v);
  return true;
}

void TQd08PassEdit::DescribeProperties(TPropertyList& out) const {
  // What was typed never shows.
  TQd08Edit::DescribeProperties(out);
  for (auto& p : out)
    if (p.first == "Text") p.second = std::string(Text().empty() ? "" : "******");
}

// ---- combo box

void TQd08ComboBox::SetItemIndex(int i) {
  itemIndex_ = (i >= 0 && i < Items.Count()) ? i : -1;
  text_ = itemIndex_ >= 0 ? Items[itemIndex_] : std::string();
  Invalidate();
}

void TQd08ComboBox::Select(int i) {
  if (!TakesInput()) return;
  SetItemIndex(i);
  Changed();
}

bool TQd08ComboBox::SelectValue(const std::string& v) {
  int i = IndexOfValue(v);
  if (i < 0) return false;
  Select(i);
  return true;
}

std::string TQd08ComboBox::ItemValue(int i) const { return BeforeBar(Items[i]); }
std::string TQd08ComboBox::ItemCaption(int i) const { return AfterBar(Items[i]); }

std::string TQd08ComboBox::Value() const {
  if (itemIndex_ >= 0 && itemIndex_ < Items.Count() && Items[itemIndex_] == text_) return ItemValue(itemIndex_);
  return BeforeBar(text_);
}

int TQd08ComboBox::IndexOfValue(const std::string& v) const {
  for (int i = 0; i < Items.Count(); ++i)
    if (ItemValue(i) == v) return i;
  return -1;
}

void TQd08ComboBox::ClearItems() {
  Items.Clear();
  itemIndex_ = -1;
  text_.clear();
  Invalidate();
}

std::string TQd08ComboBox::Text() const { return text_; }

void TQd08ComboBox::SetText(const std::string& s) {
  // Text that equals an item selects it; other text stays as typed.
  itemIndex_ = Items.IndexOf(s);
  Invalidate();
  if (s != text_) {
    text_ = s;
    Changed();
  }
}

void TQd08ComboBox::Reset() {
  itemIndex_ = -1;
  TQd08Validating::Reset();
}

bool TQd08ComboBox::PassesOwnChecks() const {
  if (rt::Trim(text_).empty()) return Nullable;
  if (Style == "csDropDownList") return itemIndex_ >= 0;
  return true;
}

bool TQd08ComboBox::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Items" || n == "Items.Strings") SetItems(Items, v, n);
  else if (n == "ItemIndex") SetItemIndex(static_cast<int>(v.AsInt(n)));
  else if (n == "Style") Style = v.AsIdent(n);
  else if (n == "DropDownCount" || n == "Sorted" || n == "ItemHeight" || n == "ShowValue" || n == "ValueWidth") ;
  else return TQd08Validating::SetProperty(n, v);
  return true;
}

rt::Variant TQd08ComboBox::GetProperty(const std::string& n) const {
  if (n == "ItemIndex") return itemIndex_;
  if (n == "Value") return Value();
  if (n == "Items") return Items.Text();
  if (n == "Count") return Items.Count();
  return TQd08Validating::GetProperty(n);
}

void TQd08ComboBox::DescribeProperties(TPropertyList& out) const {
  TQd08Validating::DescribeProperties(out);
  if (Items.Count()) out.emplace_back("Items", Items.Count());
  if (itemIndex_ >= 0) out.emplace_back("ItemIndex", itemIndex_);
}

// ---- check combo

void TQd08CheckCombo::Sync() { checked_.resize(Items.Count(), false); }

bool TQd08CheckCombo::Checked(int i) const { return i >= 0 && i < static_cast<int>(checked_.size()) && checked_[i]; }

void TQd08CheckCombo::SetChecked(int i, bool v) {
  Sync();
  if (i < 0 || i >= Items.Count()) return;
  checked_[i] = v;
  Invalidate();
  Changed();
}

void TQd08CheckCombo::CheckAll(bool v) {
  Sync();
  std::fill(checked_.begin(), checked_.end(), v);
  Invalidate();
  Changed();
}

void TQd08CheckCombo::ClearItems() {
  Items.Clear();
  checked_.clear();
  Invalidate();
}

std::string TQd08CheckCombo::ItemValue(int i) const { return BeforeBar(Items[i]); }

std::string TQd08CheckCombo::Text() const {
  std::string t;
  for (int i = 0; i < Items.Count(); ++i)
    if (Checked(i)) {
      if (!t.empty()) t.push_back(',');
      t += ItemValue(i);
    }
  return t;
}

void TQd08CheckCombo::SetText(const std::string& s) {
  Sync();
  auto values = rt::SplitString(s, ',');
  for (int i = 0; i < Items.Count(); ++i)
    checked_[i] = std::find(values.begin(), values.end(), ItemValue(i)) != values.end();
  Invalidate();
  Changed();
}

void TQd08CheckCombo::Reset() {
  Sync();
  std::fill(checked_.begin(), checked_.end(), false);
  TQd08Validating::Reset();
}

bool TQd08CheckCombo::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Items" || n == "Items.Strings") {
    SetItems(Items, v, n);
    checked_.assign(Items.Count(), false);
  } else if (n == "ForceSeparate") ForceSeparate = v.AsBool(n);
  else if (n == "ValueWidth") ValueWidth = static_cast<int>(v.AsInt(n));
  else if (n == "DropDownCount" || n == "ShowValue") ;
  else return TQd08Validating::SetProperty(n, v);
  return true;
}

void TQd08CheckCombo::DescribeProperties(TPropertyList& out) const {
  TQd08Validating::DescribeProperties(out);
  if (Items.Count()) out.emplace_back("Items", Items.Count());
}

// ---- switch label

void TQd08SwitchLabel::SetItemIndex(int i) {
  if (i < 0 || i >= Items.Count()) return;
  itemIndex_ = i;
  text_ = Items[i];
  Changed();
}

bool TQd08SwitchLabel::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Items" || n == "Items.Strings") SetItems(Items, v, n);
  else if (n == "ItemIndex") {
    itemIndex_ = static_cast<int>(v.AsInt(n));
    if (itemIndex_ >= 0 && itemIndex_ < Items.Count()) text_ = Items[itemIndex_];
  } else return TControl::SetProperty(n, v);
  return true;
}

rt::Variant TQd08SwitchLabel::GetProperty(const std::string& n) const {
  if (n == "ItemIndex") return itemIndex_;
  return TControl::GetProperty(n);
}

// ---- account edit

TQd08IDEdit::TQd08IDEdit(TComponent* owner)
    : TQd08Edit(owner), TipMessage(Application().RegisterWindowMessage("锦石桥ABC")) {}

int TQd08IDEdit::InputKind() const {
  if (kind_ >= 0) return kind_;
  if (!SwitchLabelName.empty() && Owner()) {
    if (auto* sl = dynamic_cast<TQd08SwitchLabel*>(Owner()->FindComponent(SwitchLabelName))) return sl->ItemIndex();
  }
  return 0;
}

void TQd08IDEdit::SetInputKind(int kind) {
  kind_ = kind;
  way_.clear();
  if (!SwitchLabelName.empty() && Owner())
    if (auto* sl = dynamic_cast<TQd08SwitchLabel*>(Owner()->FindComponent(SwitchLabelName))) sl->SetItemIndex(kind);
  Invalidate();
}

std::string TQd08IDEdit::Way() const {
  if (!way_.empty()) return way_;
  int k = InputKind();
  if (k >= 0 && k < static_cast<int>(WayCodes.size())) return std::string(1, WayCodes[k]);
  return "1";
}

void TQd08IDEdit::SetSubAccounts(const rt::TStringList& accounts) {
  Touched();
  subAccounts_.Assign(accounts);
  subAccount_.clear();
  subValid_ = false;
}

bool TQd08IDEdit::RaiseSubAccount(const std::string& account) {
  subAccount_ = account;
  Touched();
  bool accept = true;
  THandlerGuard::SetLastRefused(false);
  if (OnSubAccountValidate) {
    TValidating validating(this);
    OnSubAccountValidate(this, accept);
  }
  if (Destroying()) return accept;
  if (THandlerGuard::LastRefused()) return false;
  subValid_ = accept;
  if (!accept && CanFocus()) SetFocus();
  return accept;
}

bool TQd08IDEdit::ChooseSubAccount(int index) {
  if (index < 0 || index >= subAccounts_.Count() || !TakesInput()) return false;
  return RaiseSubAccount(subAccounts_[index]);
}

bool TQd08IDEdit::Validate() {
  subAccounts_.Clear();
  subAccount_.clear();
  subValid_ = false;
  if (!TQd08Edit::Validate()) return false;
  // Several accounts wait for the operator's choice; otherwise the edit
  // settles on what it holds.
  if (subAccounts_.Count() > 1) return true;
  if (subAccounts_.Count() == 1) return RaiseSubAccount(subAccounts_[0]);
  return RaiseSubAccount(rt::Trim(Text()));
}

void TQd08IDEdit::Reset() {
  subAccounts_.Clear();
  subAccount_.clear();
  subValid_ = false;
  CardData = TIdCardData{};
  TQd08Edit::Reset();
}

void TQd08IDEdit::WndProc(TMessage& msg) {
  if (TipMessage != 0 && msg.Msg == TipMessage) {
    TipShown = true;
    TipTimeout = static_cast<int>(msg.LParam);
    return;
  }
  TQd08Edit::WndProc(msg);
}

bool TQd08IDEdit::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Captions" || n == "Captions.Strings") SetItems(Captions, v, n);
  else if (n == "InputWay") InputWay = v.AsIdent(n);
  else if (n == "Way") way_ = v.AsStr(n);
  else if (n == "WayCodes") WayCodes = v.AsStr(n);
  else if (n == "SwitchLabel") SwitchLabelName = v.AsIdent(n);
  else return TQd08Edit::SetProperty(n, v);
  return true;
}

rt::Variant TQd08IDEdit::GetProperty(const std::string& n) const {
  if (n == "InputKind") return InputKind();
  if (n == "Way") return Way();
  if (n == "SubAccount") return subAccount_;
  return TQd08Edit::GetProperty(n);
}

bool TQd08IDEdit::BindEvent(const std::string& e, const std::string& h, const THandlerTable& t) {
  if (e == "OnSubAccountValidate") {
    OnSubAccountValidate = t.Get<TValidateEvent>(h);
    return true;
  }
  return TQd08Edit::BindEvent(e, h, t);
}

// ---- header control

void TQd08HeaderControl::ClickSection(int i) {
  if (i >= 0 && i < static_cast<int>(Sections.size()) && OnSectionClick) OnSectionClick(this, &Sections[i]);
}

bool TQd08HeaderControl::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Sections") {
    // Each item is "text", "text:width" or "text:width:alignment".
    Sections.clear();
    for (const auto& s : v.AsList(n)) {
      THeaderSection sec;
      SplitCaptionWidthAlignment(s, sec.Text, sec.Width, sec.Alignment);
      Sections.push_back(sec);
    }
  } else if (n == "Flat") Flat = v.AsBool(n);
  else if (n == "DragReorder") DragReorder = v.AsBool(n);
  else if (n == "Align") ;
  else return TWinControl::SetProperty(n, v);
  return true;
}

bool TQd08HeaderControl::BindEvent(const std::string& e, const std::string& h, const THandlerTable& t) {
  if (e == "OnSectionClick") {
    OnSectionClick = t.Get<TSectionClickEvent>(h);
    return true;
  }
  return TWinControl::BindEvent(e, h, t);
}

void TQd08HeaderControl::DescribeProperties(TPropertyList& out) const {
  TWinControl::DescribeProperties(out);
  std::string s;
  for (const auto& sec : Sections) s += (s.empty() ? "" : ",") + sec.Text;
  if (!s.empty()) out.emplace_back("Sections", s);
}

// ---- list box

void TQd08ListBox::SetItemIndex(int i) {
  itemIndex_ = (i >= 0 && i < Items.Count()) ? i : -1;
  Touched();
}

void TQd08ListBox::Select(int i) {
  if (!TakesInput()) return;
  SetItemIndex(i);
  if (MultiSelect) SetSelected(i, true);
  Click();
}

bool TQd08ListBox::Selected(int i) const {
  if (!MultiSelect) return i == itemIndex_;
  return i >= 0 && i < static_cast<int>(selected_.size()) && selected_[i];
}

void TQd08ListBox::SetSelected(int i, bool v) {
  selected_.resize(Items.Count(), false);
  if (i >= 0 && i < Items.Count()) selected_[i] = v;
}

void TQd08ListBox::ClearItems() {
  Items.Clear();
  itemIndex_ = -1;
  selected_.clear();
  Touched();
}

std::string TQd08ListBox::Text() const { return itemIndex_ >= 0 ? Items[itemIndex_] : std::string(); }

bool TQd08ListBox::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Items" || n == "Items.Strings") SetItems(Items, v, n);
  else if (n == "Header") HeaderName = v.AsIdent(n);
  else if (n == "ItemHeight") ItemHeight = static_cast<int>(v.AsInt(n));
  else if (n == "MultiSelect") MultiSelect = v.AsBool(n);
  else if (n == "Align" || n == "Style" || n == "Columns" || n == "ArrowKeysLeave") ;
  else return TQd08Validating::SetProperty(n, v);
  return true;
}

rt::Variant TQd08ListBox::GetProperty(const std::string& n) const {
  if (n == "ItemIndex") return itemIndex_;
  if (n == "Count") return Items.Count();
  return TQd08Validating::GetProperty(n);
}

void TQd08ListBox::DescribeProperties(TPropertyList& out) const {
  TQd08Validating::DescribeProperties(out);
  if (Items.Count()) out.emplace_back("Items", Items.Count());
}

bool TQd08CheckListBox::Checked(int i) const {
  return i >= 0 && i < static_cast<int>(checked_.size()) && checked_[i];
}

void TQd08CheckListBox::SetChecked(int i, bool v) {
  checked_.resize(Items.Count(), false);
  if (i >= 0 && i < Items.Count()) checked_[i] = v;
}

// ---- list view

TListItem* TQd08ListView::AddItem() {
  Touched();
  items_.push_back(std::make_unique<TListItem>());
  items_.back()->Index = ItemCount() - 1;
  return items_.back().get();
}

void TQd08ListView::DeleteItem(int i) {
  Touched();
  items_.erase(items_.begin() + i);
  for (int k = 0; k < ItemCount(); ++k) items_[k]->Index = k;
}

void TQd08ListView::ClearItems() {
  Touched();
  items_.clear();
}

void TQd08ListView::Tick(int i) {
  if (i < 0 || i >= ItemCount() || !TakesInput()) return;
  items_[i]->Checked = !items_[i]->Checked;
}

TListItem* TQd08ListView::Selected() const {
  for (const auto& it : items_)
    if (it->Selected) return it.get();
  return nullptr;
}

void TQd08ListView::SelectItem(int i) {
  if (i < 0 || i >= ItemCount() || !TakesInput()) return;
  for (auto& it : items_) it->Selected = false;
  items_[i]->Selected = true;
  if (OnSelectItem) OnSelectItem(this, items_[i].get(), true);
  Click();
}

void TQd08ListView::ClickColumn(int i) {
  if (i >= 0 && i < static_cast<int>(Columns.size()) && OnColumnClick) OnColumnClick(this, &Columns[i]);
}

void TQd08ListView::SortByColumn(int column) {
  auto text = [column](const std::unique_ptr<TListItem>& item) -> std::string {
    if (column <= 0) return item->Caption;
    return column - 1 < item->SubItems.Count() ? item->SubItems[column - 1] : std::string();
  };
  std::stable_sort(items_.begin(), items_.end(),
                   [&](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
                     return text(a) < text(b);
                   });
  for (int k = 0; k < ItemCount(); ++k) items_[k]->Index = k;
}

bool TQd08ListView::SetProperty(const std::string& n, const TPropValue& v) {
  if (n == "Columns") {
    // Each item is "caption", "caption:width" or "caption:width:alignment".
    Columns.clear();
    for (const auto& s : v.AsList(n)) {
      TListColumn c;
      SplitCaptionWidthAlignment(s, c.Caption, c.Width, c.Alignment);
      c.Index = static_cast<int>(Columns.size());
      Columns.push_back(c);
    }
  } else if (n == "CheckBoxes") CheckBoxes = v.AsBool(n);
  else if (n == "RowSelect") RowSelect = v.AsBool(n);
  else if (n == "ViewStyle") ViewStyle = v.AsIdent(n);
  else if (n == "GridLines" || n == "ReadOnly" || n == "HideSelection" || n == "Align") ;
  else return TQd08Validating::SetProperty(n, v);
  return true;
}

bool TQd08ListView::BindEvent(const std::string& e, const std::string& h, const THandlerTable& t) {
  if (e == "OnColumnClick") OnColumnClick = t.Get<TColumnClickEvent>(h);
  else if (e == "OnSelectItem") OnSelectItem = t.Get<TSelectItemEvent>(h);
  else return TQd08Validating::BindEvent(e, h, t);
  return true;
}

void TQd08ListView::DescribeProperties(TPropertyList& out) const {
  TQd08Validating::DescribeProperties(out);
  if (!Columns.empty()) out.emplace_back("Columns", static_cast<int>(Columns.size()));
  if (!items_.empty()) out.emplace_back("Items", ItemCount());
}

// ---- registry

void RegisterStandardClasses(TClassRegistry& r) {
  r.Add<TLabel>("TLabel");
  r.Add<TPanel>("TPanel");
  r.Add<TGroupBox>("TGroupBox");
  r.Add<TBevel>("TBevel");
  r.Add<TImage>("TImage");
  r.Add<TProgressBar>("TProgressBar");
  r.Add<TAnimate>("TAnimate");
  r.Add<TMemo>("TMemo");
  r.Add<TRichEdit>("TRichEdit");
  r.Add<TSaveDialog>("TSaveDialog");
  r.Add<TCheckBox>("TCheckBox");
  r.Add<TButton>("TButton");
  r.Add<TQd08BitBtn>("TQd08BitBtn");
  r.Add<TSpeedButton>("TSpeedButton");
  r.Add<TPageControl>("TPageControl");
  r.Add<TTabSheet>("TTabSheet");
  r.Add<TTimer>("TTimer");
  r.Add<TQd08Edit>("TQd08Edit");
  r.Add<TQd08PassEdit>("TQd08PassEdit");
  r.Add<TQd08ComboBox>("TQd08ComboBox");
  r.Add<TQd08CheckCombo>("TQd08CheckCombo");
  r.Add<TQd08SwitchLabel>("TQd08SwitchLabel");
  r.Add<TQd08IDEdit>("TQd08IDEdit");
  r.Add<TQd08IDRZEdit>("TQd08IDRZEdit");
  r.Add<TQd08HeaderControl>("TQd08HeaderControl");
  r.Add<TQd08ListBox>("TQd08ListBox");
  r.Add<TQd08CheckListBox>("TQd08CheckListBox");
  r.Add<TQd08ListView>("TQd08ListView");
}
