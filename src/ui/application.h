#pragma once

#include <QApplication>

namespace kestrion::ui {

// The application object: its event delivery is the last guard, so an error that a
// handler did not catch is shown in the "Error" box instead of reaching Qt.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Registers the picture formats of the program (before any form exists).
void RegisterPictureFormats();

}  // namespace kestrion::ui
