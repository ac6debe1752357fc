// files: the configuration document's data files with the paths they were found at.
#include <ostream>

#include "cli/client.h"
#include "cli/command.h"

namespace kestrion::cli {

namespace {

// The rows come in the order LoadDocument built them, which is the order of the FILE elements in
// the Files section. A file that was not located has an empty path, so its line ends right after
// the TAB.
int RunFiles(Context& context, const CommandArgs& args) {
  if (!args.empty()) throw UsageError("files takes no arguments");
  Client client(context, false);
  for (const FileRow& row : client.Locations().Rows()) *context.out << row.name << '\t' << row.path << '\n';
  return 0;
}

// Constructing this object at static initialisation adds the command to the table that RunCli
// searches by the exact name files.
const Registration reg{{"files", "list the configured data files and where they were found",
                        "usage: kestrion-cli [--client DIR] [--config FILE] files\n"
                        "\n"
                        "Prints one line per FILE of the configuration document's Files section,\n"
                        "in document order: the file's name, a TAB, and the path it was found at\n"
                        "(empty when it was not found).\n"
                        "\n"
                        "With --client DIR every file is looked for in DIR by name, case ignored.\n"
                        "Without it, paths come from the saved settings and the game's\n"
                        "installation record, as the viewer finds them when it starts; its\n"
                        "notices go to standard error.\n",
                        RunFiles}};

}  // namespace

}  // namespace kestrion::cli
