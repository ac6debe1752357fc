/*
 * Tests FileLocations, which builds one row per FILE entry of a document and fills each row's path
 * from stored settings, then from the installation record, then from a folder. Registry state
 * lives in a MemoryRegistry, or for the Wine case in a SystemRegistry over temporary folders.
 * Messages go to a RecordingSink so tests can count warnings. LoadConfiguration does the whole
 * start-up, LoadDocument and LocateInFolder run single steps, and SaveSettings writes rows and the
 * colour back only when called.
 */
#include "config/file_locations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion {
namespace {

namespace fs = std::filesystem;

struct RecordingSink : MessageSink {
  std::vector<std::pair<std::string, std::string>> shown;
  // Keeps caption and text in call order, so tests can check both and how many were shown.
  void ShowMessage(const std::string& caption, const std::string& text) override { shown.emplace_back(caption, text); }
};

const char kPathsError[] =
    "There was a problem loading the paths.  This may be caused by an improper installation of UO or it may "
    "be an NT registry issue.  Either correct the problem, or enter the paths manually in View:Options.";
const char kWarning[] = "Some or all UO files could not be found.  Please check View:Options for misplaced files.";

// Returns the Error message, or "(no error)" when the action does not throw; other exception types
// pass through.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// A client folder, an installation medium and a document listing four files:
// ART.MUL (found in the client folder as "Art.Mul"), hues.mul (listed in lower case,
// found as "HUES.MUL"), TILEDATA.MUL (only on the medium) and VERDATA.MUL (not vital,
// found nowhere).
struct ClientFixture {
  test::TempDir dir;
  MemoryRegistry registry;
  RecordingSink sink;
  FileLocations locations{registry, sink};
  std::string document;

