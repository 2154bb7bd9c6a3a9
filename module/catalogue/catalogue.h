#pragma once
// The back-end function catalogues. A catalogue is data: the type list of its
// column names (one kind and size per name) and the table of its functions
// (id, purpose, operator header, the columns after it or the id whose columns
// it repeats, time-out). One builder declares any catalogued function on a
// window's request packer and sends it through TBusiForm::SendRequest, which
// fills every column from the field-store entry of the same name.
//
// The trade catalogue (ids 250001-250230) and the common catalogue are kept
// apart: the same name may have another width in each, and an id of one is
// unknown to the other's dispatcher.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TBusiForm;
class IBizPacker;

enum class TColumnKind : char { Int = 'I', Float = 'F', Str = 'S' };

// A request column as declared: Size is the decimals of a float, the width of
// a text (in characters) and 0 for an integer.
struct TRequestColumn {
  std::string Name;
  TColumnKind Kind = TColumnKind::Str;
  int Size = 0;
  bool operator==(const TRequestColumn&) const = default;
};

// One line of a catalogue's type list: the names that share a kind and size.
struct TColumnTypes {
  TColumnKind Kind = TColumnKind::Str;
  int Size = 0;
  std::vector<std::string> Names;
};

// The eight operator columns, in one of the orders the back end's functions
// declare them; None: the function's list is complete without them.
enum class THeaderSet { None, Header1, Header2, Header3, Header4 };
const std::vector<std::string>& HeaderColumns(THeaderSet header);

constexpr int DefaultRequestTimeout = 5000;  // ms

// One row of a catalogue's function table.
struct TFunctionEntry {
  TFunctionEntry(std::int32_t id, std::string purpose, THeaderSet header, std::vector<std::string> columns,
                 std::int32_t sameAs = 0, int timeout = DefaultRequestTimeout,
                 std::vector<TRequestColumn> typeExceptions = {})
      : Id(id),
        Purpose(std::move(purpose)),
        Header(header),
        Columns(std::move(columns)),
        SameAs(sameAs),
        Timeout(timeout),
        TypeExceptions(std::move(typeExceptions)) {}

  std::int32_t Id = 0;
  std::string Purpose;
  THeaderSet Header = THeaderSet::None;
  std::vector<std::string> Columns;  // after the header, in request order; empty with SameAs
  std::int32_t SameAs = 0;           // the id whose header and columns this one repeats
  int Timeout = DefaultRequestTimeout;
  std::vector<TRequestColumn> TypeExceptions;  // names this function types apart from the type list
};

// A catalogued function as it is requested: its complete, typed column list.
struct TCatalogueFunction {
  std::int32_t Id = 0;
  std::string Purpose;
  THeaderSet Header = THeaderSet::None;
  std::vector<TRequestColumn> Columns;
  int Timeout = DefaultRequestTimeout;
};

class TFunctionCatalogue {
 public:
  TFunctionCatalogue(const std::vector<TColumnTypes>& types, const std::vector<TFunctionEntry>& functions);

  // The function of that exact id; null when the catalogue has none.
  const TCatalogueFunction* Find(std::int32_t id) const;
  // Every catalogued id, ascending.
  std::vector<std::int32_t> Ids() const;
  // The name's kind and size in the type list; null when the list lacks it.
  const TRequestColumn* TypeOf(const std::string& name) const;
  // Every name of the type list, in the list's order.
  const std::vector<std::string>& TypeNames() const { return typeNames_; }
  // Where the tables do not hold together: a name typed twice, an id listed
  // twice, a "same columns as" that names no listed function or differs in its
  // header, a row with both columns and SameAs, a column without a type, a
  // column declared twice in one request. Empty for sound tables.
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  std::map<std::string, TRequestColumn> types_;
  std::vector<std::string> typeNames_;
  std::map<std::int32_t, TCatalogueFunction> functions_;
  std::vector<std::string> problems_;
};

const TFunctionCatalogue& TradeCatalogue();
const TFunctionCatalogue& PubCatalogue();

// Declares a function's columns on a packer: BeginPack, the columns in order, EndPack.
void DeclareColumns(IBizPacker& packer, const TCatalogueFunction& function);

// The builder of every catalogued function: declares its columns on the form's
// request packer and sends it with the function's own id and time-out, filled
// from the field store. The result is SendRequest's (0 success, -1 transport
// failure, else the back end's error number).
int BuildRequest(TBusiForm* form, const TCatalogueFunction& function, int sysNode, bool showError);

// Runs the builder of an id of that catalogue. An id the catalogue lacks shows
// "客户端接口中找不到功能<id>的定义" in the standard warning dialog, whatever
// showError says, sends nothing and gives -1.
int DispatchRequest(const TFunctionCatalogue& catalogue, TBusiForm* form, std::int32_t functionId, int sysNode,
                    bool showError);
int DispatchTradeRequest(TBusiForm* form, std::int32_t functionId, int sysNode, bool showError);
int DispatchPubRequest(TBusiForm* form, std::int32_t functionId, int sysNode, bool showError);
