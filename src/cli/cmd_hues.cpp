// hues: every hue of HUES.MUL with its name and its 32 stored colour words.
#include <ostream>

#include "cli/client.h"
#include "cli/command.h"
#include "graphics/hues.h"
#include "platform/format.h"

namespace kestrion::cli {

namespace {

// Hues are numbered from 0 up to HueCount(groups) minus one. Each number is looked up through
// HueByNumber, so every number below the count is expected to give an entry.
int RunHues(Context& context, const CommandArgs& args) {
  if (!args.empty()) throw UsageError("hues takes no arguments");
  Client client(context);
  const std::vector<HueGroup> groups = LoadHueFile(client.Require("HUES.MUL"));
  std::ostream& out = *context.out;
  for (int32_t h = 0; h < HueCount(groups); ++h) {
    const HueEntry& hue = *HueByNumber(groups, h);
    out << h << '\t' << hue.Name() << '\t';
    // The separator is empty for the first colour and a single space before each later one. For 32
    // colours that gives 31 spaces and no trailing space.
    for (size_t c = 0; c < hue.colors.size(); ++c) out << (c ? " " : "") << Format("%0.4x", {hue.colors[c]});
    out << '\n';
  }
  return 0;
}

const Registration reg{{"hues", "list every hue with its name and colours",
                        "usage: kestrion-cli [global options] hues\n"
                        "\n"
                        "Prints one line per hue of HUES.MUL, from hue number 0: the number, a TAB,\n"
                        "the name, a TAB, and the 32 colours as stored (four upper-case hexadecimal\n"
                        "digits each, separated by single spaces).\n",
                        RunHues}};

}  // namespace

}  // namespace kestrion::cli
