// The card reader's buffers: ReadBaseInfos through a stand-in library that
// fills its nine buffers with these bytes (see sdtapi/sdtapi_fuzz.cpp), the
// card uploaded through a business window and the card-information file
// written and read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "frame/busiform.h"
#include "frame/qddbf.h"
#include "fuzz_host.h"
#include "runtime/exceptions.h"
#include "services/idcardreader.h"
#include "system/files.h"

extern "C" {
__attribute__((visibility("default"))) const std::uint8_t* FuzzCardInput = nullptr;
__attribute__((visibility("default"))) std::size_t FuzzCardInputSize = 0;
}

namespace {

struct Reader {
  Reader() : t(fz::Host()), cwd(std::filesystem::current_path()) {
    std::string lib;
    if (!sys::ReadFileBytes(RIMO_FUZZ_SDTAPI, lib)) std::abort();
    t.dir.Write("sdtapi.so", lib);
    t.dir.Write("Trade\\Data\\qdtrade20.ini",
                "[SUBSYS_ASSET]\r\nLHKH_AUTOUPLOAD_PERSON_IDIMG=1\r\nLHKH_IDINFOFILE_PATH=idinfo\\\r\n");
    host::LayoutWindow* l = t.Layout();
    window = new TBusiForm(l);
    l->Embed(window);
    t.Pump();
  }
  th::TestHost& t;
  std::filesystem::path cwd;
  TBusiForm* window = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Reader r;
  fz::Host();
  FuzzCardInput = data;
  FuzzCardInputSize = size;
  {
    TTermBDevice reader(r.window);
    reader.Authenticate();
    if (reader.ReadBaseInfos("10001") && !reader.IdNo.empty()) {
      const std::string dir = reader.InfoFileDir();
      const std::string file = sys::JoinPath(dir, reader.IdNo + ".dbf");
      if (sys::FileExists(file)) {
        TQdDBF dbf;
        dbf.SetFileName(file);
        try {
          dbf.Open();
          dbf.Go(1);
          for (int i = 0; i < dbf.FieldCount(); ++i) dbf.GetField(i)->AsString();
        } catch (const rt::Exception&) {
          std::abort();  // the module wrote it: it must read back
        }
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(r.t.dir.Path() + "/Trade/idinfo", ec);
  std::filesystem::current_path(r.cwd, ec);
  FuzzCardInput = nullptr;
  FuzzCardInputSize = 0;
  return 0;
}
