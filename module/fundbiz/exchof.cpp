/*
 * Loads three reference tables through the owner form's packer and unpacker and then answers
 * lookups from memory. Each load declares its columns, sets its values, sends the request and
 * reads the answer to its end or to the table's limit, before the next load uses the same form.
 * Two tables are vectors of fixed size with a separate row count, and that count, not the vector's
 * size, bounds every access. The configuration records live in TOfstkConfigList, which builds C++
 * objects in raw blocks and has to destroy them itself.
 */
#include "fundbiz/exchof.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "frame/busiform.h"
#include "runtime/strings.h"
#include "services/packing.h"
#include "text/gbk.h"

// ---- TOfstkConfigList

TOfstkConfigList::~TOfstkConfigList() { Clear(); }

// The block comes from calloc and the record is constructed in place, so it must be released the
// way FreeRecord does it; a plain delete would not match.
int TOfstkConfigList::Add(const TOfstkConfig& record) {
  // A block as the list's kind holds them, with a record built in it.
  void* block = std::calloc(1, sizeof(TOfstkConfig));
  if (!block) throw std::bad_alloc();
  try {
    new (block) TOfstkConfig(record);
  } catch (...) {
    // Copying the record's strings can throw. The block is not in the list yet, so nobody else
    // would free it.
    std::free(block);
    throw;
  }
  return TSafeList::Add(block);
}

const TOfstkConfig& TOfstkConfigList::Items(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("TOfstkConfigList index out of range");
  // The cast holds because Add is the only way in, the base being private. The reference is good
  // until that record is deleted or the list cleared.
  return *static_cast<const TOfstkConfig*>(TSafeList::Items(index));
}

void TOfstkConfigList::Delete(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("TOfstkConfigList index out of range");
  // The pointer leaves the list before its record is freed, so the list does not keep a dangling
  // entry.
  void* item = Extract(index);
  FreeRecord(item);
}

// Works from the end, so no remaining record has to move. The destructor relies on it to run the
// records' own destructors.
void TOfstkConfigList::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

void TOfstkConfigList::FreeRecord(void* item) {
  if (!item) return;
  // Releases the memory held by the record's strings; free alone would give back only the block
  // around them.
  static_cast<TOfstkConfig*>(item)->~TOfstkConfig();
  std::free(item);
}

// ---- TExchArgOf

namespace {

// The operator header of the three loads; 113054 declares menu_id before
// function_id, the other two after it.
void DeclareLoadHeader(IBizPacker* p, bool menuBeforeFunction) {
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"op_password", 'S', 10},
                   {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1}});
  if (menuBeforeFunction) AddColumns(p, {{"menu_id", 'I'}, {"function_id", 'I'}});
  else AddColumns(p, {{"function_id", 'I'}, {"menu_id", 'I'}});
}

// Sets the header, ends the request and sends it to the operator's system
// node, errors shown; true on success.
bool SendLoad(TBusiForm* owner, IBizPacker* p, int functionId) {
  // The caller must have declared its own columns by now, because EndColumns closes the request.
  // Values are set by column name, which lets the header values follow the load's own although
  // their columns were declared first.
  const TRCommonInfo info = owner->GetCommonInfo();
  PackOperatorHeader(p, info, functionId);
  EndColumns(p);
  return owner->SendRequest(functionId, info.SysID, true, false, 0) == 0;
}

}  // namespace

// Both vectors get all their slots at once, so the loads can assign by index. The results of the
// loads are not looked at: after a failure the next load still runs, and the failed table keeps a
// count of 0.
TExchArgOf::TExchArgOf(TBusiForm* owner, bool skipOfstkConfig)
    : owner_(owner), fundCompanies_(kTableSlots), companyTas_(kTableSlots) {
  LoadFundCompanies();
  LoadCompanyTa();
  if (!skipOfstkConfig) LoadOfstkConfig();
}

