#include "frame/acceptance.h"

#include <algorithm>

#include "forms/stdctrls.h"
#include "runtime/strings.h"

// ---- one input

std::string TAcceptedInput::Shown() const {
  std::string shown = control_->Text();
  // The account edit shows its input kind and the fund account chosen too.
  if (auto* edit = dynamic_cast<const TQd08IDEdit*>(control_))
    shown += '\x1f' + rt::IntToStr(edit->InputKind()) + '\x1f' + edit->SubAccount();
  return shown;
}

bool TAcceptedInput::Empty() const { return rt::Trim(control_->Text()).empty(); }

std::uint64_t TAcceptedInput::Current() const { return options_.Optional && Empty() ? 0 : serial_; }

bool TAcceptedInput::BeforeAcceptedNow() const {
  for (const TAcceptedInput* b : before_)
    if (!b->AcceptedNow()) return false;
  return true;
}

std::vector<std::uint64_t> TAcceptedInput::BeforeSerials() const {
  std::vector<std::uint64_t> serials;
  for (const TAcceptedInput* b : before_) serials.push_back(b->AcceptedNow() ? b->Current() : 0);
  return serials;
}

void TAcceptedInput::Refused() {
  Withdraw();
  refused_ = true;
  refusedRevision_ = control_->Revision();
  refusedAfter_ = BeforeSerials();
}

bool TAcceptedInput::StillRefused() const {
  return refused_ && control_->Revision() == refusedRevision_ && BeforeSerials() == refusedAfter_;
}

bool TAcceptedInput::Accept() {
  if (AcceptedNow()) return true;
  if (!BeforeAcceptedNow()) {
    Withdraw();
    return false;
  }
  serial_ = ++chain_->serial_;
  refused_ = false;
  revision_ = control_->Revision();
  shown_ = Shown();
  after_ = BeforeSerials();
  return true;
}

void TAcceptedInput::Withdraw() {
  serial_ = 0;
  shown_.clear();
  after_.clear();
}

bool TAcceptedInput::AcceptedNow() const {
  // An optional input left empty is nothing to accept.
  if (options_.Optional && Empty()) return BeforeAcceptedNow();
  if (serial_ == 0 || control_->Revision() != revision_ || Shown() != shown_) return false;
  return BeforeAcceptedNow() && BeforeSerials() == after_;
}

// ---- the chain

TAcceptChain::TAcceptChain() = default;
TAcceptChain::~TAcceptChain() = default;

TAcceptedInput* TAcceptChain::Declare(TControl* control, std::vector<TAcceptedInput*> before, TInputOptions options) {
  auto input = std::make_unique<TAcceptedInput>();
  input->chain_ = this;
  input->control_ = control;
  input->before_.assign(before.begin(), before.end());
  input->options_ = options;
  TAcceptedInput* declared = input.get();
  inputs_.push_back(std::move(input));
  auto* validating = dynamic_cast<TQd08Validating*>(control);
  if (options.ByValidation && validating) {
    // Each validation that ran decides anew: what it passed is accepted now,
    // after the inputs before it as they are now.
    validating->OnValidated = [declared](bool accepted) {
      declared->Withdraw();
      if (accepted) declared->Accept();
      else declared->Refused();
    };
  }
  return declared;
}

TAcceptedInput* TAcceptChain::Of(const TControl* control) const {
  for (const auto& i : inputs_)
    if (i->control_ == control) return i.get();
  return nullptr;
}

std::vector<TAcceptedInput*> TAcceptChain::Closure(const std::vector<TAcceptedInput*>& inputs) const {
  std::vector<const TAcceptedInput*> wanted;
  std::vector<const TAcceptedInput*> todo(inputs.begin(), inputs.end());
  while (!todo.empty()) {
    const TAcceptedInput* i = todo.back();
    todo.pop_back();
    if (!i || std::find(wanted.begin(), wanted.end(), i) != wanted.end()) continue;
    wanted.push_back(i);
    todo.insert(todo.end(), i->before_.begin(), i->before_.end());
  }
  std::vector<TAcceptedInput*> ordered;
  for (const auto& i : inputs_)
    if (std::find(wanted.begin(), wanted.end(), i.get()) != wanted.end()) ordered.push_back(i.get());
  return ordered;
}

TAcceptedInput* TAcceptChain::FirstNotAccepted(const std::vector<TAcceptedInput*>& inputs) const {
  for (TAcceptedInput* i : Closure(inputs))
    if (!i->AcceptedNow()) return i;
  return nullptr;
}

void TAcceptChain::ConfirmInput(TAcceptedInput* input) {
  auto* control = dynamic_cast<TQd08Validating*>(input->control_);
  if (!control) return;
  if (input->Empty() && !input->options_.EmptyIsInput) return;
  // Refused as it stands, and for the inputs before it as they are now: the
  // refusal was told; the operator changes it.
  if (input->StillRefused()) return;
  if (auto* edit = dynamic_cast<TQd08IDEdit*>(control)) {
    // A typed account refused, or one whose fund account is yet to be chosen
    // (or was refused), is as its validation left it.
    if (edit->Validated() && (!edit->Valid() || !edit->SubAccountValid())) return;
  }
  control->Validate();
}

bool TAcceptChain::Confirm(const std::vector<TAcceptedInput*>& inputs) {
  for (TAcceptedInput* i : Closure(inputs)) {
    if (i->AcceptedNow()) continue;
    ConfirmInput(i);
    if (i->AcceptedNow()) continue;
    if (auto* w = dynamic_cast<TWinControl*>(i->control_))
      if (w->CanFocus()) w->SetFocus();
    return false;
  }
  return true;
}

void TAcceptChain::WithdrawAll() {
  for (const auto& i : inputs_) i->Withdraw();
}
