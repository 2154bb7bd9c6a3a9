#pragma once
// Layouts as data. A layout is a text:
//
//   object frmX: TfrmX            a component: name and class
//     Caption = '...'             properties: numbers, 'texts' ('' is a quote,
//     Items = ('a|b' 'c|d')       + joins texts), names, lists ( ), sets [ ]
//     OnShow = FormShow           events name handlers of the form's table
//     object btnOK: TQd08BitBtn   nested components sit on their parent
//     end
//   end
//
// Lines may carry // comments. A bundle holds several top-level objects, one
// per form class, and replaces a form's built-in layout when loaded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/props.h"

class TComponent;
class TCustomForm;
class THandlerTable;

struct TLayoutNode {
  std::string name;
  std::string className;
  std::vector<std::pair<std::string, TPropValue>> props;
  std::vector<TLayoutNode> children;
  int line = 0;
  // The value of a property of this node, or null.
  const TPropValue* Prop(const std::string& name) const;
  // A node of this tree by component name, or null.
  const TLayoutNode* Find(const std::string& componentName) const;
};

// Parses one or more top-level objects; raises rt::Exception with the line of
// the first error ("<source>:<line>: ...").
std::vector<TLayoutNode> ParseLayouts(const std::string& text, const std::string& source);
TLayoutNode ParseLayout(const std::string& text, const std::string& source);

class TClassRegistry {
 public:
  using Factory = std::function<TComponent*(TComponent* owner)>;
  TClassRegistry() = default;
  explicit TClassRegistry(const TClassRegistry* parent) : parent_(parent) {}

  template <typename T>
  void Add(const std::string& className) {
    factories_[className] = [](TComponent* owner) -> TComponent* { return new T(owner); };
  }
  void Add(const std::string& className, Factory f) { factories_[className] = std::move(f); }
  bool Contains(const std::string& className) const;
  // Raises rt::Exception for a class nobody registered.
  TComponent* Create(const std::string& className, TComponent* owner) const;

  // The controls of the form library.
  static const TClassRegistry& Standard();

 private:
  const TClassRegistry* parent_ = nullptr;
  std::map<std::string, Factory> factories_;
};

namespace LayoutLoader {
// Builds the form's components from the layout and binds its events and
// fields. The layout's root class must be the form's class.
void Apply(TCustomForm& form, const TLayoutNode& layout, const TClassRegistry& classes, const THandlerTable& table);
}  // namespace LayoutLoader

// A set of layouts by form class name.
class TLayoutBundle {
 public:
  // Parses a bundle text; raises rt::Exception on a malformed text.
  void AddText(const std::string& text, const std::string& source);
  // Loads a bundle file (UTF-8); false when the file cannot be read or parsed.
  bool LoadFile(const std::string& path, std::string* error = nullptr);
  const TLayoutNode* Find(const std::string& className) const;
  bool Empty() const { return layouts_.empty(); }
  std::size_t Size() const { return layouts_.size(); }
  void Clear() { layouts_.clear(); }

 private:
  std::map<std::string, TLayoutNode> layouts_;
};

// Prints a component tree with its properties, one component a line.
std::string DescribeTree(const TComponent& root);
