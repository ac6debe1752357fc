#pragma once

#include <QDialog>
#include <QLabel>

#include "sections/shell_version.h"

namespace kestrion::ui {

// The about box: the logo, the file version read from the program's version resource
// each time the box is shown, credits, a quotation and two links.
class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr, ResourceLoader loader = nullptr);
  QLabel* VersionLabel() const { return lblVersion_; }
  // What showing the box does: reads the version resource into lblVersion. Raises the
  // resource-stream error when there is none (the label keeps its text).
  void ReadVersion();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ResourceLoader loader_;
  QLabel* lblVersion_;
};

}  // namespace kestrion::ui
