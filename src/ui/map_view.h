#pragma once

// The Map section's panel pnlMap: the error label, the map component when a map is
// loaded, the context menu pmMap with the map chooser, and the chooser alone
// (pmMapsEmpty) on the empty panel.

#include <QLabel>
#include <QMenu>
#include <memory>

#include "sections/map_section.h"
#include "ui/section_view.h"

class QAction;

namespace kestrion::ui {

class TUOMap;

class MapView : public SectionView, public MapSectionHost {
  Q_OBJECT
 public:
  MapView(ShellServices& services, QWidget* parent);
  ~MapView() override;

  void Load() override;
  void Leave() override;

  MapSection& Section() { return section_; }
  TUOMap* MapWidget() const { return mapWidget_; }
  QMenu* PopupMenu() const { return pmMap_; }
  QMenu* EmptyMenu() const { return pmMapsEmpty_; }
  QLabel* ErrorLabel() const { return lblMapError_; }
  // True while the section is current, loaded and its map ready.
  bool MapReady() const { return Ready() && section_.Ready(); }

  // FillMapChooser: rebuilds the menu's chooser items.
  void FillMapChooser(QMenu* menu);
  // The handlers, also reached from tests.
  void MapClick(Qt::MouseButton button, int x, int y, int ax, int ay);
  void PanelContextPopup(const QPoint& globalPos);
  void mnuMapViewAlt(int32_t tag);
  void mnuMapSaveClick();
  void mnuMapDetailsClick();

  // MapSectionHost
  void BringMapPanelToFront() override {}
  void SetTitle(const std::string& caption) override;
  void SetPanelBevelLowered(bool lowered) override;
  void SetMapErrorText(const std::string& text) override;
  void MapCreated(UOMap& map) override;
  void MapFreed() override;

 private:
  void BuildMenu();
  void ApplyMenuChecks();
  QAction* AddAction(QMenu* menu, const char* name, const char* caption, bool checkable);

  MapSection section_;
  QLabel* lblMapError_;
  TUOMap* mapWidget_ = nullptr;
  QMenu* pmMap_;
  QMenu* pmMapsEmpty_;
  QAction* zoom1x1_ = nullptr;
  QAction* zoomWhole_ = nullptr;
  QAction* normal_ = nullptr;
  QAction* normalWithAlt_ = nullptr;
  QAction* altitude_ = nullptr;
  QAction* drawStatics_ = nullptr;
  QAction* drawPatched_ = nullptr;
  QAction* xRay_ = nullptr;
  QAction* blackWater_ = nullptr;
};

}  // namespace kestrion::ui
