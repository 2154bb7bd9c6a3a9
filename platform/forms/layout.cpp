#include "forms/layout.h"

#include <cctype>
#include <set>

#include "forms/form.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "system/files.h"

// ---- parser

namespace {

class Parser {
 public:
  Parser(const std::string& text, const std::string& source) : t_(text), src_(source) {}

  std::vector<TLayoutNode> All() {
    std::vector<TLayoutNode> out;
    SkipSpace();
    while (!AtEnd()) {
      out.push_back(Object());
      SkipSpace();
    }
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw rt::Exception(src_ + ":" + std::to_string(line_) + ": " + what);
  }
  bool AtEnd() const { return p_ >= t_.size(); }
  char Peek() const { return AtEnd() ? '\0' : t_[p_]; }

  void SkipSpace() {
    while (!AtEnd()) {
      char c = t_[p_];
      if (c == '\n') {
        ++line_;
        ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '/') {
        while (!AtEnd() && t_[p_] != '\n') ++p_;
      } else if (p_ == 0 && t_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        p_ += 3;
      } else {
        break;
      }
    }
  }

  std::string Word() {
    SkipSpace();
    std::size_t b = p_;
    while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_' || t_[p_] == '.')) ++p_;
    if (b == p_) Fail("a name was expected");
    return t_.substr(b, p_ - b);
  }

  void Expect(char c) {
    SkipSpace();
    if (Peek() != c) Fail(std::string("'") + c + "' was expected");
    ++p_;
  }

  std::string QuotedText() {
    char q = t_[p_++];
    std::string s;
    for (;;) {
      if (AtEnd() || t_[p_] == '\n') Fail("unterminated text");
      char c = t_[p_++];
      if (c == q) {
        if (Peek() == q) {
          s.push_back(q);
          ++p_;
          continue;
        }
        break;
      }
      s.push_back(c);
    }
    return s;
  }

  // Texts joined by +, and #nn character codes.
  std::string Text() {
    std::string s;
    for (;;) {
      SkipSpace();
      char c = Peek();
      if (c == '\'' || c == '"') {
        s += QuotedText();
      } else if (c == '#') {
        ++p_;
        std::size_t b = p_;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
        if (b == p_) Fail("a character code was expected after #");
        s.push_back(static_cast<char>(std::stoi(t_.substr(b, p_ - b))));
      } else {
        break;
      }
      // 'a'#13'b' runs on; pieces apart from each other join only with +.
      if (Peek() == '\'' || Peek() == '"' || Peek() == '#') continue;
      std::size_t save = p_;
      int saveLine = line_;
      SkipSpace();
      if (Peek() == '+') {
        ++p_;
        continue;
      }
      p_ = save;
      line_ = saveLine;
      break;
    }
    return s;
  }

  TPropValue Value() {
    SkipSpace();
    char c = Peek();
    TPropValue v;
    if (c == '\'' || c == '"' || c == '#') {
      v.kind = TPropValue::Kind::Str;
      v.s = Text();
    } else if (c == '(') {
      ++p_;
      v.kind = TPropValue::Kind::List;
      for (;;) {
        SkipSpace();
        if (Peek() == ')') {
          ++p_;
          break;
        }
        if (AtEnd()) Fail("unterminated list");
        if (Peek() == '\'' || Peek() == '"' || Peek() == '#') v.items.push_back(Text());
        else v.items.push_back(Word());
      }
    } else if (c == '[') {
      ++p_;
      v.kind = TPropValue::Kind::Set;
      for (;;) {
        SkipSpace();
        if (Peek() == ']') {
          ++p_;
          break;
        }
        if (Peek() == ',') {
          ++p_;
          continue;
        }
        if (AtEnd()) Fail("unterminated set");
        v.items.push_back(Word());
      }
    } else if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t b = p_;
      ++p_;
      while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '.')) ++p_;
      std::string num = t_.substr(b, p_ - b);
      if (auto i = rt::TryStrToInt64(num)) {
        v.kind = TPropValue::Kind::Int;
        v.i = *i;
      } else if (auto f = rt::TryStrToFloat(num)) {
        v.kind = TPropValue::Kind::Float;
        v.f = *f;
      } else {
        Fail("not a number: " + num);
      }
    } else {
      v.kind = TPropValue::Kind::Ident;
      v.s = Word();
    }
    return v;
  }

  TLayoutNode Object() {
    TLayoutNode n;
    std::string kw = Word();
    if (kw != "object") Fail("'object' was expected");
    n.line = line_;
    n.name = Word();
    Expect(':');
    n.className = Word();
    for (;;) {
      SkipSpace();
      if (AtEnd()) Fail("'end' was expected for " + n.name);
      std::size_t save = p_;
      std::string w = Word();
      if (w == "end") break;
      if (w == "object") {
        p_ = save;
        n.children.push_back(Object());
        continue;
      }
      Expect('=');
      n.props.emplace_back(w, Value());
    }
    return n;
  }

  const std::string& t_;
  std::string src_;
  std::size_t p_ = 0;
  int line_ = 1;
};

}  // namespace

std::vector<TLayoutNode> ParseLayouts(const std::string& text, const std::string& source) {
  return Parser(text, source).All();
}

TLayoutNode ParseLayout(const std::string& text, const std::string& source) {
  auto all = ParseLayouts(text, source);
  if (all.size() != 1) throw rt::Exception(source + ": one layout was expected");
  return all.front();
}

