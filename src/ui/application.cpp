#include "ui/application.h"

#include <QFont>

#include "ui/error_guard.h"

#if __has_include("ui/png_image_plugin.h")
#include "ui/png_image_plugin.h"
#define KESTRION_HAS_PNG_PLUGIN 1
#endif

namespace kestrion::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Kestrion");
  setApplicationDisplayName("Kestrion");
  // The windows are laid out for a small dialog font (8 points at 96 dots per inch).
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  Guarded(nullptr, [&] { result = QApplication::notify(receiver, event); });
  return result;
}

void RegisterPictureFormats() {
#ifdef KESTRION_HAS_PNG_PLUGIN
  RegisterPngImageFormat();
#endif
}

}  // namespace kestrion::ui
