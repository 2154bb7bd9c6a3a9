#pragma once
// dBASE III table files. CreateDBFFile makes an empty table from a list of field
// definitions; TQdDBF opens a table shared with other programs, reads its
// records, appends records under a byte-range lock and can empty it. TField
// gives access to one field of the current record; TFieldList owns the fields.
//
// Texts are UTF-8 here and GBK in the file. Every error is an rt::Exception whose
// text begins with the file name.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/stringlist.h"

// Creates an empty table. Each line of `defs` reads name|type|length, optionally
// followed by |decimals. True when the file already exists (it is left as it
// is) or was created; false on any error. Names are cut to ten GBK bytes
// without splitting a character.
bool CreateDBFFile(const std::string& fileName, const rt::TStringList& defs);

class TQdDBF;

// One field of the open table's current record.
class TField {
 public:
  TField(TQdDBF* table, int index);

  const std::string& FieldName() const { return name_; }  // the descriptor's name, UTF-8
  char FieldType() const { return type_; }
  int Size() const { return size_; }  // bytes in the record
  int Decimals() const { return decimals_; }
  int Offset() const { return offset_; }  // inside the record; the first field is at 1

  // Writes the text into the current record: 'N' and 'F' fields right-aligned,
  // all others left-aligned, padded with blanks. A longer text keeps as many of
  // its first bytes as fit without splitting a character; a number for an 'N'
  // or 'F' field loses decimal places that way, but one whose sign or integer
  // part does not fit raises instead. A number with an exponent that does not
  // fit ("1.5E+10") is written out without it first. Only what is not ASCII is
  // converted.
  void SetAsString(std::string_view text);
  void SetAsInteger(int value);
  // The field's text in the current record without its padding blanks.
  std::string AsString() const;

 private:
  TQdDBF* table_;
  int index_;
  std::string name_;
  // From the descriptor, which does not change while the table is open.
  char type_;
  int size_;
  int decimals_;
  int offset_;
};

// The fields of a table, in file order; a field is freed when it leaves the list.
class TFieldList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises when the index is out of range.
  TField* Items(int index) const;
  void Add(std::unique_ptr<TField> field);
  void Delete(int index);
  void Clear();

 private:
  std::vector<std::unique_ptr<TField>> items_;
};

enum class TDBFState { dsBrowse, dsAppend };

class TQdDBF {
 public:
  // The byte range every read and write locks: beyond the data, so that readers
  // of the data are never blocked and only writers exclude each other.
  static constexpr std::int64_t LockStart = 0x40000000;
  static constexpr std::int64_t LockLength = 0xC0000000;
  // How long a try for the lock waits before the next one (milliseconds).
  static constexpr std::uint32_t LockRetryInterval = 5;

  TQdDBF();
  ~TQdDBF();
  TQdDBF(const TQdDBF&) = delete;
  TQdDBF& operator=(const TQdDBF&) = delete;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName);
  bool Active() const { return active_; }
  void SetActive(bool active);

  void Open();
  void Close();
  // Moves to record recNo (1 is the first): reads the header's count and the
  // record from the file, under the lock, every time.
  void Go(int recNo);
  // A blank record waits to be posted.
  void Append();
  // Writes the pending record behind the last one, under the lock: the header
  // is read again for the count, the file's length is asked for, the record
  // and the end marker are written, then the header's date and count. When
  // that fails (the lock cannot be had, the disk refuses, the file is shorter
  // than its header or than the records its count claims) the record stays
  // pending and nothing is written.
  void Post();
  // Empties the table: no records, the file cut back to its header; refused
  // when the file no longer holds its header.
  void Zap();

  // The first field of that name, ignoring case; raises when there is none.
  // A lookup in a table of the names made at Open.
  TField* FieldByName(std::string_view name);
  TField* GetField(int index);
  TFieldList& Fields() { return fields_; }
  int FieldCount() const { return static_cast<int>(descriptors_.size()); }

  int RecNo() const { return recNo_; }
  // The number of records the file's header counted at the last Go, Post or
  // Zap (or Open).
  std::uint32_t RecordCount() const;
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  TDBFState State() const { return state_; }

  // Milliseconds a lock is tried for before "加锁失败" is raised.
  std::uint32_t LockTimeout = 4000;

 private:
  friend class TField;
  using Header = std::array<std::uint8_t, 32>;
  using Descriptor = std::array<std::uint8_t, 32>;
  class LockGuard;

  [[noreturn]] void Fail(const std::string& text) const;
  void RequireOpen() const;
  void Lock();
  void Unlock();
  // Reads 32 header bytes from the file; false when fewer come.
  bool ReadHeaderBytes(Header& header);
  // Reads the header again (under the lock) to count what others appended;
  // raises when it cannot be read or no longer describes the table opened.
  void RefreshHeader();
  void WriteHeader(const Header& header);
  // Raises unless the file is at least that long now (under the lock).
  void RequireLength(std::int64_t length);
  // Record recNo from the file into the record buffer (under the lock).
  void ReadRecord(int recNo);
  void IndexNames();
  void BlankBuffer();
  std::int64_t RecordPosition(std::int64_t index) const;
  std::uint8_t* Record() { return buffer_.data(); }

  std::string fileName_;
  bool active_ = false;
  // Read and written with positioned calls only. Nothing of the file is
  // mapped into memory: another program may cut it at any time, and a mapped
  // page the file no longer holds would end the process when touched.
  int fd_ = -1;
  Header header_{};
  std::vector<Descriptor> descriptors_;
  std::vector<int> offsets_;  // recomputed from the lengths, not read
  int headerLength_ = 0;
  int recordLength_ = 0;
  std::vector<std::uint8_t> buffer_;    // the current record, then the one before
  std::vector<std::uint8_t> outgoing_;  // the record being posted and the end marker
  std::vector<int> nameSlots_;          // open addressing by upper-case name; -1 is free
  TFieldList fields_;
  int recNo_ = 0;
  bool bof_ = true;
  bool eof_ = true;
  TDBFState state_ = TDBFState::dsBrowse;
};
