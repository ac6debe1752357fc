/*
 * Keeps a map from name to factory, filled by FormRegistration objects during static
 * initialisation. The map is a function-local static, so it exists before any registration runs.
 */
#include "ui/forms.h"

#include <map>

namespace kestrion::ui {

namespace {

std::map<QString, FormFactory>& Factories() {
  static std::map<QString, FormFactory> factories;
  return factories;
}

}  // namespace

FormRegistration::FormRegistration(const char* objectName, FormFactory factory) {
  // A later registration under the same name replaces the earlier one.
  Factories()[QString::fromLatin1(objectName)] = std::move(factory);
}

const std::vector<QString>& SectionFormNames() {
  static const std::vector<QString> names{"frmMapSave", "frmFindBlockName", "frmFindBlockNum", "frmMapPointData"};
  return names;
}

FormFactory FindForm(const QString& objectName) {
  auto it = Factories().find(objectName);
  // An unknown name gives an empty FormFactory, which callers must test before calling.
  return it == Factories().end() ? FormFactory() : it->second;
}

}  // namespace kestrion::ui
