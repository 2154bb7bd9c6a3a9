#pragma once
// Plain routines the whole module shares: cutting and padding texts, delimited
// fields, dates and times as integers, amounts in capital money words, stock
// accounts and identity numbers, the message box, the password text of a
// password edit, and a list that frees its items. None keeps state.
//
// Texts are UTF-8. Where a routine counts or cuts the characters of an 8-bit
// string (pads, lengths), it counts GBK bytes and never splits a character.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"
#include "runtime/stringlist.h"
#include "runtime/variant.h"

class TQd08PassEdit;

// ---- texts

// S without its leading blanks (the blank character only).
std::string TrimLeftSpaces(std::string_view S);
// The part of S before (after) the first Ch; empty when Ch does not occur.
// Texts are UTF-8, so searching for Ch never lands inside another character.
std::string StrBefore(std::string_view S, std::string_view Ch);
std::string StrAfter(std::string_view S, std::string_view Ch);
// The value of a "value|caption" item.
std::string StrBeforeBar(std::string_view S);
// The N-th field (from 1) of S split at Sep; empty for N = 0 and for a field
// beyond the last.
std::string GetDelimitedField(std::string_view S, char Sep, std::uint8_t N);
// Shorter than Width (GBK bytes): copies of Ch before (after) S up to Width;
// otherwise the longest start of S within Width.
std::string PadLeftChar(std::string_view S, char Ch, int Width);
std::string PadRightChar(std::string_view S, char Ch, int Width);
// (Width - width of S trimmed) copies of Pad, then S itself (untrimmed).
std::string PadLeftStr(std::string_view S, std::string_view Pad, int Width);
// S repeated Count times; empty for Count <= 0.
std::string DupeStr(int Count, std::string_view S);
inline std::string IfThenStr(bool Flag, const std::string& A, const std::string& B) { return Flag ? A : B; }
// The first character of S; the character code 0 for an empty S.
char FirstChar(std::string_view S);
inline bool IsDigitChar(char C) { return C >= '0' && C <= '9'; }
// True when S is not empty and holds only ASCII letters and digits: a text
// that may name a file or a folder without leading anywhere else.
bool IsPlainName(std::string_view S);
// V as text, cut before its first character code 0.
std::string VarToStrZ(const rt::Variant& V);

// ---- numbers, dates and times

// S as a number; Default when it is not one.
double StrToFloatDefault(std::string_view S, double Default);
// Today as YYYYMMDD and now as HHMMSS (09:30:15 gives 93015), from the clock.
int CurrentDateInt();
int CurrentTimeInt();
// YYYYMMDD <-> date; IntToDate raises rt::EConvertError for an impossible date.
using rt::DateToInt;
using rt::IntToDate;
// The amount in capital money words ("壹万元零伍角整"); "零" below one fen,
// "**" above one hundred billion yuan.
std::string AmountToCapital(double Amount);

// ---- accounts and identity numbers

// A stock account shorter than 8 characters, padded as its exchange type wants
// for input kind '5', or left-padded with "0" to Length for input kind '2'
// (when Length > 7); any other account is returned unchanged.
std::string FormatStockAccount(int Length, const std::string& Account, const std::string& ExchangeType,
                               char InputKind);
// A 15-digit identity number in its 18-character form ("19" after the region,
// and the check character); other lengths unchanged; 15 characters that are
// not all digits give an empty text.
std::string IdNo15To18(const std::string& S);

// ---- lists

// Frees every line's object and empties the list.
void ClearStringsObjects(rt::TStringList& List);

// A list that owns its records: deleting an item, clearing the list or
// freeing it frees the records.
template <typename T>
class TMyList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  T* Items(int i) const { return items_.at(i).get(); }
  T* operator[](int i) const { return Items(i); }
  // Takes the record; returns its index.
  int Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  int Add(T item) { return Add(std::make_unique<T>(std::move(item))); }
  void Delete(int i) {
    if (i < 0 || i >= Count()) throw std::out_of_range("TMyList index out of range");
    items_.erase(items_.begin() + i);
  }
  void Clear() { items_.clear(); }
  // Index of the record, -1 when the list does not hold it.
  int IndexOf(const T* item) const {
    for (int i = 0; i < Count(); ++i)
      if (items_[i].get() == item) return i;
    return -1;
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

// ---- operator dialogue and passwords

// The application's modal message box; the id of the pressed button.
int MsgBox(const std::string& Text, const std::string& Caption, int Flags);

// Where ShiftPasswordDigits finds the installation's settings: the ini file
// "Trade\Data\qdtrade20.ini" under the host folder, section "SUB_PASSWORD",
// keys "DefaultPassword" (what an empty password becomes) and "ShiftValues"
// (ten integers separated by commas, the shift of password positions 1 to 10).
extern const char* const kPasswordSettingsFile;
extern const char* const kPasswordSettingsSection;

// The module's form of a typed password: an empty S gives the configured
// default password; otherwise each decimal digit among the first ten
// characters is shifted by the configured value of its position (mod 10), and
// everything else is kept. Without the settings (file, key, or a shift list
// that is not ten integers) nothing is shifted and the default is empty, so a
// missing installation setting never makes up a password.
std::string ShiftPasswordDigits(const std::string& S);
// The password to send for a password kind: the edit's own password value for
// the kinds "0" and "10" to "16", else ShiftPasswordDigits of its text.
std::string GetPasswordText(const std::string& InputKind, const TQd08PassEdit& Edit);