  // extraFiles goes after the four entries, so its rows come last.
  explicit ClientFixture(const std::string& extraFiles = "") {
    dir.Write("uo/Art.Mul", "a");
    dir.Write("uo/HUES.MUL", "h");
    dir.Write("cd/Client/tiledata.mul", "t");
    document = dir.Write("Kestrion.xml",
                         "<Kestrion>\n  <Files>\n"
                         "    <FILE>ART.MUL</FILE>\n"
                         "    <FILE vital=\"yes\">hues.mul</FILE>\n"
                         "    <FILE><VITAL>true</VITAL>TILEDATA.MUL</FILE>\n"
                         "    <FILE vital=\"false\">VERDATA.MUL</FILE>\n" +
                             extraFiles + "  </Files>\n</Kestrion>\n");
  }
  void InstallRecord() {
    // Files are looked for in ExePath's folder; tiledata.mul is found under cd/Client, below
    // InstCDPath.
    RegistryValues& record = registry.Values(RegistryRoot::LocalMachine, FileLocations::kInstallKey);
    record["ExePath"] = dir.File("uo/client.exe");
    record["InstCDPath"] = dir.File("cd/");
  }
  RegistryValues& Settings() { return registry.Values(RegistryRoot::CurrentUser, FileLocations::kSettingsKey); }
};

TEST(FileLocations, FirstRunTakesPathsFromTheInstallationRecord) {
  // GONE.MUL has no vital marking and counts as vital, so it alone causes the one warning.
  ClientFixture s("    <FILE>GONE.MUL</FILE>\n");
  s.InstallRecord();
  s.locations.LoadConfiguration(s.document);
  ASSERT_EQ(5u, s.locations.Rows().size());
  const FileRow& hues = s.locations.Rows()[1];
  EXPECT_EQ("hues.mul", hues.name);
  // Label and edit names put a prefix before the name as listed, with the dot turned into an
  // underscore.
  EXPECT_EQ("lblhues_mul", hues.LabelName());
  EXPECT_EQ("edthues_mul", hues.EditName());
  EXPECT_TRUE(hues.vital);
  EXPECT_TRUE(s.locations.Rows()[2].vital);
  EXPECT_FALSE(s.locations.Rows()[3].vital);
  EXPECT_EQ(s.dir.File("uo/Art.Mul"), s.locations.PathOf("ART.MUL"));
  EXPECT_EQ(s.dir.File("uo/HUES.MUL"), s.locations.PathOf("HUES.MUL")) << "listed in lower case";
  EXPECT_EQ(s.dir.File("cd/Client/tiledata.mul"), s.locations.PathOf("tiledata.mul"));
  EXPECT_EQ("", s.locations.PathOf("VERDATA.MUL"));
  EXPECT_EQ(FileLocations::kDefaultBackground, s.locations.BackgroundColour());
  ASSERT_EQ(1u, s.sink.shown.size()) << "one warning for the missing vital file";
  EXPECT_EQ("Warning", s.sink.shown[0].first);
  EXPECT_EQ(kWarning, s.sink.shown[0].second);
  EXPECT_FALSE(s.registry.KeyExists(RegistryRoot::CurrentUser, FileLocations::kSettingsKey))
      << "nothing is saved until asked";

  // Asking for a name with no row is an internal error that names the edit box the row would have
  // had.
  EXPECT_EQ(
      "Internal error: Could not find component edtART_IDX.  Does the <Files> tag in Kestrion.xml include ART.IDX?",
      ErrorOf([&] { s.locations.PathOf("ART.IDX"); }));
  s.sink.shown.clear();
  EXPECT_TRUE(s.locations.RequireFile("ART.MUL"));
  // A row with an empty path, vital or not, gives false and an Error message; a found file gives
  // true and no message.
  EXPECT_FALSE(s.locations.RequireFile("GONE.MUL"));
  EXPECT_FALSE(s.locations.RequireFile("VERDATA.MUL"));
  ASSERT_EQ(2u, s.sink.shown.size());
  EXPECT_EQ("Error", s.sink.shown[0].first);
  EXPECT_EQ("Configure Kestrion to point to an existing copy of GONE.MUL before accessing this option.",
            s.sink.shown[0].second);
}

TEST(FileLocations, WithoutTheInstallationRecordTypedPathsAreKept) {
  ClientFixture s;
  // Without the record the load throws, but the rows are already built, all empty, and no warning
  // is shown.
  EXPECT_EQ(kPathsError, ErrorOf([&] { s.locations.LoadConfiguration(s.document); }));
  ASSERT_EQ(4u, s.locations.Rows().size());
  for (const FileRow& row : s.locations.Rows()) EXPECT_EQ("", row.path);
  EXPECT_TRUE(s.sink.shown.empty());

  // The user types a path and saves; the next start reads it but still fails on the
  // record, so the stored colour stays unread.
  s.locations.SetPath(0, "/typed/art.mul");
  s.locations.SetBackgroundColour(0x00112233);
  s.locations.SaveSettings();
  EXPECT_EQ(RegistryValue(std::string("/typed/art.mul")), s.Settings()["ART.MUL"]);
  // Empty paths are saved as empty strings, so every row gets a value.
  EXPECT_EQ(RegistryValue(std::string("")), s.Settings()["hues.mul"]);
  EXPECT_EQ(RegistryValue(int32_t{0x00112233}), s.Settings()["AnimBkColor"]);

  FileLocations next(s.registry, s.sink);
  EXPECT_EQ(kPathsError, ErrorOf([&] { next.LoadConfiguration(s.document); }));
  EXPECT_EQ("/typed/art.mul", next.PathOf("ART.MUL"));
  EXPECT_EQ(FileLocations::kDefaultBackground, next.BackgroundColour());
}

TEST(FileLocations, StoredPathsWinAndOnlyEmptyRowsAreFilled) {
  ClientFixture s;
  s.InstallRecord();
  s.Settings()["ART.MUL"] = std::string("/typed/art.mul");
  s.Settings()["TILEDATA.MUL"] = int32_t{5};  // cannot be read as a string: row left as it is
  s.Settings()["AnimBkColor"] = int32_t{0x00FF00};
  std::vector<int32_t> changed;
  // Called with the row index each time a path changes during loading.
  s.locations.onPathChanged = [&](int32_t row) { changed.push_back(row); };
  s.locations.LoadConfiguration(s.document);
  EXPECT_EQ("/typed/art.mul", s.locations.PathOf("ART.MUL"));
  EXPECT_EQ(s.dir.File("uo/HUES.MUL"), s.locations.PathOf("HUES.MUL"));
  EXPECT_EQ(s.dir.File("cd/Client/tiledata.mul"), s.locations.PathOf("TILEDATA.MUL"));
  EXPECT_EQ(0x00FF00u, s.locations.BackgroundColour());
  EXPECT_TRUE(s.sink.shown.empty()) << "VERDATA.MUL is not vital";
  EXPECT_FALSE(changed.empty());

  s.locations.LocateFiles(true);  // "Reload Paths" replaces typed paths too
  EXPECT_EQ(s.dir.File("uo/Art.Mul"), s.locations.PathOf("ART.MUL"));
}

TEST(FileLocations, DocumentProblems) {
  test::TempDir dir;
  MemoryRegistry registry;
  RecordingSink sink;
  struct Case {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<Kestrion><Files><FILE>art.mul</FILE><FILE>ART.MUL</FILE></Files></Kestrion>",
       "A component named lblART_MUL already exists"},
      {"<Kestrion><Files><FILE>A.B</FILE><FILE>A_B</FILE></Files></Kestrion>",
       "A component named lblA_B already exists"},
      {"<Kestrion></Kestrion>", "Node \"FILES\" not found"},
      {"<Kestrion><Files>", "Unexpected end of file at line 1"},
  };
  // Component names turn the dot into an underscore and are compared ignoring case, so both pairs
  // collide, and the second entry's name is reported.
  for (const Case& c : cases) {
    // A fresh object for each case, since a failed load can leave rows built.
    FileLocations locations(registry, sink);
    std::string path = dir.Write("Kestrion.xml", std::string(c.xml));
    EXPECT_EQ(c.error, ErrorOf([&] { locations.LoadConfiguration(path); })) << c.xml;
  }
  EXPECT_EQ("Cannot open file " + dir.File("none.xml"), ErrorOf([&] {
              FileLocations locations(registry, sink);
              locations.LoadConfiguration(dir.File("none.xml"));
            }));

