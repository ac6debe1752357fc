/*
 * Puts a UOMap on screen inside a black scroll area. TUOMap owns the scroll area and a
 * MapPaintSurface sized to the map's surface bounds, and listens on the map's onChange so that
 * changes resize and repaint the surface. Each paint renders only the exposed rectangle, shifted
 * by Origin(), into the surface's own Picture and draws it. A mouse press reports both its screen
 * position and its map-pixel position through OnMapClick. A middle-button drag scrolls the area by
 * setting its scroll bars.
 */
#include "ui/map_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "map/map_render.h"
#include "ui/error_guard.h"
#include "ui/picture_image.h"

namespace kestrion::ui {

namespace {

// The rendered picture as an image over its rows: 15-bit colour, or 8-bit grey levels
// (the renderer's palette is grey i at index i).
QImage ImageOf(Picture& picture) {
  // Grey rendering is wrapped as Grayscale8 because each palette index equals its grey level. An
  // empty picture falls through to PictureImage, which gives a null image.
  if (picture.PixelFormat() == Picture::Format::Indexed8 && !picture.Empty())
    return QImage(picture.Bytes(0), picture.Width(), picture.Height(), static_cast<qsizetype>(picture.Stride()),
                  QImage::Format_Grayscale8);
  return PictureImage(picture);
}

}  // namespace

MapPaintSurface::MapPaintSurface(TUOMap& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setObjectName("PaintSurface");
  // paintEvent fills its whole clip itself, black first, so Qt need not erase the background
  // before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
}

void MapPaintSurface::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect clip = event->rect();
  painter.fillRect(clip, Qt::black);
  UOMap& map = owner_.Map();
  // Before the map is ready, or for an empty clip, the exposed area simply stays black.
  if (!map.IsReady() || clip.width() <= 0 || clip.height() <= 0) return;
  const QPoint origin = owner_.Origin();
  // A failing read would fail again at every repaint: GuardedPaint shows it once.
  GuardedPaint(this, [&] {
    // The clip in map pixels, with exclusive right and bottom, hence the +1 on QRect's inclusive
    // right() and bottom(). Clip (10,20)-(109,69) with origin (500,0) gives 510,20,610,70.
    const MapRect rect{clip.left() + origin.x(), clip.top() + origin.y(), clip.right() + 1 + origin.x(),
                       clip.bottom() + 1 + origin.y()};
    RenderArea(map, rect, map.Flags(), picture_, map.Zoom(), map.AltSetting());
    // picture_ holds only the rendered rectangle, so the source rectangle starts at (0,0) with the
    // clip's size.
    painter.drawImage(clip.topLeft(), ImageOf(picture_), QRect(0, 0, clip.width(), clip.height()));
  });
}

void MapPaintSurface::mousePressEvent(QMouseEvent* event) {
  // The middle button starts a drag. It keeps the global press position and the scroll values, so
  // mouseMoveEvent sets absolute positions instead of adding up deltas.
  if (event->button() == Qt::MiddleButton) {
    dragging_ = true;
    dragStart_ = event->globalPosition().toPoint();
    QScrollArea* area = owner_.ScrollArea();
    scrollStart_ = QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    setCursor(Qt::ClosedHandCursor);
  }
  // Every button is reported when a handler is set, the middle one included. ax and ay are local
  // pixels plus the origin.
  if (!owner_.OnMapClick) return;
  const QPoint local = event->position().toPoint();
  const QPoint screen = mapToGlobal(local);
  const QPoint origin = owner_.Origin();
  owner_.OnMapClick(owner_, event->button(), event->modifiers(), screen.x(), screen.y(), local.x() + origin.x(),
                    local.y() + origin.y());
}

void MapPaintSurface::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPoint delta = event->globalPosition().toPoint() - dragStart_;
  QScrollArea* area = owner_.ScrollArea();
  // A move of 30 pixels to the right gives a scroll value of start minus 30, so the map follows
  // the hand.
  area->horizontalScrollBar()->setValue(scrollStart_.x() - delta.x());
  area->verticalScrollBar()->setValue(scrollStart_.y() - delta.y());
}

void MapPaintSurface::mouseReleaseEvent(QMouseEvent* event) {
  // Only the middle button ends a drag. Other releases leave it running.
  if (event->button() == Qt::MiddleButton && dragging_) {
    dragging_ = false;
    unsetCursor();
  }
}

TUOMap::TUOMap(UOMap& map, QWidget* parent) : QWidget(parent), map_(map) {
  setObjectName("TUOMap");
  // A right click belongs to the map's own menu, not to the panel below.
  setContextMenuPolicy(Qt::PreventContextMenu);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setObjectName("ScrollArea");
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setBackgroundRole(QPalette::Window);
  QPalette black = scrollArea_->palette();
  black.setColor(QPalette::Window, Qt::black);
  scrollArea_->setPalette(black);
  scrollArea_->setAutoFillBackground(true);
  scrollArea_->viewport()->setPalette(black);
  scrollArea_->viewport()->setAutoFillBackground(true);
  // The surface keeps the map's size instead of the viewport's, and the scroll bars cover whatever
  // does not fit.
  scrollArea_->setWidgetResizable(false);
  // Created without a parent. setWidget makes it a child of the scroll area's viewport.
  surface_ = new MapPaintSurface(*this, nullptr);
  scrollArea_->setWidget(surface_);
  layout->addWidget(scrollArea_);
  // The map has a single onChange callback. This replaces any earlier one, and the destructor
  // clears it, because the lambda captures this.
  map_.onChange = [this](UOMap::Change change) { MapChanged(change); };
  SizeSurface();
}

TUOMap::~TUOMap() { map_.onChange = nullptr; }

QPoint TUOMap::Origin() const {
  const MapRect bounds = map_.SurfaceBounds();
  return QPoint(bounds.left, bounds.top);
}

void TUOMap::SizeSurface() {
  // Sizes are worked out in 64 bits, so right minus left cannot overflow int. Negative sizes
  // become 0.
  const MapRect b = map_.SurfaceBounds();
  // Qt widgets are limited to 16777215 pixels a side.
  const int64_t w = std::clamp<int64_t>(int64_t{b.right} - b.left, 0, QWIDGETSIZE_MAX);
  const int64_t h = std::clamp<int64_t>(int64_t{b.bottom} - b.top, 0, QWIDGETSIZE_MAX);
  surface_->resize(static_cast<int>(w), static_cast<int>(h));
}

void TUOMap::MapChanged(UOMap::Change change) {
  // A zoom change scrolls back to the top-left corner.
  if (change == UOMap::Change::Zoom) {
    scrollArea_->horizontalScrollBar()->setValue(0);
    scrollArea_->verticalScrollBar()->setValue(0);
  }
  // Every change except a plain Repaint also resizes the surface to the new bounds before it
  // repaints.
  if (change != UOMap::Change::Repaint) SizeSurface();
  surface_->update();
}

}  // namespace kestrion::ui
