#pragma once
// The client's images in the client archive, through the image module
// "Trade\Biz\c_imagedesk.dll" under the host folder (imagedesk.h).
// TOpenScanList loads the module for its lifetime and holds one TOpenScan per
// image of the client: the back end says where each image lies (703034, then
// 493012 for more), the module downloads it into a local file or scans a new
// one, and the back end registers a scanned image (703067).
#include <cstdint>
#include <memory>
#include <string>

#include "frame/utils.h"
#include "services/imagedesk.h"
#include "system/dynlib.h"

class TBusiForm;
class TImage;
class TOpenScanList;

// Where the image module lies under the host folder.
extern const char* const kImageModule;

class TOpenScan {
 public:
  // Takes the list's module and looks up its entries; not scanned, not
  // downloaded.
  TOpenScan(TBusiForm* owner, TOpenScanList* list);
  TOpenScan(const TOpenScan&) = delete;
  TOpenScan& operator=(const TOpenScan&) = delete;
  TBusiForm* OwnerForm() const { return owner_; }
  TOpenScanList* List() const { return list_; }

  // Asks the module how the image number is kept, into ImageSet, ImageFormat
  // and the two settings; true when it is configured.
  bool GetImageConfig();
  // Scans the image into LocalFile. A local file left from an earlier attempt
  // (neither downloaded nor scanned) is deleted first. On success keeps the
  // scan image id and marks the image scanned.
  bool Scan(char option);
  // Downloaded := the module stored the archive's image in LocalFile.
  bool DownLoadImage();
  // Registers the scanned image with the back end (703067); true when accepted.
  bool RegisterScanImage();

  char ImageSet = '\0';
  std::string ImageNo;  // "80" an individual's photo, "81" an institution's
  std::int32_t BranchNo = 0;
  std::string ClientId;
  bool Downloaded = false;
  std::string LocalFile;  // full path on this computer
  char UpFlag = '\0';
  char ImageFormat = '\0';  // '2' a JPEG file
  std::int32_t Setting1 = 0;
  std::int32_t Setting2 = 0;
  std::string ImageCacheId;
  bool Scanned = false;
  std::string RemoteFile;  // efile_dir + file_path of the back end's row
  std::string FileMd5;
  std::string ScanImageId;
  char PasswordFlag = '\0';

 private:
  TBusiForm* owner_;
  TOpenScanList* list_;
  DownLoadImageFn downLoadImage_ = nullptr;
  ScanImageFn scan_ = nullptr;
  GetImageConfigFn getImageConfig_ = nullptr;
};

class TOpenScanList {
 public:
  // Loads the image module (a warning when it cannot be) and looks up
  // GetImageCacheId.
  explicit TOpenScanList(TBusiForm* owner);
  // Unloads the module, then frees the items.
  ~TOpenScanList();
  TOpenScanList(const TOpenScanList&) = delete;
  TOpenScanList& operator=(const TOpenScanList&) = delete;
  TBusiForm* OwnerForm() const { return owner_; }

  bool LoadModule();
  bool ModuleLoaded() const { return module_.Loaded(); }
  const sys::DynLib& Module() const { return module_; }

  int Count() const { return items_.Count(); }
  TOpenScan* GetItem(int index) const { return items_.Items(index); }
  int Add(std::unique_ptr<TOpenScan> item) { return items_.Add(std::move(item)); }
  void Delete(int index) { items_.Delete(index); }
  void Clear() { items_.Clear(); }
  // The first item of the image number, or null.
  TOpenScan* FindByImageNo(const std::string& imageNo) const;

  // The client's image cache id from the module (kept in ImageCacheId); true
  // when the client has one.
  bool GetImageCacheId(const std::string& clientId, std::string& cacheId);
  // Sets the cache id, client and branch on the list and on every item.
  void SetClientContext(const std::string& cacheId, const std::string& clientId, std::int32_t branchNo);
  // Asks the back end where the client's images lie (703034, or 493012 with
  // append, which keeps the items there are), adds an item for every answer
  // row whose image number occurs in wantedImageNos, then downloads every
  // item. False when the request fails.
  bool QueryImages(bool append, const std::string& wantedImageNos);
  // Both queries, in that order.
  bool LoadImages(const std::string& wantedImageNos);
  // Scans the image of that number, making its item when there is none (kept
  // only when the scan succeeds). The local file is
  // AppDir + "template\scanfile\OpenFile\" + client id + image number, with
  // ".jpg" for image format '2' and ".tif" otherwise; a client id or image
  // number other than letters and digits makes no file name, and nothing is
  // scanned (false).
  bool ScanImage(const std::string& imageNo, char option);
  bool IsScanned(const std::string& imageNo) const;
  // Shows the item's local file in the picture; false when there is no such
  // item or its file does not exist.
  bool LoadPicture(const std::string& imageNo, TImage* picture) const;

  std::string ClientId;
  std::int32_t BranchNo = 0;
  std::string ImageCacheId;

 private:
  // The local file of a scan (its folder made); empty when the client id and
  // image number are not a plain name.
  std::string ScanFileName(const std::string& imageNo, char imageFormat) const;

  TBusiForm* owner_;
  sys::DynLib module_;
  GetImageCacheIdFn getImageCacheId_ = nullptr;
  TMyList<TOpenScan> items_;
};
