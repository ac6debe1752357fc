/*
 * Implements an owner-drawn grid on a scroll area: it keeps column widths, one row height, a row
 * count and a current cell, and asks its owner to paint each visible cell through onDrawCell. Only
 * vertical scrolling exists, and the scroll bar's value is the pixel offset of the top edge, so
 * every cell rectangle subtracts it. Mouse presses and navigation keys all go through
 * SetCurrentCell, which clamps, repaints, scrolls into view and reports the cell. Any change to
 * the row count, the row height or the size must refresh the scroll bar range through
 * UpdateScrollBar.
 */
#include "ui/artwork_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace kestrion::ui {

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  // Columns are always laid out from x = 0, and no horizontal offset is ever applied in CellRect
  // or paintEvent.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills its dirty area itself, so Qt does not need to erase the background first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDrawGrid::SetColumnCount(int count) {
  // Added columns take defaultWidth_, and a negative count gives zero columns.
  widths_.resize(static_cast<size_t>(std::max(count, 0)), defaultWidth_);
  // Keeps the current column inside the new range; with zero columns it becomes 0.
  col_ = std::clamp(col_, 0, std::max(ColumnCount() - 1, 0));
  viewport()->update();
}

void TDrawGrid::SetRowCount(int count) {
  rows_ = std::max(count, 0);
  row_ = std::clamp(row_, 0, std::max(rows_ - 1, 0));
  UpdateScrollBar();
  viewport()->update();
}

void TDrawGrid::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= ColumnCount()) return;
  // A negative width is stored as 0, and paintEvent skips zero-width columns.
  widths_[static_cast<size_t>(column)] = std::max(width, 0);
  viewport()->update();
}

void TDrawGrid::SetDefaultColumnWidth(int width) {
  defaultWidth_ = width;
  // Resets every existing column as well as the ones added later.
  std::fill(widths_.begin(), widths_.end(), width);
  viewport()->update();
}

int TDrawGrid::ColumnWidth(int column) const {
  return column >= 0 && column < ColumnCount() ? widths_[static_cast<size_t>(column)] : 0;
}

void TDrawGrid::SetRowHeight(int height) {
  // At least 1, so the divisions in VisibleRows, CellAt and paintEvent never divide by zero.
  rowHeight_ = std::max(height, 1);
  UpdateScrollBar();
  viewport()->update();
}

// Sums the widths of the columns before this one; a column past the end gives the total width.
int TDrawGrid::ColumnLeft(int column) const {
  int left = 0;
  for (int c = 0; c < column && c < ColumnCount(); ++c) left += widths_[static_cast<size_t>(c)];
  return left;
}

// At least one row, so PageUp and PageDown always move. For example, a 100-pixel viewport with
// 24-pixel rows gives 4.
int TDrawGrid::VisibleRows() const { return std::max(1, viewport()->height() / rowHeight_); }

QRect TDrawGrid::CellRect(int col, int row) const {
  // This is in viewport coordinates. Row 10 with 24-pixel rows, scrolled by 100, has its top at
  // 240 - 100 = 140.
  const int top = row * rowHeight_ - verticalScrollBar()->value();
  return QRect(ColumnLeft(col), top, ColumnWidth(col), rowHeight_);
}

bool TDrawGrid::CellAt(const QPoint& point, int& col, int& row) const {
  if (point.x() < 0 || point.y() < 0) return false;
  // A y of 30 scrolled by 100 with 24-pixel rows gives row 130 / 24 = 5. Points below the last
  // row, or right of the last column, hit no cell.
  const int r = (point.y() + verticalScrollBar()->value()) / rowHeight_;
  if (r >= rows_) return false;
  int left = 0;
  for (int c = 0; c < ColumnCount(); ++c) {
    const int width = widths_[static_cast<size_t>(c)];
    if (point.x() < left + width) {
      col = c;
      row = r;
      return true;
    }
    left += width;
  }
  return false;
}

void TDrawGrid::InvalidateCell(int col, int row) { viewport()->update(CellRect(col, row)); }

