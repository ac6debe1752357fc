#pragma once

// The hue chooser: every hue with its name and colours; Cl&ear, O&K and &Cancel.

#include <QDialog>
#include <cstdint>

#include "graphics/hues.h"
#include "sections/hues.h"

class QPushButton;

namespace kestrion {
class FileLocations;
}

namespace kestrion::ui {

class TDrawGrid;

class TfrmHues : public QDialog {
  Q_OBJECT
 public:
  TfrmHues(QWidget* parent, FileLocations& locations, int32_t hueNumber);
  const HueChooser& Chooser() const { return chooser_; }
  TDrawGrid* Grid() const { return grid_; }
  QPushButton* ClearButton() const { return btnClear_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  FileLocations& locations_;
  HueChooser chooser_;
  HighlightTracker highlight_;
  TDrawGrid* grid_;
  QPushButton* btnClear_;
  bool shown_ = false;
};

// Runs the chooser modally. O&K: the hue number becomes the selected row and, when it
// names a hue, the entry a copy of it; Cl&ear: the number becomes -1, the entry stays;
// &Cancel: both stay. True unless cancelled.
bool ChooseHue(QWidget* parent, FileLocations& locations, int32_t& hueNumber, HueEntry& entry);

}  // namespace kestrion::ui
