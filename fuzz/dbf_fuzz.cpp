// A table file of these bytes: opened, every record and field read, one record
// appended and posted, the table read again and emptied. Refusals are
// rt::Exceptions; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/qddbf.h"
#include "fuzz_host.h"
#include "runtime/exceptions.h"
#include "system/files.h"

namespace {

// Reads every record the table holds, each field of each; the records are
// bounded by the file itself, since a read beyond it raises.
void ReadAll(TQdDBF& dbf) {
  for (int recNo = 1; recNo <= static_cast<int>(dbf.RecordCount()); ++recNo) {
    dbf.Go(recNo);
    if (dbf.Eof()) break;
    for (int i = 0; i < dbf.FieldCount(); ++i) dbf.GetField(i)->AsString();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  th::TestHost& t = fz::Host();
  const std::string file = t.dir.Write("table.dbf", fz::Bytes(data, size));
  TQdDBF dbf;
  dbf.LockTimeout = 0;
  dbf.SetFileName(file);
  try {
    dbf.Open();
    ReadAll(dbf);
    dbf.Append();
    for (int i = 0; i < dbf.FieldCount(); ++i) {
      TField* f = dbf.GetField(i);
      f->FieldName();
      try {
        if (f->FieldType() == 'N' || f->FieldType() == 'F') f->SetAsInteger(i * 7);
        else f->SetAsString("字段" + std::to_string(i) + " text");
      } catch (const rt::Exception&) {
      }
    }
    if (dbf.FieldCount() > 0) dbf.FieldByName(dbf.GetField(0)->FieldName());
    std::vector<std::string> posted;
    for (int i = 0; i < dbf.FieldCount(); ++i) posted.push_back(dbf.GetField(i)->AsString());
    dbf.Post();
    // The record posted reads back as it was written.
    dbf.Go(dbf.RecNo());
    for (int i = 0; i < dbf.FieldCount(); ++i)
      if (dbf.GetField(i)->AsString() != posted[static_cast<std::size_t>(i)]) std::abort();
    ReadAll(dbf);
    dbf.Go(0);
    dbf.Zap();
    dbf.Go(1);
  } catch (const rt::Exception&) {
  }
  dbf.Close();
  sys::DeleteFile(file);
  return 0;
}
