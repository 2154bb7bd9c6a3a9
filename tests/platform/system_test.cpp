/*
 * Tests the layer between the program and the operating system: ini files, paths, shared
 * libraries, the clock and environment variables. Names written the Windows way, with backslashes,
 * .dll endings and any letter case, have to work on a system that uses slashes and .so files. The
 * ini tests write real files into a temporary folder, and the clock test swaps the process-wide
 * clock for a manual one and restores it at the end.
 */
#include <gtest/gtest.h>

#include "system/clock.h"
#include "system/dynlib.h"
#include "system/env.h"
#include "system/files.h"
#include "system/ini.h"
#include "test_host.h"
#include "text/gbk.h"

TEST(IniFile, ReaderRules) {
  th::TempDir dir;
  // Holds one line for each reading rule: blanks around key and value, quotes, a hex number, a bad
  // number, a repeated key, a commented key, a Chinese key and a repeated section.
  std::string text =
      "; comment\r\n"
      "[Sub_Public]\r\n"
      "  Key1 =  value one  \r\n"
      "quoted=\"  kept  \"\r\n"
      "number=$10\r\n"
      "bad=12x\r\n"
      "key1=second wins not\r\n"
      ";key2=commented\r\n"
      "中文=营业部\r\n"
      "[sub_public]\r\n"
      "later=ignored\r\n"
      "[Other]\n"
      "a=1\n";
  // Stored as GBK, so reading the Chinese key and value back as UTF-8 shows that the reader
  // converts both.
  std::string path = dir.Write("Trade/Data/test.ini", gbk::FromUtf8(text));
  sys::IniFile ini(path);
  EXPECT_EQ(ini.ReadString("SUB_PUBLIC", "KEY1", "d"), "value one");
  // The quotes are removed but protect the blanks inside them.
  EXPECT_EQ(ini.ReadString("sub_public", "quoted", "d"), "  kept  ");
  // "$10" is hex, so 16; "12x" in the next check is no number and gives the default 7.
  EXPECT_EQ(ini.ReadInteger("SUB_PUBLIC", "number", 0), 16);
  EXPECT_EQ(ini.ReadInteger("SUB_PUBLIC", "bad", 7), 7);
  EXPECT_EQ(ini.ReadString("SUB_PUBLIC", "key2", "d"), "d");
  EXPECT_EQ(ini.ReadString("SUB_PUBLIC", "中文", "d"), "营业部");
  EXPECT_EQ(ini.ReadString("SUB_PUBLIC", "later", "d"), "d");  // only the first section counts
  EXPECT_EQ(ini.ReadString("Other", "a", "d"), "1");
  EXPECT_EQ(ini.ReadString("Missing", "a", "d"), "d");
  EXPECT_EQ(ini.ReadSection("Other"), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(ini.ValueExists("other", "A"));
  EXPECT_FALSE(ini.ValueExists("other", "b"));
  // A missing file gives the defaults; names with backslashes and other case resolve.
  EXPECT_EQ(sys::IniFile(dir.Path() + "/nope.ini").ReadString("a", "b", "def"), "def");
  EXPECT_EQ(sys::IniFile(sys::JoinPath(dir.Path(), "trade\\DATA\\Test.INI")).ReadString("other", "a", ""), "1");
}

TEST(IniFile, WriteKeepsOtherLines) {
  th::TempDir dir;
  std::string path = dir.Write("x.ini", "[A]\r\nk=1\r\n; note\r\n[B]\r\nm=2\r\n");
  sys::IniFile ini(path);
  // Section and key match in any case, so this changes the existing k=1. The next call adds a key
  // to [A], and the one after that needs a section that is not there yet.
  ini.WriteString("a", "K", "9");
  ini.WriteString("A", "new", "营");
  ini.WriteString("C", "z", "3");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "9");
  EXPECT_EQ(ini.ReadString("A", "new", ""), "营");
  EXPECT_EQ(ini.ReadString("B", "m", ""), "2");
  EXPECT_EQ(ini.ReadString("C", "z", ""), "3");
  std::string bytes;
  // Reads the raw bytes, since the ini reader would show neither the comment line nor the
  // encoding.
  ASSERT_TRUE(sys::ReadFileBytes(path, bytes));
  EXPECT_NE(bytes.find("; note"), std::string::npos);
  EXPECT_NE(bytes.find(gbk::FromUtf8("new=营")), std::string::npos);  // written as GBK
}

