/*
 * A modal hue chooser: a draw grid whose first column shows each hue's name and whose other 32
 * columns show its colours, all read from a HueChooser that loads HUES.MUL the first time the
 * dialog is shown. Picking a row puts the chooser's text for that row in the window title. Cl&ear
 * resets the chooser and then accepts. ChooseHue runs the dialog and passes the chooser's result
 * back through ApplyOk only when the dialog was accepted.
 */
#include "ui/hues_dialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/file_locations.h"
#include "ui/artwork_grid.h"
#include "ui/error_guard.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

namespace {

// Builds a QColor from the red, green and blue parts of the packed colour.
QColor ToQColor(Color24 c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

TfrmHues::TfrmHues(QWidget* parent, FileLocations& locations, int32_t hueNumber)
    : QDialog(parent), locations_(locations), chooser_(hueNumber) {
  setObjectName("frmHues");
  setWindowTitle("Hues");
  // Equal minimum and maximum widths fix the width at 481, so only the height can be resized.
  setMinimumWidth(481);
  setMaximumWidth(481);
  resize(481, 265);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  grid_ = new TDrawGrid(this);
  grid_->setObjectName("HuesGrid");
  grid_->SetDefaultColumnWidth(10);
  // Column 0 holds the name and columns 1 to 32 the colours, matching the col == 0 test in
  // onDrawCell.
  grid_->SetColumnCount(33);
  grid_->SetRowHeight(20);
  layout->addWidget(grid_, 1);

  auto* strip = new QWidget(this);
  strip->setFixedHeight(30);
  auto* buttons = new QHBoxLayout(strip);
  buttons->setContentsMargins(4, 2, 4, 2);
  btnClear_ = new QPushButton("Cl&ear", strip);
  btnClear_->setObjectName("btnClear");
  auto* ok = new QPushButton("O&K", strip);
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", strip);
  buttons->addWidget(btnClear_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addWidget(strip);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The chooser is cleared before accept(), so ChooseHue's ApplyOk sees the cleared state and sets
  // the number to -1.
  connect(btnClear_, &QPushButton::clicked, this, [this] {
    chooser_.Clear();
    accept();
  });

  grid_->onDrawCell = [this](QPainter& painter, const QRect& rect, int col, int row, bool) {
    // Until FormShow has loaded the file, cells are left unpainted.
    if (!chooser_.Loaded()) return;
    if (col == 0) {
      const bool current = row == grid_->Row();
      painter.fillRect(rect, palette().color(current ? QPalette::Highlight : QPalette::Base));
      painter.setPen(palette().color(current ? QPalette::HighlightedText : QPalette::Text));
      painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(chooser_.NameText(row)));
    } else {
      painter.fillRect(rect, ToQColor(chooser_.CellColour(col, row)));
    }
    // Invalidates the name cell of each row the tracker reports for the row just drawn and the
    // current row, so the name-column highlight follows the current row.
    for (int32_t r : highlight_.Drawn(row, grid_->Row())) grid_->InvalidateCell(0, r);
  };
  grid_->onSelectCell = [this](int, int row) { setWindowTitle(ToQt(chooser_.Select(row))); };
}

void TfrmHues::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loading runs only on the first show; later shows keep the loaded rows and the selection.
  if (shown_) return;
  shown_ = true;
  Guarded(this, [this] { FormShow(); });
}

void TfrmHues::FormShow() {
  // The name column is widened before loading, so it keeps this width even when the file check
  // fails and the dialog stays empty.
  grid_->SetColumnWidth(0, 100);
  // When the file is missing the check has told the user; the dialog stays empty.
  if (!locations_.RequireFile("HUES.MUL")) return;
  chooser_.Load(locations_.PathOf("HUES.MUL"));
  grid_->SetRowCount(chooser_.RowCount());
  grid_->InvalidateAll();
  grid_->SetCurrentCell(grid_->Col(), chooser_.Preselected());
  // Selecting the preselected row in the chooser also sets the title from it.
  chooser_.Select(chooser_.Preselected());
}

bool ChooseHue(QWidget* parent, FileLocations& locations, int32_t& hueNumber, HueEntry& entry) {
  TfrmHues dialog(parent, locations, hueNumber);
  // On Cancel or when the window is closed, returns false and leaves hueNumber and entry
  // untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Chooser().ApplyOk(hueNumber, entry);
  return true;
}

}  // namespace kestrion::ui