void TDrawGrid::SetCurrentCell(int col, int row, bool always) {
  // On an empty grid nothing moves and onSelectCell is not called.
  if (ColumnCount() == 0 || rows_ == 0) return;
  col = std::clamp(col, 0, ColumnCount() - 1);
  row = std::clamp(row, 0, rows_ - 1);
  const bool changed = col != col_ || row != row_;
  if (changed) {
    // The old cell, or its whole row when rows are selected, is repainted before col_ and row_
    // change, so that it loses its highlight.
    if (rowSelect_) viewport()->update(QRect(0, CellRect(0, row_).top(), viewport()->width(), rowHeight_));
    else InvalidateCell(col_, row_);
    col_ = col;
    row_ = row;
  }
  // Scroll the current row into view.
  QScrollBar* bar = verticalScrollBar();
  // A row above the view is aligned to the top, and one below is aligned to the bottom. For row 20
  // at 24 pixels the top is 480; with a 200-pixel viewport at value 100, 504 > 300, so the value
  // becomes 304.
  const int top = row_ * rowHeight_;
  if (top < bar->value()) bar->setValue(top);
  else if (top + rowHeight_ > bar->value() + viewport()->height()) bar->setValue(top + rowHeight_ - viewport()->height());
  // The new cell is repainted after scrolling, so its rectangle uses the new offset.
  if (rowSelect_) viewport()->update(QRect(0, CellRect(0, row_).top(), viewport()->width(), rowHeight_));
  else InvalidateCell(col_, row_);
  // A mouse press passes always = true, so clicking the current cell still reports it.
  if ((changed || always) && onSelectCell) onSelectCell(col_, row_);
}

void TDrawGrid::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  // Range is the total height minus the viewport: 100 rows of 24 in a 600-pixel view give 0 to
  // 1800, and content shorter than the view gives 0.
  bar->setRange(0, std::max(0, rows_ * rowHeight_ - viewport()->height()));
  bar->setPageStep(std::max(rowHeight_, viewport()->height()));
  bar->setSingleStep(rowHeight_);
}

void TDrawGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  // The background is painted here because the paint is opaque. Cells that are not drawn, and the
  // whole grid when there is no callback or no rows, show the Window colour.
  painter.fillRect(dirty, palette().color(QPalette::Window));
  if (!onDrawCell || rows_ == 0) return;
  const int offset = verticalScrollBar()->value();
  // Only the rows that touch the dirty rectangle are visited; dirty.bottom() is inclusive.
  const int firstRow = std::max(0, (dirty.top() + offset) / rowHeight_);
  const int lastRow = std::min(rows_ - 1, (dirty.bottom() + offset) / rowHeight_);
  for (int row = firstRow; row <= lastRow; ++row) {
    int left = 0;
    for (int col = 0; col < ColumnCount(); ++col) {
      const int width = widths_[static_cast<size_t>(col)];
      const QRect rect(left, row * rowHeight_ - offset, width, rowHeight_);
      left += width;
      // left has already advanced before any skip, so the later columns keep their positions.
      if (width <= 0 || !rect.intersects(dirty)) continue;
      const bool selected = row == row_ && (rowSelect_ || col == col_);
      painter.save();
      // The clip and the save/restore pair keep each cell's drawing and painter changes out of the
      // other cells.
      painter.setClipRect(rect);
      onDrawCell(painter, rect, col, row, selected);
      painter.restore();
    }
  }
}

void TDrawGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBar();
  // The owner is told after the scroll bar has been adjusted, so it can recompute the columns for
  // the new width.
  if (onResize) onResize();
}

// Rather than let Qt shift pixels, the whole viewport repaints, and cell positions are recomputed
// from the new scroll value.
void TDrawGrid::scrollContentsBy(int, int) { viewport()->update(); }

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
  // Any button takes focus so keys reach the grid, but only the left button over a cell moves the
  // current cell.
  setFocus();
  int col = 0, row = 0;
  if (event->button() == Qt::LeftButton && CellAt(event->position().toPoint(), col, row)) SetCurrentCell(col, row, true);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event) {
  // A right click does not select here; the owner decides what it does with both points.
  if (event->button() == Qt::RightButton && onRightButtonUp)
    onRightButtonUp(event->position().toPoint(), event->globalPosition().toPoint());
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
}

void TDrawGrid::keyPressEvent(QKeyEvent* event) {
  // When the owner's handler returns true, the grid's own navigation below is skipped.
  if (onKeyDown && onKeyDown(event)) return;
  const int page = VisibleRows();
  switch (event->key()) {
    case Qt::Key_Left: SetCurrentCell(col_ - 1, row_); break;
    case Qt::Key_Right: SetCurrentCell(col_ + 1, row_); break;
    case Qt::Key_Up: SetCurrentCell(col_, row_ - 1); break;
    case Qt::Key_Down: SetCurrentCell(col_, row_ + 1); break;
    case Qt::Key_PageUp: SetCurrentCell(col_, row_ - page); break;
    case Qt::Key_PageDown: SetCurrentCell(col_, row_ + page); break;
    // Home goes to the first column, and Ctrl+Home also goes to the first row; End works the same
    // way towards the last. SetCurrentCell clamps any step past an edge.
    case Qt::Key_Home: SetCurrentCell(0, (event->modifiers() & Qt::ControlModifier) ? 0 : row_); break;
    case Qt::Key_End:
      SetCurrentCell(ColumnCount() - 1, (event->modifiers() & Qt::ControlModifier) ? rows_ - 1 : row_);
      break;
    // Keys the grid does not handle go to the base class.
    default: QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace kestrion::ui
