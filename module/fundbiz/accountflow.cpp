/*
 * Takes a client's account from the edit to an accepted client in two validations that share one
 * TFund. ValidateAccount locates the typed text; ValidateSubAccount settles the chosen account,
 * loads the client and runs the checks on what the TFund and TClientInfo then hold. Both withdraw
 * the previous client first, so a refusal halfway leaves nobody accepted. Steps refuse by
 * returning Stop, which records the reason in Stopped. Only ValidateSubAccount reaches Accept, the
 * one place where the window's inputs become accepted.
 */
#include "fundbiz/accountflow.h"

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/acceptance.h"
#include "frame/busiform.h"
#include "frame/hostservices.h"
#include "frame/utils.h"
#include "runtime/strings.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/stkholder.h"
#include "services/sysconfig.h"

// Both structs are copied. A window may still change Options afterwards, but the pointers in
// parts_ stay as given, so the objects behind them must live as long as the flow is used. Window,
// Edit, Fund and Client are used without a null test.
TAccountFlow::TAccountFlow(const TAccountFlowParts& parts, const TAccountFlowOptions& options)
    : Options(options), parts_(parts) {}

// Returns false so that a step can record its reason and refuse in one statement. A later call
// replaces an earlier reason.
bool TAccountFlow::Stop(TAccountStop where) {
  Stopped = where;
  return false;
}

int TAccountFlow::InputKind() const { return parts_.Edit->InputKind(); }

bool TAccountFlow::TypedStockAccount() const {
  const int kind = InputKind();
  return kind == 1 || kind == 4;
}

void TAccountFlow::Say(const TFlowMessage& how, const std::string& text) {
  if (how.StandardDialog) Application().MessageDlg(text, how.DialogType, mbOK);
  else parts_.Window->MsgBox(text, how.Caption, how.Flags);
}

// ---- OnValidate

bool TAccountFlow::Accept() {
  if (parts_.Account && !parts_.Account->Accept()) {
    // The inputs the account comes after are not accepted now: the client is
    // nobody's order.
    ForgetEntrustClient();
    return false;
  }
  // With no entry chosen the stock account stays withdrawn while the client is still accepted. The
  // result of this second Accept does not change the answer.
  if (parts_.StockAccount && parts_.StockAccounts && parts_.StockAccounts->ItemIndex() >= 0)
    parts_.StockAccount->Accept();
  return true;
}

// Without an Account input this is false, even after a validation that returned true.
bool TAccountFlow::ClientAccepted() const { return parts_.Account && parts_.Account->AcceptedNow(); }

void TAccountFlow::WithdrawClient() {
  if (parts_.Account) parts_.Account->Withdraw();
  if (parts_.StockAccount) parts_.StockAccount->Withdraw();
  ForgetEntrustClient();
}

bool TAccountFlow::ValidateAccount() {
  Stopped = TAccountStop::None;
  // Another account: the client accepted for the last one is no longer the
  // window's, nor the order's.
  WithdrawClient();
  // A blank account ends here with true, but its input is not accepted yet; that happens when
  // ValidateSubAccount takes the same branch.
  if (Options.AcceptEmptyAccount && rt::Trim(parts_.Edit->Text()).empty()) {
    FundAccount = " ";
    Stopped = TAccountStop::EmptyAccount;
    return true;
  }
  return LocateTyped();
}

bool TAccountFlow::LocateTyped() {
  TQd08IDEdit* edit = parts_.Edit;
  TFund* fund = parts_.Fund;
  const char way = FirstChar(edit->Way());
  // The formatted text goes back into the edit first, because the location below reads it from
  // there.
  if (TypedStockAccount())
    edit->SetText(FormatStockAccount(parts_.Config->GetAccountLength(), edit->Text(), edit->ExchangeType, way));
  if (!fund->LocateAccount(way, edit->ExchangeType, "", edit->Text(), true)) return Stop(TAccountStop::Location);

  const bool clientId = InputKind() == 5;
  // A client id needs the record whatever the option says, since its client_id is read from it
  // just below.
  if ((clientId || Options.AccountInfoForEveryKind) && !fund->GetAccountInfo(fund->FundAccount, true))
    return Stop(TAccountStop::AccountInfo);
  if (clientId) {
    // The edit now holds the client id of the located account in place of what was typed. This has
    // to precede FillSubAccounts, which is given the edit's text.
    if (!rt::Trim(edit->Text()).empty()) edit->SetText(fund->AccountInfo.client_id);
    if (!fund->FillSubAccounts(edit, edit->Text())) return Stop(TAccountStop::SubAccounts);
  }
  if (Options.CheckCard && !CheckCardAccount(parts_.Window, edit, fund)) return Stop(TAccountStop::Card);
  return true;
}

