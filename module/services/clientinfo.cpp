/*
 * Loads a client in one request and, for organisations, the organisation record in a second one.
 * GetClientInfo picks the function by node version, copies the answer into the inherited fields,
 * derives the effective status and makes the client current in the owner form before the optional
 * displays run. GetOrganInfo relies on the organ_flag that load left behind and fills OrganInfo;
 * CopyOrganInfo then merges the contact data into the client fields. Both requests use the owner
 * form's packer and unpacker, so an answer has to be copied out before another request is made.
 */
#include "services/clientinfo.h"

#include <tuple>

#include "frame/busiform.h"
#include "runtime/strings.h"
#include "services/longinfo.h"
#include "services/packing.h"
#include "services/pubbusifunc.h"

namespace {

constexpr const char* kVersionOfNewNodes = "40";

}  // namespace

// True means the request succeeded and the fields hold its answer. The reset covers the client
// fields only; OrganInfo is separate and is cleared by GetOrganInfo when it sends its own request.
bool TClientInfo::GetClientInfo(const std::string& fundAccount, const std::string& clientId, bool showError,
                                bool showLongInfo, bool checkRisk) {
  // Nothing of the previous client may show through fields this answer lacks.
  static_cast<TClientFields&>(*this) = TClientFields{};
  const TRCommonInfo info = owner_->GetCommonInfo();
  GetSysnodeVersion(owner_, info.BranchNo, ' ', nodeVersion_);
  const bool newNode = nodeVersion_ == kVersionOfNewNodes;
  // Version "40" selects 160208; any other text, an empty one included, selects 143011. The same
  // flag later decides the branch sent, the columns read and whether the risk check can run.
  const int functionId = newNode ? 160208 : 143011;

  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 10}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"function_id", 'I'}, {"menu_id", 'I'}, {"fund_account", 'S', 18}, {"client_id", 'S', 18},
                   {"branch_no", 'I'}});
  PackOperatorHeader(p, info, functionId);
  PackValue(p, "fund_account", fundAccount);
  PackValue(p, "client_id", clientId);
  // A new node is asked with the branch whose version was just looked up, the others with the
  // client branch of the window's common information.
  PackValue(p, "branch_no", newNode ? info.BranchNo : info.ClientBranchNo);
  EndColumns(p);
  if (owner_->SendRequest(functionId, info.SysID, showError, false, 0) != 0) {
    // The fields are already empty, so the window's client id is emptied as well; otherwise the
    // window would go on working with the previous client. Its client branch number is not
    // changed.
    owner_->SetClientId("");
    return false;
  }

  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  // The two functions answer with different columns. Fields read in one branch only stay at their
  // reset values in the other: fund_account and fundacct_status are filled only for a new node,
  // the risk level, card and document dates only for the others.
  if (newNode) {
    client_id = AnswerStr(r, "client_id");
    client_name = AnswerStr(r, "client_name");
    organ_flag = AnswerChar(r, "organ_flag");
    branch_no = AnswerInt(r, "branch_no");
    id_kind = AnswerChar(r, "id_kind");
    id_no = AnswerStr(r, "id_no");
    fund_account = AnswerStr(r, "fund_account");
    client_status = AnswerChar(r, "client_status");
    open_date = AnswerInt(r, "open_date");
    cancel_date = AnswerInt(r, "cancel_date");
    fundacct_status = AnswerChar(r, "fundacct_status");
  } else {
    client_id = AnswerStr(r, "client_id");
    branch_no = AnswerInt(r, "branch_no");
    dev_branch_no = AnswerInt(r, "dev_branch_no");
    client_card = AnswerStr(r, "client_card");
    client_name = AnswerStr(r, "client_name");
    full_name = AnswerStr(r, "full_name");
    corp_client_group = AnswerInt(r, "corp_client_group");
    corp_risk_level = AnswerInt(r, "corp_risk_level");
    asset_level = AnswerChar(r, "asset_level");
    client_gender = AnswerChar(r, "client_gender");
    nationality = AnswerStr(r, "nationality");
    organ_flag = AnswerChar(r, "organ_flag");
    id_kind = AnswerChar(r, "id_kind");
    id_no = AnswerStr(r, "id_no");
    id_begindate = AnswerInt(r, "id_begindate");
    id_enddate = AnswerInt(r, "id_enddate");
    open_date = AnswerInt(r, "open_date");
    cancel_date = AnswerInt(r, "cancel_date");
    confirm_date = AnswerInt(r, "confirm_date");
    client_status = AnswerChar(r, "client_status");
    aml_risk_level = AnswerInt(r, "aml_risk_level");
    corp_risk_level = AnswerInt(r, "corp_risk_level");
    corp_begin_date = AnswerInt(r, "corp_begin_date");
    corp_end_date = AnswerInt(r, "corp_end_date");
  }
  // Starts as the answered status; only the rule below can make the two differ, and client_status
  // keeps the answer.
  status = client_status;

  // The variable starts with the item's default and is then handed to the lookup. The lookup uses
  // the client's own branch, so it must come after branch_no has been read.
  char statusRule = SysConfigDefaultChar(cfgStatusFIsNormal);
  SysConfig.GetCharConfig(cfgStatusFIsNormal, statusRule, branch_no);
  // With rule '1' a client answered as 'F' gets status '0' while client_status remains 'F'; with
  // any other rule status is 'F' too.
  if (statusRule == '1' && client_status == 'F') status = '0';

  // The answered values are published, not the arguments, so a caller that searched by fund
  // account alone still gives the window a client id. This comes before the displays below, which
  // work with the same window.
  owner_->SetClientBranchNo(branch_no);
  owner_->SetClientId(client_id);

  if (showLongInfo) ShowClientLongInfo(owner_, client_id);
  // A blank client id skips both the risk check and the notice, which need a client to refer to.
  if (checkRisk && !rt::Trim(client_id).empty()) {
    char riskCheck = SysConfigDefaultChar(cfgRiskLevelCheck);
    SysConfig.GetCharConfig(cfgRiskLevelCheck, riskCheck);
    // New nodes are left out because their answer fills neither corp_risk_level nor corp_end_date,
    // and the check would be given zeros. Clients whose effective status is '3' are left out too.
    if (riskCheck != '0' && status != '3' && !newNode)
      CheckRiskLevel(owner_, '1', organ_flag, corp_risk_level, corp_end_date);
    // Depends only on checkRisk and a client id, so it also runs when the risk check is switched
    // off or the node is new.
    ShowAckNotice(owner_, client_id, 60);
  }
  return true;
}

