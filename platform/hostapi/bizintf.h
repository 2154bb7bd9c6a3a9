#pragma once
// What a host and a business module say to each other about windows: the
// interfaces of the business window, of the host's container and layout
// windows and of the host's service directory, the window messages between
// them, and the blocks those messages carry. The operations keep the order the
// host's method tables give them.
#include <cstdint>
#include <string>

#include "forms/types.h"
#include "runtime/guid.h"
#include "runtime/variant.h"

class TCustomForm;
class IBizContainer;
class ILayoutForm;
class IBizServices;
class IHostService;

inline constexpr rt::TGUID IID_IBizForm{0xBACED6D9, 0xBEFD, 0x4048, {0x75, 0x4E, 0x64, 0x53, 0x75, 0x4E, 0x5F, 0x10}};
inline constexpr rt::TGUID IID_IBizContainer{0xBACED6D9, 0xBEFD, 0x4048, {0x75, 0x4E, 0x64, 0x53, 0x75, 0x4E, 0x5F, 0x11}};
inline constexpr rt::TGUID IID_ILayoutForm{0xBACED6D9, 0xBEFD, 0x4048, {0x75, 0x4E, 0x64, 0x53, 0x75, 0x4E, 0x5F, 0x12}};

// A value the layout window hands out and the module passes back unchanged.
using TLayoutInfo = rt::Variant;

// Implemented by every business window. References do not own the window.
class IBizForm {
 public:
  virtual TCustomForm* GetForm() = 0;
  // The window's parent's parent's parent (tab sheet, page control, container)
  // as IBizContainer; raises rt::EIntfCastError when it is not one.
  virtual IBizContainer* GetBizContainer() = 0;
  virtual ILayoutForm* GetLayoutForm() = 0;
  virtual IBizServices* GetBizServices() = 0;
  virtual TLayoutInfo GetLayoutInfoA() = 0;
  virtual TLayoutInfo GetLayoutInfoB() = 0;
  // -1 when the window's tab sheet is the active page, else 0.
  virtual std::int32_t IsActivePage() = 0;
  virtual void SetHostText(const std::string& text) = 0;
  virtual std::string GetHostText() = 0;
  virtual LRESULT SendFormMessage(std::uint32_t msg, WPARAM w, LPARAM l) = 0;
  virtual LRESULT PostFormMessage(std::uint32_t msg, WPARAM w, LPARAM l) = 0;
  virtual std::int32_t RegisterHotKey(std::int32_t commandId, std::uint16_t key, std::uint8_t mode) = 0;
  // Command id -1 withdraws every command of the form.
  virtual std::int32_t UnregisterHotKey(std::int32_t commandId) = 0;
  virtual void NotifyContainer() = 0;

 protected:
  ~IBizForm() = default;
};

// The host window that holds the page control of business windows.
class IBizContainer {
 public:
  virtual ILayoutForm* GetLayoutForm() = 0;
  virtual IBizServices* GetBizServices() = 0;
  virtual void BizFormNotify(IBizForm* form) = 0;

 protected:
  ~IBizContainer() = default;
};

// The host's layout window of one menu entry: named "M" + menu id; it manages
// the pages and the hot keys.
class ILayoutForm {
 public:
  virtual TCustomForm* GetForm() = 0;
  virtual IBizForm* GetBizForm(const rt::Variant& index) = 0;
  virtual std::int32_t IndexOfBizForm(IBizForm* form) = 0;
  virtual TLayoutInfo GetLayoutInfoA(std::int32_t index) = 0;
  virtual TLayoutInfo GetLayoutInfoB(std::int32_t index) = 0;
  virtual void BizFormClosed() = 0;
  virtual std::int32_t RegisterHotKey(IBizForm* form, std::int32_t commandId, std::uint16_t key,
                                      std::uint8_t mode) = 0;
  virtual std::int32_t UnregisterHotKey(IBizForm* form, std::int32_t commandId) = 0;

 protected:
  ~ILayoutForm() = default;
};

// The host's service directory.
class IBizServices {
 public:
  // The named service, or null when the host has none of that name.
  virtual IHostService* GetService(const std::string& name) = 0;

 protected:
  ~IBizServices() = default;
};

// Window messages between host and business window.
constexpr std::uint32_t WM_BIZLINKAGE = 0x802D;
constexpr std::uint32_t WM_BIZNOTIFY = 0x802E;
constexpr std::uint32_t WM_BIZDATA = 0x802F;
constexpr std::uint32_t WM_BIZCLOSED = 0x8030;
// Opens a client in another module's window; WParam is a TOpenClientBlock.
constexpr std::uint32_t WM_OPENCLIENT = 0x062B;

// Notification codes of WM_BIZNOTIFY.
constexpr int BIZNOTIFY_INIT = 0;
constexpr int BIZNOTIFY_ACTIVATE = 1;
constexpr int BIZNOTIFY_HOTKEY = 2;
constexpr int BIZNOTIFY_FLAG = 4;
constexpr int BIZNOTIFY_10 = 10;
constexpr int BIZNOTIFY_11 = 11;

// An object a linkage call carries; the receiver frees it when the block is owned.
class TLinkObject {
 public:
  virtual ~TLinkObject();
};

// The block of WM_BIZLINKAGE (LParam). When Owned, the receiver frees the block
// and its object after the call.
struct TLinkageParam {
  bool Owned = false;
  std::int32_t Code = 0;
  std::int32_t Param = 0;
  std::string Text;
  TLinkObject* Obj = nullptr;
  rt::Variant Value;
};

// The block of WM_BIZDATA (LParam): Size bytes at Buffer, both allocated with
// NewBizDataBlock; the receiver frees them with FreeBizDataBlock.
struct TBizDataBlock {
  std::int32_t Kind = 0;
  std::uint8_t* Buffer = nullptr;
  std::int32_t Size = 0;
  std::int32_t Reserved = 0;
};
TBizDataBlock* NewBizDataBlock(std::int32_t kind, const void* bytes, std::int32_t size);
void FreeBizDataBlock(TBizDataBlock* block);

// The block of WM_OPENCLIENT (WParam): 363 bytes as the receiving module reads
// them. Byte 0 the kind ('1' fund account, '6' client id), byte 6 the length of
// the text, bytes 7.. the text.
struct TOpenClientBlock {
  std::uint8_t Bytes[363];
};
