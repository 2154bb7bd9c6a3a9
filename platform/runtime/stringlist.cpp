/*
 * Keeps texts and their objects in two parallel vectors, where index i in one belongs to index i
 * in the other. Whatever adds or removes a line has to do the same to both vectors. Adding funnels
 * through AddObject, and the text and name=value functions work on top of the plain lines.
 */
#include "runtime/stringlist.h"

#include "runtime/strings.h"

namespace rt {

TStringList::TStringList(std::initializer_list<std::string> lines) {
  for (const auto& l : lines) Add(l);
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, std::shared_ptr<void> obj) {
  lines_.push_back(s);
  objects_.push_back(std::move(obj));
  return Count() - 1;
}

// Needs i within 0..Count(); Count() itself appends. The null object keeps later objects beside
// their lines.
void TStringList::Insert(int i, const std::string& s) {
  lines_.insert(lines_.begin() + i, s);
  objects_.insert(objects_.begin() + i, nullptr);
}

void TStringList::Delete(int i) {
  lines_.erase(lines_.begin() + i);
  objects_.erase(objects_.begin() + i);
}

void TStringList::Clear() {
  lines_.clear();
  objects_.clear();
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (lines_[i] == s) return i;
  return -1;
}

// Copies the pointers, not the objects, so both lists then share ownership of them.
void TStringList::Assign(const TStringList& other) {
  lines_ = other.lines_;
  objects_ = other.objects_;
}

void TStringList::ClearObjects() {
  for (auto& o : objects_) o.reset();
}

std::string TStringList::Text() const {
  std::string t;
  for (const auto& l : lines_) t += l + "\r\n";
  return t;
}

void TStringList::SetText(const std::string& text) {
  Clear();
  std::string cur;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      Add(cur);
      cur.clear();
      // Skips the LF of a CR LF pair, which would otherwise add an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur.push_back(c);
    }
  }
  // Text ending in a line end adds no extra empty line, so the output of Text() reads back with
  // the same count.
  if (!cur.empty()) Add(cur);
}

std::string TStringList::CommaText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    if (i) out.push_back(',');
    const std::string& l = lines_[i];
    if (l.find_first_of(", \"") != std::string::npos) {
      out.push_back('"');
      for (char c : l) {
        // An inner quote is doubled: a"b becomes "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(c);
      }
      out.push_back('"');
    } else {
      out += l;
    }
  }
  return out;
}

std::string TStringList::Name(int i) const {
  const std::string& l = lines_.at(i);
  std::size_t eq = l.find('=');
  return eq == std::string::npos ? std::string() : l.substr(0, eq);
}

std::string TStringList::Value(const std::string& name) const {
  for (const auto& l : lines_) {
    std::size_t eq = l.find('=');
    // The first matching name wins, ignoring ASCII case; a missing name and an empty value both
    // give "".
    if (eq != std::string::npos && SameText(l.substr(0, eq), name)) return l.substr(eq + 1);
  }
  return {};
}

void TStringList::SetValue(const std::string& name, const std::string& value) {
  for (auto& l : lines_) {
    std::size_t eq = l.find('=');
    if (eq != std::string::npos && SameText(l.substr(0, eq), name)) {
      // Keeps the name as already spelled in the line, and the line's object stays attached.
      l = l.substr(0, eq + 1) + value;
      return;
    }
  }
  Add(name + "=" + value);
}

}  // namespace rt
