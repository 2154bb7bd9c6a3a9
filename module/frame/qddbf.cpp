#include "frame/qddbf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "frame/waitpump.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/clock.h"
#include "system/filelock.h"
#include "text/gbk.h"

static_assert(sizeof(off_t) == 8, "table files need 64-bit file offsets");

namespace {

constexpr std::uint8_t kVersion = 3;
constexpr std::uint8_t kTerminator = 0x0D;
constexpr std::uint8_t kEndMarker = 0x1A;
constexpr int kMaxFields = 254;
constexpr std::size_t kNameBytes = 10;  // the name area holds 11, the last one a zero

std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void PutU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Today into header bytes 1 to 3: the year within its century, month, day.
void StampDate(std::uint8_t* header) {
  rt::TDate d = sys::Today();
  header[1] = static_cast<std::uint8_t>(d.Year - 100 * (d.Year / 100));
  header[2] = static_cast<std::uint8_t>(d.Month);
  header[3] = static_cast<std::uint8_t>(d.Day);
}

// Reads up to n bytes at pos with positioned reads; the number read.
long long ReadAt(int fd, std::int64_t pos, void* data, std::size_t n) {
  std::size_t done = 0;
  auto* p = static_cast<char*>(data);
  while (done < n) {
    ssize_t r = ::pread(fd, p + done, n - done, static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<long long>(done);
}

bool WriteAll(int fd, const void* data, std::size_t n) {
  std::size_t done = 0;
  auto* p = static_cast<const char*>(data);
  while (done < n) {
    ssize_t w = ::write(fd, p + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// Writes the bytes at pos with one positioned write, more only when the
// system writes less than asked.
bool WriteAt(int fd, std::int64_t pos, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(pos));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    pos += w;
    bytes.remove_prefix(static_cast<std::size_t>(w));
  }
  return true;
}

std::string_view Chars(const std::uint8_t* p, std::size_t n) { return {reinterpret_cast<const char*>(p), n}; }

// Where the first byte that is not ASCII is; the size when there is none.
std::size_t AsciiPrefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Case-insensitive on ASCII letters, as field names are compared.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(Upper(c))) * 16777619u;
  return h;
}
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// A number written with an exponent ("1.5E+10", "-2.5e-3", blanks around it
// allowed), written out without it ("15000000000", "-0.0025"), for a field of
// `size` bytes: what lies beyond size + 1 characters is left out, since the
// field keeps at most size of them. Nothing when the text is no such number.
std::optional<std::string> WithoutExponent(std::string_view s, std::size_t size) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = s.find_first_not_of(' '), n = s.find_last_not_of(' ') + 1;
  if (i == std::string_view::npos) return std::nullopt;
  const std::string sign = s[i] == '-' ? "-" : "";
  if (s[i] == '+' || s[i] == '-') ++i;
  std::string digits;
  long long point = 0;  // how many of the digits stand before the decimal point
  bool pointSeen = false;
  for (; i < n && (digit(s[i]) || (s[i] == '.' && !pointSeen)); ++i) {
    if (s[i] == '.') {
      pointSeen = true;
    } else {
      digits += s[i];
      if (!pointSeen) ++point;
    }
  }
  if (digits.empty() || i >= n || (s[i] != 'e' && s[i] != 'E')) return std::nullopt;
  ++i;
  const bool negative = i < n && s[i] == '-';
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  if (i >= n) return std::nullopt;
  long long exponent = 0;
  for (; i < n && digit(s[i]); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000000LL);
  if (i != n) return std::nullopt;
  point += negative ? -exponent : exponent;
  // Leading zeros say nothing.
  std::size_t zeros = 0;
  while (zeros < digits.size() && digits[zeros] == '0') ++zeros;
  digits.erase(0, zeros);
  point -= static_cast<long long>(zeros);
  if (digits.empty()) return "0";
  const auto limit = static_cast<long long>(size) + 1;
  std::string out = sign;
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(std::min(-point, limit)), '0');
    out += digits;
  } else if (point >= static_cast<long long>(digits.size())) {
    // A whole number; one longer than the field is refused by the caller, and
    // a digit beyond the field shows that.
    const auto length = static_cast<std::size_t>(std::min(point, limit));
    out += digits.substr(0, length);
    if (digits.size() < length) out.append(length - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(point));
  }
  if (out.size() > static_cast<std::size_t>(limit)) out.resize(static_cast<std::size_t>(limit));
  return out;
}

