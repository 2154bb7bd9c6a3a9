#include "frame/resources.h"

#include <map>
#include <memory>

#include "forms/stdctrls.h"
#include "runtime/exceptions.h"

struct EmbeddedText {
  const char* name;
  const char* data;
  std::size_t size;
};
const EmbeddedText* ModuleLayoutTexts(std::size_t& count);

namespace {

const std::map<std::string, TLayoutNode>& BuiltIn() {
  static const std::map<std::string, TLayoutNode> layouts = [] {
    std::map<std::string, TLayoutNode> m;
    std::size_t n = 0;
    const EmbeddedText* t = ModuleLayoutTexts(n);
    for (std::size_t i = 0; i < n; ++i)
      for (auto& node : ParseLayouts(std::string(t[i].data, t[i].size), t[i].name))
        m[node.className] = std::move(node);
    return m;
  }();
  return layouts;
}

std::unique_ptr<TLayoutBundle>& Bundle() {
  static std::unique_ptr<TLayoutBundle> b;
  return b;
}

}  // namespace

const TLayoutNode& ModuleLayout(const std::string& className) {
  if (const auto& b = Bundle())
    if (const TLayoutNode* n = b->Find(className)) return *n;
  const auto& m = BuiltIn();
  auto it = m.find(className);
  if (it == m.end()) throw rt::Exception("no layout for " + className);
  return it->second;
}

const TClassRegistry& ModuleClasses() {
  static const TClassRegistry registry(&TClassRegistry::Standard());
  return registry;
}

std::vector<std::string> BuiltInLayoutClasses() {
  std::vector<std::string> out;
  for (const auto& [name, node] : BuiltIn()) out.push_back(name);
  return out;
}

bool RegisterResourceBundle(const std::string& path) {
  auto b = std::make_unique<TLayoutBundle>();
  if (!b->LoadFile(path)) return false;
  Bundle() = std::move(b);
  return true;
}

void UnregisterResourceBundle() { Bundle().reset(); }

bool ResourceBundleRegistered() { return Bundle() != nullptr; }