// When the request fails or the client is an individual, the client's contact fields stay as they
// were.
bool TClientInfo::LoadOrganInfo(const std::string& fundAccount, const std::string& clientId, bool showError) {
  if (!GetOrganInfo(fundAccount, clientId, showError)) return false;
  CopyOrganInfo();
  return true;
}

bool TClientInfo::GetOrganInfo(const std::string& fundAccount, const std::string& clientId, bool showError) {
  // The flag comes from the last GetClientInfo, so that has to run first. Without a loaded client
  // the flag is the zero character, which is not '0', and the request is sent. For an individual
  // OrganInfo is left untouched.
  if (organ_flag == '0') return false;
  OrganInfo = TOrganInfo{};
  const TRCommonInfo info = owner_->GetCommonInfo();
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"op_branch_no", 'I'}, {"operator_no", 'S', 18}, {"user_type", 'S', 1},
                   {"op_password", 'S', 10}, {"op_station", 'S', 64}, {"op_entrust_way", 'S', 1},
                   {"function_id", 'I'}, {"menu_id", 'I'}, {"audit_action", 'S', 1}, {"fund_account", 'S', 18},
                   {"client_id", 'S', 18}, {"branch_no", 'I'}});
  PackOperatorHeader(p, info, 143022);
  PackValue(p, "audit_action", "0");
  PackValue(p, "fund_account", fundAccount);
  PackValue(p, "client_id", clientId);
  PackValue(p, "branch_no", 0);
  EndColumns(p);
  // OrganInfo was reset before the request, so after a failure it is empty and does not show an
  // earlier organisation.
  if (owner_->SendRequest(143022, info.SysID, showError, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  r->First();
  TOrganInfo& o = OrganInfo;
  // These three helpers pair a column name with the field it fills, one for each simple type.
  const auto text = [r](const char* name, std::string& field) { field = AnswerStr(r, name); };
  const auto number = [r](const char* name, std::int32_t& field) { field = AnswerInt(r, name); };
  const auto character = [r](const char* name, char& field) { field = AnswerChar(r, name); };
  text("client_id", o.client_id);
  number("branch_no", o.branch_no);
  text("organ_code", o.organ_code);
  number("organ_audit_date", o.organ_audit_date);
  number("business_audit_date", o.business_audit_date);
  number("organ_code_begindate", o.organ_code_begindate);
  number("organ_code_enddate", o.organ_code_enddate);
  text("tax_register", o.tax_register);
  text("business_licence", o.business_licence);
  text("company_kind", o.company_kind);
  text("work_range", o.work_range);
  o.register_fund = AnswerFloat(r, "register_fund");
  o.register_money_type = FitField(AnswerStr(r, "register_money_type"), 4);
  text("home_page", o.home_page);
  text("id_address", o.id_address);
  text("address", o.address);
  text("zipcode", o.zipcode);
  text("fax", o.fax);
  text("e_mail", o.e_mail);
  character("statement_flag", o.statement_flag);
  text("account_data", o.account_data);
  text("risk_info", o.risk_info);
  text("msn_id", o.msn_id);
  text("skype_id", o.skype_id);
  text("developer", o.developer);
  text("develop_source", o.develop_source);
  character("cost_place", o.cost_place);
  // The five persons share a column pattern, so the prefix builds the names: "duty" gives
  // duty_id_kind, duty_id_no and so on. Name and telephone columns are listed separately because
  // they do not all follow it: the controlling holder's name is in control_holder, and nullptr
  // marks that there is no telephone.
  for (auto [person, prefix, nameColumn, telColumn] :
       {std::tuple<TOrganPerson*, std::string, const char*, const char*>{&o.instrepr, "instrepr", "instrepr_name",
                                                                         "instrepr_tel"},
        {&o.contact, "contact", "contact_name", "contact_tel"},
        {&o.relation, "relation", "relation_name", "relation_tel"},
        {&o.control, "control", "control_holder", nullptr},
        {&o.duty, "duty", "duty_name", "duty_tel"}}) {
    person->name = AnswerStr(r, nameColumn);
    person->id_kind = AnswerChar(r, prefix + "_id_kind");
    person->id_no = AnswerStr(r, prefix + "_id_no");
    person->id_begindate = AnswerInt(r, prefix + "_id_begindate");
    person->id_enddate = AnswerInt(r, prefix + "_id_enddate");
    if (telColumn) person->tel = AnswerStr(r, telColumn);
  }
  text("work_status_name", o.work_status_name);
  number("tax_registe_begindate", o.tax_registe_begindate);
  number("tax_registe_enddate", o.tax_registe_enddate);
  character("prove_id_kind", o.prove_id_kind);
  text("prove_id_no", o.prove_id_no);
  number("prove_id_begindate", o.prove_id_begindate);
  number("prove_id_enddate", o.prove_id_enddate);
  number("business_licence_begindate", o.business_licence_begindate);
  number("business_licence_enddate", o.business_licence_enddate);
  text("industry_type", o.industry_type);
  text("industry_range", o.industry_range);
  text("issued_depart", o.issued_depart);
  // AnswerText tells a missing column from an empty one; if it is missing, the field keeps its
  // empty value from the reset.
  if (std::optional<std::string> v = AnswerText(r, "en_contact_type")) o.en_contact_type = *v;
  character("contact_freq", o.contact_freq);
  text("market_code", o.market_code);
  text("regtax_register", o.regtax_register);
  number("regtax_registe_begindate", o.regtax_registe_begindate);
  number("regtax_registe_enddate", o.regtax_registe_enddate);
  text("remark", o.remark);
  text("city_no", o.city_no);
  character("state_owned_prop", o.state_owned_prop);
  character("market_prop", o.market_prop);
  character("register_fund_prop", o.register_fund_prop);
  // Older back ends answer without these; the first one missing ends them.
  for (auto [name, field] : {std::pair<const char*, std::string*>{"market_place", &o.market_place},
                             {"mobile_tel", &o.mobile_tel},
                             {"office_tel", &o.office_tel},
                             {"benefit_person", &o.benefit_person}}) {
    std::optional<std::string> v = AnswerText(r, name);
    // The order of the list therefore matters. If mobile_tel is missing, market_place is kept, but
    // office_tel and benefit_person are not read and stay empty.
    if (!v) break;
    *field = *v;
  }
  return true;
}

// Assigning through the base type copies just the TContactFields part, so client_id, branch_no and
// other names that both records have keep the client's values. Empty contact fields are copied too
// and replace what the client had.
void TClientInfo::CopyOrganInfo() {
  static_cast<TContactFields&>(*this) = OrganInfo;
  // The two telephones belong to persons in the organisation record, outside the shared base, so
  // they are copied one by one.
  contact_tel = OrganInfo.contact.tel;
  relation_tel = OrganInfo.relation.tel;
}
