/*
 * Resolves the type list and function table into complete, typed column lists and sends requests
 * built from them. The constructor does the resolving once: it joins the operator header to a
 * function's own or borrowed columns, types each name, and records inconsistencies as problems
 * instead of failing. Dispatching then looks up an id, declares its columns on the form's packer
 * and lets the form send the request.
 */
#include "catalogue/catalogue.h"

#include <set>

#include "forms/application.h"
#include "frame/busiform.h"
#include "hostapi/services.h"

// The lists are static, so the returned references stay valid. Order is what tells them apart:
// Header3 is Header1 with the last two names swapped, Header4 is Header3 with user_type and
// op_password swapped, and Header2 puts user_type after function_id.
const std::vector<std::string>& HeaderColumns(THeaderSet header) {
  static const std::vector<std::string> none;
  static const std::vector<std::string> header1 = {"op_branch_no", "operator_no",    "user_type", "op_password",
                                                   "op_station",   "op_entrust_way", "menu_id",   "function_id"};
  static const std::vector<std::string> header2 = {"op_branch_no",   "operator_no", "op_password", "op_station",
                                                   "op_entrust_way", "function_id", "user_type",   "menu_id"};
  static const std::vector<std::string> header3 = {"op_branch_no", "operator_no",    "user_type",   "op_password",
                                                   "op_station",   "op_entrust_way", "function_id", "menu_id"};
  static const std::vector<std::string> header4 = {"op_branch_no", "operator_no",    "op_password", "user_type",
                                                   "op_station",   "op_entrust_way", "function_id", "menu_id"};
  switch (header) {
    case THeaderSet::Header1: return header1;
    case THeaderSet::Header2: return header2;
    case THeaderSet::Header3: return header3;
    case THeaderSet::Header4: return header4;
    case THeaderSet::None: break;
  }
  return none;
}

TFunctionCatalogue::TFunctionCatalogue(const std::vector<TColumnTypes>& types,
                                       const std::vector<TFunctionEntry>& functions) {
  for (const TColumnTypes& group : types) {
    for (const std::string& name : group.Names) {
      // The first type given to a name stays in force. A repeat is reported even if its kind and
      // size are the same, and the name enters typeNames_ once.
      if (!types_.emplace(name, TRequestColumn{name, group.Kind, group.Size}).second) {
        problems_.push_back("column " + name + " has more than one type");
        continue;
      }
      typeNames_.push_back(name);
    }
  }

  // These pointers refer to the caller's table and serve only during construction. The map also
  // makes the rows resolve, and their problems appear, in ascending id order; of two rows with one
  // id the first is kept.
  std::map<std::int32_t, const TFunctionEntry*> rows;
  for (const TFunctionEntry& f : functions) {
    if (!rows.emplace(f.Id, &f).second) problems_.push_back("function " + std::to_string(f.Id) + " is listed twice");
  }

  for (const auto& [id, row] : rows) {
    const std::string what = "function " + std::to_string(id);
    const TFunctionEntry* source = row;
    // Repeating goes one level deep. If 3 repeats 2 and 2 repeats 1, then 3 is reported and gets
    // its header columns alone.
    if (row->SameAs != 0) {
      if (!row->Columns.empty()) problems_.push_back(what + " has columns of its own and repeats another's");
      auto s = rows.find(row->SameAs);
      if (s == rows.end() || s->second->SameAs != 0) {
        problems_.push_back(what + " repeats the columns of " + std::to_string(row->SameAs) +
                            ", which has no columns of its own");
        source = nullptr;
      } else {
        source = s->second;
        // Only the columns after the header are borrowed. The row keeps its own header, so a
        // difference is reported but does not change the result.
        if (source->Header != row->Header)
          problems_.push_back(what + " repeats the columns of " + std::to_string(row->SameAs) +
                              " under another header");
      }
    }

    TCatalogueFunction resolved{id, row->Purpose, row->Header, {}, row->Timeout};
    std::vector<std::string> names = HeaderColumns(row->Header);
    if (source) names.insert(names.end(), source->Columns.begin(), source->Columns.end());
    std::set<std::string> seen;
    for (const std::string& name : names) {
      // A repeated name is reported yet stays in the list both times.
      if (!seen.insert(name).second) problems_.push_back(what + " declares " + name + " twice");
      const TRequestColumn* type = nullptr;
      // Exceptions are those of the row itself, not of a row it repeats, and they take precedence
      // over the type list. If two name the same column, the later one applies.
      for (const TRequestColumn& e : row->TypeExceptions)
        if (e.Name == name) type = &e;
      if (!type) type = TypeOf(name);
      if (!type) {
        problems_.push_back(what + ": column " + name + " has no type");
        // An untyped column is left out, so the columns after it move up one place.
        continue;
      }
      resolved.Columns.push_back(*type);
    }
    // By now seen holds header and borrowed names too, so an exception may retype those as well.
    for (const TRequestColumn& e : row->TypeExceptions)
      if (!seen.count(e.Name)) problems_.push_back(what + " types " + e.Name + ", which it does not declare");
    functions_.emplace(id, std::move(resolved));
  }
}

