// A table file of these bytes: opened, every record and field read, one record
// appended and posted, the table read again and emptied; then the file opened
// again and cut under it, as another program may, to nothing, inside its first
// 32 bytes and at a length the bytes choose, and posted to, read and emptied.
// Refusals are rt::Exceptions; a post or an emptying that writes behind the
// end of a cut file, or anything else, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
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

std::size_t U16(const std::string& b, std::size_t at) {
  return b.size() < at + 2 ? 0 : static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// The bytes of a file cut to `cut` bytes while a table is open on it, then
// posted to, read and emptied.
void CutWhileOpen(const std::string& file, const std::string& bytes, std::size_t cut) {
  if (!sys::WriteFileBytes(file, bytes)) std::abort();
  TQdDBF dbf;
  dbf.LockTimeout = 0;
  dbf.SetFileName(file);
  try {
    dbf.Open();
  } catch (const rt::Exception&) {
    return;
  }
  if (::truncate(file.c_str(), static_cast<off_t>(cut)) != 0) std::abort();
  const std::size_t headerLength = U16(bytes, 8), recordLength = U16(bytes, 10);
  std::string before;
  if (!sys::ReadFileBytes(file, before)) std::abort();
  try {
    dbf.Append();
    dbf.Post();
    // A record is written only where the cut file still held every record
    // before it: no gap of zero bytes.
    std::string after;
    if (!sys::ReadFileBytes(file, after) || after.size() < recordLength + 1 ||
        after.size() - recordLength - 1 > before.size())
      std::abort();
  } catch (const rt::Exception&) {
    std::string after;
    if (!sys::ReadFileBytes(file, after) || after != before) std::abort();  // a refused post writes nothing
  }
  try {
    ReadAll(dbf);
    dbf.Go(0);
  } catch (const rt::Exception&) {
  }
  if (!sys::ReadFileBytes(file, before)) std::abort();
  try {
    dbf.Zap();
    // Emptied back to a header the file still held whole.
    if (before.size() < headerLength || sys::FileSize(file) != static_cast<long long>(headerLength)) std::abort();
  } catch (const rt::Exception&) {
  }
  dbf.Close();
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
  const std::string bytes = fz::Bytes(data, size);
  for (std::size_t cut : {std::size_t{0}, std::size_t{20}, size ? data[size - 1] * size / 255 : 0})
    CutWhileOpen(file, bytes, cut);
  sys::DeleteFile(file);
  return 0;
}