  // The duplicate's row was never built: setting its path names its edit box.
  FileLocations duplicate(registry, sink);
  std::string path = dir.Write("Kestrion.xml", std::string("<Kestrion><Files><FILE>a.mul</FILE><FILE>A.MUL</FILE></Files></Kestrion>"));
  // The load stops at the duplicate, leaving only row 0 built.
  EXPECT_THROW(duplicate.LoadConfiguration(path), Error);
  // Index 1 is the duplicate's place, so the error names the edit box it would have had; index 2
  // is past every entry.
  EXPECT_EQ("Internal error: Could not find path edtA_MUL", ErrorOf([&] { duplicate.SetPath(1, "x"); }));
  EXPECT_THROW(duplicate.SetPath(2, "x"), Error);

  // An empty Files section: no rows, and saving writes nothing.
  FileLocations empty(registry, sink);
  path = dir.Write("Kestrion.xml", std::string("<Kestrion><Files vital='x'><!-- none --></Files></Kestrion>"));
  // A record pointing at a missing executable lets the load finish without the paths error, so
  // only the empty list is tested.
  registry.Values(RegistryRoot::LocalMachine, FileLocations::kInstallKey)["ExePath"] = std::string("/nowhere/x.exe");
  empty.LoadConfiguration(path);
  EXPECT_TRUE(empty.Rows().empty());
  empty.SaveSettings();
  EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, FileLocations::kSettingsKey));
  EXPECT_TRUE(sink.shown.empty());
}

TEST(FileLocations, FolderLookupIgnoresCase) {
  ClientFixture s;
  s.locations.LoadDocument(s.document);
  // LocateInFolder matches names ignoring case and looks only in that folder, so TILEDATA.MUL,
  // found only on the medium, stays empty.
  s.locations.LocateInFolder(s.dir.File("uo"));
  EXPECT_EQ(s.dir.File("uo") + "/Art.Mul", s.locations.PathOf("ART.MUL"));
  EXPECT_EQ(s.dir.File("uo") + "/HUES.MUL", s.locations.PathOf("hues.mul"));
  EXPECT_EQ("", s.locations.PathOf("TILEDATA.MUL"));
  EXPECT_TRUE(s.sink.shown.empty());
  // Neither step shows a message or writes settings.
  EXPECT_FALSE(s.registry.KeyExists(RegistryRoot::CurrentUser, FileLocations::kSettingsKey));
}

TEST(FileLocations, WinePrefixInstallationIsFoundWithoutTyping) {
  test::TempDir dir;
  std::string prefix = dir.File("prefix");
  fs::create_directories(prefix + "/drive_c/Games/UO");
  fs::create_directories(prefix + "/dosdevices");
  fs::create_symlink("../drive_c", prefix + "/dosdevices/c:");
  dir.Write("prefix/drive_c/Games/UO/client.exe", "");
  dir.Write("prefix/drive_c/Games/UO/art.mul", "a");
  // The record spells the client's folders in a different case from the disk, and names a D: drive
  // that has no dosdevices entry.
  dir.Write("prefix/system.reg",
            "WINE REGISTRY Version 2\n\n"
            "[Software\\\\Origin Worlds Online\\\\Ultima Online\\\\1.0] 1700000000\n"
            "\"ExePath\"=\"C:\\\\GAMES\\\\uo\\\\client.exe\"\n"
            "\"InstCDPath\"=\"D:\\\\\"\n");
  std::string document = dir.Write("Kestrion.xml", std::string("<Kestrion><Files><FILE>ART.MUL</FILE></Files></Kestrion>"));
  // Settings are kept under the config folder, and the record is read from the prefix's
  // system.reg.
  SystemRegistry registry(dir.File("config"), prefix);
  RecordingSink sink;
  FileLocations locations(registry, sink);
  locations.LoadConfiguration(document);
  // The found path may run through dosdevices, so it is compared after resolving links and dot-dot
  // parts.
  EXPECT_EQ(prefix + "/drive_c/Games/UO/art.mul", fs::weakly_canonical(locations.PathOf("ART.MUL")).string());
  EXPECT_TRUE(sink.shown.empty());
  locations.SaveSettings();
  // A second SystemRegistry over the same folders reads back what SaveSettings wrote.
  SystemRegistry again(dir.File("config"), prefix);
  auto key = again.OpenKey(RegistryRoot::CurrentUser, FileLocations::kSettingsKey, false);
  ASSERT_NE(nullptr, key);
  EXPECT_EQ(locations.PathOf("ART.MUL"), key->ReadString("ART.MUL"));
  // With no stored colour, the default is saved as a 32-bit integer.
  EXPECT_EQ(static_cast<int32_t>(0x8000000F), key->ReadInteger("AnimBkColor"));
}

}  // namespace
}  // namespace kestrion