// Part n (from 0) of a definition line: the text between the n-th and the
// (n+1)-th "|"; empty when the line has fewer parts.
std::string PartOf(const std::vector<std::string>& parts, std::size_t n) {
  return n < parts.size() ? parts[n] : std::string();
}

}  // namespace

// ---- CreateDBFFile

bool CreateDBFFile(const std::string& fileName, const rt::TStringList& defs) {
  // A table needs 1 to 254 fields, and each length and decimal count has one
  // byte in its descriptor: refuse what the file could not describe rather than
  // make one whose records another program reads wrongly.
  const int count = defs.Count();
  if (count < 1 || count > kMaxFields) return false;

  std::string bytes(32 + 32 * static_cast<std::size_t>(count) + 1, '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
  std::uint32_t offset = 1;
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> parts = rt::SplitString(defs[i], '|');
    std::string name = gbk::FromUtf8(PartOf(parts, 0));
    name.resize(gbk::CutLength(name, kNameBytes));
    std::string type = PartOf(parts, 1);
    int length = rt::StrToIntDef(PartOf(parts, 2), 0);
    int decimals = rt::StrToIntDef(PartOf(parts, 3), 0);
    if (length < 0 || length > 255 || decimals < 0 || decimals > 255) return false;

    std::uint8_t* d = out + 32 + 32 * i;
    std::memcpy(d, name.data(), name.size());
    d[11] = type.empty() ? 0 : static_cast<std::uint8_t>(type[0]);
    PutU32(d + 12, offset);
    d[16] = static_cast<std::uint8_t>(length);
    d[17] = static_cast<std::uint8_t>(decimals);
    offset += static_cast<std::uint32_t>(length);
  }
  out[32 + 32 * count] = kTerminator;
  out[0] = kVersion;
  StampDate(out);
  PutU32(out + 4, 0);
  PutU16(out + 8, static_cast<std::uint32_t>(32 * count + 33));
  PutU16(out + 10, offset);

  // Exclusive creation: a table that another program made meanwhile is kept.
  int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno != EEXIST) return false;
    struct stat st;
    return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  if (::close(fd) != 0) ok = false;
  // A half-written table would be taken for an existing one by the next call
  // and then refused by every Open: remove it.
  if (!ok) ::unlink(fileName.c_str());
  return ok;
}

// ---- TField

TField::TField(TQdDBF* table, int index) : table_(table), index_(index) {
  const auto& d = table_->descriptors_.at(index_);
  std::size_t n = 0;
  while (n < 11 && d[n] != 0) ++n;
  name_ = gbk::ToUtf8(Chars(d.data(), n));
  type_ = static_cast<char>(d[11]);
  size_ = d[16];
  decimals_ = d[17];
  offset_ = table_->offsets_.at(index_);
}

void TField::SetAsString(std::string_view text) {
  if (index_ < 0 || index_ >= table_->FieldCount()) table_->Fail("文件尚未打开");
  const auto size = static_cast<std::size_t>(size_);
  const bool rightAligned = type_ == 'N' || type_ == 'F';
  // ASCII is the same in GBK: only the part from the first other byte on is
  // converted.
  std::string converted;
  std::string_view bytes = text;
  if (std::size_t ascii = AsciiPrefix(text); ascii < text.size()) {
    converted.assign(text.substr(0, ascii));
    converted += gbk::FromUtf8(text.substr(ascii));
    bytes = converted;
  }
  std::string plain;
  if (rightAligned && bytes.size() > size) {
    // Cut short, a number with an exponent would be no number ("1.5E+"): it is
    // written out as the number it is, and that is cut or refused as below.
    if (std::optional<std::string> p = WithoutExponent(bytes, size)) {
      plain = std::move(*p);
      bytes = plain;
    }
  }
  if (bytes.size() > size) {
    // A number keeps its first characters as long as only decimal places are
    // cut ("1.0000" in five places is "1.000"); cutting its sign or integer
    // part would leave another number: refuse that.
    if (rightAligned && bytes.find('.') > size)
      table_->Fail("字段" + FieldName() + "的值" + std::string(text) + "超出字段长度" +
                   rt::IntToStr(static_cast<int>(size)));
    bytes = bytes.substr(0, gbk::CutLength(bytes, size));
  }
  std::uint8_t* p = table_->Record() + offset_;
  std::memset(p, ' ', size);
  std::memcpy(p + (rightAligned ? size - bytes.size() : 0), bytes.data(), bytes.size());
}

