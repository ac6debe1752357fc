/*
 * Implements the Map section's panel around a MapSection built with a path lookup, a document
 * lookup and this view. MapCreated and MapFreed swap a TUOMap widget in and out and hide or show
 * the error label. A right click on the map or on the empty panel opens a menu. pmMap_ offers
 * zoom, altitude mode, drawing flags, save, details and the map chooser items; pmMapsEmpty_ offers
 * only the chooser items. The menu handlers run only when the map is ready and always under
 * Guarded, and the check marks are refreshed from the section's menu state before each menu opens.
 */
#include "ui/map_view.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFrame>
#include <QVBoxLayout>

#include "map/uo_map.h"
#include "ui/error_guard.h"
#include "ui/map_dialogs.h"
#include "ui/map_widget.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

// Both lookups read the services when they are called, so later changes to the file locations are
// seen.
MapView::MapView(ShellServices& services, QWidget* parent)
    : SectionView(services, parent),
      section_([&services](const std::string& name) { return services.Locations().PathOf(name); },
               [&services] { return services.Locations().Document(); }, *this) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  lblMapError_ = new QLabel("Map Error Message", this);
  lblMapError_->setObjectName("lblMapError");
  lblMapError_->setWordWrap(true);
  lblMapError_->setGeometry(6, 6, 300, 39);
  lblMapError_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(lblMapError_);
  // Right clicks on the panel itself open the chooser menu at the global position of the click.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { Guarded(this, [&] { PanelContextPopup(mapToGlobal(pos)); }); });
  BuildMenu();
}

MapView::~MapView() {
  // The widget refers to the section's map; let it go first.
  delete mapWidget_;
  mapWidget_ = nullptr;
}

// Creates a menu action with a name and a caption, checkable when asked, and returns it for
// wiring.
QAction* MapView::AddAction(QMenu* menu, const char* name, const char* caption, bool checkable) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setCheckable(checkable);
  return action;
}

