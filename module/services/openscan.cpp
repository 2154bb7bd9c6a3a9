#include "services/openscan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "forms/application.h"
#include "forms/stdctrls.h"
#include "frame/busiform.h"
#include "services/packing.h"
#include "system/files.h"

const char* const kImageModule = "Trade\\Biz\\c_imagedesk.dll";

namespace {

constexpr int kQueryImages = 703034;
constexpr int kQueryMoreImages = 493012;
constexpr int kRegisterScanImage = 703067;

// An out text of the image module: holds the current value on entry; what the
// module leaves in it (cut at our own terminating zero) on return.
class TOutText {
 public:
  TOutText(const std::string& value, int size) : bytes_(static_cast<std::size_t>(size) + 1, '\0') {
    std::memcpy(bytes_.data(), value.data(), std::min(value.size(), static_cast<std::size_t>(size - 1)));
  }
  char* data() { return bytes_.data(); }
  int size() const { return static_cast<int>(bytes_.size()) - 1; }
  std::string Text() const { return std::string(bytes_.data(), ::strnlen(bytes_.data(), bytes_.size() - 1)); }

 private:
  std::vector<char> bytes_;
};

std::uintptr_t WindowOf(TBusiForm* owner) { return owner ? owner->Handle() : 0; }

}  // namespace

// ---- TOpenScan

TOpenScan::TOpenScan(TBusiForm* owner, TOpenScanList* list) : owner_(owner), list_(list) {
  Scanned = false;
  Downloaded = false;
  if (list_) {
    const sys::DynLib& module = list_->Module();
    downLoadImage_ = module.Function<DownLoadImageFn>("DownLoadImage");
    scan_ = module.Function<ScanImageFn>("Scan");
    getImageConfig_ = module.Function<GetImageConfigFn>("GetImageConfig");
  }
}

bool TOpenScan::GetImageConfig() {
  if (!getImageConfig_) return false;
  return getImageConfig_(WindowOf(owner_), ImageNo.c_str(), &ImageSet, &ImageFormat, &Setting1, &Setting2) != 0;
}

bool TOpenScan::Scan(char option) {
  if (!Downloaded && !Scanned && !LocalFile.empty() && sys::FileExists(LocalFile)) sys::DeleteFile(LocalFile);
  if (!scan_) return false;
  TOutText scanImageId(ScanImageId, kImageIdSize);
  const bool scanned = scan_(WindowOf(owner_), ImageNo.c_str(), BranchNo, ClientId.c_str(), LocalFile.c_str(),
                             ImageSet, ImageFormat, scanImageId.data(), scanImageId.size(), option) != 0;
  if (scanned) {
    ScanImageId = scanImageId.Text();
    Scanned = true;
  }
  return scanned;
}

bool TOpenScan::DownLoadImage() {
  if (!downLoadImage_) {
    Downloaded = false;
    return false;
  }
  TOutText localFile(LocalFile, kImageFileSize);
  Downloaded = downLoadImage_(WindowOf(owner_), UpFlag, BranchNo, '1', ImageSet, PasswordFlag, RemoteFile.c_str(),
                              FileMd5.c_str(), localFile.data(), localFile.size()) != 0;
  LocalFile = localFile.Text();
  return Downloaded;
}

bool TOpenScan::RegisterScanImage() {
  if (!owner_) return false;
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"client_id", 'S', 18}, {"image_no", 'S', 2}, {"branch_no", 'I'}, {"scanimage_id", 'S', 32},
                   {"remark", 'S', 2000}});
  PackValue(p, "client_id", ClientId);
  PackValue(p, "image_no", ImageNo);
  PackValue(p, "branch_no", BranchNo);
  PackValue(p, "scanimage_id", ScanImageId);
  PackValue(p, "remark", " ");
  EndColumns(p);
  return owner_->SendRequest(kRegisterScanImage, owner_->GetCommonInfo().SysID, true, false, 0) == 0;
}

// ---- TOpenScanList

TOpenScanList::TOpenScanList(TBusiForm* owner) : owner_(owner) {
  LoadModule();
  getImageCacheId_ = module_.Function<GetImageCacheIdFn>("GetImageCacheId");
}

TOpenScanList::~TOpenScanList() {
  module_.Unload();
  items_.Clear();
}

bool TOpenScanList::LoadModule() {
  if (module_.Load(sys::JoinPath(sys::HostFolder(), kImageModule))) return true;
  Application().MessageDlg("找不到档案公用模块，请和管理员联系！", TMsgDlgType::mtWarning, mbOK);
  return false;
}

TOpenScan* TOpenScanList::FindByImageNo(const std::string& imageNo) const {
  for (int i = 0; i < items_.Count(); ++i)
    if (items_[i]->ImageNo == imageNo) return items_[i];
  return nullptr;
}

