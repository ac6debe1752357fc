/*
 * Hands the process's arguments, minus the program name, to RunCli with the standard streams and
 * returns its exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> words(argv + 1, argv + argc);
  return kestrion::cli::RunCli(words, std::cout, std::cerr);
}
