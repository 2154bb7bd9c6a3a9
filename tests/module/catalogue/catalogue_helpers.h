#pragma once
// What the catalogue's tests share: column lists written and shown as
// "name:I name:F2 name:S18", the unknown-id warning and a bare business window.
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "forms/layout.h"
#include "frame/busiform.h"
#include "packet.h"
#include "test_host.h"

namespace ct {

// Integer, float with decimals, text with width.
inline std::vector<TRequestColumn> Cols(const std::string& text) {
  std::vector<TRequestColumn> out;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    auto colon = item.find(':');
    TRequestColumn c{item.substr(0, colon), static_cast<TColumnKind>(item[colon + 1]), 0};
    if (item.size() > colon + 2) c.Size = std::stoi(item.substr(colon + 2));
    out.push_back(c);
  }
  return out;
}

inline std::string Show(const std::vector<TRequestColumn>& cols) {
  std::string s;
  for (const auto& c : cols) {
    s += (s.empty() ? "" : " ") + c.Name + ":" + static_cast<char>(c.Kind);
    if (c.Kind != TColumnKind::Int) s += std::to_string(c.Size);
  }
  return s;
}

// A packet's columns in the same notation.
inline std::string Show(const host::Packet& p) {
  std::vector<TRequestColumn> cols;
  for (const auto& c : p.columns) cols.push_back({c.name, static_cast<TColumnKind>(c.type), c.width});
  return Show(cols);
}

inline std::string Unknown(std::int32_t id) { return "客户端接口中找不到功能" + std::to_string(id) + "的定义"; }

// A bare business window: the flow entries need nothing of a window class.
class TfrmCatalogueProbe : public TBusiForm {
 public:
  using TBusiForm::TBusiForm;
  const char* ClassName() const override { return "TfrmCatalogueProbe"; }
};

// Opened in the host's layout window; what opening sent is forgotten.
inline TfrmCatalogueProbe* OpenProbe(th::TestHost& t) {
  auto* w = new TfrmCatalogueProbe(t.Layout());
  w->LoadLayout(ParseLayout("object frmCatalogueProbe: TfrmCatalogueProbe\nend\n", "probe"),
                TClassRegistry::Standard());
  t.Layout()->Embed(w);
  t.Pump();
  t.backend.Clear();
  return w;
}

}  // namespace ct
