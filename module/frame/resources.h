#pragma once
// Where the module's windows take their layouts from: the resource bundle
// registered by the first BizInit when one was loaded, else the layouts built
// into the module.
#include <string>

#include "forms/layout.h"

// The layout of a window class; raises rt::Exception when there is none.
const TLayoutNode& ModuleLayout(const std::string& className);
// The component classes the module's layouts may name.
const TClassRegistry& ModuleClasses();
// Every built-in layout's class name.
std::vector<std::string> BuiltInLayoutClasses();

// Loads a bundle file and registers it; false (nothing registered) when it
// cannot be loaded.
bool RegisterResourceBundle(const std::string& path);
void UnregisterResourceBundle();
bool ResourceBundleRegistered();
