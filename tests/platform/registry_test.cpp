/*
 * Tests the registry abstraction and the path helpers. MemoryRegistry keeps keys in memory.
 * SystemRegistry stores per-user keys in a configuration folder and reads machine keys from a Wine
 * prefix's system.reg. OpenKey takes a root, a backslash path and a create flag, and returns
 * nullptr when the key is absent and not created. The path helpers find files without regard to
 * letter case.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/error.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

namespace fs = std::filesystem;

TEST(MemoryRegistry, KeysOpenOnlyWhenPresentUnlessCreated) {
  MemoryRegistry reg;
  // Without the create flag, a missing key gives nullptr.
  EXPECT_EQ(nullptr, reg.OpenKey(RegistryRoot::CurrentUser, "\\Software\\Quillmarsh\\Kestrion", false));
  auto key = reg.OpenKey(RegistryRoot::CurrentUser, "\\Software\\Quillmarsh\\Kestrion", true);
  ASSERT_NE(nullptr, key);
  // A missing string reads as empty, whereas ReadInteger on a missing value throws, as does
  // reading a string value as an integer.
  EXPECT_EQ("", key->ReadString("ART.MUL"));
  EXPECT_FALSE(key->ValueExists("ART.MUL"));
  key->WriteString("ART.MUL", "/uo/art.mul");
  key->WriteInteger("AnimBkColor", 0x8000000F);
  EXPECT_THROW(key->ReadInteger("ART.MUL"), Error);
  EXPECT_THROW(key->ReadInteger("Missing"), Error);
  // Key lookup ignores case, a missing leading backslash and an extra trailing backslash.
  auto again = reg.OpenKey(RegistryRoot::CurrentUser, "software\\quillmarsh\\kestrion\\", false);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ("/uo/art.mul", again->ReadString("ART.MUL"));
  // 0x8000000F is stored and read back as a signed 32-bit value.
  EXPECT_EQ(static_cast<int32_t>(0x8000000F), again->ReadInteger("AnimBkColor"));
  // CurrentUser and LocalMachine keys are kept apart, so the same path under the other root is
  // absent.
  EXPECT_EQ(nullptr, reg.OpenKey(RegistryRoot::LocalMachine, "\\Software\\Quillmarsh\\Kestrion", false));
}

TEST(SystemRegistry, PerUserKeysLastInAFileUnderTheConfigFolder) {
  test::TempDir dir;
  {
    // The first argument is the configuration folder and the second is the Wine prefix, here a
    // path that nothing creates.
    SystemRegistry reg(dir.Path(), dir.File("noprefix"));
    EXPECT_EQ(nullptr, reg.OpenKey(RegistryRoot::CurrentUser, "\\Software\\Quillmarsh\\Kestrion", false));
    auto key = reg.OpenKey(RegistryRoot::CurrentUser, "\\Software\\Quillmarsh\\Kestrion", true);
    // The value holds a space, an '=', a newline and a trailing backslash, and all of them must
    // survive the round trip through the file.
    key->WriteString("ART.MUL", "/a path/with = and\nnewline\\");
    key->WriteInteger("AnimBkColor", -2147483633);
    // The key is closed and the registry destroyed before the file is checked and read by a fresh
    // SystemRegistry.
    key->Close();
  }
  // The key path after \Software becomes a subfolder and a .conf file name inside the
  // configuration folder.
  EXPECT_TRUE(fs::exists(dir.File("Quillmarsh/Kestrion.conf")));
  SystemRegistry reg(dir.Path(), dir.File("noprefix"));
  auto key = reg.OpenKey(RegistryRoot::CurrentUser, "\\Software\\Quillmarsh\\Kestrion", false);
  ASSERT_NE(nullptr, key);
  EXPECT_EQ("/a path/with = and\nnewline\\", key->ReadString("ART.MUL"));
  EXPECT_EQ(-2147483633, key->ReadInteger("AnimBkColor"));
}

TEST(SystemRegistry, InstallationRecordComesFromTheWinePrefix) {
  test::TempDir dir;
  std::string prefix = dir.File("prefix");
  // A minimal prefix: drive_c holds the client, and dosdevices/c: links to it so that C: paths can
  // be mapped onto the prefix.
  fs::create_directories(prefix + "/drive_c/Program Files/EA Games/Ultima Online");
  fs::create_directories(prefix + "/dosdevices");
  fs::create_symlink("../drive_c", prefix + "/dosdevices/c:");
  dir.Write("prefix/drive_c/Program Files/EA Games/Ultima Online/client.exe", "");
  // The record sits under Software\Wow6432Node, yet it is opened without that part and in
  // different case. The Software\Other key's ExePath must not be picked.
  dir.Write("prefix/system.reg",
            "WINE REGISTRY Version 2\n"
            ";; All keys relative to \\\\Machine\n\n"
            "[Software\\\\Wow6432Node\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n"
            "#time=1d9\n"
            "\"ExePath\"=\"C:\\\\program files\\\\EA GAMES\\\\Ultima Online\\\\client.exe\"\n"
            "\"InstCDPath\"=\"D:\\\\\"\n"
            "\"Version\"=dword:0000000a\n\n"
            "[Software\\\\Other] 1700000000\n"
            "\"ExePath\"=\"wrong\"\n");
  SystemRegistry reg(dir.File("config"), prefix);
  auto key = reg.OpenKey(RegistryRoot::LocalMachine, "\\SOFTWARE\\Origin Worlds Online\\Ultima Online\\1.0", false);
  ASSERT_NE(nullptr, key);
  std::string exe = key->ReadString("ExePath");
  // ExePath is written with different case than the folders on disk, so it must be mapped through
  // dosdevices and resolved case-insensitively to a file that exists.
  EXPECT_TRUE(FileExists(exe)) << exe;
  EXPECT_EQ("Ultima Online/client.exe", exe.substr(exe.size() - 24));
  EXPECT_EQ("D:\\", key->ReadString("InstCDPath")) << "an unmapped drive is kept as written";
  // dword:0000000a is hexadecimal, read as 10.
  EXPECT_EQ(10, key->ReadInteger("Version"));
  EXPECT_THROW(key->WriteString("ExePath", "x"), Error) << "the installation record is only read";
  EXPECT_EQ(nullptr, reg.OpenKey(RegistryRoot::LocalMachine, "\\Software\\Missing", false));
}

TEST(Paths, FilesAreFoundWithoutRegardToCase) {
  test::TempDir dir;
  dir.Write("Client/ArtIdx.mul", "x");
  // The result keeps the on-disk spelling, and a trailing slash on the folder is accepted.
  EXPECT_EQ(dir.Path() + "/Client/ArtIdx.mul", FindFileNoCase(dir.Path() + "/Client", "ARTIDX.MUL"));
  EXPECT_EQ(dir.Path() + "/Client/ArtIdx.mul", FindFileNoCase(dir.Path() + "/Client/", "artidx.mul"));
  EXPECT_EQ("", FindFileNoCase(dir.Path() + "/Client", "ART.MUL"));
  EXPECT_EQ("", FindFileNoCase(dir.Path(), "client")) << "a folder is not a file";
  // ResolveFileNoCase also takes a backslash as a separator and matches every part of the path
  // regardless of case.
  EXPECT_EQ(dir.Path() + "/Client/ArtIdx.mul", ResolveFileNoCase(dir.Path() + "/CLIENT\\artidx.MUL"));
  EXPECT_EQ("", ResolveFileNoCase(dir.Path() + "/CLIENT\\nothing"));
  // ExtractFilePath keeps the trailing separator of either kind and gives an empty string when
  // there is none.
  EXPECT_EQ("C:\\Games\\", ExtractFilePath("C:\\Games\\client.exe"));
  EXPECT_EQ("/a/b/", ExtractFilePath("/a/b/c"));
  EXPECT_EQ("", ExtractFilePath("c"));
}

}  // namespace
}  // namespace kestrion
