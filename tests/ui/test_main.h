#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

// Each test class registers itself; the program runs the class named by its first
// argument, or all of them.
namespace kestrion::uitest {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::map<std::string, TestFactory>& TestClasses();

template <typename T>
struct RegisterTest {
  explicit RegisterTest(const char* name) {
    TestClasses()[name] = [] { return std::make_unique<T>(); };
  }
};

}  // namespace kestrion::uitest
