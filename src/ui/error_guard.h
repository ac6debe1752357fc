#pragma once

// Qt must never see an exception: every slot and event handler runs its body through
// Guarded, which shows an escaping error in the "Error" box and returns. The program
// goes on.

#include <functional>

class QWidget;

namespace kestrion::ui {

// Runs body; a kestrion::Error or any std::exception is shown with its message, any
// other exception as "Unknown error". Returns false when body raised.
bool Guarded(QWidget* parent, const std::function<void()>& body);

// For paint handlers, where no modal box may open: the error is shown just after the
// paint, and an error that every repaint of the same widget raises again is shown once
// (until that widget paints without error).
bool GuardedPaint(QWidget* widget, const std::function<void()>& body);

}  // namespace kestrion::ui
