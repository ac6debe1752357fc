#pragma once

#include <QLabel>
#include <QStatusBar>
#include <vector>

#include "sections/shell.h"

namespace kestrion::ui {

// The main window's status bar: one text across the bar (single-text mode), or a row of
// fixed-width panels. Switching back to single-text mode shows the text it had.
class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);

  void SetSimpleText(const QString& text);  // also switches to single-text mode
  QString SimpleText() const { return simple_->text(); }
  void SetSimpleMode();
  bool Simple() const { return panels_.empty(); }

  void SetPanels(const std::vector<StatusPanelInfo>& infos);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  // Index outside the panels: nothing happens (the bar may have been switched back).
  void SetPanelText(int index, const QString& text);
  QString PanelText(int index) const;

 private:
  QLabel* simple_;
  std::vector<QLabel*> panels_;
};

}  // namespace kestrion::ui
