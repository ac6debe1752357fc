/*
 * Runs the registered Qt test classes. Arguments naming a registered class select it, and the rest
 * go to QTest. With none selected, all run in name order, and their results are ORed into the exit
 * status.
 */
#include "test_main.h"

#include <QTest>
#include <cstdio>
#include <vector>

#include "ui/application.h"

namespace kestrion::uitest {

std::map<std::string, TestFactory>& TestClasses() {
  // A function-local static, so registrations made during static initialisation in other files
  // find it built.
  static std::map<std::string, TestFactory> classes;
  return classes;
}

}  // namespace kestrion::uitest

int main(int argc, char** argv) {
  kestrion::ui::Application app(argc, argv);
  kestrion::ui::RegisterPictureFormats();
  std::vector<std::string> wanted;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (kestrion::uitest::TestClasses().count(argv[i])) wanted.push_back(argv[i]);
    else rest.push_back(argv[i]);
  }
  if (wanted.empty())
    for (const auto& [name, factory] : kestrion::uitest::TestClasses()) wanted.push_back(name);
  int status = 0;
  for (const std::string& name : wanted) {
    auto test = kestrion::uitest::TestClasses()[name]();
    status |= QTest::qExec(test.get(), static_cast<int>(rest.size()), rest.data());
  }
  return status;
}