void TField::SetAsInteger(int value) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  SetAsString(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

std::string TField::AsString() const {
  if (index_ < 0 || index_ >= table_->FieldCount()) table_->Fail("文件尚未打开");
  std::string_view bytes = Chars(table_->buffer_.data() + offset_, static_cast<std::size_t>(size_));
  std::size_t end = bytes.find_last_not_of(' ');
  bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
  if (type_ == 'N' || type_ == 'F') {
    std::size_t begin = bytes.find_first_not_of(' ');
    bytes = begin == std::string_view::npos ? std::string_view() : bytes.substr(begin);
  }
  std::size_t ascii = AsciiPrefix(bytes);
  if (ascii == bytes.size()) return std::string(bytes);
  std::string text(bytes.substr(0, ascii));
  text += gbk::ToUtf8(bytes.substr(ascii));
  return text;
}

// ---- TFieldList

TField* TFieldList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw rt::Exception("List index out of bounds (" + rt::IntToStr(index) + ")");
  return items_[static_cast<std::size_t>(index)].get();
}

void TFieldList::Add(std::unique_ptr<TField> field) { items_.push_back(std::move(field)); }

void TFieldList::Delete(int index) {
  Items(index);
  items_.erase(items_.begin() + index);
}

void TFieldList::Clear() { items_.clear(); }

// ---- TQdDBF

