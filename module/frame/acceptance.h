#pragma once
// What a window's inputs have had accepted. A window declares its inputs in
// the order the operator enters them, each with the inputs it is accepted
// after (account -> sub-account, stock account, exchange type -> code ->
// target code -> amount or number of baskets); its validations record what
// they accepted and withdraw what they refused. An input is accepted now only
// while its control shows, unchanged, what was accepted and every input it
// was accepted after is accepted now as it was then: a change the window
// never saw, an event lost or come in another order, a control reset or
// typed over, cannot make a request carry what nobody validated.
//
// A request that changes the back office asks Confirm first: every input it
// carries, and those before them, in chain order; an input typed or chosen
// and not yet confirmed (or confirmed before an input it comes after was
// accepted again) is confirmed as leaving its control would, by its own
// validation, and the first one not accepted ends the click there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TControl;

class TAcceptChain;

// How an input is confirmed and accepted.
struct TInputOptions {
  // Its control's validation (a validating control's) records its outcome:
  // accepted anew when it passed, withdrawn when it was refused. Otherwise
  // the window's code accepts it (a combo chosen, an account whose client
  // was accepted).
  bool ByValidation = true;
  // Empty, it is accepted as nothing (a target code left empty is sent
  // empty); otherwise an empty input is not accepted until validated.
  bool Optional = false;
  // Empty, it is still confirmed by its validation (an account left empty
  // for every client).
  bool EmptyIsInput = false;
};

// One input of a window.
class TAcceptedInput {
 public:
  TControl* Control() const { return control_; }
  // Records that the input's validation accepted what the control shows now,
  // after the inputs before it as they are accepted now; false (and the
  // input withdrawn) when one of them is not accepted now. An input accepted
  // now stays as it was.
  bool Accept();
  void Withdraw();
  bool AcceptedNow() const;

 private:
  friend class TAcceptChain;
  std::string Shown() const;
  bool Empty() const;
  // The acceptance the inputs after this one come after (0 for an optional
  // input accepted as nothing).
  std::uint64_t Current() const;
  bool BeforeAcceptedNow() const;
  // The acceptances of the inputs before it as they are now (0 for one not
  // accepted now), in their order.
  std::vector<std::uint64_t> BeforeSerials() const;

  TAcceptChain* chain_ = nullptr;
  TControl* control_ = nullptr;
  std::vector<const TAcceptedInput*> before_;
  TInputOptions options_;
  // The acceptance recorded: 0 none; else its serial, with what the control
  // showed and the acceptances of the inputs before it (BeforeSerials then).
  std::uint64_t serial_ = 0;
  std::uint64_t revision_ = 0;
  std::string shown_;
  std::vector<std::uint64_t> after_;
  // The last refusal of its validation: the control's revision then and the
  // acceptances of the inputs before it (Confirm asks it again only when one
  // of them has changed since).
  bool refused_ = false;
  std::uint64_t refusedRevision_ = 0;
  std::vector<std::uint64_t> refusedAfter_;
  void Refused();
  bool StillRefused() const;
};

class TAcceptChain {
 public:
  TAcceptChain();
  ~TAcceptChain();
  TAcceptChain(const TAcceptChain&) = delete;
  TAcceptChain& operator=(const TAcceptChain&) = delete;

  // Declares an input shown by `control`, accepted after `before` (inputs of
  // this chain declared before it).
  TAcceptedInput* Declare(TControl* control, std::vector<TAcceptedInput*> before = {}, TInputOptions options = {});
  // The input of a control, or null.
  TAcceptedInput* Of(const TControl* control) const;

  // For a request that carries `inputs`: confirms, in chain order, each of
  // them and of the inputs before them that is not accepted now (see above);
  // true when all are accepted now. The first one that is not takes the focus.
  bool Confirm(const std::vector<TAcceptedInput*>& inputs);
  // The first of `inputs` and the inputs before them, in chain order, that is
  // not accepted now; null when all are.
  TAcceptedInput* FirstNotAccepted(const std::vector<TAcceptedInput*>& inputs) const;
  void WithdrawAll();

 private:
  friend class TAcceptedInput;
  // `inputs` with the inputs before them, in declaration order.
  std::vector<TAcceptedInput*> Closure(const std::vector<TAcceptedInput*>& inputs) const;
  // Confirms one input as leaving its control would.
  static void ConfirmInput(TAcceptedInput* input);

  std::vector<std::unique_ptr<TAcceptedInput>> inputs_;
  std::uint64_t serial_ = 0;
};
