#pragma once

// The single-instance forms that sections own and that start-up creates after the main
// window, the options dialog and the about box, in this order: "frmMapSave",
// "frmFindBlockName", "frmFindBlockNum", "frmMapPointData". A section registers its form
// in its own file:
//
//   static const kestrion::ui::FormRegistration reg{"frmMapSave",
//       [](QWidget* mainWindow) -> QWidget* { return new TfrmMapSave(mainWindow); }};
//
// Views reach the created forms with ShellServices::Form("frmMapSave").

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace kestrion::ui {

using FormFactory = std::function<QWidget*(QWidget* mainWindow)>;

struct FormRegistration {
  FormRegistration(const char* objectName, FormFactory factory);
};

// The section forms in creation order.
const std::vector<QString>& SectionFormNames();
FormFactory FindForm(const QString& objectName);

}  // namespace kestrion::ui
