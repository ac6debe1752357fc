#pragma once

// TUOMap on screen: a black scroll area whose drawing surface shows the current view of
// a UOMap, rendering only the exposed rectangle at each paint.

#include <QPoint>
#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "map/uo_map.h"
#include "platform/picture.h"

namespace kestrion::ui {

class TUOMap;

// The drawing surface. Its pixels are map pixels of the current zoom, shifted by the
// view's origin: surface pixel (0, 0) shows the first cell (or block) of the view.
class MapPaintSurface : public QWidget {
  Q_OBJECT
 public:
  MapPaintSurface(TUOMap& owner, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TUOMap& owner_;
  Picture picture_;
  bool dragging_ = false;
  QPoint dragStart_;
  QPoint scrollStart_;
};

// OnMapClick: Sender, Button, Shift, X, Y (screen position), AX, AY (map pixels of the
// current zoom).
using TMapMouseEvent = std::function<void(TUOMap& sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                          int x, int y, int ax, int ay)>;

class TUOMap : public QWidget {
  Q_OBJECT
 public:
  // Shows map, which outlives the widget.
  TUOMap(UOMap& map, QWidget* parent);
  ~TUOMap() override;

  UOMap& Map() { return map_; }
  QScrollArea* ScrollArea() { return scrollArea_; }
  MapPaintSurface* PaintSurface() { return surface_; }
  // The map pixel shown at surface pixel (0, 0).
  QPoint Origin() const;

  TMapMouseEvent OnMapClick;

 private:
  void MapChanged(UOMap::Change change);
  void SizeSurface();

  UOMap& map_;
  QScrollArea* scrollArea_;
  MapPaintSurface* surface_;
};

}  // namespace kestrion::ui