// The pointer leads into the catalogue's own map and is valid while the catalogue lives.
const TCatalogueFunction* TFunctionCatalogue::Find(std::int32_t id) const {
  auto f = functions_.find(id);
  return f == functions_.end() ? nullptr : &f->second;
}

std::vector<std::int32_t> TFunctionCatalogue::Ids() const {
  std::vector<std::int32_t> ids;
  for (const auto& [id, f] : functions_) ids.push_back(id);
  return ids;
}

// Exceptions of single functions do not show here; their types are found in the resolved columns.
const TRequestColumn* TFunctionCatalogue::TypeOf(const std::string& name) const {
  auto t = types_.find(name);
  return t == types_.end() ? nullptr : &t->second;
}

void DeclareColumns(IBizPacker& packer, const TCatalogueFunction& function) {
  packer.BeginPack();
  for (const TRequestColumn& c : function.Columns) {
    switch (c.Kind) {
      case TColumnKind::Int: packer.AddIntField(c.Name); break;
      // The decimals must fit in a byte: 4 passes unchanged, while 256 would become 0.
      case TColumnKind::Float: packer.AddFloatField(c.Name, static_cast<std::uint8_t>(c.Size)); break;
      case TColumnKind::Str: packer.AddStrField(c.Name, c.Size); break;
    }
  }
  packer.EndPack();
}

int BuildRequest(TBusiForm* form, const TCatalogueFunction& function, int sysNode, bool showError) {
  // Without a packer there is nothing to declare on; sending then reports the
  // missing packer itself.
  if (IBizPacker* packer = form->GetBizPacker()) DeclareColumns(*packer, function);
  return form->SendRequest(function.Id, sysNode, showError, true, function.Timeout);
}

int DispatchRequest(const TFunctionCatalogue& catalogue, TBusiForm* form, std::int32_t functionId, int sysNode,
                    bool showError) {
  // The lookup comes before the form is used, so an unknown id leaves the packer's declared
  // columns as they were.
  if (const TCatalogueFunction* f = catalogue.Find(functionId)) return BuildRequest(form, *f, sysNode, showError);
  Application().MessageDlg("客户端接口中找不到功能" + std::to_string(functionId) + "的定义", TMsgDlgType::mtWarning,
                           mbOK);
  return -1;
}

int DispatchTradeRequest(TBusiForm* form, std::int32_t functionId, int sysNode, bool showError) {
  return DispatchRequest(TradeCatalogue(), form, functionId, sysNode, showError);
}

// There is no fallback to the trade catalogue: an id listed only there ends in the warning.
int DispatchPubRequest(TBusiForm* form, std::int32_t functionId, int sysNode, bool showError) {
  return DispatchRequest(PubCatalogue(), form, functionId, sysNode, showError);
}
