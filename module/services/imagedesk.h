#pragma once
// The image module c_imagedesk.dll (the ".so" of the same stem): the client
// archive's images. The client image services load it as
// "Trade\Biz\c_imagedesk.dll" under the host folder, the client viewer as
// "Biz\c_imagedesk.dll" under AppDir. Entries with C linkage; the window is
// the handle of the business window that asks, texts are UTF-8 and results
// are nonzero for true.
//
// An out text is a buffer of the given size that holds the caller's current
// value on entry; the module may replace it with a zero-terminated text of at
// most size - 1 bytes.
//
//   GetImageCacheId(window, clientId, cacheId): the client's image cache.
//   GetImageConfig(window, imageNo, &imageSet, &imageFormat, &setting1,
//       &setting2): how an image number is kept; false when it is not
//       configured. Image format '2' is a JPEG file.
//   Scan(window, imageNo, branchNo, clientId, localFile, imageSet, imageFormat,
//       scanImageId, option): scans an image into the local file; the scan
//       image id names it in the archive.
//   DownLoadImage(window, upFlag, branchNo, '1', imageSet, passwordFlag,
//       remoteFile, fileMd5, localFile): stores the archive's image in the
//       local file (in and out).
//   ShowClientImage(window, commonInfo, panel, clientId): shows the client's
//       images in the panel (a window handle) until FreeClientImage.
//   FreeClientImage(): ends what ShowClientImage began.
#include <cstdint>

class IDictionary;
class IBusinessList;
class IBranchList;
class IFunctionList;

// The size of the out buffers: ids, and the local file.
constexpr int kImageIdSize = 256;
constexpr int kImageFileSize = 4096;

// The common operator record as the image module reads it. The texts stay
// valid until FreeClientImage.
struct TImageCommonInfo {
  std::int32_t BranchNo;
  std::int32_t MenuId;
  char LoginType;
  const char* OperCode;
  const char* OperName;
  const char* Password;
  std::int32_t InitDate;
  const char* Mac;
  char OperatorKind;
  char ClientInput;
  std::int32_t MainBranchNo;
  const char* MainBranchName;
  std::int32_t ClientBranchNo;
  IDictionary* Dictionary;
  IBusinessList* BusinessList;
  IBranchList* BranchList;
  IFunctionList* Functions;
  const char* FundAccount;
  const char* ClientId;
  const char* AppDir;
  std::int32_t SysID;
  std::int32_t ClientSysNode;
  std::int32_t OperNodeID;
  char AssetProp;
};

extern "C" {
using GetImageCacheIdFn = int (*)(std::uintptr_t window, const char* clientId, char* cacheId, int cacheIdSize);
using GetImageConfigFn = int (*)(std::uintptr_t window, const char* imageNo, char* imageSet, char* imageFormat,
                                 std::int32_t* setting1, std::int32_t* setting2);
using ScanImageFn = int (*)(std::uintptr_t window, const char* imageNo, std::int32_t branchNo, const char* clientId,
                            const char* localFile, char imageSet, char imageFormat, char* scanImageId,
                            int scanImageIdSize, char option);
using DownLoadImageFn = int (*)(std::uintptr_t window, char upFlag, std::int32_t branchNo, char one, char imageSet,
                                char passwordFlag, const char* remoteFile, const char* fileMd5, char* localFile,
                                int localFileSize);
using ShowClientImageFn = void (*)(std::uintptr_t window, const TImageCommonInfo* commonInfo, std::uintptr_t panel,
                                   const char* clientId);
using FreeClientImageFn = void (*)();
}
