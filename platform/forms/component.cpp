/*
 * Keeps the ownership tree and takes it down in two passes. Free marks a component as being
 * destroyed and runs BeforeDestruction, which marks and notifies what it owns, level by level;
 * only then does delete start the destructors. A destructor frees what is still owned, and a freed
 * child erases itself through its owner's Remove, which is what ends the destructor's loop. The
 * destroying_ mark keeps Free from raising the hook a second time.
 */
#include "forms/component.h"

#include <algorithm>

#include "runtime/exceptions.h"
#include "runtime/strings.h"

THandlerGuard::~THandlerGuard() = default;
bool THandlerGuard::TakesInput(const TControl*) { return true; }

namespace {
bool g_lastRefused = false;
}  // namespace

bool THandlerGuard::LastRefused() { return g_lastRefused; }
void THandlerGuard::SetLastRefused(bool refused) { g_lastRefused = refused; }

void THandlerTable::Fail(const std::string& what) { throw rt::Exception(what); }

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Owned components go last-created first, each leaving the list itself.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    Free(c);
  }
  if (owner_) owner_->Remove(this);
}

void TComponent::Free(TComponent* c) {
  if (!c) return;
  if (!c->destroying_) {
    c->destroying_ = true;
    c->BeforeDestruction();
  }
  delete c;
}

void TComponent::BeforeDestruction() {
  // Owned components hear of the end first, while their owner is whole.
  for (TComponent* c : std::vector<TComponent*>(components_))
    if (!c->destroying_) {
      c->destroying_ = true;
      c->BeforeDestruction();
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  // Looks at directly owned components only, in creation order, so the first of two with the same
  // name wins.
  for (TComponent* c : components_)
    if (rt::SameText(c->name_, name)) return c;
  return nullptr;
}

void* TComponent::QueryInterface(const rt::TGUID&) { return nullptr; }

bool TComponent::SetProperty(const std::string& name, const TPropValue& v) {
  if (name == "Tag") {
    Tag = static_cast<int>(v.AsInt(name));
    return true;
  }
  if (name == "Name") {
    name_ = v.AsStr(name);
    return true;
  }
  return false;
}

rt::Variant TComponent::GetProperty(const std::string& name) const {
  if (name == "Name") return name_;
  if (name == "Tag") return Tag;
  if (name == "ClassName") return ClassName();
  return {};
}

void TComponent::DescribeProperties(TPropertyList& out) const {
  if (Tag) out.emplace_back("Tag", Tag);
}

bool TComponent::BindEvent(const std::string&, const std::string&, const THandlerTable&) { return false; }

void TComponent::Insert(TComponent* c) { components_.push_back(c); }

void TComponent::Remove(TComponent* c) {
  // Runs before the erase, so an override still finds c in the list, though c is already down to
  // its TComponent part. When the owner itself is in ~TComponent, the call reaches the empty base
  // version.
  ComponentRemoved(c);
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
}
