// The client image services over the project's stand-in image module.
#include "services/openscan.h"

#include <gtest/gtest.h>

#include "forms/stdctrls.h"
#include "service_window.h"
#include "system/files.h"

namespace {

using host::Reply;
using host::RowsOf;

// Each test gets a fresh host and window. Without InstallModule() there is no image module, which
// is a case of its own and not a setup error.
struct OpenScanTest : ::testing::Test {
  // Puts the stand-in where the services look for the image module.
  void InstallModule(const std::string& cfg) {
    std::string lib;
    // A fatal assertion in a helper leaves only the helper. When the library cannot be read, this
    // call writes neither module nor configuration, and the test body still goes on.
    ASSERT_TRUE(sys::ReadFileBytes(std::string(RIMO_BIN_DIR) + "/c_imagedesk.so", lib));
    t.dir.Write("Trade\\Biz\\c_imagedesk.so", lib);
    Configure(cfg);
  }
  // Also called on its own while a list is alive: the next call into the module is expected to
  // follow the new text, without a reload.
  void Configure(const std::string& cfg) { t.dir.Write("Trade\\Biz\\c_imagedesk.cfg", cfg); }
  std::vector<std::string> Log() const {
    std::string log;
    sys::ReadFileBytes(t.dir.File("Trade\\Biz\\c_imagedesk.log"), log);
    std::vector<std::string> lines;
    // Cuts the log at its newlines and drops them. For "a\nbc\n" the first pass finds end 1 and
    // takes "a", the second starts at 2, finds end 4 and takes "bc"; at is then 5, the size, and
    // the loop ends.
    for (std::size_t at = 0; at < log.size();) {
      std::size_t end = log.find('\n', at);
      lines.push_back(log.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  }
  // Deleting the file makes the next Log() start with the first call made after this point, so
  // tests can index its lines.
  void ClearLog() const { sys::DeleteFile(t.dir.File("Trade\\Biz\\c_imagedesk.log")); }
  // Unlike the backslash paths given to the directory helper, these folders use forward slashes,
  // because they are compared as text with LocalFile and with the module's log.
  std::string ModuleFolder() const { return t.dir.Path() + "/Trade/Biz/"; }
  std::string ScanFolder() const { return t.dir.Path() + "/template/scanfile/OpenFile/"; }

  // Must stay declared before w: members are initialised in this order, and the window is opened
  // on this host.
  th::TestHost t;
  TBusiForm* w = svc::OpenWindow(t);
};

// Answer rows of 703034 and 493012.
host::Packet Images(const std::vector<std::vector<rt::Variant>>& rows) {
  // Each row gives its values in this column order. The branch is passed as a number, the other
  // values as text.
  return RowsOf({"image_no", "image_set", "client_id", "up_flag", "branch_no", "efile_dir", "file_path", "file_md5",
                 "password_flag"},
                rows);
}

TEST_F(OpenScanTest, WithoutTheModuleEveryImageStepFails) {
  // The constructor itself looks for the module, so the warning is there before any method is
  // called.
  TOpenScanList list(w);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "找不到档案公用模块，请和管理员联系！");
  EXPECT_EQ(t.ui.Last().kind, TDialogRequest::Kind::MessageDlg);
  EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtWarning);
  EXPECT_EQ(t.ui.Last().buttons, mbOK);
  EXPECT_FALSE(list.ModuleLoaded());
  // The marker shows that a failed call leaves the caller's string as it was.
  std::string cacheId = "untouched";
  EXPECT_FALSE(list.GetImageCacheId("C001", cacheId));
  EXPECT_EQ(cacheId, "untouched");

  t.backend.On(703034, Reply::Rows(Images({{"80", "1", "C001", "0", 8, "/arch/", "80.jpg", "md5", "0"}})));
  // The queries alone decide the result. An image that cannot be downloaded still gets its item,
  // only with Downloaded false.
  EXPECT_TRUE(list.LoadImages("80"));
  ASSERT_NE(list.FindByImageNo("80"), nullptr);
  EXPECT_FALSE(list.FindByImageNo("80")->Downloaded);

  // Without the module no settings can be had for the number, which ends in the same message as a
  // number that has none.
  EXPECT_FALSE(list.ScanImage("80", ' '));
  EXPECT_EQ(t.ui.Last().text, "获取图片设置参数失败，请确认是否设置该图片参数！");
  EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtInformation);
}

