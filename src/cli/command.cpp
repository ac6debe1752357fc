/*
 * Keeps the table of commands that Registration objects fill at static initialisation, and runs
 * the tool on a command line. RunCli reads global options up to the first word that does not start
 * with '-'. It finds that word in the table by exact name and hands the command every word after
 * it. Helpers parse numbers and colours for the commands. Outcomes become exit statuses: 0 on
 * success, 2 for a UsageError, 1 for any other exception.
 */
#include "cli/command.h"

#include <algorithm>
#include <iostream>

#include "platform/error.h"

namespace kestrion::cli {

namespace {

// A function-local static is built on first call, so the table exists before any Registration
// constructor pushes into it, whatever order the files are initialised in.
std::vector<Command>& Table() {
  static std::vector<Command> table;
  return table;
}

const char kUsage[] =
    "usage: kestrion-cli [--client DIR] [--config FILE] [--background RRGGBB] COMMAND ARGS...\n"
    "       kestrion-cli --help | COMMAND --help\n";

void PrintHelp(std::ostream& out) {
  out << kUsage << "\n"
      << "Reads the data files of an installed game client and exports what they hold.\n"
      << "It never writes the client's files.\n\n"
      << "Global options:\n"
      << "  --client DIR         look for every listed data file in DIR (case ignored)\n"
      << "  --config FILE        the configuration document (default: Kestrion.xml)\n"
      << "  --background RRGGBB  the window colour for pictures (default FFFFFF)\n\n"
      << "Commands:\n";
  // The copy is sorted for display only; the table itself stays in registration order.
  std::vector<Command> sorted = Table();
  std::sort(sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  for (const Command& c : sorted) {
    std::string name = c.name;
    // Names shorter than 10 characters are padded to 10 so the summaries line up. Longer names are
    // kept whole and push their summary to the right.
    name.resize(std::max<size_t>(name.size(), 10), ' ');
    out << "  " << name << "  " << c.summary << "\n";
  }
  out << "\nNumbers are decimal, or hexadecimal with a 0x prefix. Exit status: 0 done,\n"
      << "1 an error (its message on standard error), 2 a usage error.\n";
}

}  // namespace

Registration::Registration(Command command) { Table().push_back(std::move(command)); }

const std::vector<Command>& Commands() { return Table(); }

int64_t ParseNumber(const std::string& text) {
  // The prefix needs at least one digit after it. A bare "0x" is treated as decimal and then fails
  // on the x.
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  std::string digits = hex ? text.substr(2) : text;
  // A minus sign is taken only for decimal. "-0x10" keeps its x after the sign is removed, so it
  // raises a usage error.
  bool negative = !hex && !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  // For decimal input the 18-digit cap keeps the value below 10^18, inside int64_t.
  if (digits.empty() || digits.size() > 18) throw UsageError("not a number: " + text);
  int64_t value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else throw UsageError("not a number: " + text);
    // For "0x1F" the value goes 0, then 1, then 1 * 16 + 15 = 31.
    value = value * (hex ? 16 : 10) + d;
  }
  return negative ? -value : value;
}

// Exactly six hex digits with no prefix are accepted, in either case. "336699" gives 0x336699, and
// "0x3366" is rejected on its length.
uint32_t ParseRgb(const std::string& text) {
  if (text.size() != 6) throw UsageError("not a colour RRGGBB: " + text);
  uint32_t value = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else throw UsageError("not a colour RRGGBB: " + text);
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return value;
}

int RunCli(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  Context context;
  context.out = &out;
  context.err = &err;
  size_t i = 0;
  try {
    for (; i < words.size(); ++i) {
      const std::string& w = words[i];
      // Consumes the next word as the option's value by advancing i past it. When the option is
      // the last word, it raises a usage error.
      auto value = [&]() -> const std::string& {
        if (i + 1 >= words.size()) throw UsageError(w + " needs a value");
        return words[++i];
      };
      if (w == "--help" || w == "-h") {
        PrintHelp(out);
        return 0;
      } else if (w == "--client") {
        context.clientDir = value();
      } else if (w == "--config") {
        context.configFile = value();
      } else if (w == "--background") {
        context.background = ParseRgb(value());
        context.backgroundGiven = true;
      } else if (!w.empty() && w[0] == '-') {
        throw UsageError("unknown option " + w);
      } else {
        // The first non-option word is the command name. Options after it belong to the command,
        // so a global option placed after the command reaches the command instead.
        break;
      }
    }
    if (i >= words.size()) throw UsageError("no command given");
    const std::string& name = words[i];
    // The name is matched exactly, case included. If two commands share a name, the first one
    // registered wins.
    auto it = std::find_if(Table().begin(), Table().end(), [&](const Command& c) { return c.name == name; });
    if (it == Table().end()) throw UsageError("unknown command " + name);
    CommandArgs args(words.begin() + static_cast<long>(i) + 1, words.end());
    // --help anywhere among the command's words prints its help instead of running it, even when
    // it stands as an option's value.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
      out << it->help;
      if (!it->help.empty() && it->help.back() != '\n') out << '\n';
      return 0;
    }
    return it->run(context, args);
  } catch (const UsageError& e) {
    err << "kestrion-cli: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const Error& e) {
    // Standard output is flushed before the message is written, so output produced before the
    // failure appears ahead of it.
    out.flush();
    err << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    out.flush();
    err << e.what() << "\n";
    return 1;
  }
}

}  // namespace kestrion::cli
