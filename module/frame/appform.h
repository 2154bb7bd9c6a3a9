#pragma once
// TAppForm: every business window's connection to the host: services by name,
// packers and readers borrowed from the host's object pool, the channel, and the
// common operator record filled when the host initialises the window.
#include <cstdint>
#include <string>

#include "forms/application.h"
#include "frame/bizform.h"
#include "frame/resources.h"
#include "hostapi/services.h"

// The common operator record, one per window.
struct TRCommonInfo {
  std::int32_t BranchNo = 0;
  std::int32_t MenuId = 0;
  char LoginType = '\0';
  std::string OperCode;
  std::string OperName;
  std::string Password;
  std::int32_t InitDate = 0;
  std::string Mac;
  char OperatorKind = '\0';
  char ClientInput = '\0';
  std::int32_t MainBranchNo = 0;
  std::string MainBranchName;
  std::int32_t ClientBranchNo = 0;
  IDictionary* Dictionary = nullptr;
  IBusinessList* BusinessList = nullptr;
  IBranchList* BranchList = nullptr;
  IFunctionList* Functions = nullptr;
  std::string FundAccount;
  std::string ClientId;
  std::string AppDir;
  std::int32_t SysID = 0;
  std::int32_t ClientSysNode = 0;
  std::int32_t OperNodeID = 0;
  char AssetProp = '\0';
};

class TAppForm : public TBizFormBase {
 public:
  explicit TAppForm(TComponent* owner);
  ~TAppForm() override;
  const char* ClassName() const override { return "TAppForm"; }

  // The virtual constructor every business window is made with: the window
  // class is created with its owner and built from its layout (the loaded
  // resource bundle's, else the module's own). Raises rt::Exception when the
  // layout does not fit the class.
  template <typename T>
  static T* CreateForm(TComponent* owner) {
    T* form = CreateModuleForm<T>(owner);
    form->Font = Screen().IconFont;
    return form;
  }

  void OnBizInit() override;
  // Fills the common record; overridden by TBusiForm and every business window.
  virtual void InitBizForm();
  void OnHotKey(int commandId) override;
  void OnActivatePage() override;

  // Services and pooled objects; null when the host has none (not cached then).
  IHostService* GetService(const std::string& name);
  IObjectPool* GetObjectPool();
  ICommChannel* GetW4Comm();
  IW4Packer* GetW4Packer();
  IW4Unpacker* GetW4Unpacker();
  ICommChannel* GetComm();
  IW4Packer* GetCommPacker();
  IW4Unpacker* GetCommUnpacker();
  IBizPacker* GetBizPacker();
  IBizUnpacker* GetBizUnpacker();
  IKeyValueService* GetPersonalData();
  IDictionary* GetDictionary();
  IBranchList* GetBranchList();
  IBusinessList* GetBusinessList();
  IFunctionList* GetFunctions();

  TRCommonInfo GetCommonInfo() const { return CommonInfo; }
  int MsgBox(const std::string& text, const std::string& caption, int flags);
  void OpenBizLayoutFormById(int id, ILayoutForm*& layout);

  std::uint8_t Channel = 0;
  int MenuIdCopy = 0;
  int HelpCommandId = 0;

  rt::Variant GetProperty(const std::string& name) const override;
  void DescribeProperties(TPropertyList& out) const override;

 protected:
  void InitCommonInfo();
  // Reads a "PersonalData" value as text ("" when the host has none).
  std::string PersonalText(const std::string& key);
  TRCommonInfo CommonInfo;

 private:
  template <typename T>
  T* Borrow(T*& slot, const char* className);

  IObjectPool* pool_ = nullptr;
  ICommChannel* w4Comm_ = nullptr;
  IW4Packer* w4Packer_ = nullptr;
  IW4Unpacker* w4Unpacker_ = nullptr;
  IBizPacker* bizPacker_ = nullptr;
  IBizUnpacker* bizUnpacker_ = nullptr;
  ICommChannel* comm_ = nullptr;
  IW4Packer* commPacker_ = nullptr;
  IW4Unpacker* commUnpacker_ = nullptr;
  bool helpRegistered_ = false;
};
