#pragma once
// Ini files read with the rules of the Windows profile reader: sections and keys
// match without regard to case, the first section and key of a name win, values
// are trimmed and lose one pair of surrounding quotes, lines starting with ';' are
// comments, a missing file or key gives the default. Files are GBK unless told
// otherwise; texts come back as UTF-8.
#include <string>
#include <vector>

namespace sys {

enum class TextEncoding { Gbk, Utf8 };

class IniFile {
 public:
  explicit IniFile(std::string path, TextEncoding enc = TextEncoding::Gbk);

  const std::string& Path() const { return path_; }
  bool Exists() const;

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // The text as an integer ("$1F" hexadecimal allowed); def when not a number.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Key names of a section, in file order.
  std::vector<std::string> ReadSection(const std::string& section) const;
  // "key=value" lines of a section, in file order (values trimmed).
  std::vector<std::string> ReadSectionValues(const std::string& section) const;
  // Every line of a section as written, comments and all, without the line ends.
  std::vector<std::string> ReadSectionLines(const std::string& section) const;

  // Writes a value, creating the file, section or key as needed; other lines stay.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);

 private:
  std::vector<std::string> Lines() const;
  void Save(const std::vector<std::string>& lines) const;

  std::string path_;
  TextEncoding enc_;
};

}  // namespace sys
