#pragma once
// TBizFormBase: the business window's side of the contract with the host. It
// implements IBizForm, reaches the container, layout window and service
// directory through the parent chain (tab sheet, page control, container),
// turns the host's window messages into virtual hooks and tells the layout
// window when it goes.
#include <string>

#include "forms/form.h"
#include "hostapi/bizintf.h"

class TBizFormBase : public TCustomForm, public IBizForm {
 public:
  explicit TBizFormBase(TComponent* owner);
  ~TBizFormBase() override;
  const char* ClassName() const override { return "TBizFormBase"; }
  void* QueryInterface(const rt::TGUID& iid) override;

  // IBizForm
  TCustomForm* GetForm() override { return this; }
  IBizContainer* GetBizContainer() override;
  ILayoutForm* GetLayoutForm() override;
  IBizServices* GetBizServices() override;
  TLayoutInfo GetLayoutInfoA() override;
  TLayoutInfo GetLayoutInfoB() override;
  std::int32_t IsActivePage() override;
  void SetHostText(const std::string& text) override { hostText_ = text; }
  std::string GetHostText() override { return hostText_; }
  LRESULT SendFormMessage(std::uint32_t msg, WPARAM w, LPARAM l) override;
  LRESULT PostFormMessage(std::uint32_t msg, WPARAM w, LPARAM l) override;
  std::int32_t RegisterHotKey(std::int32_t commandId, std::uint16_t key, std::uint8_t mode) override;
  std::int32_t UnregisterHotKey(std::int32_t commandId) override;
  void NotifyContainer() override;

  // Hooks, in slot order; overrides call the inherited hook first.
  virtual int DoLinkage(int code, WPARAM wparam, int param, const std::string& text, TLinkObject* obj,
                        rt::Variant value);
  virtual int DoBizData(WPARAM wparam, int kind, void* buffer, int size);
  virtual void OnBizInit() {}
  virtual void OnHotKey(int commandId) { (void)commandId; }
  virtual void OnNotifyFlag(bool flag) { (void)flag; }
  virtual void OnActivatePage() {}
  virtual void OnNotify10() {}
  virtual void OnNotify11() {}

  void WndProc(TMessage& msg) override;

 protected:
  // The container and layout window when the window is embedded, else null
  // (never raises; destructors use these).
  IBizContainer* ContainerOrNull();
  ILayoutForm* LayoutOrNull();
  // Withdraws a command when there is a layout window to withdraw it from.
  void WithdrawCommand(std::int32_t commandId);

 private:
  std::string hostText_;
};
