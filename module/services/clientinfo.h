#pragma once
// TClientInfo: loads the client that owns a fund account (function 143011, or
// 160208 on a node of version "40"), makes that client the window's current
// client, applies the status rule of item 1113 and, on request, shows the
// long-term information, runs the risk-level check and hands the client to the
// host's acknowledgement notice. For organisation clients it also loads the
// organisation record (143022).
#include <cstdint>
#include <string>

#include "services/sysconfig.h"

class TBusiForm;

// The contact fields the organisation record gives and the client takes over
// (CopyOrganInfo); empty for individual clients.
struct TContactFields {
  std::string id_address;
  std::string address;
  std::string zipcode;
  std::string fax;
  std::string e_mail;
  char statement_flag = '\0';
  std::string account_data;
  std::string risk_info;
  std::string msn_id;
  std::string skype_id;
  std::string developer;
  std::string develop_source;
  char cost_place = '\0';
  std::string industry_type;
  std::string industry_range;
  std::string issued_depart;
  std::string en_contact_type;
  char contact_freq = '\0';
  std::string remark;
  char state_owned_prop = '\0';
  char market_prop = '\0';
  char register_fund_prop = '\0';
  std::string mobile_tel;
  std::string office_tel;
  std::string benefit_person;
};

// One of the organisation's persons: columns <prefix>_id_kind, _id_no,
// _id_begindate, _id_enddate, and its own name and telephone columns.
struct TOrganPerson {
  std::string name;
  char id_kind = '\0';
  std::string id_no;
  std::int32_t id_begindate = 0;
  std::int32_t id_enddate = 0;
  std::string tel;  // none for the controlling holder
};

// The organisation record of an institution client.
struct TOrganInfo : TContactFields {
  std::string client_id;
  std::int32_t branch_no = 0;
  std::string organ_code;
  std::int32_t organ_audit_date = 0;
  std::int32_t business_audit_date = 0;
  std::int32_t organ_code_begindate = 0;
  std::int32_t organ_code_enddate = 0;
  std::string tax_register;
  std::string business_licence;
  std::string company_kind;
  std::string work_range;
  double register_fund = 0;
  std::string register_money_type;  // up to 3 bytes
  std::string home_page;
  TOrganPerson instrepr;  // the legal representative
  TOrganPerson contact;
  TOrganPerson relation;
  TOrganPerson control;   // the controlling holder
  TOrganPerson duty;
  std::string work_status_name;
  std::int32_t tax_registe_begindate = 0;
  std::int32_t tax_registe_enddate = 0;
  char prove_id_kind = '\0';
  std::string prove_id_no;
  std::int32_t prove_id_begindate = 0;
  std::int32_t prove_id_enddate = 0;
  std::int32_t business_licence_begindate = 0;
  std::int32_t business_licence_enddate = 0;
  std::string market_code;
  std::string regtax_register;
  std::int32_t regtax_registe_begindate = 0;
  std::int32_t regtax_registe_enddate = 0;
  std::string city_no;
  std::string market_place;
};

// The client fields, each from the answer column of the same name.
struct TClientFields : TContactFields {
  std::string client_id;
  std::int32_t branch_no = 0;
  std::int32_t dev_branch_no = 0;
  std::string client_card;
  std::string client_name;
  std::string full_name;
  std::string fund_account;
  std::int32_t corp_client_group = 0;
  std::int32_t corp_risk_level = 0;
  std::int32_t corp_begin_date = 0;
  std::int32_t corp_end_date = 0;
  char asset_level = '\0';
  char client_gender = '\0';
  std::string nationality;
  char organ_flag = '\0';  // '0' an individual
  char id_kind = '\0';
  std::string id_no;
  std::int32_t id_begindate = 0;
  std::int32_t id_enddate = 0;
  std::int32_t open_date = 0;
  std::int32_t cancel_date = 0;
  std::int32_t confirm_date = 0;
  char client_status = '\0';  // as answered
  char status = '\0';         // the effective status: '0' normal
  std::int32_t aml_risk_level = 0;
  char fundacct_status = '\0';
  // the organisation's contact and relation telephones
  std::string contact_tel;
  std::string relation_tel;
};

class TClientInfo : public TClientFields {
 public:
  explicit TClientInfo(TBusiForm* owner) : SysConfig(owner), owner_(owner) {}
  TClientInfo(const TClientInfo&) = delete;
  TClientInfo& operator=(const TClientInfo&) = delete;
  TBusiForm* OwnerForm() const { return owner_; }

  bool GetClientInfo(const std::string& fundAccount, const std::string& clientId, bool showError, bool showLongInfo,
                     bool checkRisk);
  // GetOrganInfo, then CopyOrganInfo when it succeeds.
  bool LoadOrganInfo(const std::string& fundAccount, const std::string& clientId, bool showError);
  // False without a request for an individual client.
  bool GetOrganInfo(const std::string& fundAccount, const std::string& clientId, bool showError);
  // Copies the organisation's contact fields into the client's.
  void CopyOrganInfo();

  // The node version the last load asked for.
  const std::string& NodeVersion() const { return nodeVersion_; }

  TSysConfigList SysConfig;
  TOrganInfo OrganInfo;

 private:
  TBusiForm* owner_;
  std::string nodeVersion_;
};
