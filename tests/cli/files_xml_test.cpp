/*
 * Runs the files and xml subcommands in process through Cli and checks their status, standard
 * output and standard error, then drives Client directly on the same folder. Status 0 means
 * success, 1 a failure reported on standard error, and 2 a usage error. The files test builds a
 * client folder in a TempDir whose document and data files differ in letter case from the names
 * listed. The second test isolates start-up settings with ScopedEnv, and the sample test runs only
 * when KESTRION_SAMPLE_CLIENT is defined.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "cli/client.h"
#include "cli/command.h"
#include "cli_run.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace kestrion::cli {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The name is kept as a pointer, so it must outlive the object; string literals are passed here.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // old_ stays empty when the variable was unset, and the destructor then removes the variable
    // instead of restoring a value.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(FilesCommand, FindsListedFilesInTheClientFolderWhateverTheirCase) {
  test::TempDir dir;
  // The document's own file name is in odd case, yet it is found in the client folder.
  dir.Write("client/kestrion.XML",
            "<Kestrion><Files>\n"
            "  <FILE>ART.MUL</FILE>\n"
            "  <FILE vital='false'>verdata.mul</FILE>\n"
            "  <FILE>HUES.MUL</FILE>\n"
            "</Files></Kestrion>\n");
  dir.Write("client/art.mul", "a");
  dir.Write("client/VerData.Mul", "");
  // HUES.MUL exists only in a subfolder, which is not searched, so its row prints with nothing
  // after the tab.
  dir.Write("client/sub/HUES.MUL", "not in a subfolder");
  const std::string client = dir.File("client");
  CliResult run = Cli({"--client", client, "files"});
  EXPECT_EQ(0, run.status) << run.err;
  // One NAME, tab, path line per listed file in document order, each path spelled as the file is
  // on disk.
  EXPECT_EQ("ART.MUL\t" + client + "/art.mul\nverdata.mul\t" + client + "/VerData.Mul\nHUES.MUL\t\n", run.out);
  EXPECT_EQ("", run.err) << "no warning with --client";

  // --config wins over the document in the folder.
  std::string other = dir.Write("other.xml", std::string("<Kestrion><Files><FILE>Art.mul</FILE></Files></Kestrion>"));
  run = Cli({"--client", client, "--config", other, "files"});
  EXPECT_EQ("Art.mul\t" + client + "/art.mul\n", run.out);

  // An extra word after files is a usage error.
  run = Cli({"--client", client, "files", "extra"});
  EXPECT_EQ(2, run.status);
  run = Cli({"--client", dir.File("nowhere"), "files"});
  EXPECT_EQ(1, run.status);
  // With the folder missing, the message names only Kestrion.xml, without a folder.
  EXPECT_EQ("Cannot open file Kestrion.xml\n", run.err);

  Context context;
  context.clientDir = client;
  Client withPatch(context);
  // PatchStream is present because verdata.mul was found; passing false as the second constructor
  // argument gives none.
  EXPECT_NE(nullptr, withPatch.PatchStream());
  EXPECT_EQ(client + "/art.mul", withPatch.Require("ART.MUL"));
  // TEXMAPS.MUL is not listed at all, while HUES.MUL is listed but has no path; both throw, and
  // the second one's message is checked.
  EXPECT_THROW(withPatch.Require("TEXMAPS.MUL"), Error);
  try {
    withPatch.Require("HUES.MUL");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ("Configure Kestrion to point to an existing copy of HUES.MUL before accessing this option.", e.what());
  }
  context.background = 0x102030;
  // The colour's outer bytes swap, so 0x102030 becomes 0x302010.
  EXPECT_EQ(0x302010u, withPatch.WindowColour());
  EXPECT_EQ(nullptr, Client(context, false).PatchStream());
}

// Without --client the settings and the installation record are used as at start-up,
// and what the window would show goes to standard error.
TEST(FilesCommand, WithoutAClientFolderNoticesGoToStandardError) {
  test::TempDir dir;
  std::string document = dir.Write("Kestrion.xml", std::string("<Kestrion><Files><FILE>ART.MUL</FILE></Files></Kestrion>"));
  // Both variables point at folders holding nothing, so no stored settings or installation record
  // are found and the paths notice is printed, yet the command still succeeds with an empty path.
  ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
  ScopedEnv prefix("WINEPREFIX", dir.File("noprefix"));
  CliResult run = Cli({"--config", document, "files"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("ART.MUL\t\n", run.out);
  EXPECT_EQ(
      "There was a problem loading the paths.  This may be caused by an improper installation of UO or it may be an "
      "NT registry issue.  Either correct the problem, or enter the paths manually in View:Options.\n",
      run.err);
}

TEST(XmlCommand, PrintsTheTreeBelowTheRoot) {
  test::TempDir dir;
  std::string file = dir.Write("doc.xml",
                               std::string("<!-- c --><Kestrion a='x\\y'>\n  <Files>\n"
                                           "    <FILE vital=\"false\">say \"hi\" \\o/</FILE>\n"
                                           "  </Files>\n</Kestrion>\n<Second/>"));
  CliResult run = Cli({"xml", file});
  EXPECT_EQ(0, run.status) << run.err;
  // Names and attribute values come out upper-cased, element text keeps its case, backslashes and
  // double quotes are escaped, the comment is dropped and the second top-level element is printed
  // too.
  EXPECT_EQ(
      "KESTRION=\"\"\n"
      "  A=\"X\\\\Y\"\n"
      "  FILES=\"\"\n"
      "    FILE=\"say \\\"hi\\\" \\\\o/\"\n"
      "      VITAL=\"FALSE\"\n"
      "SECOND=\"\"\n",
      run.out);

  file = dir.Write("bad.xml", std::string("<a>\n\n</b>"));
  run = Cli({"xml", file});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("End tag at line 3 (B) does not match start tag (A)\n", run.err);
  EXPECT_EQ(2, Cli({"xml"}).status);
  EXPECT_EQ(0, Cli({"xml", "--help"}).status);
}

#ifdef KESTRION_SAMPLE_CLIENT
// The generated sample client's document parses, and every vital file it lists is
// there (a listed file that is not vital may be left out on purpose).
TEST(SampleClient, ItsDocumentListsItsFiles) {
  test::TempDir dir;
  const std::string folder = dir.File("sample");
  const std::string command = std::string(KESTRION_SAMPLE_CLIENT) + " '" + folder + "'";
  ASSERT_EQ(0, std::system(command.c_str()));
  CliResult xml = Cli({"xml", folder + "/Kestrion.xml"});
  EXPECT_EQ(0, xml.status) << xml.err;
  // find returning 0 means the output begins with the root element.
  EXPECT_EQ(0u, xml.out.find("KESTRION=")) << xml.out;
  CliResult files = Cli({"--client", folder, "files"});
  ASSERT_EQ(0, files.status) << files.err;

  Context context;
  context.clientDir = folder;
  Client client(context);
  std::string expected;
  for (const FileRow& row : client.Locations().Rows()) {
    expected += row.name + "\t" + row.path + "\n";
    if (row.vital) {
      EXPECT_NE("", row.path) << row.name;
    }
  }
  EXPECT_EQ(expected, files.out);
  EXPECT_NE(nullptr, client.PatchStream());
  for (const char* section : {"Kestrion/Animations", "Kestrion/Maps", "Kestrion/Multis"})
    EXPECT_NO_THROW(client.Document().Find(section));
}
#endif

}  // namespace
}  // namespace kestrion::cli