// ---- OnSubAccountValidate

bool TAccountFlow::ValidateSubAccount() {
  Stopped = TAccountStop::None;
  // Nobody is accepted until this validation has run to its end.
  WithdrawClient();
  if (!CheckCrossBranch()) return false;
  if (Options.AcceptEmptyAccount && rt::Trim(parts_.Edit->Text()).empty()) {
    FundAccount = " ";
    Stopped = TAccountStop::EmptyAccount;
    return Accept();
  }
  // This is a first value: for a typed stock account FillEntrustClient later replaces it with the
  // located ContentType.
  if (Options.TakeEditExchangeType && parts_.Entrust) parts_.Entrust->ExchangeType = FirstChar(parts_.Edit->ExchangeType);
  if (!SettleSubAccount()) return false;

  bool accept = false;
  // With this option FundAccount names the new account even if the load fails; without it a failed
  // load leaves the earlier value.
  if (Options.RememberBeforeLoad) FundAccount = parts_.Fund->FundAccount;
  if (LoadClient()) {
    FundAccount = parts_.Fund->FundAccount;
    if (OnClientLoaded) OnClientLoaded();
    // A refused status ends the flow: no password, no credit check.
    if (!CheckStatuses()) return false;
    // From here each step runs only while accept holds. The password comes before the order is
    // filled because the order may take its Password from PassResult. The stock-account list can
    // still refuse after the order was filled, which is why the refusal below empties it again.
    accept = VerifyPassword();
    if (accept && Options.FillEntrust && parts_.Entrust) FillEntrustClient();
    if (accept && parts_.StockAccounts && parts_.Holders) accept = ListStockAccounts();
  }
  // Runs even when the load or the password failed. After a refused password, for example, an
  // account with asset_prop '7' also gets the credit message, and Stopped changes from Password to
  // Credit.
  if (!CheckCredit()) accept = false;
  // A client refused at any step is nobody's order.
  if (!accept) {
    ForgetEntrustClient();
    return false;
  }
  return Accept();
}

bool TAccountFlow::CheckCrossBranch() {
  if (Options.CrossBranchFunction == 0) return true;
  if (!CheckCrossBranchBusiness(parts_.Window, parts_.Edit, Options.CrossBranchFunction, parts_.Fund, " ", 0))
    return Stop(TAccountStop::CrossBranch);
  return true;
}

bool TAccountFlow::SettleSubAccount() {
  TQd08IDEdit* edit = parts_.Edit;
  TFund* fund = parts_.Fund;
  const int kind = InputKind();
  if (kind == 0 && !rt::Trim(edit->Text()).empty()) edit->SetText(fund->FundAccount);
  // The kind is turned into its digit and looked up in the option: kind 5 becomes '5', which the
  // default "5" contains, while kind 1 is not found and skips the location. LoadClient takes the
  // account from the TFund, not from the edit, so the account chosen in the edit has to be located
  // before it.
  if (Options.RelocatedKinds.find(static_cast<char>('0' + kind)) != std::string::npos &&
      !fund->LocateAccount('1', edit->ExchangeType, "", edit->SubAccount(), true))
    return Stop(TAccountStop::SubAccount);
  return true;
}

bool TAccountFlow::LoadClient() {
  TFund* fund = parts_.Fund;
  // The account record is requested only once the client was read. Either failure gives the same
  // reason, Client.
  if (!parts_.Client->GetClientInfo(fund->FundAccount, "", true, true, true) ||
      !fund->GetAccountInfo(fund->FundAccount, true))
    return Stop(TAccountStop::Client);
  return true;
}

// Only '0' passes, so a status that was left unset is refused too. The client's status is tested
// first, and a client failing both sees one message. Both captions come from the same dictionary
// entry.
bool TAccountFlow::CheckStatuses() {
  IDictionary* dict = parts_.Window->GetCommonInfo().Dictionary;
  if (parts_.Client->status != '0') {
    Say(Options.StatusMessage, Options.ClientStatusText +
                                   TDictService::GetCaption(dict, "fundacct_status", parts_.Client->status) + "!!");
    return Stop(TAccountStop::Status);
  }
  const char accountStatus = parts_.Fund->AccountInfo.fundacct_status;
  if (accountStatus != '0') {
    Say(Options.StatusMessage,
        Options.AccountStatusText + TDictService::GetCaption(dict, "fundacct_status", accountStatus) + "!!");
    return Stop(TAccountStop::Status);
  }
  return true;
}

