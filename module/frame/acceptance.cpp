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

bool TAcceptedInput::Accept() {
  std::vector<TAfter> after;
  for (const TAcceptedInput* b : before_) {
    if (!b->AcceptedNow()) {
      Withdraw();
      return false;
    }
    after.push_back(TAfter{b, b->serial_});
  }
  serial_ = ++chain_->serial_;
  revision_ = control_->Revision();
  shown_ = Shown();
  after_ = std::move(after);
  return true;
}

void TAcceptedInput::Withdraw() {
  serial_ = 0;
  shown_.clear();
  after_.clear();
}

bool TAcceptedInput::AcceptedNow() const {
  if (serial_ == 0 || control_->Revision() != revision_ || Shown() != shown_) return false;
  for (const TAfter& a : after_)
    if (a.input->serial_ != a.serial || !a.input->AcceptedNow()) return false;
  return true;
}

// ---- the chain

TAcceptChain::TAcceptChain() = default;
TAcceptChain::~TAcceptChain() = default;

TAcceptedInput* TAcceptChain::Declare(TControl* control, std::vector<TAcceptedInput*> before, bool emptyIsInput) {
  auto input = std::make_unique<TAcceptedInput>();
  input->chain_ = this;
  input->control_ = control;
  input->before_.assign(before.begin(), before.end());
  input->emptyIsInput_ = emptyIsInput;
  inputs_.push_back(std::move(input));
  return inputs_.back().get();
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

bool TAcceptChain::ConfirmInput(TAcceptedInput* input) {
  auto* control = dynamic_cast<TQd08Validating*>(input->control_);
  if (!control) return false;
  if (auto* edit = dynamic_cast<TQd08IDEdit*>(control)) {
    // Only the fund account chosen among the client's is left to confirm.
    const int chosen = edit->SubAccounts().IndexOf(edit->SubAccount());
    if (edit->Validated() && edit->Valid() && edit->SubAccounts().Count() > 1 && chosen >= 0 &&
        !edit->SubAccountValid()) {
      edit->ChooseSubAccount(chosen);
      return true;
    }
  }
  if (rt::Trim(control->Text()).empty() && !input->emptyIsInput_) return false;
  control->Validate();
  return true;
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