bool TOpenScanList::GetImageCacheId(const std::string& clientId, std::string& cacheId) {
  if (!getImageCacheId_) return false;
  TOutText out(ImageCacheId, kImageIdSize);
  const bool found = getImageCacheId_(WindowOf(owner_), clientId.c_str(), out.data(), out.size()) != 0;
  ImageCacheId = out.Text();
  if (found) cacheId = ImageCacheId;
  return found;
}

void TOpenScanList::SetClientContext(const std::string& cacheId, const std::string& clientId,
                                     std::int32_t branchNo) {
  ImageCacheId = cacheId;
  ClientId = clientId;
  BranchNo = branchNo;
  for (int i = 0; i < items_.Count(); ++i) {
    items_[i]->ImageCacheId = cacheId;
    items_[i]->ClientId = clientId;
    items_[i]->BranchNo = branchNo;
  }
}

bool TOpenScanList::QueryImages(bool append, const std::string& wantedImageNos) {
  if (!owner_) return false;
  if (!append) items_.Clear();
  const int functionId = append ? kQueryMoreImages : kQueryImages;
  IBizPacker* p = owner_->GetBizPacker();
  BeginColumns(p, {{"client_id", 'S', 18}});
  PackValue(p, "client_id", ClientId);
  EndColumns(p);
  if (owner_->SendRequest(functionId, owner_->GetCommonInfo().SysID, true, false, 0) != 0) return false;

  IBizUnpacker* r = owner_->GetBizUnpacker();
  for (r->First(); !r->Eof(); r->Next()) {
    const std::string imageNo = AnswerStr(r, "image_no");
    // An empty number occurs in no text.
    if (imageNo.empty() || wantedImageNos.find(imageNo) == std::string::npos) continue;
    auto item = std::make_unique<TOpenScan>(owner_, this);
    item->ImageNo = imageNo;
    item->ImageSet = AnswerChar(r, "image_set");
    item->ClientId = AnswerStr(r, "client_id");
    item->UpFlag = AnswerChar(r, "up_flag");
    item->BranchNo = AnswerInt(r, "branch_no");
    item->RemoteFile = AnswerStr(r, "efile_dir") + AnswerStr(r, "file_path");
    item->FileMd5 = AnswerStr(r, "file_md5");
    item->PasswordFlag = AnswerChar(r, "password_flag");
    item->ImageCacheId = ImageCacheId;
    items_.Add(std::move(item));
  }
  for (int i = 0; i < items_.Count(); ++i) items_[i]->DownLoadImage();
  return true;
}

bool TOpenScanList::LoadImages(const std::string& wantedImageNos) {
  QueryImages(false, wantedImageNos);
  return QueryImages(true, wantedImageNos);
}

std::string TOpenScanList::ScanFileName(const std::string& imageNo, char imageFormat) const {
  // The client id and the image number name the file: a text that could lead
  // out of the folder (or name another file) names none.
  if (!IsPlainName(ClientId + imageNo)) return std::string();
  const std::string appDir = owner_ ? owner_->GetCommonInfo().AppDir : std::string();
  const std::string folder = sys::JoinPath(appDir, "template\\scanfile\\OpenFile\\");
  if (!sys::DirectoryExists(folder)) sys::ForceDirectories(folder);
  return sys::JoinPath(folder, ClientId + imageNo + (imageFormat == '2' ? ".jpg" : ".tif"));
}

bool TOpenScanList::ScanImage(const std::string& imageNo, char option) {
  static const char* const kNoConfig = "获取图片设置参数失败，请确认是否设置该图片参数！";
  if (TOpenScan* item = FindByImageNo(imageNo)) {
    if (!item->GetImageConfig()) {
      Application().MessageDlg(kNoConfig, TMsgDlgType::mtInformation, mbOK);
      return false;
    }
    if (item->LocalFile.empty()) {
      const std::string localFile = ScanFileName(imageNo, item->ImageFormat);
      if (localFile.empty()) return false;
      item->BranchNo = BranchNo;
      item->LocalFile = localFile;
    }
    return item->Scan(option);
  }
  auto item = std::make_unique<TOpenScan>(owner_, this);
  item->ImageNo = imageNo;
  item->ImageCacheId = ImageCacheId;
  item->BranchNo = BranchNo;
  item->ClientId = ClientId;
  if (!item->GetImageConfig()) {
    Application().MessageDlg(kNoConfig, TMsgDlgType::mtInformation, mbOK);
    return false;
  }
  item->LocalFile = ScanFileName(imageNo, item->ImageFormat);
  if (item->LocalFile.empty() || !item->Scan(option)) return false;
  items_.Add(std::move(item));
  return true;
}

bool TOpenScanList::IsScanned(const std::string& imageNo) const {
  if (items_.Empty()) return false;
  const TOpenScan* item = FindByImageNo(imageNo);
  return item && item->Scanned;
}

bool TOpenScanList::LoadPicture(const std::string& imageNo, TImage* picture) const {
  const TOpenScan* item = FindByImageNo(imageNo);
  if (!item || !sys::FileExists(item->LocalFile)) return false;
  if (picture) picture->PictureFile = item->LocalFile;
  return true;
}