void MapView::BuildMenu() {
  pmMap_ = new QMenu(this);
  pmMap_->setObjectName("pmMap");
  pmMapsEmpty_ = new QMenu(this);
  pmMapsEmpty_->setObjectName("pmMapsEmpty");

  QMenu* zoom = pmMap_->addMenu("&Zoom");
  zoom->menuAction()->setObjectName("mnuMapZoom");
  zoom->setObjectName("mnuMapZoomMenu");
  // The action groups are exclusive, so only one zoom and only one altitude mode can be checked at
  // a time.
  auto* zoomGroup = new QActionGroup(this);
  zoom1x1_ = AddAction(zoom, "mnuMapZoom1x1", "&1x1", true);
  zoomWhole_ = AddAction(zoom, "mnuMapZoomWhole", "&Whole", true);
  zoomGroup->addAction(zoom1x1_);
  zoomGroup->addAction(zoomWhole_);
  pmMap_->addSeparator()->setObjectName("mnuMapN1");
  auto* altGroup = new QActionGroup(this);
  normal_ = AddAction(pmMap_, "mnuMapNormal", "&Normal", true);
  normalWithAlt_ = AddAction(pmMap_, "mnuMapNormalWithAlt", "Normal &With Altitude", true);
  altitude_ = AddAction(pmMap_, "mnuMapAltitude", "&Altitude", true);
  for (QAction* a : {normal_, normalWithAlt_, altitude_}) altGroup->addAction(a);
  pmMap_->addSeparator()->setObjectName("mnuMapN2");
  drawStatics_ = AddAction(pmMap_, "mnuMapDrawStatics", "Draw &Statics", true);
  drawPatched_ = AddAction(pmMap_, "mnuMapDrawPatched", "Draw &Patched", true);
  xRay_ = AddAction(pmMap_, "mnuMapXRayView", "&XRay View", true);
  blackWater_ = AddAction(pmMap_, "mnuMapBlackWater", "&Black Water", true);
  pmMap_->addSeparator()->setObjectName("mnuMapN3");
  QAction* save = AddAction(pmMap_, "mnuMapSave", "&Save...", false);
  pmMap_->addSeparator()->setObjectName("mnuMapN4");
  QAction* details = AddAction(pmMap_, "mnuMapDetails", "Location &Details", false);
  pmMap_->addSeparator()->setObjectName("N1");
  ApplyMenuChecks();

  // Wraps a menu body so that it is ignored unless the map is ready and otherwise runs under the
  // error guard.
  auto handler = [this](std::function<void()> body) {
    return [this, body = std::move(body)] {
      if (!MapReady()) return;
      Guarded(this, body);
    };
  };
  connect(zoom1x1_, &QAction::triggered, this, handler([this] { section_.SetZoom(TMapZoom::zm1x1); }));
  // The Whole action selects the zm1x8 zoom.
  connect(zoomWhole_, &QAction::triggered, this, handler([this] { section_.SetZoom(TMapZoom::zm1x8); }));
  connect(normal_, &QAction::triggered, this, handler([this] { section_.SetAltSetting(TMapAlt::asNormal); }));
  connect(normalWithAlt_, &QAction::triggered, this,
          handler([this] { section_.SetAltSetting(TMapAlt::asNormalWithAlt); }));
  connect(altitude_, &QAction::triggered, this, handler([this] { section_.SetAltSetting(TMapAlt::asAltitude); }));
  // Pairs each check action with its flag; Black Water toggles flNulWater.
  const std::pair<QAction*, TMapFlags> flags[] = {
      {drawStatics_, flStatics}, {drawPatched_, flPatch}, {xRay_, flXRay}, {blackWater_, flNulWater}};
  for (auto [action, flag] : flags)
    connect(action, &QAction::triggered, this, handler([this, flag = flag] { section_.ToggleFlag(flag); }));
  connect(save, &QAction::triggered, this, handler([this] { mnuMapSaveClick(); }));
  connect(details, &QAction::triggered, this, handler([this] { mnuMapDetailsClick(); }));
  // Check marks follow the section's settings, also when a handler did nothing.
  for (QMenu* menu : {pmMap_, zoom}) connect(menu, &QMenu::aboutToShow, this, [this] { ApplyMenuChecks(); });
}

void MapView::ApplyMenuChecks() {
  const MapMenuState& m = section_.Menu();
  zoom1x1_->setChecked(m.zoom == TMapZoom::zm1x1);
  zoomWhole_->setChecked(m.zoom == TMapZoom::zm1x8);
  normal_->setChecked(m.altSetting == TMapAlt::asNormal);
  normalWithAlt_->setChecked(m.altSetting == TMapAlt::asNormalWithAlt);
  altitude_->setChecked(m.altSetting == TMapAlt::asAltitude);
  // Each flag action is checked when its bit is set in the section's flags.
  drawStatics_->setChecked(m.flags & flStatics);
  drawPatched_->setChecked(m.flags & flPatch);
  xRay_->setChecked(m.flags & flXRay);
  blackWater_->setChecked(m.flags & flNulWater);
}

void MapView::Load() { section_.Load(); }

void MapView::Leave() { section_.Leave(); }

void MapView::SetTitle(const std::string& caption) { Services().SetTitle(caption); }

