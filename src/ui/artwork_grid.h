#pragma once

// A grid whose cells the owner paints: column widths, one row height, a current cell,
// and vertical scrolling. Cells are painted only when visible, so grids of thousands of
// art entries cost nothing until shown. Used by the Artwork and Hues views and the hue
// chooser.

#include <QAbstractScrollArea>
#include <functional>
#include <vector>

namespace kestrion::ui {

class TDrawGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TDrawGrid(QWidget* parent = nullptr);

  void SetColumnCount(int count);
  void SetRowCount(int count);
  int ColumnCount() const { return static_cast<int>(widths_.size()); }
  int RowCount() const { return rows_; }
  void SetColumnWidth(int column, int width);
  void SetDefaultColumnWidth(int width);
  int ColumnWidth(int column) const;
  void SetRowHeight(int height);
  int RowHeight() const { return rowHeight_; }
  // Whole-row selection: the current row is drawn selected in every column.
  void SetRowSelect(bool on) { rowSelect_ = on; }

  int Col() const { return col_; }
  int Row() const { return row_; }
  // Moves the current cell (clamped to the grid), scrolls it into view and reports it
  // through onSelectCell when it changed or `always` is set.
  void SetCurrentCell(int col, int row, bool always = false);
  // The cell under a point of the viewport; false outside every cell.
  bool CellAt(const QPoint& point, int& col, int& row) const;
  QRect CellRect(int col, int row) const;
  void InvalidateCell(int col, int row);
  void InvalidateAll() { viewport()->update(); }

  std::function<void(QPainter& painter, const QRect& rect, int col, int row, bool selected)> onDrawCell;
  std::function<void(int col, int row)> onSelectCell;
  std::function<void()> onDoubleClick;
  // Right mouse button released over the grid, with the point in global coordinates.
  std::function<void(const QPoint& local, const QPoint& global)> onRightButtonUp;
  // After the grid's size changed.
  std::function<void()> onResize;
  // Runs before the grid's own key handling; true when the key was handled.
  std::function<bool(QKeyEvent* event)> onKeyDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBar();
  int ColumnLeft(int column) const;
  int VisibleRows() const;

  std::vector<int> widths_;
  int defaultWidth_ = 64;
  int rows_ = 0;
  int rowHeight_ = 24;
  bool rowSelect_ = false;
  int col_ = 0;
  int row_ = 0;
};

}  // namespace kestrion::ui
