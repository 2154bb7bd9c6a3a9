/*
 * Runs the entry window for one ETF creation or redemption order, with MenuId choosing between the
 * two. Each validation handler fills state that the next one reads: the account handler empties
 * Entrust and Basket, the code handler refills them, and the number handler reloads the basket and
 * computes it for the number typed. ShowBasket writes its results into the basket records as well
 * as the list, and CheckCashReplacement then sums those records, so the two must run in that
 * order. OK sends from Entrust, whose EntrustAmount has by then been turned from baskets into
 * shares. InitBizForm has to run before any handler, because it creates the service objects they
 * dereference.
 */
#include "fundbiz/RiMo_ETFSg.h"

#include <cmath>

#include "catalogue/flow.h"
#include "catalogue/menufunc.h"
#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/hostservices.h"
#include "fundbiz/stock.h"
#include "runtime/strings.h"
#include "services/chosecode.h"
#include "services/clientinfo.h"
#include "services/entrust.h"
#include "services/fund.h"
#include "services/packing.h"
#include "services/sysconfig.h"
#include "vouchers/proof.h"

namespace {

constexpr std::uint32_t kSetFocusMessage = 0x0007;  // WM_SETFOCUS
constexpr int kBasketFunction = 250109;
constexpr int kVoucher = 15012;
constexpr int kEntrustListLines = 11;
// Counts from zero with the row caption as column 0, so it must follow the column order of
// SetupBasketColumns: code, name, amount per basket, replace flag.
constexpr int kReplaceFlagColumn = 3;
const char* const CR = "\r";
// Serves both as the text shown and as the mark CheckCashReplacement searches for, so that the
// sentence enters a message only once.
const char* const kRatioExceeded = "替代金额超过最大替代金额！";

void Empty(TLabel* label) { label->SetCaption(""); }

// Leaves Index unset; SetupBasketColumns numbers the columns once their final order is known.
TListColumn Column(const char* caption, int width, TAlignment alignment) {
  TListColumn c;
  c.Caption = caption;
  c.Width = width;
  c.Alignment = alignment;
  return c;
}

// A row's data refers to the record the basket list owns.
std::shared_ptr<void> Refer(TCompStock* record) { return std::shared_ptr<void>(std::shared_ptr<void>(), record); }

}  // namespace

std::string ReplaceFlagText(char flag) {
  switch (flag) {
    case '0': return "0不可替代";
    case '1': return "1可以替代";
    case '2': return "2必须替代";
    case '3': return "3非沪市退补现金替代";
    case '4': return "4非沪市必须现金替代";
    default: return CharText(flag);
  }
}

TfrmRiMo_ETFSg::TfrmRiMo_ETFSg(TComponent* owner) : TBusiForm(owner) {}

TfrmRiMo_ETFSg::~TfrmRiMo_ETFSg() = default;

