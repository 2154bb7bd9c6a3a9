#pragma once
// Where the module's windows take their layouts from: the resource bundle
// registered by the first BizInit when one was loaded, else the layouts built
// into the module.
#include <string>
#include <utility>

#include "forms/form.h"
#include "forms/layout.h"

// The layout of a window class; raises rt::Exception when there is none.
const TLayoutNode& ModuleLayout(const std::string& className);
// The component classes the module's layouts may name.
const TClassRegistry& ModuleClasses();
// Creates a form of the module with its owner (and what else its class is
// made with) and builds it from its class's layout; raises rt::Exception
// (nothing left behind) when the layout does not fit the class.
template <typename T, typename... A>
T* CreateModuleForm(TComponent* owner, A&&... args) {
  T* form = new T(owner, std::forward<A>(args)...);
  try {
    form->LoadLayout(ModuleLayout(form->ClassName()), ModuleClasses());
  } catch (...) {
    TComponent::Free(form);
    throw;
  }
  return form;
}
// Every built-in layout's class name.
std::vector<std::string> BuiltInLayoutClasses();

// Loads a bundle file and registers it; false (nothing registered) when it
// cannot be loaded.
bool RegisterResourceBundle(const std::string& path);
void UnregisterResourceBundle();
bool ResourceBundleRegistered();