TEST_F(OpenScanTest, TheCacheIdComesFromTheModule) {
  InstallModule("cache=K0042\n");
  TOpenScanList list(w);
  EXPECT_TRUE(list.ModuleLoaded());
  EXPECT_TRUE(t.ui.dialogs.empty());
  std::string cacheId;
  EXPECT_TRUE(list.GetImageCacheId("C001", cacheId));
  EXPECT_EQ(cacheId, "K0042");
  EXPECT_EQ(list.ImageCacheId, "K0042");

  Configure("");
  // Emptied so that the id kept from C001 cannot pass for an answer to the C002 call.
  list.ImageCacheId.clear();
  cacheId = "kept";
  EXPECT_FALSE(list.GetImageCacheId("C002", cacheId));
  EXPECT_EQ(cacheId, "kept");
  // The text "kept" appears in neither entry: what the caller's string held before the call does
  // not get into the module's log.
  EXPECT_EQ(Log(), (std::vector<std::string>{"GetImageCacheId C001 [] -> 1 [K0042]",
                                             "GetImageCacheId C002 [] -> 0 []"}));
}

TEST_F(OpenScanTest, LoadImagesQueriesBothFunctionsAndDownloadsEveryItem) {
  // Downloads are configured by remote path, directory plus file name. Only this one path
  // succeeds, so the items for /arch/b/ and /arch/d/ stay without a local file.
  InstallModule("download./arch/a/80.jpg=first.jpg\n");
  TOpenScanList list(w);
  // Set before loading: the queries send this client id, and the new items take this cache id.
  // Their branch comes from the rows instead.
  list.SetClientContext("K1", "C001", 8);
  t.backend.On(703034, Reply::Rows(Images({{"80", "1", "C001", "0", 8, "/arch/a/", "80.jpg", "m1", "1"},
                                           {"81", "1", "C001", "0", 8, "/arch/a/", "81.jpg", "m2", "0"},
                                           {"8", "2", "C001", "1", 9, "/arch/b/", "8.jpg", "m3", "0"},
                                           {"", "1", "C001", "0", 8, "/arch/c/", "x.jpg", "m4", "0"}})));
  t.backend.On(493012, Reply::Rows(Images({{"80", "3", "C001", "1", 12, "/arch/d/", "80.jpg", "m5", "0"}})));
  EXPECT_TRUE(list.LoadImages("80"));

  // "8" occurs in "80"; "81" and an empty number do not.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(0)->ImageNo, "80");
  EXPECT_EQ(list.GetItem(1)->ImageNo, "8");
  EXPECT_EQ(list.GetItem(2)->ImageNo, "80");
  // Two items carry number 80, one from each query. The search returns the earlier one.
  TOpenScan* first = list.FindByImageNo("80");
  EXPECT_EQ(first, list.GetItem(0));
  EXPECT_EQ(first->RemoteFile, "/arch/a/80.jpg");
  EXPECT_EQ(first->FileMd5, "m1");
  EXPECT_EQ(first->PasswordFlag, '1');
  EXPECT_EQ(first->ImageCacheId, "K1");
  EXPECT_TRUE(first->Downloaded);
  EXPECT_EQ(first->LocalFile, ModuleFolder() + "first.jpg");
  EXPECT_FALSE(list.GetItem(1)->Downloaded);
  EXPECT_FALSE(list.GetItem(2)->Downloaded);
  EXPECT_EQ(list.GetItem(2)->ImageSet, '3');
  EXPECT_EQ(list.GetItem(2)->BranchNo, 12);

  // The items of the first query are downloaded again after the second.
  const std::string local = ModuleFolder() + "first.jpg";
  // Five calls for three items: two after 703034, then all three after 493012. In the third call
  // the path from the first download goes in as local, because that item already has a file.
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "DownLoadImage up=0 branch=8 one=1 set=1 password=1 remote=/arch/a/80.jpg md5=m1 local=[] "
                       "-> 1 [" + local + "]",
                       "DownLoadImage up=1 branch=9 one=1 set=2 password=0 remote=/arch/b/8.jpg md5=m3 local=[] "
                       "-> 0 []",
                       "DownLoadImage up=0 branch=8 one=1 set=1 password=1 remote=/arch/a/80.jpg md5=m1 local=[" +
                           local + "] -> 1 [" + local + "]",
                       "DownLoadImage up=1 branch=9 one=1 set=2 password=0 remote=/arch/b/8.jpg md5=m3 local=[] "
                       "-> 0 []",
                       "DownLoadImage up=1 branch=12 one=1 set=3 password=0 remote=/arch/d/80.jpg md5=m5 local=[] "
                       "-> 0 []"}));

  // Both queries send nothing but the client id, so the choice by image number is made on the rows
  // that come back.
  for (int id : {703034, 493012}) {
    const host::Request& r = t.backend.Last(id);
    EXPECT_EQ(svc::ColumnsOf(r), "client_id:S18");
    EXPECT_EQ(r.Str("client_id"), "C001");
    EXPECT_EQ(r.sysNode, w->GetCommonInfo().SysID);
  }

  // A new client context reaches every item.
  list.SetClientContext("K2", "C002", 10);
  // The branches loaded from the rows were 8, 9 and 12. All of them give way to 10.
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.GetItem(i)->ImageCacheId, "K2");
    EXPECT_EQ(list.GetItem(i)->ClientId, "C002");
    EXPECT_EQ(list.GetItem(i)->BranchNo, 10);
  }
}

