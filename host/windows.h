#pragma once
// The reference host's windows: a layout window "M" + menu id with its hot-key
// registry, holding a container whose page control carries one tab sheet per
// business window.
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/stdctrls.h"
#include "hostapi/bizintf.h"

namespace host {

class LayoutWindow;

class Container : public TWinControl, public IBizContainer {
 public:
  Container(LayoutWindow* layout, IBizServices* services);
  const char* ClassName() const override { return "THostContainer"; }
  void* QueryInterface(const rt::TGUID& iid) override;
  ILayoutForm* GetLayoutForm() override;
  IBizServices* GetBizServices() override { return services_; }
  void BizFormNotify(IBizForm*) override { ++notifies; }
  TPageControl* Pages() const { return pages_; }
  int notifies = 0;

 private:
  LayoutWindow* layout_;
  IBizServices* services_;
  TPageControl* pages_;
};

struct HotKey {
  IBizForm* form;
  std::int32_t commandId;
  std::uint16_t key;
  std::uint8_t mode;
};

class LayoutWindow : public TCustomForm, public ILayoutForm {
 public:
  LayoutWindow(TComponent* owner, int menuId, IBizServices* services);
  ~LayoutWindow() override;
  const char* ClassName() const override { return "THostLayoutWindow"; }
  void* QueryInterface(const rt::TGUID& iid) override;

  // Puts a business window on a new page and initialises it (notification 0).
  // Returns the window's IBizForm, null when the window has none.
  IBizForm* Embed(TCustomForm* form);
  // Shows a page (notification 1 to its window).
  void ActivatePage(int index);
  // A key pressed in the layout window: the command registered for it by the
  // active page's window is sent to that window (notification 2). False when
  // no command is registered for the key.
  bool PressHotKey(std::uint16_t key);
  // Sends a notification to the active page's window.
  void Notify(int code, LPARAM arg = 0);

  int MenuId() const { return menuId_; }
  Container* HostContainer() const { return container_; }
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* FormAt(int i) const;
  const std::vector<HotKey>& HotKeys() const { return hotKeys_; }
  // What the business windows asked of the layout, in order ("register 27",
  // "unregister -1", "closed", "BizFormClosed").
  std::vector<std::string> log;
  int bizFormClosedCalls = 0;

  // ILayoutForm
  TCustomForm* GetForm() override { return this; }
  IBizForm* GetBizForm(const rt::Variant& index) override;
  std::int32_t IndexOfBizForm(IBizForm* form) override;
  TLayoutInfo GetLayoutInfoA(std::int32_t index) override;
  TLayoutInfo GetLayoutInfoB(std::int32_t index) override;
  void BizFormClosed() override;
  std::int32_t RegisterHotKey(IBizForm* form, std::int32_t commandId, std::uint16_t key, std::uint8_t mode) override;
  std::int32_t UnregisterHotKey(IBizForm* form, std::int32_t commandId) override;

  void WndProc(TMessage& msg) override;

 private:
  struct Page {
    TCustomForm* form;
    IBizForm* biz;
    TTabSheet* sheet;
  };
  int menuId_;
  Container* container_;
  std::vector<Page> forms_;
  std::vector<HotKey> hotKeys_;
  std::vector<TTabSheet*> emptySheets_;
};

}  // namespace host
