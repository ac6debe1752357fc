#pragma once

#include <QTextEdit>
#include <QWidget>

#include "sections/shell_services.h"

namespace kestrion::ui {

// A modeless report window; it frees itself when closed.
class TfrmDetails : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmDetails(QWidget* parent = nullptr);
  // Fills the memo: each line appended, then its label made bold.
  void ShowReport(const DetailsReport& report);
  QTextEdit* Memo() const { return memo_; }

 private:
  QTextEdit* memo_;
};

}  // namespace kestrion::ui