class TQdDBF::LockGuard {
 public:
  explicit LockGuard(TQdDBF& table) : table_(table) { table_.Lock(); }
  ~LockGuard() { table_.Unlock(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  TQdDBF& table_;
};

TQdDBF::TQdDBF() = default;

TQdDBF::~TQdDBF() { Close(); }

void TQdDBF::Fail(const std::string& text) const { throw rt::Exception(fileName_ + text); }

void TQdDBF::RequireOpen() const {
  if (!active_) Fail("文件尚未打开");
}

void TQdDBF::SetFileName(const std::string& fileName) {
  if (active_) Fail("文件已经打开");
  fileName_ = fileName;
}

void TQdDBF::SetActive(bool active) {
  if (active) Open();
  else Close();
}

std::uint32_t TQdDBF::RecordCount() const { return GetU32(header_.data() + 4); }

void TQdDBF::Lock() {
  const std::uint32_t start = sys::Ticks();
  for (;;) {
    sys::TLockResult r = fd_ < 0 ? sys::TLockResult::Failed : sys::TryLockRange(fd_, LockStart, LockLength);
    if (r == sys::TLockResult::Locked) return;
    if (r == sys::TLockResult::Failed || sys::TicksSince(start) >= LockTimeout) Fail("加锁失败");
    // Keep the user interface alive while another writer holds the lock (the
    // running operation waits meanwhile), and let a little time pass rather
    // than spin.
    PumpWaitMessages();
    sys::Clock().Wait(LockRetryInterval);
  }
}

void TQdDBF::Unlock() {
  if (fd_ >= 0) sys::UnlockRange(fd_, LockStart, LockLength);
}

bool TQdDBF::ReadHeaderBytes(Header& header) {
  return ReadAt(fd_, 0, header.data(), header.size()) == static_cast<long long>(header.size());
}

void TQdDBF::RefreshHeader() {
  Header h;
  if (!ReadHeaderBytes(h)) Fail("不是有效的DBF文件");
  // The buffer and every position were made for the layout read at Open; a
  // file rewritten meanwhile with another layout must not be read or written
  // with it.
  if (GetU16(h.data() + 8) != headerLength_ || GetU16(h.data() + 10) != recordLength_) Fail("不是有效的DBF文件");
  header_ = h;
}

void TQdDBF::WriteHeader(const Header& header) {
  // Only the date and the count change: bytes 1 to 7, in one write.
  if (!WriteAt(fd_, 1, Chars(header.data() + 1, 7))) Fail("写文件失败");
}

std::int64_t TQdDBF::RecordPosition(std::int64_t index) const {
  return static_cast<std::int64_t>(headerLength_) + static_cast<std::int64_t>(recordLength_) * index;
}

void TQdDBF::RequireLength(std::int64_t length) {
  // Asked of the file each time: another program may have cut it since.
  const off_t end = ::lseek(fd_, 0, SEEK_END);
  if (end < 0 || static_cast<std::int64_t>(end) < length) Fail("不是有效的DBF文件");
}

void TQdDBF::IndexNames() {
  std::size_t slots = 2;
  while (slots < 2 * static_cast<std::size_t>(fields_.Count())) slots *= 2;
  nameSlots_.assign(slots, -1);
  for (int i = 0; i < fields_.Count(); ++i) {
    const std::string& name = fields_.Items(i)->FieldName();
    std::size_t h = NameHash(name) & (slots - 1);
    // The first field of a name is the one found; later ones are not entered.
    while (nameSlots_[h] >= 0 && !SameName(fields_.Items(nameSlots_[h])->FieldName(), name)) h = (h + 1) & (slots - 1);
    if (nameSlots_[h] < 0) nameSlots_[h] = i;
  }
}

void TQdDBF::BlankBuffer() { std::fill(buffer_.begin(), buffer_.end(), static_cast<std::uint8_t>(' ')); }

void TQdDBF::Open() {
  if (active_) return;
  fd_ = ::open(fileName_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) Fail("打开文件失败");
  try {
    {
      LockGuard lock(*this);
      Header h;
      if (!ReadHeaderBytes(h)) Fail("不是有效的DBF文件");
      int headerLength = GetU16(h.data() + 8);
      int count = (headerLength - 32) / 32;
      if (count < 1 || count > kMaxFields) Fail("的字段个数无效");
      std::vector<Descriptor> descriptors(static_cast<std::size_t>(count));
      std::vector<std::uint8_t> raw(32 * static_cast<std::size_t>(count));
      if (ReadAt(fd_, 32, raw.data(), raw.size()) != static_cast<long long>(raw.size())) Fail("的字段个数错误");
      // The offsets stored in the file are not trusted: each field follows the
      // one before it.
      std::vector<int> offsets(descriptors.size());
      int next = 1;
      for (std::size_t i = 0; i < descriptors.size(); ++i) {
        std::memcpy(descriptors[i].data(), raw.data() + 32 * i, 32);
        offsets[i] = next;
        next += descriptors[i][16];
      }
      int recordLength = GetU16(h.data() + 10);
      // Fields that do not fit the record length would be read and written
      // beyond the record.
      if (next > recordLength) Fail("不是有效的DBF文件");
      header_ = h;
      descriptors_ = std::move(descriptors);
      offsets_ = std::move(offsets);
      headerLength_ = headerLength;
      recordLength_ = recordLength;
    }
    buffer_.assign(2 * static_cast<std::size_t>(recordLength_), ' ');
    for (int i = 0; i < FieldCount(); ++i) fields_.Add(std::make_unique<TField>(this, i));
    IndexNames();
  } catch (...) {
    Close();
    throw;
  }
  active_ = true;
  if (RecordCount() > 0) {
    try {
      Go(1);
    } catch (const rt::Exception&) {
    }
  }
}

void TQdDBF::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
  buffer_.shrink_to_fit();
  // No field may outlive the buffer it points into.
  fields_.Clear();
  nameSlots_.clear();
  outgoing_.clear();
  outgoing_.shrink_to_fit();
  descriptors_.clear();
  offsets_.clear();
  header_ = Header{};
  headerLength_ = 0;
  recordLength_ = 0;
  recNo_ = 0;
  bof_ = true;
  eof_ = true;
  state_ = TDBFState::dsBrowse;
  active_ = false;
}

void TQdDBF::ReadRecord(int recNo) {
  const auto len = static_cast<std::size_t>(recordLength_);
  const std::int64_t pos = RecordPosition(static_cast<std::int64_t>(recNo) - 1);
  // The record that was current goes behind the new one, and comes back when
  // the new one cannot be read whole.
  std::memcpy(buffer_.data() + len, buffer_.data(), len);
  long long got = ReadAt(fd_, pos, buffer_.data(), len);
  if (got < static_cast<long long>(len)) {
    if (got > 0) std::memcpy(buffer_.data(), buffer_.data() + len, len);
    Fail("记录号超出范围(" + rt::IntToStr(recNo) + ") 位置" + rt::IntToStr(pos) + "，预计读取长度" +
         rt::IntToStr(recordLength_) + "，实际读取长度" + rt::IntToStr(got));
  }
  recNo_ = recNo;
}

void TQdDBF::Go(int recNo) {
  RequireOpen();
  // Moving replaces the record buffer, and with it a record waiting to be
  // posted: posting after that would append a copy of the record read.
  state_ = TDBFState::dsBrowse;
  // The count and the record as the file holds them now, under one lock: what
  // another program emptied, cut or rewrote since the last move is never shown.
  LockGuard lock(*this);
  RefreshHeader();
  const std::uint32_t records = RecordCount();
  if (recNo <= 0) {
    bof_ = true;
    if (records == 0) {
      eof_ = true;
    } else {
      ReadRecord(1);
      eof_ = false;
    }
    return;
  }
  if (static_cast<std::uint32_t>(recNo) > records) {
    eof_ = true;
    bof_ = records == 0;
    BlankBuffer();
    recNo_ = recNo;
    return;
  }
  bof_ = false;
  eof_ = false;
  ReadRecord(recNo);
}

void TQdDBF::Append() {
  RequireOpen();
  state_ = TDBFState::dsAppend;
  BlankBuffer();
}

void TQdDBF::Post() {
  RequireOpen();
  if (state_ != TDBFState::dsAppend) return;
  LockGuard lock(*this);
  // Count what others appended meanwhile, so that no record is overwritten.
  RefreshHeader();
  const std::uint32_t records = RecordCount();
  // A count of more records than the file holds is corrupt: appending behind
  // it would leave a gap of zero bytes in the file. And the count never wraps.
  if (records >= static_cast<std::uint32_t>(INT32_MAX)) Fail("不是有效的DBF文件");
  RequireLength(RecordPosition(records));
  // The record and the end marker behind it, in one write.
  const auto len = static_cast<std::size_t>(recordLength_);
  outgoing_.resize(len + 1);
  std::memcpy(outgoing_.data(), buffer_.data(), len);
  outgoing_[len] = kEndMarker;
  if (!WriteAt(fd_, RecordPosition(records), Chars(outgoing_.data(), outgoing_.size()))) Fail("写文件失败");
  Header h = header_;
  PutU32(h.data() + 4, records + 1);
  WriteHeader(h);
  header_ = h;
  recNo_ = static_cast<int>(records + 1);
  // Only a record that is in the file stops waiting.
  state_ = TDBFState::dsBrowse;
}

void TQdDBF::Zap() {
  RequireOpen();
  LockGuard lock(*this);
  RefreshHeader();
  // Cutting a file shorter than its header "back" to the header would fill
  // its descriptors with zeros.
  RequireLength(headerLength_);
  Header h = header_;
  StampDate(h.data());
  PutU32(h.data() + 4, 0);
  WriteHeader(h);
  header_ = h;
  recNo_ = 0;
  bof_ = true;
  eof_ = true;
  state_ = TDBFState::dsBrowse;
  BlankBuffer();
  if (::ftruncate(fd_, static_cast<off_t>(headerLength_)) != 0) Fail("写文件失败");
}

TField* TQdDBF::FieldByName(std::string_view name) {
  RequireOpen();
  const std::size_t mask = nameSlots_.size() - 1;
  for (std::size_t h = NameHash(name) & mask; nameSlots_[h] >= 0; h = (h + 1) & mask) {
    TField* f = fields_.Items(nameSlots_[h]);
    if (SameName(f->FieldName(), name)) return f;
  }
  Fail("找不到字段" + std::string(name));
}

TField* TQdDBF::GetField(int index) {
  RequireOpen();
  return fields_.Items(index);
}
