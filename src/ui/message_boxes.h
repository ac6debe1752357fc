#pragma once

// Every modal notice and question of the program goes through ShowBox, so that tests
// can answer them without a window.

#include <QString>
#include <functional>

#include "config/file_locations.h"

class QWidget;

namespace kestrion::ui {

enum class BoxKind { Plain, Error, Warning, Question };

// Shows a modal box with an OK button, or OK and Cancel for a question; true for OK.
bool ShowBox(QWidget* parent, const QString& caption, const QString& text, BoxKind kind);

// Shows the error box of the message loop: caption "Error", the error's text.
void ShowErrorBox(QWidget* parent, const QString& text);

// Replaces every box with the hook while set (tests); an empty hook restores the boxes.
using BoxHook = std::function<bool(const QString& caption, const QString& text, BoxKind kind)>;
void SetBoxHook(BoxHook hook);

// The notices of the data-file locations shown as message boxes.
class BoxMessageSink : public MessageSink {
 public:
  explicit BoxMessageSink(QWidget* parent = nullptr) : parent_(parent) {}
  void ShowMessage(const std::string& caption, const std::string& text) override;

 private:
  QWidget* parent_;
};

}  // namespace kestrion::ui
