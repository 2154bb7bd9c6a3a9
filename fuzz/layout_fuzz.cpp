// A resource bundle of these bytes handed to the module as the host's BizInit
// hands it, then one window of each entry created from it and freed, and the
// bundle released by BizUninit. A bundle the module refuses leaves the
// built-in layouts; a layout that does not fit its window gives no window.
#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/component.h"
#include "forms/form.h"
#include "frame/entry.h"
#include "fuzz_host.h"
#include "system/files.h"

extern "C" void BizInit(std::int32_t, const char* resourceFile, void*, std::int32_t);
extern "C" void BizUninit();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  th::TestHost& t = fz::Host();
  const std::string bundle = t.dir.Write("bundle.layouts", fz::Bytes(data, size));
  BizInit(0, bundle.c_str(), nullptr, 0);
  for (const std::string& name : EntryNames()) {
    if (TCustomForm* form = CreateBizWindow(name.c_str(), t.Layout())) TComponent::Free(form);
    t.Pump();
  }
  BizUninit();
  t.ui.Clear();
  sys::DeleteFile(bundle);
  return 0;
}
