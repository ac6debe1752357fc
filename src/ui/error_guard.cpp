/*
 * Run catches every exception from a body and turns it into message text. Guarded shows that text
 * in a box at once. GuardedPaint instead keeps the last failing widget and message in one static
 * record and defers the box to a zero-delay timer, so no box opens inside a paint.
 */
#include "ui/error_guard.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>

#include "platform/error.h"
#include "ui/message_boxes.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

namespace {

// Runs body; false with the error's text when it raised.
bool Run(const std::function<void()>& body, QString& message) {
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
  return false;
}

struct PaintError {
  // The QPointer becomes null if the widget is destroyed; pending is true while a box is queued.
  QPointer<QWidget> widget;
  QString message;
  bool pending = false;
};

PaintError& LastPaintError() {
  static PaintError state;
  return state;
}

}  // namespace

bool GuardedPaint(QWidget* widget, const std::function<void()>& body) {
  PaintError& last = LastPaintError();
  QString message;
  if (Run(body, message)) {
    // A clean paint of the failing widget clears its record, so the same error would be shown
    // again. The pending flag is kept because a queued timer may still fire.
    if (last.widget == widget) last = PaintError{nullptr, QString(), last.pending};
    return true;
  }
  // The same error on the same widget again opens no further box.
  if (last.widget == widget && last.message == message) return false;
  last.widget = widget;
  last.message = message;
  // At most one timer is queued; an error that replaces the message before it fires is the one
  // shown.
  if (!last.pending) {
    last.pending = true;
    QTimer::singleShot(0, [] {
      PaintError& state = LastPaintError();
      state.pending = false;
      try {
        // The catch keeps an exception from the box out of Qt's event loop.
        ShowErrorBox(nullptr, state.message);
      } catch (...) {
      }
    });
  }
  return false;
}

bool Guarded(QWidget* parent, const std::function<void()>& body) {
  QString message;
  if (Run(body, message)) return true;
  // The box runs outside the catch blocks so that an error raised by it cannot nest.
  try {
    ShowErrorBox(parent, message);
  } catch (...) {
  }
  return false;
}

}  // namespace kestrion::ui
