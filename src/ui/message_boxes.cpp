/*
 * Routes every message box through ShowBox. When a hook is set, the hook answers in place of the
 * box; otherwise a modal QMessageBox is shown with the icon for its kind. BoxMessageSink turns the
 * captions "Error" and "Warning" into their kinds.
 */
#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/qt_text.h"

namespace kestrion::ui {

namespace {

// A function-local static is built on first use, so SetBoxHook works at any time, even during
// static initialisation.
BoxHook& Hook() {
  static BoxHook hook;
  return hook;
}

}  // namespace

void SetBoxHook(BoxHook hook) { Hook() = std::move(hook); }

bool ShowBox(QWidget* parent, const QString& caption, const QString& text, BoxKind kind) {
  if (Hook()) return Hook()(caption, text, kind);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (kind) {
    case BoxKind::Plain: icon = QMessageBox::NoIcon; break;
    case BoxKind::Error: icon = QMessageBox::Critical; break;
    case BoxKind::Warning: icon = QMessageBox::Warning; break;
    case BoxKind::Question: icon = QMessageBox::Question; break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (kind == BoxKind::Question) buttons |= QMessageBox::Cancel;
  // Without a parent, the box takes the active window as parent; with no active window it has
  // none.
  QMessageBox box(icon, caption, text, buttons, parent ? parent : QApplication::activeWindow());
  return box.exec() == QMessageBox::Ok;
}

void ShowErrorBox(QWidget* parent, const QString& text) { ShowBox(parent, "Error", text, BoxKind::Error); }

void BoxMessageSink::ShowMessage(const std::string& caption, const std::string& text) {
  // Only the exact captions "Error" and "Warning" choose an icon. Every other caption gives a
  // plain box.
  BoxKind kind = caption == "Error" ? BoxKind::Error : caption == "Warning" ? BoxKind::Warning : BoxKind::Plain;
  ShowBox(parent_, ToQt(caption), ToQt(text), kind);
}

}  // namespace kestrion::ui
