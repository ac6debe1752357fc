#include "ui/error_guard.h"

#include <exception>

#include "platform/error.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

bool Guarded(QWidget* parent, const std::function<void()>& body) {
  QString message;
  try {
    body();
    return true;
  } catch (const Error& e) {
    message = ToQt(e.what());
  } catch (const std::exception& e) {
    message = ToQt(e.what());
  } catch (...) {
    message = "Unknown error";
  }
  // The box runs outside the catch blocks so that an error raised by it cannot nest.
  try {
    ShowErrorBox(parent, message);
  } catch (...) {
  }
  return false;
}

}  // namespace kestrion::ui
