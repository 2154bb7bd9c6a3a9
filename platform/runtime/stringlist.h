#pragma once
// An ordered list of texts, each with an optional owned object, as the module's
// lists and controls keep their items.
#include <memory>
#include <string>
#include <vector>

namespace rt {

class TStringList {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> lines);

  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  const std::string& operator[](int i) const { return lines_.at(i); }
  const std::string& Strings(int i) const { return lines_.at(i); }
  void SetString(int i, const std::string& s) { lines_.at(i) = s; }
  const std::vector<std::string>& Lines() const { return lines_; }

  int Add(const std::string& s);
  int AddObject(const std::string& s, std::shared_ptr<void> obj);
  void Insert(int i, const std::string& s);
  void Delete(int i);
  void Clear();
  // Index of the first line equal to s (exact), -1 when none.
  int IndexOf(const std::string& s) const;
  void Assign(const TStringList& other);

  std::shared_ptr<void> Object(int i) const { return objects_.at(i); }
  void SetObject(int i, std::shared_ptr<void> obj) { objects_.at(i) = std::move(obj); }
  // Drops every object but keeps the lines.
  void ClearObjects();

  // Lines joined with CR LF (a last line end included); SetText splits at LF,
  // CR LF or CR.
  std::string Text() const;
  void SetText(const std::string& text);
  // Comma-joined, lines with a comma, blank or quote quoted.
  std::string CommaText() const;
  // "name=value" lines.
  std::string Name(int i) const;
  std::string Value(const std::string& name) const;
  void SetValue(const std::string& name, const std::string& value);

 private:
  std::vector<std::string> lines_;
  std::vector<std::shared_ptr<void>> objects_;
};

}  // namespace rt
