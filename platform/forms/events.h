#pragma once
// Event types of the controls, and the table through which a form class names
// its handlers and component fields for its layout.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

#include "forms/types.h"

class TComponent;
class TListItem;
class TListColumn;
class THeaderSection;

using TNotifyEvent = std::function<void(TComponent* Sender)>;
// A validating control hands the handler Accept = true; false refuses the input.
using TValidateEvent = std::function<void(TComponent* Sender, bool& Accept)>;
using TCloseEvent = std::function<void(TComponent* Sender, TCloseAction& Action)>;
// Same signature as a validation: the handler may set CanClose false.
using TCloseQueryEvent = TValidateEvent;
using TKeyEvent = std::function<void(TComponent* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TComponent* Sender, char& Key)>;
using TColumnClickEvent = std::function<void(TComponent* Sender, TListColumn* Column)>;
using TSelectItemEvent = std::function<void(TComponent* Sender, TListItem* Item, bool Selected)>;
using TSectionClickEvent = std::function<void(TComponent* Sender, THeaderSection* Section)>;

class TControl;

// What a handler answers: an operator's action (a click, a key, a timer's
// tick, a change), the validation of an input, or the form's own life
// (created, shown, hidden, closed, destroyed).
enum class THandlerKind { Action, Validation, Form };

// Something that lets a form's handlers in, or not: a form that must refuse its
// handlers at times (a business window waiting for an answer) gives one, and
// every handler its layout binds runs through it. Ours: the form library the
// module was written for has no such hook; each handler would test it itself.
class THandlerGuard {
 public:
  virtual ~THandlerGuard();
  // Before a handler runs, with the component that raised the event and what
  // the handler answers. False refuses the event: the handler does not run
  // and a validation is refused (the control counts it as not validated).
  virtual bool EnterHandler(TComponent* sender, THandlerKind kind) = 0;
  // After a handler that was let in, however it ended.
  virtual void LeaveHandler() = 0;
  // Whether a control of the form takes the operator's input now (typing,
  // choosing, ticking); true unless the guard says otherwise.
  virtual bool TakesInput(const TControl* control);

  // Whether the last guarded handler called was refused (set when a guard
  // refuses one, cleared when one that was let in returns): a control tells a
  // validation its handler never saw from one the handler refused. A control
  // clears it before it raises the event.
  static bool LastRefused();
  static void SetLastRefused(bool refused);
};

// Handlers and fields a form class declares for its layout. Loading a layout
// fails loudly on a handler the table does not know, on a handler of another
// signature than the event's, and on a declared field the layout lacks.
class THandlerTable {
 public:
  using Handler = std::variant<TNotifyEvent, TValidateEvent, TCloseEvent, TKeyEvent,
                               TKeyPressEvent, TColumnClickEvent, TSelectItemEvent, TSectionClickEvent>;

  template <typename T>
  void Handler_(const std::string& name, T fn) {
    handlers_[name] = Handler(std::move(fn));
  }

  // Member-function registration: table.On("btnOKClick", this, &TfrmX::btnOKClick).
  template <typename C>
  void On(const std::string& name, C* obj, void (C::*m)(TComponent*)) {
    Handler_(name, TNotifyEvent([obj, m](TComponent* s) { (obj->*m)(s); }));
  }
  template <typename C>
  void On(const std::string& name, C* obj, void (C::*m)(TComponent*, bool&)) {
    Handler_(name, TValidateEvent([obj, m](TComponent* s, bool& a) { (obj->*m)(s, a); }));
  }
  template <typename C>
  void On(const std::string& name, C* obj, void (C::*m)(TComponent*, TCloseAction&)) {
    Handler_(name, TCloseEvent([obj, m](TComponent* s, TCloseAction& a) { (obj->*m)(s, a); }));
  }
  template <typename C>
  void On(const std::string& name, C* obj, void (C::*m)(TComponent*, std::uint16_t&, TShiftState)) {
    Handler_(name, TKeyEvent([obj, m](TComponent* s, std::uint16_t& k, TShiftState sh) { (obj->*m)(s, k, sh); }));
  }
  template <typename C>
  void On(const std::string& name, C* obj, void (C::*m)(TComponent*, char&)) {
    Handler_(name, TKeyPressEvent([obj, m](TComponent* s, char& k) { (obj->*m)(s, k); }));
  }
  template <typename C>
  void On(const std::string& name, C* obj, void (C::*m)(TComponent*, TListColumn*)) {
    Handler_(name, TColumnClickEvent([obj, m](TComponent* s, TListColumn* c) { (obj->*m)(s, c); }));
  }
  template <typename C>
  void On(const std::string& name, C* obj, void (C::*m)(TComponent*, TListItem*, bool)) {
    Handler_(name, TSelectItemEvent([obj, m](TComponent* s, TListItem* i, bool b) { (obj->*m)(s, i, b); }));
  }
  template <typename C>
  void On(const std::string& name, C* obj, void (C::*m)(TComponent*, THeaderSection*)) {
    Handler_(name, TSectionClickEvent([obj, m](TComponent* s, THeaderSection* h) { (obj->*m)(s, h); }));
  }

  // The handler of that name and type (through the guard, when there is one);
  // raises rt::Exception otherwise. A validation handler is known by its type;
  // the form's own events say so.
  template <typename T>
  T Get(const std::string& name, THandlerKind kind = THandlerKind::Action) const {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) Fail("unknown handler " + name);
    if (auto* p = std::get_if<T>(&it->second)) return guard_ ? Guarded(*p, kind) : *p;
    Fail("handler " + name + " does not fit its event");
    return T();
  }

  // Every handler handed out afterwards runs through the guard (which must
  // live as long as the handlers do).
  void SetGuard(THandlerGuard* guard) { guard_ = guard; }

  // A component field to be bound by name after loading:
  // table.Field("hedStockCode", hedStockCode).
  template <typename T>
  void Field(const std::string& name, T*& slot) {
    fields_[name] = [&slot](TComponent* c) {
      slot = dynamic_cast<T*>(c);
      return slot != nullptr;
    };
  }
  const std::map<std::string, std::function<bool(TComponent*)>>& Fields() const { return fields_; }
  bool HasHandler(const std::string& name) const { return handlers_.count(name) != 0; }

 private:
  [[noreturn]] static void Fail(const std::string& what);

  template <typename... A>
  std::function<void(A...)> Guarded(std::function<void(A...)> fn, THandlerKind kind) const {
    THandlerGuard* guard = guard_;
    constexpr bool validation = std::is_same_v<std::function<void(A...)>, TValidateEvent>;
    if (validation && kind == THandlerKind::Action) kind = THandlerKind::Validation;
    return [guard, kind, fn = std::move(fn)](A... a) {
      TComponent* sender = std::get<0>(std::forward_as_tuple(a...));
      if (!guard->EnterHandler(sender, kind)) {
        THandlerGuard::SetLastRefused(true);
        if constexpr (validation) std::get<1>(std::forward_as_tuple(a...)) = false;
        return;
      }
      struct Leave {
        THandlerGuard* g;
        ~Leave() {
          g->LeaveHandler();
          THandlerGuard::SetLastRefused(false);
        }
      } leave{guard};
      fn(a...);
    };
  }

  THandlerGuard* guard_ = nullptr;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, std::function<bool(TComponent*)>> fields_;
};