// Ties names to members and handlers. The component pointers start null and this class assigns
// them nowhere else, so a new component or handler needs its line here before any code uses it.
void TfrmRiMo_ETFSg::DeclareLayout(THandlerTable& t) {
  t.Field("sedAccount", sedAccount);
  t.Field("qdslbId", qdslbId);
  t.Field("lblStockCode", lblStockCode);
  t.Field("hedStockCode", hedStockCode);
  t.Field("hedEntrustNum", hedEntrustNum);
  t.Field("lbUnit", lbUnit);
  t.Field("btnOK", btnOK);
  t.Field("btnCancel", btnCancel);
  t.Field("pnlDeputy", pnlDeputy);
  t.Field("hdcDeputy", hdcDeputy);
  t.Field("hlbDeputyDisp", hlbDeputyDisp);
  t.Field("pnlEntrustList", pnlEntrustList);
  t.Field("HeaderControl1", HeaderControl1);
  t.Field("hlbEntrustList", hlbEntrustList);
  t.Field("pnlETFcomponent", pnlETFcomponent);
  t.Field("lvCompStock", lvCompStock);
  t.Field("lbClientName", lbClientName);
  t.Field("lbIdType", lbIdType);
  t.Field("lbIdNo", lbIdNo);
  t.Field("lbCustomGroup", lbCustomGroup);
  t.Field("lbEnableMoney", lbEnableMoney);
  t.Field("lbExchangeType", lbExchangeType);
  t.Field("lbStockAccount", lbStockAccount);
  t.Field("lbStockName", lbStockName);
  t.Field("lbReportUnit", lbReportUnit);
  t.Field("lbLastPrice", lbLastPrice);
  t.Field("lbCashBala", lbCashBala);
  t.Field("lbMaxCashRatio", lbMaxCashRatio);
  t.Field("lbBeginDate", lbBeginDate);
  t.Field("lbEndDate", lbEndDate);
  t.Field("lblSumReplB", lblSumReplB);
  t.Field("lbSumReplB", lbSumReplB);
  t.Field("lblSumCashBala", lblSumCashBala);
  t.Field("lbSumCashBala", lbSumCashBala);
  t.Field("lbMaxBuyNum", lbMaxBuyNum);
  t.On("sedAccountEnter", this, &TfrmRiMo_ETFSg::sedAccountEnter);
  t.On("sedAccountValidate", this, &TfrmRiMo_ETFSg::sedAccountValidate);
  t.On("sedAccountSubAccountValidate", this, &TfrmRiMo_ETFSg::sedAccountSubAccountValidate);
  t.On("hedStockCodeValidate", this, &TfrmRiMo_ETFSg::hedStockCodeValidate);
  t.On("hedEntrustNumEnter", this, &TfrmRiMo_ETFSg::hedEntrustNumEnter);
  t.On("hedEntrustNumValidate", this, &TfrmRiMo_ETFSg::hedEntrustNumValidate);
  t.On("lvCompStockColumnClick", this, &TfrmRiMo_ETFSg::lvCompStockColumnClick);
  t.On("btnOKClick", this, &TfrmRiMo_ETFSg::btnOKClick);
  t.On("btnCancelClick", this, &TfrmRiMo_ETFSg::btnCancelClick);
  t.On("FormShow", this, &TfrmRiMo_ETFSg::FormShow);
  t.On("FormClose", this, &TfrmRiMo_ETFSg::FormClose);
  t.On("FormDestroy", this, &TfrmRiMo_ETFSg::FormDestroy);
}

// ---- initialisation and clearing

void TfrmRiMo_ETFSg::InitBizForm() {
  SetupDeputyHeader(hdcDeputy->Sections);
  TBusiForm::InitBizForm();
  // Must be set before the calls below: the basket columns and the password function both depend
  // on the menu.
  MenuId = CommonInfo.MenuId;
  SetupBasketColumns();
  Idle = true;
  Fund = std::make_unique<TFund>(this);
  ClientInfo = std::make_unique<TClientInfo>(this);
  SysConfig = std::make_unique<TSysConfigList>(this);
  Basket = std::make_unique<TCompStockList>();
  Entrust = std::make_unique<TEntrust>(this);
  // No stock-account list: the window has none.
  TAccountFlowParts parts{this, sedAccount, Fund.get(), ClientInfo.get(), SysConfig.get(), Entrust.get()};
  // The three inputs form a chain: the code depends on the account and the number on the code. The
  // account is declared as not accepted by its validation alone, because the account flow accepts
  // it together with its client.
  accountInput_ = Inputs.Declare(sedAccount, {}, {.ByValidation = false});
  codeInput_ = Inputs.Declare(hedStockCode, {accountInput_});
  numberInput_ = Inputs.Declare(hedEntrustNum, {codeInput_});
  // The parts were built before the input existed, so it is added here, ahead of the account
  // flow's construction.
  parts.Account = accountInput_;
  TAccountFlowOptions o;
  o.AccountInfoForEveryKind = true;
  o.CrossBranchFunction = CrossBranchFunction();
  o.PasswordFunction = MenuToFunctionId(MenuId, '1', " ");
  o.TakeEditExchangeType = false;
  o.StatusMessage.Caption = "警告";
  o.StatusMessage.Flags = 48;
  o.AccountStatusText = "该客户资金账号状态为  ";
  o.EntrustOperCode = false;
  o.EntrustPassword = true;
  o.TrimLocatedAccount = false;
  o.EntrustQueryStockAccount = true;
  o.CreditRefusal = "信用账户不允许做盘后ETF申赎业务";
  AccountFlow = std::make_unique<TAccountFlow>(parts, o);
  // The callback captures the window by plain pointer; the window owns the flow and drops it first
  // in FormDestroy.
  AccountFlow->OnClientLoaded = [this] { ShowClient(); };
  // The flag is up for this one ClearAll only, so FirstClear runs during initialisation and not on
  // the later clears after an order or a Cancel.
  firstClear_ = true;
  ClearAll();
  firstClear_ = false;
  ShowPanel(1);
  TDictService::FillItems(CommonInfo.Dictionary, sedAccount->Items, "open_sh_exchange_type", "");
}