bool TExchArgOf::LoadFundCompanies() {
  IBizPacker* p = owner_->GetBizPacker();
  DeclareLoadHeader(p, false);
  AddColumns(p, {{"fund_company", 'S', 4}});
  PackValue(p, "fund_company", "");
  if (!SendLoad(owner_, p, 113003)) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  int n = 0;
  // The limit is tested before the slot is used. With 400 answer rows, rows 0 to 300 are kept and
  // the other 99 are not read.
  for (r->First(); !r->Eof() && n < kTableSlots; r->Next(), ++n) {
    TExcharg1& c = fundCompanies_[n];
    c.fund_company = rt::Trim(AnswerStr(r, "fund_company"));
    c.company_name = AnswerStr(r, "company_name");
    c.companysimple_name = AnswerStr(r, "companysimple_name");
    c.agency_no = gbk::Cut(AnswerStr(r, "agency_no"), 9);
    // A length the field cannot hold is no length at all.
    const std::int32_t len = AnswerInt(r, "account_len");
    // The range is tested before the narrowing cast, which would otherwise wrap: 300 would become
    // 44 and -1 would become 255. Both are stored as 0, while 12 stays 12.
    c.account_len = len >= 0 && len <= 255 ? static_cast<std::uint8_t>(len) : 0;
    c.init_date = AnswerInt(r, "init_date");
    c.dividend_flag = AnswerChar(r, "dividend_flag");
    c.exchange_status = AnswerChar(r, "exchange_status");
    c.subscribe_type = AnswerChar(r, "subscribe_type");
    c.ofexcharg_flag = AnswerStr(r, "ofexcharg_flag");
    c.address = AnswerStr(r, "address");
    c.phone = AnswerStr(r, "phone");
    c.en_settle_flag = AnswerStr(r, "en_settle_flag");
  }
  // Slots past the count are not cleared. If a reload brings 4 rows after 10, slots 4 to 9 still
  // hold old rows, but FundCompanies(4) throws.
  fundCompanyCount_ = n;
  return true;
}

bool TExchArgOf::LoadCompanyTa() {
  IBizPacker* p = owner_->GetBizPacker();
  DeclareLoadHeader(p, true);
  AddColumns(p, {{"fund_company", 'S', 4}, {"company_name", 'S', 64}, {"ta_code", 'S', 24}});
  PackValue(p, "fund_company", "");
  PackValue(p, "company_name", "");
  PackValue(p, "ta_code", "");
  if (!SendLoad(owner_, p, 113054)) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  int n = 0;
  for (r->First(); !r->Eof() && n < kTableSlots; r->Next(), ++n) {
    TfundCompanyInfo& c = companyTas_[n];
    // Trimmed because GetCompanyName compares it with a trimmed key.
    c.fund_company = rt::Trim(AnswerStr(r, "fund_company"));
    c.company_name = rt::Trim(AnswerStr(r, "company_name"));
    c.ta_code = rt::Trim(AnswerStr(r, "ta_code"));
  }
  companyTaCount_ = n;
  return true;
}

bool TExchArgOf::LoadOfstkConfig() {
  IBizPacker* p = owner_->GetBizPacker();
  DeclareLoadHeader(p, false);
  AddColumns(p, {{"fund_company", 'S', 4}, {"fund_code", 'S', 6}, {"fund_status", 'S', 1}});
  PackValue(p, "fund_company", "");
  PackValue(p, "fund_code", "");
  // A string of one NUL character, which is not the same as an empty string: its length is 1.
  PackValue(p, "fund_status", std::string(1, '\0'));
  if (!SendLoad(owner_, p, 113076)) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  // Cleared only after the request succeeded, so a failed reload keeps the old records. Unlike the
  // two vectors this list has no row limit.
  ofstkConfigs_.Clear();
  for (r->First(); !r->Eof(); r->Next()) {
    TOfstkConfig c;
    c.fund_company = AnswerStr(r, "fund_company");
    c.fund_code = AnswerStr(r, "fund_code");
    c.fund_status = AnswerChar(r, "fund_status");
    c.en_allow_busin = AnswerStr(r, "en_allow_busin");
    ofstkConfigs_.Add(c);
  }
  // A separate copy of the list's count, brought up to date only here.
  ofstkConfigCount_ = ofstkConfigs_.Count();
  return true;
}

std::string TExchArgOf::GetCompanyName(const std::string& code) const {
  // Blanks around the code do not matter for the match: " 03 " finds a row with "03". If no row
  // matches, or the table was never loaded, " 03 " comes back with its blanks.
  const std::string key = rt::Trim(code);
  for (int i = 0; i < companyTaCount_; ++i)
    if (companyTas_[i].fund_company == key) return companyTas_[i].company_name;
  return code;
}

const TExcharg1& TExchArgOf::FundCompanies(int index) const {
  // An index can lie inside the 301 slots and still be refused, as those past the count hold no
  // current row. The reference points into the table, so a later load can change what it shows.
  if (index < 0 || index >= fundCompanyCount_) throw std::out_of_range("TExchArgOf fund company out of range");
  return fundCompanies_[index];
}

const TfundCompanyInfo& TExchArgOf::CompanyTas(int index) const {
  if (index < 0 || index >= companyTaCount_) throw std::out_of_range("TExchArgOf company row out of range");
  return companyTas_[index];
}