TEST(Files, PathsAndLibraryNames) {
  // Only the ending changes here; the backslashes stay until JoinPath turns them into slashes.
  EXPECT_EQ(sys::SharedLibraryName("Trade\\Biz\\c_printdesk.dll"), "Trade\\Biz\\c_printdesk.so");
  EXPECT_EQ(sys::SharedLibraryName("x.DLL"), "x.so");
  EXPECT_EQ(sys::SharedLibraryName("x.so"), "x.so");
  // Both kinds of slash separate folders, even mixed in one path.
  EXPECT_EQ(sys::ExtractFileName("a/b\\c.dll"), "c.dll");
  EXPECT_EQ(sys::ExtractFilePath("a/b/c.dll"), "a/b/");
  EXPECT_EQ(sys::JoinPath("/h/", "Trade\\uservouc.ini"), "/h/Trade/uservouc.ini");
  EXPECT_EQ(sys::ChangeFileExt("a/b.dll", ".so"), "a/b.so");
}

TEST(DynLib, LoadsTheSharedObjectOfADllName) {
  sys::DynLib lib;
  std::string so = RIMO_MODULE_SO;
  // Gives the real .so path a .dll ending, so that Load has to map the name back to find the file.
  std::string asDll = sys::ChangeFileExt(so, ".dll");
  ASSERT_TRUE(lib.Load(asDll)) << lib.LastError();
  EXPECT_NE(lib.Symbol("BizInit"), nullptr);
  // An unknown symbol gives null, and the library stays usable.
  EXPECT_EQ(lib.Symbol("NoSuchSymbol"), nullptr);
  sys::DynLib missing;
  EXPECT_FALSE(missing.Load("/nonexistent/x.dll"));
  EXPECT_FALSE(missing.LastError().empty());
}

TEST(Clock, ManualTicksWrapAndDates) {
  // Starts 0x100 ticks before the 32-bit counter overflows and half a second before the new year.
  sys::ManualClock clock(rt::TDateTime{rt::TDate{2026, 12, 31}, 23, 59, 59, 500}, 0xFFFFFF00u);
  sys::SetClock(&clock);
  std::uint32_t start = sys::Ticks();
  // 0x200 is 512 ms. The counter passes zero and ends at 0x100, yet unsigned subtraction still
  // gives 0x200; the time goes from 23:59:59.500 to 00:00:00.012 on the next day.
  clock.Advance(0x200);
  EXPECT_EQ(sys::TicksSince(start), 0x200u);  // across the wrap-around
  EXPECT_EQ(sys::Today(), (rt::TDate{2027, 1, 1}));
  EXPECT_EQ(sys::Now().Second, 0);
  sys::Clock().Wait(1000);
  // The total counts the time moved by Advance as well as by Wait.
  EXPECT_EQ(clock.TotalWaited(), 0x200u + 1000u);
  // The clock is a local variable, so it must be unset before the test returns.
  sys::SetClock(nullptr);
}

TEST(Env, SetAndRead) {
  sys::SetEnv("RIMO_TEST_VAR", "12");
  EXPECT_EQ(sys::GetEnv("RIMO_TEST_VAR"), "12");
  sys::UnsetEnv("RIMO_TEST_VAR");
  // An unset variable reads as no value at all, which callers can tell from a text.
  EXPECT_FALSE(sys::GetEnv("RIMO_TEST_VAR"));
}