void TfrmRiMo_ETFSg::OnActivatePage() {
  TBusiForm::OnActivatePage();
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

// Touches only the edits and labels. The basket records, the list rows and the fields of Entrust
// stay, so callers that need those gone clear them themselves.
void TfrmRiMo_ETFSg::ClearAll() {
  sedAccount->Reset();
  hedStockCode->SetText("");
  hedEntrustNum->SetText("");
  for (TLabel* label : {lbClientName, lbIdType, lbIdNo, lbCustomGroup, lbEnableMoney, lbExchangeType, lbStockAccount,
                        lbStockName, lbReportUnit, lbLastPrice, lbCashBala, lbMaxCashRatio, lbBeginDate, lbEndDate,
                        lbSumReplB, lbSumCashBala, lbMaxBuyNum})
    Empty(label);
  if (firstClear_) FirstClear();
}

void TfrmRiMo_ETFSg::FirstClear() { Empty(lbMaxBuyNum); }

// The panels exclude each other; a number outside 1 to 4 hides all three.
void TfrmRiMo_ETFSg::ShowPanel(int panel) {
  pnlDeputy->SetVisible(panel == 1);
  pnlEntrustList->SetVisible(panel == 2 || panel == 4);
  pnlETFcomponent->SetVisible(panel == 3);
  ShownPanel = panel;
}

// Leaves the stock account, exchange type and money labels alone; those are emptied when a new
// account is validated.
void TfrmRiMo_ETFSg::ClearEtfInfo() {
  for (TLabel* label :
       {lbStockName, lbReportUnit, lbLastPrice, lbCashBala, lbBeginDate, lbEndDate, lbMaxBuyNum, lbMaxCashRatio})
    Empty(label);
}

// Any menu other than creation gets the redemption columns. ShowBasket must add its cells in
// exactly this order: a creation row has ten cells, the caption included, and the others nine,
// since only a creation shows replacement cash.
void TfrmRiMo_ETFSg::SetupBasketColumns() {
  using A = TAlignment;
  std::vector<TListColumn>& c = lvCompStock->Columns;
  c.clear();
  c.push_back(Column("成份代码", 72, A::taLeftJustify));
  c.push_back(Column("成份名称", 72, A::taLeftJustify));
  for (const char* caption : {"单位数量", "替代标志", "溢价比例", "替代金额"})
    c.push_back(Column(caption, 72, A::taRightJustify));
  if (MenuId == kEtfCreationMenu) {
    c.push_back(Column("可申购数", 72, A::taRightJustify));
    c.push_back(Column("本次申购数", 88, A::taRightJustify));
    c.push_back(Column("本次替代额", 88, A::taRightJustify));
  } else {
    c.push_back(Column("可用数量", 72, A::taRightJustify));
    c.push_back(Column("本次赎回数", 88, A::taRightJustify));
  }
  c.push_back(Column(LastBasketColumn(), 72, A::taRightJustify));
  for (std::size_t i = 0; i < c.size(); ++i) c[i].Index = static_cast<int>(i);
}

// ---- panels

void TfrmRiMo_ETFSg::sedAccountEnter(TComponent*) {
  // State 2 matches neither branch, so coming back from the number of baskets leaves the basket
  // panel in view.
  if (PanelState == 0) ShowPanel(1);
  else if (PanelState == 1) ShowPanel(2);
}

void TfrmRiMo_ETFSg::hedEntrustNumEnter(TComponent*) {
  PanelState = 2;
  ShowPanel(3);
}

// Makes room for one line, which the caller must then add. An empty list is first filled with
// eleven blanks; deleting one leaves ten, and the caller's line makes eleven again, with the
// newest at the bottom.
void TfrmRiMo_ETFSg::RollEntrustList() {
  rt::TStringList& lines = hlbEntrustList->Items;
  if (lines.Empty())
    for (int i = 0; i < kEntrustListLines; ++i) lines.Add("");
  lines.Delete(0);
}

void TfrmRiMo_ETFSg::lvCompStockColumnClick(TComponent*, TListColumn*) {}

// ---- the account

void TfrmRiMo_ETFSg::sedAccountValidate(TComponent*, bool& accept) {
  // From here on Cancel clears the window instead of closing it.
  Idle = false;
  PanelState = 0;
  accept = false;
  for (TLabel* label : {lbEnableMoney, lbExchangeType, lbStockAccount, lbStockName, lbMaxBuyNum}) Empty(label);
  hedStockCode->SetText("");
  // Everything held for the previous client goes before the new account is checked, so a refused
  // account leaves no holding, stock account or basket of the former one behind.
  Entrust->FundAccount.clear();
  Entrust->StockAccount.clear();
  Entrust->QueryStockAccount.clear();
  Basket->Clear();
  lvCompStock->ClearItems();
  // The code and the number stay accepted only for the client accepted now.
  accept = AccountFlow->ValidateAccount();
}

void TfrmRiMo_ETFSg::sedAccountSubAccountValidate(TComponent*, bool& accept) {
  accept = AccountFlow->ValidateSubAccount();
  PassResult = AccountFlow->PassResult;
}

void TfrmRiMo_ETFSg::ShowClient() {
  lbClientName->SetCaption(ClientInfo->client_name);
  lbIdType->SetCaption(TDictService::GetCaption(CommonInfo.Dictionary, "id_kind", ClientInfo->id_kind));
  lbIdNo->SetCaption(ClientInfo->id_no);
  // The group comes from the fund account's record, unlike the labels above, which are filled from
  // the client's.
  lbCustomGroup->SetCaption(
      TDictService::GetCaptionOfInt(CommonInfo.Dictionary, "client_group", Fund->AccountInfo.client_group));
}

// ---- what is accepted now

bool TfrmRiMo_ETFSg::ClientAccepted() const { return accountInput_ && accountInput_->AcceptedNow(); }

// The null test covers the time before InitBizForm declares the inputs: nothing counts as accepted
// then. The same holds for the two methods beside it.
bool TfrmRiMo_ETFSg::CodeAccepted() const { return codeInput_ && codeInput_->AcceptedNow(); }

bool TfrmRiMo_ETFSg::NumberAccepted() const { return numberInput_ && numberInput_->AcceptedNow(); }

// ---- the ETF code

void TfrmRiMo_ETFSg::hedStockCodeValidate(TComponent*, bool& accept) {
  lvCompStock->ClearItems();
  ClearEtfInfo();

  // The chooser and the ETF's own information need no client; the rest of
  // the code flow waits for one (LoadEtfInfo).
  ChooseStockCode(this, hedStockCode);
  // Read after the chooser has run, because the exchange type belongs to the code finally chosen.
  // LoadEtfInfo relies on it when it sets the channel.
  Entrust->ExchangeType = FirstChar(hedStockCode->ExchangeType);
  Entrust->SetBusiness(MenuId, "1", " ");
  accept = !rt::Trim(hedStockCode->Text()).empty() && LoadEtfInfo();
  if (!accept) return;

  // Can be tested only now, since EtfcodeType is filled by the ETF query inside LoadEtfInfo.
  if (Entrust->EtfcodeType == '4' && Entrust->ExchangeType == '2') {
    MsgBox("该菜单不允许做时实申赎货币基金委托！", "警告", 48);
    accept = false;
    return;
  }
  if (!CheckCodeForMenu(accept)) return;
  // A creation refused by CheckCodeForMenu still gets this far with accept false; the test skips
  // the basket request, and the number below is reset all the same.
  if (accept && !LoadBasket()) accept = false;
  if (MenuId == kEtfRedemptionMenu) {
    const std::int64_t amount = RedeemableAmount();
    // An ETF without a creation unit has no whole basket to show.
    const std::int64_t baskets = Entrust->ExchangeUnit != 0 ? amount / Entrust->ExchangeUnit : 0;
    // A redemption uses the two total labels for what the client can redeem. With 2500000 shares
    // available and a unit of 1000000, integer division gives 2 baskets here, and the label below
    // shows all 2500000 shares.
    lbSumCashBala->SetCaption(rt::IntToStr(baskets) + "篮");
    lbSumReplB->SetCaption(rt::IntToStr(amount) + "股");
  }
  // A number typed for the previous code must not be carried over to this one.
  hedEntrustNum->Reset();
  if (accept) btnOK->SetEnabled(true);
}

// The two refusals differ: a refused redemption returns false and ends the code flow at once,
// while a refused creation only clears accept and lets the caller go on to reset the number. Other
// menus pass unchecked.
bool TfrmRiMo_ETFSg::CheckCodeForMenu(bool& accept) {
  const TEntrust& e = *Entrust;
  const bool listed = e.StockType == 'T' && e.ExchangeType == '2' && e.EntrustProp == "N";
  if (MenuId == kEtfCreationMenu && !listed) {
    accept = false;
    MsgBox("该类股票不允许在该菜单中委托！", "警告", 48);
  } else if (MenuId == kEtfRedemptionMenu && !listed) {
    accept = false;
    MsgBox("该菜单只允许做基金赎回委托！", "警告", 48);
    return false;
  }
  return true;
}

std::int64_t TfrmRiMo_ETFSg::RedeemableAmount() const { return Entrust->EnableAmount; }

bool TfrmRiMo_ETFSg::QueryEtf(const std::string& code) {
  TEntrust& e = *Entrust;
  if (!e.QueryETFInfo(code)) return false;
  // A code the ETF table does not hold answers no row and leaves the fields
  // of the last ETF: it is no ETF to trade.
  if (e.EtfRowCount > 0) return true;
  MsgBox("取ETF代码信息失败,请确认该代码是否在ETF代码信息表中存在", "错误", 16);
  return false;
}

bool TfrmRiMo_ETFSg::LoadEtfInfo() {
  TEntrust& e = *Entrust;
  const std::string code = rt::Trim(hedStockCode->Text());
  // Reset before the query so that a channel set for an earlier ETF cannot survive a failure or a
  // different code type.
  e.ChannelType = ' ';
  if (!QueryEtf(code)) return false;
  if (e.EtfcodeType == '3' && e.ExchangeType == '2') e.ChannelType = '2';
  // The stock query and the balance are of the client's holding and money.
  if (!ClientAccepted()) return false;
  if (!e.QueryStockInfo(code, "11", '1')) return false;
  // Asked a second time after the stock query, so that for any field both queries fill, the ETF's
  // answer is the one shown and used below.
  if (!QueryEtf(code)) return false;

  IDictionary* dict = CommonInfo.Dictionary;
  lbStockAccount->SetCaption(e.StockAccount);
  lbExchangeType->SetCaption(TDictService::GetCaption(dict, "open_exchange_type", e.StockExchangeType));
  lbStockName->SetCaption(e.StockName);
  lbReportUnit->SetCaption(rt::IntToStr(e.ExchangeUnit) + "股");
  lbCashBala->SetCaption(rt::FormatFloat("0.00", e.CashBalance));
  lbLastPrice->SetCaption(rt::FormatFloat("0.00000", e.QuoteClosePrice));
  lbBeginDate->SetCaption(rt::IntToStr(e.BeginDate));
  lbEndDate->SetCaption(rt::IntToStr(e.EndDate));
  lbMaxCashRatio->SetCaption(rt::FormatFloat(MaxCashRatioFormat(), e.MaxCashRatio));

  e.EntrustPrice = e.QuoteClosePrice;
  // A closing price below 0.005 is taken as no price. The last price from a separate stock query
  // then replaces it, both in the label and in the order's price.
  if (e.EntrustPrice < 0.005) {
    TStock stock(this);
    stock.ExchangeType = e.ExchangeType;
    stock.StockCode = e.StockCode;
    stock.GetStockInfo('1');
    lbLastPrice->SetCaption(rt::FormatFloat("0.000", stock.LastPrice));
    e.EntrustPrice = stock.LastPrice;
  }
  // A failed balance query does not refuse the code; the method still returns true.
  if (Fund->QueryBalance(e.MoneyType, e.FundAccount, '0', "0000")) {
    lbEnableMoney->SetCaption(rt::FormatFloat(".00", Fund->EnableBalance));
    e.EnableBalance = Fund->EnableBalance;
  }
  Empty(lbMaxBuyNum);
  return true;
}

// ---- the basket

bool TfrmRiMo_ETFSg::LoadBasket() {
  // The rows go first because their data points at the basket's records without owning them, and
  // the next line frees those records.
  lvCompStock->ClearItems();
  Basket->Clear();
  const TEntrust& e = *Entrust;
  ResetFields();
  SetField("branch_no", e.BranchNo);
  SetField("fund_account", e.FundAccount);
  SetField("exchange_type", CharText(e.ExchangeType));
  SetField("stock_account", e.StockAccount);
  SetField("stock_code", e.StockCode);
  SetField("sysnode_id", CommonInfo.ClientSysNode);
  const bool sent = CallTradeFunction(this, kBasketFunction, true, true) == 0;
  if (sent) {
    IBizUnpacker* r = GetBizUnpacker();
    for (r->First(); !r->Eof(); r->Next()) {
      auto c = std::make_unique<TCompStock>();
      c->component_code = AnswerStr(r, "component_code");
      c->component_name = AnswerStr(r, "component_name");
      c->component_amount = AnswerInt(r, "component_amount");
      c->component_type = AnswerChar(r, "component_type");
      c->replace_flag = AnswerChar(r, "replace_flag");
      c->replace_ratio = AnswerFloat(r, "replace_ratio");
      c->replace_balance = AnswerFloat(r, "replace_balance");
      c->issue_amount = AnswerInt(r, "issue_amount");
      c->close_price = AnswerFloat(r, "close_price");
      Basket->Add(std::move(c));
    }
  }
  // Lists the components with zero counts until a number of baskets is entered. After a failed
  // request the basket is empty and so is the list.
  ShowBasket(0);
  return sent;
}

// Recomputes every record from the number of baskets, so it can be called again with another
// number without adding up. The results stay in the records for CheckCashReplacement.
void TfrmRiMo_ETFSg::ShowBasket(std::int64_t baskets) {
  lvCompStock->ClearItems();
  const bool creation = MenuId == kEtfCreationMenu;
  for (int i = 0; i < Basket->Count(); ++i) {
    TCompStock& c = *Basket->Items(i);
    const std::int64_t a = static_cast<std::int64_t>(c.component_amount) * baskets;
    // A flag of no known computation keeps what the record holds.
    std::int64_t shownCount = c.DeliveredAmount;
    double shownCash = c.ReplaceCash;
    auto inKind = [&] {
      c.DeliveredAmount = a;
      c.ReplaceCash = 0;
      c.Premium = 0;
      shownCount = a;
      shownCash = 0;
    };
    auto inCash = [&](double cash) {
      c.DeliveredAmount = 0;
      c.ReplaceCash = cash;
      c.Premium = 0;
      shownCount = 0;
      shownCash = cash;
    };
    switch (c.replace_flag) {
      case '0': inKind(); break;
      case '1':
        // Only the shortage is paid in cash. With 100 shares per basket, 3 baskets, 200 shares
        // held, a price of 10 and a ratio of 0.1, 300 are needed: 200 are delivered, 1000 is
        // replacement cash and 100 is premium. The row shows 300 shares and 1100 cash.
        if (creation && a > c.issue_amount) {
          const double shortValue = static_cast<double>(a - c.issue_amount) * c.close_price;
          c.DeliveredAmount = c.issue_amount;
          c.ReplaceCash = shortValue;
          c.Premium = shortValue * c.replace_ratio;
          shownCount = a;
          shownCash = shortValue * (c.replace_ratio + 1);
        } else if (creation || MenuId == kEtfRedemptionMenu) {
          // A redemption takes this branch whatever the available amount is, since nothing is
          // replaced for a shortage there.
          inKind();
        }
        break;
      case '2':
      case '4': inCash(static_cast<double>(baskets) * c.replace_balance); break;
      // The premium is already inside ReplaceCash for this flag, so Premium stays 0. Two baskets
      // at 5000 each with a ratio of 0.1 give 11000.
      case '3': inCash(static_cast<double>(baskets) * c.replace_balance * (c.replace_ratio + 1)); break;
      default: break;
    }
    TListItem* row = lvCompStock->AddItem();
    row->Caption = c.component_code;
    row->SubItems.Add(c.component_name);
    row->SubItems.Add(rt::IntToStr(c.component_amount));
    row->SubItems.Add(ReplaceFlagText(c.replace_flag));
    row->SubItems.Add(rt::FormatFloat("0.00000", c.replace_ratio));
    row->SubItems.Add(rt::FormatFloat("0.00", c.replace_balance));
    row->SubItems.Add(rt::IntToStr(c.issue_amount));
    row->SubItems.Add(rt::IntToStr(shownCount));
    if (creation) row->SubItems.Add(rt::FormatFloat("0.00", shownCash));
    row->SubItems.Add(rt::FormatFloat("0.000", c.close_price));
    row->Data = Refer(&c);
  }
  lvCompStock->SortByColumn(kReplaceFlagColumn);
}

// The value of the whole order: 2 baskets of 1000000 shares at a closing price of 1.5 give
// 3000000.
double TfrmRiMo_ETFSg::CashBase(std::int64_t baskets) const {
  return static_cast<double>(baskets) * Entrust->ClosePrice * Entrust->ExchangeUnit;
}

// Rounds a non-negative ratio to eight decimals: half a unit of the eighth decimal is added and
// the rest cut off, so 2/3 becomes 0.66666667 and 1/3 becomes 0.33333333. The base must not be
// zero; CheckCashReplacement returns before calling it in that case.
double TfrmRiMo_ETFSg::CashRatio(double allowedCash, double base) const {
  return std::trunc((allowedCash / base + 0.000000005) * 100000000) / 100000000;
}

// Expects EntrustAmount to still count baskets and ShowBasket to have run for that same number.
// Returns false when a check fails, but the caller may let the operator go on, so the totals are
// set even then, except when the base is zero.
bool TfrmRiMo_ETFSg::CheckCashReplacement(std::string& message) {
  message.clear();
  const TEntrust& e = *Entrust;
  const std::int64_t baskets = e.EntrustAmount;
  const double base = CashBase(baskets);
  if (base == 0) {
    message = "总IOPV值为零，计算现金替代比例错";
    return false;
  }
  bool passed = true;
  int shortages = 0;
  double total = 0;
  double allowed = 0;   // cash of allowed replacements
  double required = 0;  // cash of required replacements
  double premium = 0;
  double cashDifference = 0;
  // Only a positive cash balance per basket enters the totals; a zero or negative one shows as
  // 0.00.
  if (e.CashBalance > 0) {
    total = static_cast<double>(baskets) * e.CashBalance;
    cashDifference = total;
  }
  for (int i = 0; i < Basket->Count(); ++i) {
    const TCompStock& c = *Basket->Items(i);
    switch (c.replace_flag) {
      case '0':
        if (c.issue_amount < c.DeliveredAmount) {
          message += " 成份股: " + c.component_name + " 余额不足！";
          passed = false;
          // Breaks the line after every third shortage, so a long list of components stays
          // readable in the message box.
          if (++shortages % 3 == 0) message += CR;
        }
        break;
      case '1':
        // Amounts this small count as no replacement. The premium enters the total but not the
        // allowed cash, so it does not weigh on the ratio tested below.
        if (c.ReplaceCash > 0.00005) {
          total += c.ReplaceCash + c.Premium;
          allowed += c.ReplaceCash;
          premium += c.Premium;
        }
        break;
      case '2':
      case '3':
      case '4':
        total += c.ReplaceCash;
        required += c.ReplaceCash;
        break;
      default: break;
    }
    // Only optional replacements count against the maximum; cash for flags 2, 3 and 4 is left out.
    // The test runs after each component, and the search keeps later ones from repeating the
    // sentence.
    if (CashRatio(allowed, base) > e.MaxCashRatio && message.find(kRatioExceeded) == std::string::npos) {
      message += std::string(CR) + kRatioExceeded + CR;
      passed = false;
    }
  }
  TotalCash = total;
  lbSumReplB->SetCaption(rt::FormatFloat("0.00", allowed + required + premium));
  lbSumCashBala->SetCaption(rt::FormatFloat("0.00", cashDifference));
  return passed;
}

void TfrmRiMo_ETFSg::hedEntrustNumValidate(TComponent*, bool& accept) {
  btnOK->SetEnabled(false);
  // Text that is not a number counts as 0 baskets. For a creation this makes the base zero, which
  // CheckCashReplacement reports.
  const std::int64_t baskets = rt::TryStrToInt64(rt::Trim(hedEntrustNum->Text())).value_or(0);
  Entrust->EntrustAmount = baskets;
  // A number of baskets is one of the code accepted now; without one there is
  // no basket to count.
  if (!CodeAccepted()) {
    accept = false;
    return;
  }
  // The checks below are of the basket the back end gives now; without one
  // there is nothing to check and nothing to send.
  if (!LoadBasket()) {
    accept = false;
    // No basket, no total: the last ones were of a basket the window no
    // longer holds.
    TotalCash = 0;
    if (MenuId == kEtfCreationMenu)
      for (TLabel* label : {lbSumReplB, lbSumCashBala}) label->SetCaption(rt::FormatFloat("0.00", 0));
  }
  // The reload above dropped the computed amounts, so they are worked out again here, before the
  // cash check reads them.
  ShowBasket(baskets);
  if (MenuId == kEtfCreationMenu) {
    std::string message;
    // A failed check does not refuse by itself: the operator sees what failed and only the answer
    // No refuses. The check is skipped when the basket could not be loaded.
    if (accept && !CheckCashReplacement(message) &&
        MsgBox(message + CR + "是否确认委托", "确认", 36) == IDNO)
      accept = false;
    lbMaxBuyNum->SetCaption("总现金发生额：" + rt::FormatFloat("0.00", TotalCash));
  }
  if (!accept) return;
  // Changes the meaning of the field from baskets to shares, so it must come after the cash check:
  // 3 baskets of 1000000 become 3000000 shares.
  Entrust->EntrustAmount = baskets * Entrust->ExchangeUnit;
  btnOK->SetEnabled(true);
  btnOK->SetFocus();
  // Posted rather than handled at once, so the button receives it only after this validation has
  // returned.
  Application().PostMessage(btnOK->Handle(), kSetFocusMessage, 0, 0);
}

// ---- OK and Cancel

void TfrmRiMo_ETFSg::btnOKClick(TComponent*) {
  const bool creation = MenuId == kEtfCreationMenu;
  const bool redemption = MenuId == kEtfRedemptionMenu;
  // Only what is accepted now goes out. An input typed and not confirmed is
  // confirmed now, as leaving it would; without every input accepted there is
  // no order of the operator's to send, nothing typed is lost and the first
  // input not accepted takes the focus.
  if ((creation || redemption) && !Inputs.Confirm({numberInput_})) return;
  // Keeps a second click from starting another order while the request and its message boxes are
  // open; every path below enables the button again.
  btnOK->SetEnabled(false);
  TEntrust& e = *Entrust;
  e.SetBusiness(MenuId, "1", " ");
  bool refused = false;
  // Status 1 admits both directions, 2 only creation and 3 only redemption. A refusal here skips
  // the clearing further down, so the inputs stay as typed.
  if (creation && e.EtfStatus != '1' && e.EtfStatus != '2') {
    MsgBox("该阶段不允许申购委托！", "错误", 16);
    refused = true;
  } else if (redemption && e.EtfStatus != '3' && e.EtfStatus != '1') {
    MsgBox("该阶段不允许赎回委托！", "错误", 16);
    refused = true;
  }
  if (!refused) {
    bool sent = false;
    if (creation) sent = e.SendETFCreation('1', ClientInfo->id_kind, ClientInfo->id_no);
    else if (redemption) sent = e.SendETFRedemption('1', ClientInfo->id_kind, ClientInfo->id_no);
    if (sent) {
      const std::string number = rt::IntToStr(e.EntrustNo);
      MsgBox(std::string("委托成功！") + CR + "您的委托号： " + number, "提示", 64);
      lbMaxBuyNum->SetCaption("您的委托号： " + number);
      RollEntrustList();
      std::string line;
      // Built before ClearAll, because the cells are read from the labels and the number edit that
      // it empties.
      for (const std::string& cell :
           {number, lbExchangeType->Caption(), lbStockAccount->Caption(),
            std::string(creation ? "ETF申购" : "ETF赎回"), e.StockCode, lbStockName->Caption(), hedEntrustNum->Text()})
        line += cell + "|";
      hlbEntrustList->Items.Add(line);
      // Makes the account edit show the entrust list with the new line when it is next entered;
      // after a failed order state 0 brings back the deputies instead.
      PanelState = 1;
      e.OperCode = CommonInfo.OperCode;
      PrintBusinessVoucher(this, kVoucher, e.EntrustNo, &e, "1", " ", " ");
    } else if (creation || redemption) {
      PanelState = 0;
    }
    ClearAll();
    // Comes after the voucher, which is handed the same Entrust object.
    e.ClearFrom(6);
  }
  btnOK->SetEnabled(true);
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

void TfrmRiMo_ETFSg::btnCancelClick(TComponent*) {
  // A Cancel held while the window waited acts as it would have then.
  if (IdleWhenClicked()) {
    CloseBizForm();
    return;
  }
  // The first Cancel only clears and marks the window idle; a second one, with no account
  // validated in between, closes it.
  ClearAll();
  hlbDeputyDisp->ClearItems();
  lvCompStock->ClearItems();
  Idle = true;
  sedAccount->Reset();
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

// ---- the form

void TfrmRiMo_ETFSg::FormShow(TComponent*) {
  PanelState = 0;
  if (sedAccount->CanFocus()) sedAccount->SetFocus();
}

void TfrmRiMo_ETFSg::FormClose(TComponent*, TCloseAction& action) {
  // Passes on the input way chosen in the account edit while the edit still exists; the action set
  // below lets the form be freed.
  SetClientInput(FirstChar(sedAccount->Way()));
  action = TCloseAction::caFree;
}

void TfrmRiMo_ETFSg::FormDestroy(TComponent*) {
  // The account flow goes first because it was given plain pointers to the objects released after
  // it.
  AccountFlow.reset();
  Entrust.reset();
  Basket.reset();
  SysConfig.reset();
}
