#pragma once
// The module's entry points. The seven exported functions are declared with C
// linkage in hostapi/entry.h; these are their C++ faces for code linked with
// the module directly.
#include <string>
#include <vector>

class TComponent;
class TCustomForm;

// The entry names BizEntry accepts, in the order they are compared.
const std::vector<std::string>& EntryNames();
// Creates the window of an entry name (exact, case-sensitive), or null.
TCustomForm* CreateBizWindow(const char* name, TComponent* owner);
// BizInit calls not yet matched by BizUninit.
int ModuleUseCount();