TEST_F(OpenScanTest, AFailedQueryReturnsFalse) {
  InstallModule("");
  TOpenScanList list(w);
  list.SetClientContext("K1", "C001", 8);
  t.backend.On(703034, Reply::Rows(Images({{"80", "1", "C001", "0", 8, "/a/", "80.jpg", "m", "0"}})));
  t.backend.On(493012, Reply::Fail(-1, "档案查询失败"));
  // The failure of the second query makes the whole load fail, but the item from the first query
  // stays in the list.
  EXPECT_FALSE(list.LoadImages("80"));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_NE(t.ui.Last().text.find("档案查询失败"), std::string::npos);
  // A query anew empties the list first, also when it fails.
  t.backend.On(703034, Reply::Fail(-1, "档案查询失败"));
  EXPECT_FALSE(list.QueryImages(false, "80"));
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(OpenScanTest, ScanningANewImage) {
  struct Case {
    const char* what;
    std::string cfg;
    bool scanned;
    std::string file;  // the local file, "" when no item is kept
  };
  const Case cases[] = {
      {"a JPEG image", "config.80=12\nscan=S-9\n", true, "C00180.jpg"},
      {"another format", "config.80=11\nscan=S-9\n", true, "C00180.tif"},
      {"the scan fails", "config.80=12\n", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallModule(c.cfg);
    // The cases share one directory, so the log of the case before has to go.
    ClearLog();
    TOpenScanList list(w);
    list.SetClientContext("K1", "C001", 8);
    EXPECT_EQ(list.ScanImage("80", ' '), c.scanned);
    EXPECT_EQ(list.IsScanned("80"), c.scanned);
    EXPECT_TRUE(sys::DirectoryExists(ScanFolder()));
    if (!c.scanned) {
      // An item made for a number not yet in the list is dropped again when its scan fails.
      EXPECT_EQ(list.Count(), 0);
      continue;
    }
    ASSERT_EQ(list.Count(), 1);
    TOpenScan* item = list.GetItem(0);
    EXPECT_EQ(item->LocalFile, ScanFolder() + c.file);
    EXPECT_EQ(item->ScanImageId, "S-9");
    EXPECT_EQ(item->ImageCacheId, "K1");
    std::string bytes;
    EXPECT_TRUE(sys::ReadFileBytes(item->LocalFile, bytes));
    EXPECT_EQ(bytes, "scanned 80");
    // The scan is the last call logged, after the lookup of the image settings. The option is the
    // blank passed to ScanImage(), hence the two spaces before existed.
    EXPECT_EQ(Log().back(), "Scan 80 branch=8 client=C001 local=" + item->LocalFile + " set=1 format=" +
                                std::string(1, item->ImageFormat) + " option=  existed=0 -> 1 S-9");
    auto picture = std::make_unique<TImage>(nullptr);
    EXPECT_TRUE(list.LoadPicture("80", picture.get()));
    EXPECT_EQ(picture->PictureFile, item->LocalFile);
    EXPECT_FALSE(list.LoadPicture("81", picture.get()));
  }
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(OpenScanTest, AClientIdThatIsNoPlainNameNamesNoScanFile) {
  // Scanned, "../outside" would name (and first delete) a file beside the
  // scan folder.
  InstallModule("config.80=12\nscan=S-9\n");
  const std::string outside = t.dir.File("template\\scanfile\\outside80.jpg");
  // Appended to the scan folder, "../outside" would give OpenFile/../outside80.jpg, which is
  // outside80.jpg in scanfile. The other two ids reach the same file with a backslash and from a
  // deeper start.
  for (const char* clientId : {"../outside", "..\\outside", "C001/../../outside"}) {
    SCOPED_TRACE(clientId);
    // Written anew for each id, so that every pass checks its own effect on the file.
    t.dir.Write("template\\scanfile\\outside80.jpg", "not the scan's");
    ClearLog();
    TOpenScanList list(w);
    list.SetClientContext("K1", clientId, 8);
    EXPECT_FALSE(list.ScanImage("80", ' '));
    EXPECT_EQ(list.Count(), 0);
    std::string bytes;
    EXPECT_TRUE(sys::ReadFileBytes(outside, bytes));
    EXPECT_EQ(bytes, "not the scan's");
    // rfind() with position 0 looks only at the start of the line. Other calls may be logged, but
    // none that begins with Scan.
    for (const std::string& line : Log()) EXPECT_NE(line.rfind("Scan", 0), 0u) << line;
  }
  EXPECT_TRUE(t.ui.dialogs.empty());
}

TEST_F(OpenScanTest, AnImageNumberWithoutConfigurationIsNotScanned) {
  // A scan would succeed here, yet 81 has no config line: the settings are looked up first, and
  // their absence stops the scan.
  InstallModule("scan=S-9\n");
  TOpenScanList list(w);
  EXPECT_FALSE(list.ScanImage("81", ' '));
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(t.ui.dialogs.size(), 1u);
  EXPECT_EQ(t.ui.Last().text, "获取图片设置参数失败，请确认是否设置该图片参数！");
  EXPECT_EQ(t.ui.Last().dlgType, TMsgDlgType::mtInformation);
  EXPECT_EQ(t.ui.Last().buttons, mbOK);
}

TEST_F(OpenScanTest, ScanningAgainDeletesOnlyAStaleLocalFile) {
  InstallModule("config.80=12\nconfig.81=12\ndownload./a/81.jpg=81.jpg\n");
  TOpenScanList list(w);
  list.SetClientContext("K1", "C001", 8);
  // Branch 5 in the rows against 8 in the list's context shows later which of the two a scan used.
  t.backend.On(703034, Reply::Rows(Images({{"80", "1", "C001", "0", 5, "/a/", "80.jpg", "m", "0"},
                                           {"81", "1", "C001", "0", 5, "/a/", "81.jpg", "m", "0"}})));
  t.backend.On(493012, Reply::Empty());
  ASSERT_TRUE(list.LoadImages("80,81"));
  TOpenScan* stale = list.FindByImageNo("80");
  TOpenScan* downloaded = list.FindByImageNo("81");
  ASSERT_FALSE(stale->Downloaded);
  ASSERT_TRUE(downloaded->Downloaded);

  // The first attempt leaves a file behind but fails.
  EXPECT_FALSE(list.ScanImage("80", ' '));
  // An item that had no local file takes the list's branch and the scan file.
  EXPECT_EQ(stale->BranchNo, 8);
  EXPECT_EQ(stale->LocalFile, ScanFolder() + "C00180.jpg");
  // Planted at the very path the next scan will use. The existed=0 logged for that scan shows the
  // file was deleted beforehand.
  sys::WriteFileBytes(stale->LocalFile, "left over");
  Configure("config.80=12\nconfig.81=12\nscan=S-1\n");
  ClearLog();
  EXPECT_TRUE(list.ScanImage("80", '1'));
  EXPECT_TRUE(list.ScanImage("81", ' '));
  const auto log = Log();
  // Two lines for each scan, the settings lookup and the scan itself, so the scans are at index 1
  // and 3.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[1], "Scan 80 branch=8 client=C001 local=" + ScanFolder() +
                        "C00180.jpg set=1 format=2 option=1 existed=0 -> 1 S-1");
  // The downloaded image keeps its file and branch up to the scan.
  EXPECT_EQ(log[3], "Scan 81 branch=5 client=C001 local=" + ModuleFolder() +
                        "81.jpg set=1 format=2 option=  existed=1 -> 1 S-1");
  EXPECT_TRUE(list.IsScanned("80") && list.IsScanned("81"));
  // Scanning a number that is already listed reuses its item and adds none.
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(OpenScanTest, RegisterScanImageSendsTheScannedImage) {
  InstallModule("");
  TOpenScanList list(w);
  // Built without a query or a scan, so every value the request needs is set by hand below.
  TOpenScan item(w, &list);
  item.ClientId = "C001";
  item.ImageNo = "80";
  item.BranchNo = 8;
  item.ScanImageId = "S-1";
  EXPECT_TRUE(item.RegisterScanImage());
  const host::Request& r = t.backend.Last(703067);
  EXPECT_EQ(svc::ColumnsOf(r), "client_id:S18 image_no:S2 branch_no:I scanimage_id:S32 remark:S2000");
  EXPECT_EQ(r.Str("client_id"), "C001");
  EXPECT_EQ(r.Str("image_no"), "80");
  EXPECT_EQ(r.Str("branch_no"), "8");
  EXPECT_EQ(r.Str("scanimage_id"), "S-1");
  EXPECT_EQ(r.Str("remark"), " ");
  EXPECT_EQ(r.sysNode, w->GetCommonInfo().SysID);
  t.backend.On(703067, Reply::Fail(-1, "登记失败"));
  EXPECT_FALSE(item.RegisterScanImage());
}

}  // namespace
