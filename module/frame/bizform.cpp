#include "frame/bizform.h"

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "runtime/exceptions.h"

TBizFormBase::TBizFormBase(TComponent* owner) : TCustomForm(owner) {
  // Every business window can be docked.
  DragKind = "dkDock";
  DragMode = "dmAutomatic";
}

TBizFormBase::~TBizFormBase() {
  // A window that never was embedded has no layout to tell.
  ILayoutForm* layout = LayoutOrNull();
  if (!layout) return;
  layout->UnregisterHotKey(this, -1);
  if (TCustomForm* lf = layout->GetForm())
    Application().SendMessage(lf->Handle(), WM_BIZCLOSED, 0, reinterpret_cast<LPARAM>(static_cast<TCustomForm*>(this)));
}

void* TBizFormBase::QueryInterface(const rt::TGUID& iid) {
  if (iid == IID_IBizForm) return static_cast<IBizForm*>(this);
  return TCustomForm::QueryInterface(iid);
}

IBizContainer* TBizFormBase::ContainerOrNull() {
  TControl* c = Parent();
  for (int i = 0; c && i < 2; ++i) c = c->Parent();
  if (!c) return nullptr;
  return static_cast<IBizContainer*>(c->QueryInterface(IID_IBizContainer));
}

ILayoutForm* TBizFormBase::LayoutOrNull() {
  IBizContainer* c = ContainerOrNull();
  return c ? c->GetLayoutForm() : nullptr;
}

void TBizFormBase::WithdrawCommand(std::int32_t commandId) {
  if (ILayoutForm* l = LayoutOrNull()) l->UnregisterHotKey(this, commandId);
}

IBizContainer* TBizFormBase::GetBizContainer() {
  IBizContainer* c = ContainerOrNull();
  if (!c) throw rt::EIntfCastError("Interface not supported");
  return c;
}

ILayoutForm* TBizFormBase::GetLayoutForm() { return GetBizContainer()->GetLayoutForm(); }

IBizServices* TBizFormBase::GetBizServices() { return GetBizContainer()->GetBizServices(); }

TLayoutInfo TBizFormBase::GetLayoutInfoA() {
  ILayoutForm* l = GetLayoutForm();
  return l->GetLayoutInfoA(l->IndexOfBizForm(this));
}

TLayoutInfo TBizFormBase::GetLayoutInfoB() {
  ILayoutForm* l = GetLayoutForm();
  return l->GetLayoutInfoB(l->IndexOfBizForm(this));
}

std::int32_t TBizFormBase::IsActivePage() {
  auto* sheet = dynamic_cast<TTabSheet*>(Parent());
  if (!sheet) return 0;
  auto* pages = dynamic_cast<TPageControl*>(sheet->Parent());
  return pages && pages->ActivePage() == sheet ? -1 : 0;
}

LRESULT TBizFormBase::SendFormMessage(std::uint32_t msg, WPARAM w, LPARAM l) {
  return Application().SendMessage(Handle(), msg, w, l);
}

LRESULT TBizFormBase::PostFormMessage(std::uint32_t msg, WPARAM w, LPARAM l) {
  return Application().PostMessage(Handle(), msg, w, l) ? 1 : 0;
}

std::int32_t TBizFormBase::RegisterHotKey(std::int32_t commandId, std::uint16_t key, std::uint8_t mode) {
  return GetLayoutForm()->RegisterHotKey(this, commandId, key, mode);
}

std::int32_t TBizFormBase::UnregisterHotKey(std::int32_t commandId) {
  return GetLayoutForm()->UnregisterHotKey(this, commandId);
}

void TBizFormBase::NotifyContainer() { GetBizContainer()->BizFormNotify(this); }

int TBizFormBase::DoLinkage(int, WPARAM, int, const std::string&, TLinkObject*, rt::Variant) { return 0; }

int TBizFormBase::DoBizData(WPARAM, int, void*, int) { return 0; }

void TBizFormBase::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    case WM_BIZLINKAGE: {
      auto* block = reinterpret_cast<TLinkageParam*>(msg.LParam);
      if (!block) return;
      // The block is released after the hook, also when the hook raised.
      auto release = [block] {
        if (block->Owned) {
          delete block->Obj;
          block->Obj = nullptr;
          block->Value = rt::Variant::Null();
          delete block;
        }
      };
      try {
        msg.Result = DoLinkage(block->Code, msg.WParam, block->Param, block->Text, block->Obj, block->Value);
      } catch (...) {
        release();
        throw;
      }
      release();
      return;
    }
    case WM_BIZDATA: {
      auto* block = reinterpret_cast<TBizDataBlock*>(msg.LParam);
      if (!block) return;
      try {
        msg.Result = DoBizData(msg.WParam, block->Kind, block->Buffer, block->Size);
      } catch (...) {
        FreeBizDataBlock(block);
        throw;
      }
      FreeBizDataBlock(block);
      return;
    }
    case WM_BIZNOTIFY:
      switch (msg.WParam) {
        case BIZNOTIFY_INIT: OnBizInit(); break;
        case BIZNOTIFY_ACTIVATE: OnActivatePage(); break;
        case BIZNOTIFY_HOTKEY: OnHotKey(static_cast<int>(msg.LParam)); break;
        case BIZNOTIFY_FLAG: OnNotifyFlag(msg.LParam != 0); break;
        case BIZNOTIFY_10: OnNotify10(); break;
        case BIZNOTIFY_11: OnNotify11(); break;
        default: break;
      }
      return;
    default: TCustomForm::WndProc(msg);
  }
}
