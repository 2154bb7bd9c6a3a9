#pragma once
// The host's named services and pooled objects, as a business module uses them.
// Every service object and pooled object belongs to the host; the module only
// looks them up, borrows and gives back.
#include <cstdint>
#include <string>

#include "hostapi/bizintf.h"
#include "runtime/variant.h"

// Every named service.
class IHostService {
 public:
  virtual ~IHostService();
};

// ---- pooled objects ("ObjectPool")

class IPooledObject {
 public:
  virtual ~IPooledObject();
  virtual std::string PoolClassName() const = 0;
};

class IObjectPool : public IHostService {
 public:
  // A new object of that pool class, or null.
  virtual IPooledObject* BorrowObject(const std::string& className) = 0;
  virtual void ReturnObject(IPooledObject* object) = 0;
};

class IBizUnpacker;

// A column of the request being packed.
class IPackColumn {
 public:
  virtual ~IPackColumn();
  virtual void SetValue(const rt::Variant& value) = 0;
};

// "TBiz2Packer": the request packer. Columns are declared in order between
// BeginPack and EndPack; values are set by column name.
class IBizPacker : public IPooledObject {
 public:
  virtual const std::uint8_t* GetPackBuffer() = 0;
  virtual std::int32_t GetPackSize() = 0;
  // The declared column of that name, or null.
  virtual IPackColumn* FieldByName(const rt::Variant& name) = 0;
  virtual void BeginPack() = 0;
  virtual void AddIntField(const std::string& name) = 0;
  virtual void AddFloatField(const std::string& name, std::uint8_t decimals) = 0;
  virtual void AddStrField(const std::string& name, std::int32_t width) = 0;
  virtual void AddRawField(const std::string& name, std::int32_t size) = 0;
  virtual void EndPack() = 0;
  // Declares the reader's columns, in its order, with their types.
  virtual void CopyFieldsFrom(IBizUnpacker* reader) = 0;
};

// A column of the packet being read.
class IUnpackColumn {
 public:
  virtual ~IUnpackColumn();
  virtual std::string Name() = 0;
  // The column's value in the current row.
  virtual rt::Variant Value() = 0;
};

// "TBiz2Unpacker": the answer reader (also used to read a packed request).
class IBizUnpacker : public IPooledObject {
 public:
  virtual std::int32_t FieldCount() = 0;
  virtual std::int32_t RowCount() = 0;
  // Non-zero when the packet could not be read.
  virtual std::int32_t Status() = 0;
  // The column of that name or index, or null when the packet has none.
  virtual IUnpackColumn* FieldOf(const rt::Variant& nameOrIndex) = 0;
  virtual bool Eof() = 0;
  // Opens a packet; false when it cannot be read.
  virtual bool OpenPacket(const std::uint8_t* bytes, std::int32_t length) = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
};

// "TW4CommDataPacker": builds a channel frame around a packed request.
class IW4Packer : public IPooledObject {
 public:
  virtual void SetDestBranch(std::int32_t branch) = 0;
  virtual void SetFunctionId(std::int32_t functionId) = 0;
  virtual void SetSysNode(std::int32_t sysNode) = 0;
  virtual void SetWaitTimeout(std::int32_t ms) = 0;
  virtual const std::uint8_t* GetChannelBuffer() = 0;
  virtual std::int32_t GetChannelLength() = 0;
  virtual void SetBizData(const std::uint8_t* bytes, std::int32_t length) = 0;
};

// "TW4CommDataUnpacker": reads a channel answer frame.
class IW4Unpacker : public IPooledObject {
 public:
  virtual std::int32_t GetReturnCode() = 0;
  virtual const std::uint8_t* GetAnswerData() = 0;
  virtual std::int32_t GetAnswerSize() = 0;
  virtual std::int32_t GetChannelErrorNo() = 0;
  virtual std::string GetChannelErrorText() = 0;
  // False when the frame cannot be read.
  virtual bool OpenChannelAnswer(const std::uint8_t* bytes, std::int32_t length) = 0;
};

// ---- services

// "W4Comm": the communication channel.
class ICommChannel : public IHostService {
 public:
  // Sends a frame; returns the send id, below 1 on failure.
  virtual std::int32_t SendPacket(const std::uint8_t* bytes, std::int32_t length, std::int32_t timeoutMs) = 0;
  // Waits up to waitMs for the answer of a send; 0 when it arrived, with the
  // answer frame in bytes/length (valid until the next call).
  virtual std::int32_t ReceivePacket(std::int32_t sendId, std::int32_t waitMs, const std::uint8_t*& bytes,
                                     std::int32_t& length) = 0;
  virtual std::int32_t LastErrorNo() = 0;
  virtual std::string LastErrorText() = 0;
};

