#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"

namespace kestrion::cli {

// What one in-process run of the tool gave.
struct CliResult {
  int status;
  std::string out, err;
};

inline CliResult Cli(const std::vector<std::string>& words) {
  std::ostringstream out, err;
  const int status = RunCli(words, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace kestrion::cli
