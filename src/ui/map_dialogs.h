#pragma once

// The Save Map dialog (TfrmMapSave) and the Map Point Data dialog (TfrmMapPointData),
// each created once at start-up.

#include <QDialog>
#include <functional>
#include <string>

#include "sections/map_section.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kestrion::ui {

class TfrmMapSave : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmMapSave(QWidget* parent);

  // Offers the map's views (the first selected) and, on O&K, saves the chosen one.
  // "No views have been defined for this map type in Kestrion.XML." without views.
  void ShowSaveMap(UOMap& map);

  // The dialog's controls as choices, and back.
  MapSaveChoices Choices() const;
  void SetChoices(const MapSaveChoices& choices);
  void rgTypeClick(int type);
  // O&K: asks for the file name (proposed: the view's name and ".bmp"; empty means
  // cancelled) and saves with the wait cursor.
  void btnOKClick();

  // The save dialog; replaced in tests.
  std::function<std::string(const std::string& proposedName)> chooseFile;

 private:
  UOMap* map_ = nullptr;
  QListWidget* lbArea_;
  QGroupBox* rgZoom_;
  QButtonGroup* zoomButtons_;
  QButtonGroup* typeButtons_;
  QCheckBox* cbStatics_;
  QCheckBox* cbPatch_;
  QCheckBox* cbBlackWater_;
};

class TfrmMapPointData : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmMapPointData(QWidget* parent);
  // Fills the labels and the memo; the caller shows the dialog.
  void ShowReport(const MapPointReport& report);

 private:
  QLabel* lblXDat_;
  QLabel* lblYDat_;
  QPlainTextEdit* memo_;
};

}  // namespace kestrion::ui
