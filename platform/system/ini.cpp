/*
 * Reads and edits ini files by going over their text anew on each call; no parsed state is kept,
 * so changes made to the file between calls are seen. Readers get UTF-8 lines from Lines() and
 * scan them for the section. WriteString makes the same scan, changes or adds lines in the list
 * and hands all of it to Save, which encodes it and replaces the file. The path is resolved once,
 * in the constructor.
 */
#include "system/ini.h"

#include <fstream>
#include <sstream>

#include "runtime/strings.h"
#include "system/files.h"
#include "text/gbk.h"

namespace sys {

namespace {

// Text after the first ']' is ignored and the name is trimmed, so "[ Host ] x" names Host. `name`
// is set only when the result is true.
bool IsSectionLine(const std::string& t, std::string& name) {
  if (t.size() < 2 || t.front() != '[') return false;
  std::size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = rt::Trim(t.substr(1, close - 1));
  return true;
}

std::string Unquote(std::string v) {
  // Both ends must be the same quote character; the size check keeps a lone quote from pairing
  // with itself.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

IniFile::IniFile(std::string path, TextEncoding enc) : path_(ResolveExisting(std::move(path))), enc_(enc) {}

bool IniFile::Exists() const { return FileExists(path_); }

std::vector<std::string> IniFile::Lines() const {
  std::ifstream in(path_, std::ios::binary);
  std::vector<std::string> lines;
  if (!in) return lines;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string raw = ss.str();
  if (enc_ == TextEncoding::Utf8) {
    // Left in place, the byte order mark would stick to the first line and hide a section header
    // there.
    if (rt::StartsWith(raw, "\xEF\xBB\xBF")) raw.erase(0, 3);
  } else {
    // Decoding comes before any searching because the second byte of a GBK character can equal
    // ']', which cannot happen inside a UTF-8 character.
    raw = gbk::ToUtf8(raw);
  }
  std::size_t start = 0;
  // "a\r\nb\n" gives "a" and "b": the empty rest after the final line end adds no line, while
  // blank lines in between are kept.
  while (start <= raw.size()) {
    std::size_t nl = raw.find('\n', start);
    std::string line = raw.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (nl == std::string::npos) {
      if (!line.empty()) lines.push_back(line);
      break;
    }
    lines.push_back(line);
    start = nl + 1;
  }
  return lines;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  bool inSection = false;
  for (const std::string& line : Lines()) {
    std::string t = rt::Trim(line), name;
    if (IsSectionLine(t, name)) {
      if (inSection) return def;  // only the first section of the name counts
      inSection = rt::SameText(name, section);
      continue;
    }
    if (!inSection || t.empty() || t[0] == ';') continue;
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c".
    std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    if (rt::SameText(rt::Trim(t.substr(0, eq)), key)) return Unquote(rt::Trim(t.substr(eq + 1)));
  }
  return def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  std::string v = ReadString(section, key, "");
  // A key present with an empty value gives the default, just as a missing one does.
  if (v.empty()) return def;
  return rt::StrToIntDef(v, def);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // Only numbers decide: nonzero is true, and text that is no number falls back to `def`.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const std::string& section) const {
  for (const std::string& line : Lines()) {
    std::string name;
    if (IsSectionLine(rt::Trim(line), name) && rt::SameText(name, section)) return true;
  }
  return false;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  // This default serves as a "not found" mark, so a key with an empty value still exists.
  const std::string marker = "\x01\x02";
  return ReadString(section, key, marker) != marker;
}

std::vector<std::string> IniFile::ReadSectionLines(const std::string& section) const {
  std::vector<std::string> out;
  bool inSection = false;
  for (const std::string& line : Lines()) {
    std::string name;
    if (IsSectionLine(rt::Trim(line), name)) {
      if (inSection) break;
      inSection = rt::SameText(name, section);
      continue;
    }
    if (inSection) out.push_back(line);
  }
  return out;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  for (const std::string& line : ReadSectionLines(section)) {
    std::string t = rt::Trim(line);
    if (t.empty() || t[0] == ';') continue;
    std::size_t eq = t.find('=');
    if (eq != std::string::npos) keys.push_back(rt::Trim(t.substr(0, eq)));
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> values;
  for (const std::string& line : ReadSectionLines(section)) {
    std::string t = rt::Trim(line);
    if (t.empty() || t[0] == ';') continue;
    std::size_t eq = t.find('=');
    if (eq != std::string::npos) values.push_back(rt::Trim(t.substr(0, eq)) + "=" + rt::Trim(t.substr(eq + 1)));
  }
  return values;
}

void IniFile::Save(const std::vector<std::string>& lines) const {
  std::string text;
  // Each line gets a Windows line end, including those that were read with a bare '\n'.
  for (const std::string& l : lines) text += l + "\r\n";
  if (enc_ == TextEncoding::Gbk) text = gbk::FromUtf8(text);
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out << text;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  std::vector<std::string> lines = Lines();
  // Index of the section's header and of its last line that is not blank; -1 until the header is
  // found.
  int sectionAt = -1, lastInSection = -1;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    std::string t = rt::Trim(lines[i]), name;
    if (IsSectionLine(t, name)) {
      if (sectionAt >= 0) break;
      if (rt::SameText(name, section)) sectionAt = lastInSection = i;
      continue;
    }
    if (sectionAt < 0) continue;
    // Comments count but blank lines do not. With "[A]", "k=1", "", "[B]" this stops at 1, and a
    // new key goes in at 2, above the blank line that separates the sections.
    if (!t.empty()) lastInSection = i;
    std::size_t eq = t.find('=');
    if (t.empty() || t[0] == ';' || eq == std::string::npos) continue;
    if (rt::SameText(rt::Trim(t.substr(0, eq)), key)) {
      // The key keeps the spelling it has in the file, not the caller's.
      lines[i] = rt::Trim(t.substr(0, eq)) + "=" + value;
      Save(lines);
      return;
    }
  }
  if (sectionAt < 0) {
    lines.push_back("[" + section + "]");
    lines.push_back(key + "=" + value);
  } else {
    lines.insert(lines.begin() + lastInSection + 1, key + "=" + value);
  }
  Save(lines);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

}  // namespace sys
