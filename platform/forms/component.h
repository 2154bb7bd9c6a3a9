#pragma once
// Components: named objects in an ownership tree. An owner frees what it owns;
// a component leaves its owner's list when it is freed. Free components through
// Free(), which raises their destruction hooks before any destructor runs.
#include <string>
#include <vector>

#include "forms/events.h"
#include "forms/props.h"
#include "runtime/guid.h"

class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Frees a component: BeforeDestruction (OnDestroy and the like) while the
  // whole object is alive, then the destructors. Null does nothing.
  static void Free(TComponent* c);

  virtual const char* ClassName() const { return "TComponent"; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(i); }
  const std::vector<TComponent*>& ComponentList() const { return components_; }
  // An owned component by name, without regard to case; null when none.
  TComponent* FindComponent(const std::string& name) const;
  bool Destroying() const { return destroying_; }
  int Tag = 0;

  // The interface of that identifier, or null.
  virtual void* QueryInterface(const rt::TGUID& iid);

  // Properties by name, as layouts set them and inspection reads them.
  // SetProperty returns false for a name the component does not have.
  virtual bool SetProperty(const std::string& name, const TPropValue& value);
  virtual rt::Variant GetProperty(const std::string& name) const;
  virtual void DescribeProperties(TPropertyList& out) const;
  // Binds an event ("OnClick") to a handler of the table; false for an event the
  // component does not have.
  virtual bool BindEvent(const std::string& event, const std::string& handler, const THandlerTable& table);
  // Called once a layout has set every property of the component.
  virtual void Loaded() {}

 protected:
  virtual void BeforeDestruction();
  // Called on an owner when a component it owns is about to go.
  virtual void ComponentRemoved(TComponent*) {}

 private:
  void Insert(TComponent* c);
  void Remove(TComponent* c);

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};