bool TAccountFlow::VerifyPassword() {
  TQPassResult result;
  VerifyClientPassword(parts_.Window, Options.PasswordFunction, parts_.Fund->AccountInfo.client_id,
                       parts_.Fund->FundAccount, 0, "", result);
  // Kept before the decision, so the window can read a refused result as well. The focus also
  // moves before it, whatever the outcome.
  PassResult = result;
  if (Options.FocusAfterPassword && parts_.Edit->CanFocus()) parts_.Edit->SetFocus();
  // Verified, no password needed, or the operator's right used.
  if (result.CheckResult == '1' && result.NoPasswordRight != '0') return Stop(TAccountStop::Password);
  return true;
}

void TAccountFlow::ForgetEntrustClient() {
  // An order that the flow does not fill is not emptied by it either.
  if (!Options.FillEntrust || !parts_.Entrust) return;
  TEntrust& e = *parts_.Entrust;
  e.FundAccount.clear();
  e.Password.clear();
  e.LocatedStockAccount.clear();
  e.ClientId.clear();
  e.ClientName.clear();
  e.IdKind = '\0';
  e.IdNo.clear();
  e.QueryStockAccount.clear();
}

// Entrust must not be null here. ValidateSubAccount tests it beforehand; a window calling this
// step itself has to do the same. The client must be loaded and, with EntrustPassword, the
// password verified first.
void TAccountFlow::FillEntrustClient() {
  TEntrust& e = *parts_.Entrust;
  const TFund& fund = *parts_.Fund;
  const TClientInfo& client = *parts_.Client;
  const TRCommonInfo info = parts_.Window->GetCommonInfo();
  e.BranchNo = info.ClientBranchNo;
  if (Options.EntrustPassword) e.Password = PassResult.PasswordText;
  e.FundAccount = fund.FundAccount;
  e.LocatedStockAccount = Options.TrimLocatedAccount ? rt::Trim(fund.AccountContent) : fund.AccountContent;
  if (Options.EntrustOperCode) e.OperCode = info.OperCode;
  e.ClientId = client.client_id;
  e.ClientName = client.client_name;
  e.IdKind = client.id_kind;
  e.IdNo = client.id_no;
  if (TypedStockAccount()) {
    e.ExchangeType = fund.ContentType;
    if (Options.EntrustQueryStockAccount) e.QueryStockAccount = fund.AccountContent;
    e.QueryMode = '5';
  }
}

bool TAccountFlow::ListStockAccounts() {
  TQd08ComboBox* combo = parts_.StockAccounts;
  TStkHolder* holders = parts_.Holders;
  // Without an exchange-type combo the holders are asked with '\0'.
  const char exchangeType = parts_.ExchangeTypes ? FirstChar(parts_.ExchangeTypes->Value()) : '\0';
  const bool listed = holders->QueryHolders(parts_.Fund->FundAccount, exchangeType, Options.HolderStockAccount, ' ', " ");
  // A failed query keeps the client; the list must not offer the accounts of
  // whoever came before.
  combo->ClearItems();
  if (!listed) return true;
  if (holders->Count() == 0) {
    const std::string market = parts_.ExchangeTypes ? StrAfter(parts_.ExchangeTypes->Text(), "|") : std::string();
    Say(Options.NoHolderMessage,
        Options.NoHolderNamesMarket ? "该资产账户下不存" + market + "的证券账户!" : "该资产账户下不存证券账户!");
    return Stop(TAccountStop::Holders);
  }
  for (int i = 0; i < holders->Count(); ++i) combo->Items.Add(holders->Items(i).stock_account);
  combo->SetItemIndex(0);
  // Set after the index, so that the first entry does not replace the account the operator typed.
  if (TypedStockAccount()) combo->SetText(rt::Trim(parts_.Fund->AccountContent));
  return true;
}

bool TAccountFlow::CheckCredit() {
  // The refusal text is also the switch: with a text, asset_prop '7' is refused; with none, the
  // property is not even looked at.
  if (Options.CreditRefusal.empty() || parts_.Fund->AccountInfo.asset_prop != '7') return true;
  Say(Options.CreditMessage, Options.CreditRefusal);
  return Stop(TAccountStop::Credit);
}