const TPropValue* TLayoutNode::Prop(const std::string& n) const {
  for (const auto& p : props)
    if (p.first == n) return &p.second;
  return nullptr;
}

const TLayoutNode* TLayoutNode::Find(const std::string& componentName) const {
  if (rt::SameText(name, componentName)) return this;
  for (const auto& c : children)
    if (const TLayoutNode* n = c.Find(componentName)) return n;
  return nullptr;
}

// ---- classes

bool TClassRegistry::Contains(const std::string& className) const {
  return factories_.count(className) || (parent_ && parent_->Contains(className));
}

TComponent* TClassRegistry::Create(const std::string& className, TComponent* owner) const {
  auto it = factories_.find(className);
  if (it != factories_.end()) return it->second(owner);
  if (parent_) return parent_->Create(className, owner);
  throw rt::Exception("unknown component class " + className);
}

const TClassRegistry& TClassRegistry::Standard() {
  static const TClassRegistry registry = [] {
    TClassRegistry r;
    RegisterStandardClasses(r);
    return r;
  }();
  return registry;
}

// ---- loader

namespace {

void ApplyProps(TComponent& c, const TLayoutNode& n, const THandlerTable& table, const std::string& where) {
  for (const auto& [name, value] : n.props) {
    std::string what = where + ": " + n.name + "." + name;
    if (name.size() > 2 && name.compare(0, 2, "On") == 0 && std::isupper(static_cast<unsigned char>(name[2]))) {
      std::string handler = value.AsIdent(what);
      try {
        if (!c.BindEvent(name, handler, table)) throw rt::Exception("no such event");
      } catch (const rt::Exception& e) {
        throw rt::Exception(what + ": " + e.Message());
      }
      continue;
    }
    if (!c.SetProperty(name, value)) throw rt::Exception(what + ": no such property of " + c.ClassName());
  }
}

void Build(TCustomForm& form, TWinControl* parent, const TLayoutNode& n, const TClassRegistry& classes,
           const THandlerTable& table, const std::string& where, std::set<std::string>& names) {
  std::string key = rt::UpperCase(n.name);
  if (!names.insert(key).second) throw rt::Exception(where + ":" + std::to_string(n.line) + ": duplicate name " + n.name);
  TComponent* c;
  try {
    c = classes.Create(n.className, &form);
  } catch (const rt::Exception& e) {
    throw rt::Exception(where + ":" + std::to_string(n.line) + ": " + e.Message());
  }
  c->SetName(n.name);
  auto* ctl = dynamic_cast<TControl*>(c);
  if (ctl && parent) ctl->SetParent(parent);
  ApplyProps(*c, n, table, where);
  auto* asParent = dynamic_cast<TWinControl*>(c);
  for (const auto& child : n.children) Build(form, asParent ? asParent : parent, child, classes, table, where, names);
  c->Loaded();
}

}  // namespace

void LayoutLoader::Apply(TCustomForm& form, const TLayoutNode& layout, const TClassRegistry& classes,
                         const THandlerTable& table) {
  std::string where = std::string("layout ") + layout.className;
  if (layout.className != form.ClassName())
    throw rt::Exception(where + ": the layout is for " + layout.className + ", the form is " + form.ClassName());
  form.SetName(layout.name);
  ApplyProps(form, layout, table, where);
  std::set<std::string> names{rt::UpperCase(layout.name)};
  for (const auto& child : layout.children) Build(form, &form, child, classes, table, where, names);
  for (const auto& [name, bind] : table.Fields()) {
    TComponent* c = form.FindComponent(name);
    if (!c) throw rt::Exception(where + ": the layout has no component " + name);
    if (!bind(c)) throw rt::Exception(where + ": component " + name + " is not of the expected class");
  }
  form.Loaded();
}

// ---- bundles

void TLayoutBundle::AddText(const std::string& text, const std::string& source) {
  for (auto& n : ParseLayouts(text, source)) layouts_[n.className] = std::move(n);
}

bool TLayoutBundle::LoadFile(const std::string& path, std::string* error) {
  std::string bytes;
  if (!sys::ReadFileBytes(sys::ResolveExisting(path), bytes)) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  try {
    AddText(bytes, path);
  } catch (const rt::Exception& e) {
    if (error) *error = e.Message();
    return false;
  }
  return true;
}

const TLayoutNode* TLayoutBundle::Find(const std::string& className) const {
  auto it = layouts_.find(className);
  return it == layouts_.end() ? nullptr : &it->second;
}

// ---- description

namespace {

void Describe(const TComponent& c, int depth, std::string& out) {
  out += std::string(depth * 2, ' ') + (c.Name().empty() ? "(unnamed)" : c.Name()) + ": " + c.ClassName();
  TPropertyList props;
  c.DescribeProperties(props);
  for (const auto& [k, v] : props) out += " " + k + "=" + v.ToStr();
  out += "\n";
  // Controls by parent, so the tree reads as the window is laid out; owned
  // components without parent (timers) follow.
  if (auto* w = dynamic_cast<const TWinControl*>(&c)) {
    for (const TControl* child : w->ControlList()) Describe(*child, depth + 1, out);
  }
}

}  // namespace

std::string DescribeTree(const TComponent& root) {
  std::string out;
  Describe(root, 0, out);
  for (const TComponent* c : root.ComponentList())
    if (!dynamic_cast<const TControl*>(c)) Describe(*c, 1, out);
  return out;
}
