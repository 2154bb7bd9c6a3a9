#include "frame/waitquery.h"

#include "forms/application.h"
#include "frame/resources.h"
#include "system/files.h"

namespace {

TfrmWaitQuery*& TheBox() {
  static TfrmWaitQuery* box = nullptr;
  return box;
}

}  // namespace

TfrmWaitQuery::TfrmWaitQuery(TComponent* owner) : TCustomForm(owner) {}

TfrmWaitQuery::~TfrmWaitQuery() {
  if (TheBox() == this) TheBox() = nullptr;
  // However the box goes (hidden, or with its owner), the window it covered
  // is usable again.
  if (TCustomForm* w = Covered()) w->SetEnabled(true);
}

void TfrmWaitQuery::DeclareLayout(THandlerTable& t) {
  t.On("FormShow", this, &TfrmWaitQuery::FormShow);
  t.Field("Label1", Label1);
  t.Field("Label2", Label2);
  t.Field("Animate1", Animate1);
}

TCustomForm* TfrmWaitQuery::Covered() const {
  auto* w = dynamic_cast<TCustomForm*>(Application().FindControl(covered_));
  return w && !w->Destroying() ? w : nullptr;
}

TCustomForm* TfrmWaitQuery::OwnerForm() const {
  for (TComponent* c = Owner(); c; c = c->Owner())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f;
  return nullptr;
}

void TfrmWaitQuery::Cover(TCustomForm* window, const std::string& text, int style) {
  Label1->SetCaption(text);
  Label2->SetCaption(text);
  SetCaption(text);
  style_ = style;
  if (window && window != Covered()) {
    if (TCustomForm* old = Covered()) old->SetEnabled(true);
    covered_ = window->Handle();
  }
  // Centred over its owner form (the form it was made for first).
  if (TCustomForm* o = OwnerForm()) {
    Left = o->Left + (o->Width - Width) / 2;
    Top = o->Top + (o->Height - Height) / 2;
  }
  // Also a box shown already takes the colours of the new style.
  ColourLabels();
  Show();
  if (TCustomForm* w = Covered()) w->SetEnabled(false);
}

void TfrmWaitQuery::FormShow(TComponent*) {
  // The animation is named, not played (see the header).
  Animate1->FileName = sys::JoinPath(sys::HostFolder(), "Wait.avi");
}

void TfrmWaitQuery::ColourLabels() {
  bool dark = style_ == 2;
  Label1->Font.Color = dark ? clBlack : clWhite;
  Label2->Font.Color = dark ? clMaroon : clBlue;
}

TfrmWaitQuery* WaitQuery() { return TheBox(); }

void ShowWaitQuery(const std::string& Text, int Style) {
  TCustomForm* active = Screen().ActiveForm();
  if (!active) return;
  TfrmWaitQuery*& box = TheBox();
  if (!box) {
    box = CreateModuleForm<TfrmWaitQuery>(active);
  }
  // The box itself is the active window once it is shown: it keeps covering
  // the window it covers.
  box->Cover(active == box ? nullptr : active, Text, Style);
}

void ShowWaitQueryFor(TComponent*, const std::string& Text, int Style) { ShowWaitQuery(Text, Style); }

void HideWaitQuery() {
  TfrmWaitQuery* box = TheBox();
  if (!box) return;
  TCustomForm* covered = box->Covered();
  TComponent::Free(box);  // enables the covered window again
  if (covered) Screen().Activate(covered);
}
