/*
 * The Hues section's panel: a row-select draw grid with a number column, a name column and colour
 * columns, all drawn from a HuesSection. Load fixes the widths of the first two columns, loads
 * HUES.MUL, sizes the grid and restores the previously selected row. Leave empties both the
 * section and the grid. The colour columns share one width that is recomputed from the viewport
 * whenever the grid is resized. A static registration under "Hues" lets the shell create the view.
 */
#include "ui/hues_view.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/artwork_grid.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

namespace {

QColor ToQColor(Color24 c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

HuesView::HuesView(ShellServices& services, QWidget* parent) : SectionView(services, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  grid_ = new TDrawGrid(this);
  grid_->setObjectName("HuesGrid");
  grid_->SetColumnCount(HuesSection::kColumnCount);
  grid_->SetRowHeight(HuesSection::kRowHeight);
  // The whole row is selected, not a single cell.
  grid_->SetRowSelect(true);
  layout->addWidget(grid_);

  grid_->onDrawCell = [this](QPainter& painter, const QRect& rect, int col, int row, bool) {
    // Nothing is painted until the shell has marked the section ready.
    if (!Ready()) return;
    const bool current = row == grid_->Row();
    // The number and name columns share the highlight background of the current row; the number is
    // centred and the name left-aligned.
    if (col <= 1) {
      painter.fillRect(rect, palette().color(current ? QPalette::Highlight : QPalette::Base));
      painter.setPen(palette().color(current ? QPalette::HighlightedText : QPalette::Text));
      if (col == 0)
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, ToQt(HuesSection::NumberText(row)));
      else
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(section_.NameText(row)));
    } else {
      painter.fillRect(rect, ToQColor(section_.CellColour(col, row)));
    }
    // Repaints the number-column cells of the rows the tracker reports, so the highlight moves
    // when the current row changes.
    for (int32_t r : highlight_.Drawn(row, grid_->Row())) grid_->InvalidateCell(0, r);
  };
  grid_->onResize = [this] { ResizeColumns(); };
  grid_->onSelectCell = [this](int, int row) {
    // Selections made before the section is ready, such as the one SetCurrentCell makes in Load,
    // are ignored here.
    if (Ready()) section_.SelectRow(row);
  };
}

void HuesView::Load() {
  grid_->SetColumnWidth(0, HuesSection::kNumberColumnWidth);
  grid_->SetColumnWidth(1, HuesSection::kNameColumnWidth);
  section_.Load(Services().Locations().PathOf("HUES.MUL"));
  grid_->SetRowCount(section_.RowCount());
  ResizeColumns();
  // The shell marks the section ready after this step; the grid repaints then.
  const int32_t keep = section_.SelectedHueRow;
  grid_->SetCurrentCell(0, keep);
  section_.SelectRow(keep);
  grid_->InvalidateAll();
}

void HuesView::Leave() {
  section_.Leave();
  // Zero rows leaves the grid with nothing to draw once the section's data is gone.
  grid_->SetRowCount(0);
}

void HuesView::ResizeColumns() {
  // HuesSection derives one width from the viewport width, and every colour column from 2 up to
  // kColumnCount - 1 gets it.
  const int width = HuesSection::ColourColumnWidth(grid_->viewport()->width());
  for (int c = 2; c < HuesSection::kColumnCount; ++c) grid_->SetColumnWidth(c, width);
}

namespace {

// Registers the factory under the "Hues" caption, which the main window's view lookup uses to
// create the panel.
const SectionViewRegistration reg{"Hues", [](ShellServices& s, QWidget* parent) -> SectionView* {
                                    return new HuesView(s, parent);
                                  }};

}  // namespace

}  // namespace kestrion::ui