void MapView::SetPanelBevelLowered(bool lowered) {
  // The inner bevel of pnlMap, drawn as a sunken frame around the panel's label area.
  lblMapError_->setFrameStyle(lowered ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

void MapView::SetMapErrorText(const std::string& text) { lblMapError_->setText(ToQt(text)); }

// Any previous widget is deleted before a new one is built for this map; the error label is hidden
// while a map is shown.
void MapView::MapCreated(UOMap& map) {
  delete mapWidget_;
  mapWidget_ = new TUOMap(map, this);
  layout()->addWidget(mapWidget_);
  lblMapError_->hide();
  // Clicks on the map reach MapClick under the guard.
  mapWidget_->OnMapClick = [this](TUOMap&, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y, int ax,
                                  int ay) { Guarded(this, [&] { MapClick(button, x, y, ax, ay); }); };
  mapWidget_->show();
}

void MapView::MapFreed() {
  if (mapWidget_) {
    // The click callback is removed first, so no click can reach a map that is going away.
    mapWidget_->OnMapClick = nullptr;
    mapWidget_->hide();
    // The component refers to the map that is about to go; no paint may reach it.
    mapWidget_->setParent(nullptr);
    delete mapWidget_;
    mapWidget_ = nullptr;
  }
  // The error label takes the map widget's place.
  lblMapError_->show();
}

// Removes the chooser actions left from the last popup, as identified by IsChooserItem, and adds
// fresh ones from the section, so repeated popups do not duplicate items and each check mark
// reflects the current state.
void MapView::FillMapChooser(QMenu* menu) {
  const std::string menuName = FromQt(menu->objectName());
  for (QAction* action : menu->actions())
    if (MapSection::IsChooserItem(menuName, FromQt(action->objectName()))) {
      menu->removeAction(action);
      delete action;
    }
  for (const MapChooserItem& item : section_.ChooserItems(menuName)) {
    QAction* action = menu->addAction(ToQt(item.caption));
    action->setObjectName(ToQt(item.name));
    action->setData(item.tag);
    action->setCheckable(true);
    action->setChecked(item.checked);
    const int32_t tag = item.tag;
    connect(action, &QAction::triggered, this, [this, tag] {
      // The chooser also works on the empty panel, after a map failed to load.
      if (Services().CurrentSection() != Number()) return;
      Guarded(this, [&] { mnuMapViewAlt(tag); });
    });
  }
}

void MapView::MapClick(Qt::MouseButton button, int x, int y, int ax, int ay) {
  // A map whose reload failed before it was replaced still covers the panel: its right
  // click offers the chooser, as the empty panel does.
  if (!MapReady()) {
    if (button == Qt::RightButton) PanelContextPopup(QPoint(x, y));
    return;
  }
  // The section decides whether the click opens the menu; when it returns false, nothing else
  // happens.
  if (!section_.MapClick(button == Qt::RightButton, ax, ay)) return;
  FillMapChooser(pmMap_);
  ApplyMenuChecks();
  // The menu opens 2 pixels right of and below the click position.
  pmMap_->popup(QPoint(x + 2, y + 2));
}

void MapView::PanelContextPopup(const QPoint& globalPos) {
  // Does nothing unless Map is the current section.
  if (Services().CurrentSection() != Number()) return;
  FillMapChooser(pmMapsEmpty_);
  pmMapsEmpty_->popup(globalPos);
}

void MapView::mnuMapViewAlt(int32_t tag) { section_.ChooseMap(tag); }

// Needs both a map and the registered save dialog; without either, nothing happens.
void MapView::mnuMapSaveClick() {
  UOMap* map = section_.SectionMap();
  auto* dialog = qobject_cast<TfrmMapSave*>(Services().Form("frmMapSave"));
  if (!map || !dialog) return;
  dialog->ShowSaveMap(*map);
}

void MapView::mnuMapDetailsClick() {
  auto* dialog = qobject_cast<TfrmMapPointData*>(Services().Form("frmMapPointData"));
  if (!dialog) return;
  // The dialog is filled with the section's details for the current location before it is shown
  // modally.
  dialog->ShowReport(section_.LocationDetails());
  dialog->exec();
}

namespace {

// Registers the factory under the "Map" caption so the shell can create the panel.
const SectionViewRegistration reg{"Map", [](ShellServices& s, QWidget* parent) -> SectionView* {
                                    return new MapView(s, parent);
                                  }};

}  // namespace

}  // namespace kestrion::ui
