#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrion::cli {

// A mistake in the command line: exit status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// The global options, and where a command writes.
struct Context {
  std::string clientDir;       // --client, empty when not given
  std::string configFile;      // --config, empty when not given
  uint32_t background = 0xFFFFFF;  // --background as 0xRRGGBB
  bool backgroundGiven = false;
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
};

using CommandArgs = std::vector<std::string>;
using CommandFunction = std::function<int(Context&, const CommandArgs&)>;

struct Command {
  std::string name;     // the first word, for example "art"
  std::string summary;  // one line for the general help
  std::string help;     // the text of "COMMAND --help"
  CommandFunction run;  // gets the words after the command name
};

// Registers a command at static initialisation; declare one per command group:
//   static const kestrion::cli::Registration reg{{"xml", "...", "...", RunXml}};
struct Registration {
  explicit Registration(Command command);
};

const std::vector<Command>& Commands();

// "12", "0x1F": decimal, or hexadecimal with a 0x prefix. Raises UsageError otherwise.
int64_t ParseNumber(const std::string& text);

// Parses "RRGGBB" (hexadecimal) into 0xRRGGBB. Raises UsageError otherwise.
uint32_t ParseRgb(const std::string& text);

// Runs the tool on argv-style words (without the program name).
int RunCli(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace kestrion::cli