// "PersonalData", "NamedVar": values by key.
class IKeyValueService : public IHostService {
 public:
  virtual rt::Variant ReadValue(const std::string& key) = 0;
};

// "Dictionary": item lists and captions. Item texts are lines of code, "|"
// and caption.
class IDictionary : public IHostService {
 public:
  virtual std::string ItemsText(const std::string& name, std::int32_t mode) = 0;
  // Items whose code is one of the comma-separated codes.
  virtual std::string ItemsTextOfCodes(const std::string& name, const std::string& codes, std::int32_t mode) = 0;
  // Items whose code is none of the comma-separated codes.
  virtual std::string ItemsTextWithout(const std::string& name, const std::string& codes) = 0;
  // The caption of a code; false (caption untouched) when there is none.
  virtual bool Caption(const std::string& name, const std::string& code, std::string& caption) = 0;
};

// An item of the host's branch list.
struct TBranchItem {
  std::int32_t BranchNo = 0;
  std::string BranchName;  // at most 31 bytes
  std::int32_t SysNode = 0;
  std::int32_t Kind = 0;
};

// "BranchList".
class IBranchList : public IHostService {
 public:
  virtual bool BranchName(std::int32_t branchNo, std::string& name) = 0;
  // Comma-separated branch numbers.
  virtual bool BranchNoList(std::string& text) = 0;
  virtual std::int32_t Count() = 0;
  // Index of a branch, -1 when unknown.
  virtual std::int32_t IndexOfBranch(std::int32_t branchNo) = 0;
  // The item at an index, null when out of range.
  virtual const TBranchItem* Item(std::int32_t index) = 0;
};

// "BusinessList".
class IBusinessList : public IHostService {
 public:
  virtual bool BusinessName(std::int32_t code, std::string& name) = 0;
};

// An item of the host's function catalogue.
struct TFunctionItem {
  std::int32_t FunctionId = 0;
  std::string Name;
  std::string Flags;  // at most 64 characters; '1' first: the client rates the service
};

// "Functions".
class IFunctionList : public IHostService {
 public:
  // The kind of client password a function needs ('0' none, '1'..'3').
  virtual char PasswordKind(std::int32_t functionId, const std::string& operCode, std::int32_t branchNo) = 0;
  virtual std::int32_t IndexOfFunction(std::int32_t functionId) = 0;
  virtual const TFunctionItem* Item(std::int32_t index) = 0;
};

// "Auditionlist": the functions that need an audit.
class IAuditList : public IHostService {
 public:
  virtual std::int32_t Count() = 0;
  // Non-zero when the function is audited.
  virtual std::int32_t Contains(std::int32_t functionId) = 0;
};

// "UIManage": the host's look for a form and the client input mode.
class IUIManage : public IHostService {
 public:
  virtual void ApplyToForm(TCustomForm* form) = 0;
  virtual void SetInputMode(char clientInput, IDictionary* dictionary) = 0;
};

// "OnLineHelp".
class IOnlineHelp : public IHostService {
 public:
  virtual void ShowHelp(std::int32_t menuId, const void* reserved) = 0;
};

// "OpenBizLayOutFormByID": opens a layout window; layout stays null when
// nothing opens.
class IOpenLayoutService : public IHostService {
 public:
  virtual void OpenLayoutById(std::int32_t id, ILayoutForm*& layout) = 0;
};

// "G_CommandLine": a Boolean the host keeps.
class IFlagService : public IHostService {
 public:
  virtual bool Value() = 0;
};

// "PopupMsg": shows a client's notices.
class IPopupMessage : public IHostService {
 public:
  virtual void Popup(const std::string& title, const std::string& caption, const std::string& text) = 0;
};

// "G_Cact": the client's rating device at the counter.
class IRatingDevice : public IHostService {
 public:
  virtual std::intptr_t RatingHandle() = 0;
  // True when the client rated within the time-out; the rating is block[24].
  virtual bool WaitForRating(std::intptr_t handle, std::uint8_t (&block)[25], std::int32_t timeoutMs) = 0;
};

// "QD_ACKNOTICE": the host's acknowledgement-notice object.
class IAckNotice : public IHostService {
 public:
  virtual bool Enabled() = 0;
  virtual void SetOwnerForm(TCustomForm* form) = 0;
  virtual void Clear() = 0;
  virtual void ShowNotice(TCustomForm* form, const std::string& clientId, std::int32_t code) = 0;
};
