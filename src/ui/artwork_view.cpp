/*
 * Builds one tab per art group, each holding a TDrawGrid, and connects the grid callbacks to an
 * ArtworkSection, which decides what each cell shows and does the work of each command. Cells map
 * to section indices as row * columns + col, and the column count is derived from the active
 * grid's width whenever it resizes or the tab changes. Load reads the patch stream and sizes the
 * grids, while Leave empties them. The context-menu commands render the selected entry into the
 * shared work picture from ShellServices and then view, copy or save it. Every command body is
 * wrapped in Guarded, GuardedSlot or GuardedPaint, so errors appear in a box instead of reaching
 * Qt.
 */
#include "ui/artwork_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/streams.h"
#include "ui/art_view.h"
#include "ui/artwork_grid.h"
#include "ui/error_guard.h"
#include "ui/find_dialogs.h"
#include "ui/picture_image.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

namespace {

// The alpha channel is dropped.
Color24 ToColor24(const QColor& c) { return RGB24(c.red(), c.green(), c.blue()); }

// Both arrays are indexed by art group number and give the grid and tab widgets their object
// names.
const char* const kGridNames[kArtGroupCount] = {"dgLandscape", "dgStatic", "dgCharacter"};
const char* const kTabNames[kArtGroupCount] = {"tsLandscape", "tsStatic", "tsCharacter"};

}  // namespace

// The section resolves file names through the services' Locations().
ArtworkView::ArtworkView(ShellServices& services, QWidget* parent)
    : SectionView(services, parent),
      section_(std::make_unique<ArtworkSection>(
          [&services](const std::string& name) { return services.Locations().PathOf(name); })) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pcArtwork");
  layout->addWidget(tabs_);
  for (int g = 0; g < kArtGroupCount; ++g) {
    auto* grid = new TDrawGrid(tabs_);
    grid->setObjectName(kGridNames[g]);
    // Cells are square: the row height and the default column width are both the group's cellSize.
    // The single column is only a starting value until ArtworkResize sets the real count.
    grid->SetRowHeight(ArtGroup(g).cellSize);
    grid->SetDefaultColumnWidth(ArtGroup(g).cellSize);
    grid->SetColumnCount(1);
    grids_[static_cast<size_t>(g)] = grid;
    auto* tab = new QWidget(tabs_);
    tab->setObjectName(kTabNames[g]);
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(grid);
    tabs_->addTab(tab, ArtGroup(g).caption);

    // The cell index is row * columns + col; for example, row 3 column 2 with 8 columns gives 26.
    // When DrawArtCell returns false nothing is drawn, so the background stays. GuardedPaint is
    // used because no modal box may open during a paint.
    grid->onDrawCell = [this, g, grid](QPainter& painter, const QRect& rect, int col, int row, bool selected) {
      if (!Ready()) return;
      GuardedPaint(grid, [&] {
        Picture& work = Services().WorkPicture();
        if (section_->DrawArtCell(g, row * grid->ColumnCount() + col, selected, HighlightColour(), WindowColour(), work))
          painter.drawImage(rect.topLeft(), PictureImage(work));
      });
    };
    // Clicks and moves are ignored until Ready() is true.
    grid->onSelectCell = [this, g](int col, int row) {
      if (Ready()) Guarded(this, [&] { SelectCell(g, col, row); });
    };
    // A double click follows a press that already moved the current cell, so the grid's Col() and
    // Row() are the clicked cell.
    grid->onDoubleClick = GuardedSlot([this, g, grid] {
      SelectCell(g, grid->Col(), grid->Row());
      ViewSelected();
    });
    grid->onRightButtonUp = [this, g](const QPoint& local, const QPoint& global) {
      if (Ready()) Guarded(this, [&] { RightButtonUp(g, local, global); });
    };
    // Only the visible tab reacts, because ArtworkResize sizes every grid from the active grid's
    // width.
    grid->onResize = [this, g] {
      if (tabs_->currentIndex() == g) ArtworkResize();
    };
    // The grid of group 2 gets no find keys, so F3 and Ctrl+F fall through to its normal key
    // handling.
    if (g != 2) {
      grid->onKeyDown = [this](QKeyEvent* event) {
        // F3 counts only without modifiers, while Ctrl+F counts with any modifiers that include
        // Ctrl. Returning true keeps the grid from handling the key as navigation.
        if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
          GuardedSlot([this] { FindNext(); })();
          return true;
        }
        if (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier)) {
          GuardedSlot([this] { FindByName(); })();
          return true;
        }
        return false;
      };
    }
  }
  tabs_->setCurrentIndex(1);  // "Static Tiles" is active when the program starts
  // Switching tabs lays out every grid again for the new active width.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { ArtworkResize(); });
  // Turns the found index back into a cell: index 26 with 8 columns gives column 2, row 3.
  // SetCurrentCell scrolls to the cell, and when the cell changed it also reports it through
  // onSelectCell.
  section_->onCellFound = [this](int group, int32_t cell) {
    TDrawGrid* grid = Grid(group);
    grid->SetCurrentCell(cell % grid->ColumnCount(), cell / grid->ColumnCount());
    UpdateStatus();
  };
  BuildMenu();
}

// Returns null when the menu has no action with that object name.
QAction* ArtworkView::Action(const char* objectName) const { return pmArt_->findChild<QAction*>(objectName); }

void ArtworkView::BuildMenu() {
  pmArt_ = new QMenu(this);
  pmArt_->setObjectName("pmArt");
  // Each body is wrapped in GuardedSlot, so a failing command shows its error and the menu stays
  // usable.
  auto add = [this](const char* name, const char* text, std::function<void()> body) {
    QAction* action = pmArt_->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, GuardedSlot(std::move(body)));
    return action;
  };
  QAction* view = add("actView", "&View...", [this] { ViewSelected(); });
  QFont bold = view->font();
  bold.setBold(true);  // the default item
  view->setFont(bold);
  add("actCopy", "&Copy", [this] { CopySelected(); });
  actSaveAs_ = add("actSaveAs", "&Save As...", [this] { SaveSelectedAs(); });
  add("actDetails", "&Details...", [this] { ShowSelectedDetails(); });
  pmArt_->addSeparator();
  actFindByName_ = add("actFindByName", "&Find by Name", [this] { FindByName(); });
  actFindByName_->setShortcut(QKeySequence("Ctrl+F"));
  actFindByNumber_ = add("actFindByNumber", "Find by &Number", [this] { FindByNumber(); });
  actFindNext_ = add("actFindNext", "Find Next", [this] { FindNext(); });
  actFindNext_->setShortcut(QKeySequence(Qt::Key_F3));
  // The grids' key handling runs these; the shortcuts are shown in the menu only.
  for (QAction* action : {actFindByName_, actFindNext_}) action->setShortcutContext(Qt::WidgetShortcut);
  pmArt_->addSeparator();
  add("actSaveArtInformation", "Save &Art Information...", [this] { SaveArtInformation(); });
  // Find Next stays disabled until a search has run; EnableFindNext updates it after each find.
  actFindNext_->setEnabled(false);
}

// Both palette colours are handed to the section, for drawing the background and the selected
// cell.
Color24 ArtworkView::WindowColour() const { return ToColor24(palette().color(QPalette::Base)); }
Color24 ArtworkView::HighlightColour() const { return ToColor24(palette().color(QPalette::Highlight)); }

void ArtworkView::Load() {
  section_->Load(Services().PatchStream());
  ArtworkResize();
  // Focus goes to the grid of the visible tab so the keys work at once.
  grids_[static_cast<size_t>(tabs_->currentIndex())]->setFocus();
}

void ArtworkView::Leave() {
  section_->Leave();
  // With no rows nothing is painted, and each grid's current row is clamped to 0.
  for (TDrawGrid* grid : grids_) grid->SetRowCount(0);
}

void ArtworkView::ArtworkResize() {
  // The whole width of the active grid; ColumnCount keeps 16 pixels for the scroll bar.
  const int width = grids_[static_cast<size_t>(std::max(tabs_->currentIndex(), 0))]->width();
  for (int g = 0; g < kArtGroupCount; ++g) {
    TDrawGrid* grid = grids_[static_cast<size_t>(g)];
    const int columns = ArtworkSection::ColumnCount(g, width);
    grid->SetColumnCount(columns);
    // The row count depends on the column count just chosen, so these two calls stay in this
    // order.
    grid->SetRowCount(section_->RowCount(g, columns));
    grid->InvalidateAll();
  }
}

void ArtworkView::SelectCell(int group, int col, int row) {
  // Converts the cell back into a section index, the same way the paint callback does.
  section_->SelectCell(group, row * Grid(group)->ColumnCount() + col);
  UpdateStatus();
}

void ArtworkView::UpdateStatus() {
  // When nothing is selected the status panels keep their old text.
  if (!section_->SelectedEntry()) return;
  Services().SetStatusPanelText(1, section_->StatusName());
  Services().SetStatusPanelText(3, section_->StatusNumber());
}

// A SearchKind of 0 means there is no search to continue.
void ArtworkView::EnableFindNext() { actFindNext_->setEnabled(section_->SearchKind() != 0); }

void ArtworkView::RightButtonUp(int group, const QPoint& local, const QPoint& global) {
  // The enabled states are set before the hit test, so they change even when the click misses
  // every cell and no menu opens.
  const ArtMenuState menu = section_->MenuFor(group);
  actSaveAs_->setEnabled(menu.saveAs);
  actFindByName_->setEnabled(menu.findByName);
  actFindByNumber_->setEnabled(menu.findByNumber);
  actFindNext_->setEnabled(menu.findNext);
  TDrawGrid* grid = Grid(group);
  int col = 0, row = 0;
  if (!grid->CellAt(local, col, row)) return;
  // SetCurrentCell reports the cell only when it changed, so SelectCell is also called directly to
  // select an unchanged cell.
  grid->SetCurrentCell(col, row);
  SelectCell(group, col, row);
  if (section_->SelectedEntry()) pmArt_->popup(global + QPoint(2, 2));
}

void ArtworkView::ViewSelected() {
  Picture& work = Services().WorkPicture();
  // Nothing opens when the selected entry cannot be rendered.
  if (!section_->RenderSelected(work, WindowColour(), true)) return;
  const std::string caption = section_->SelectedTileName();
  // The shown number is relative to the group's low id; an id 10 above low shows 10.
  const int32_t number = section_->SelectedId() - ArtGroup(section_->SelectedGroup()).low;
  // Each call opens a separate viewer window, which keeps its own copy of the picture.
  auto* viewer = new TfrmArtView(Services());
  viewer->ShowPicture(caption, work, false, number, "Index:");
}

void ArtworkView::CopySelected() {
  Picture& work = Services().WorkPicture();
  if (!section_->RenderSelected(work, WindowColour(), false)) return;
  // copy() gives the clipboard its own pixel data, independent of the shared work picture.
  QApplication::clipboard()->setImage(PictureImage(work).copy());
}

void ArtworkView::SaveSelectedAs() {
  if (!section_->SelectedEntry()) return;
  QFileDialog dialog(Services().Window(), "Save Picture");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog's own overwrite prompt is turned off because ConfirmOverwrite asks instead, and a
  // refusal returns without saving.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix("bmp");
  dialog.setNameFilters({"Picture File (*.bmp)", "All Files (*.*)"});
  dialog.selectFile(ToQt(section_->SaveAsName()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string path = FromQt(dialog.selectedFiles().first());
  if (!Services().ConfirmOverwrite(path)) return;
  section_->SaveSelected(path, WindowColour());
}

void ArtworkView::ShowSelectedDetails() {
  if (!section_->SelectedEntry()) return;
  Services().ShowDetails(section_->Details());
}

void ArtworkView::FindByName() {
  // Nothing happens if the form was not created or is of another type, or if the dialog is
  // cancelled.
  auto* dialog = qobject_cast<TfrmFindBlockName*>(Services().Form("frmFindBlockName"));
  if (!dialog || dialog->exec() != QDialog::Accepted) return;
  // Pending events are processed before the busy cursor appears and the search begins.
  Services().ProcessMessages();
  Services().SetHourglass(true);
  struct Restore {
    ShellServices& s;
    ~Restore() { s.SetHourglass(false); }
  } restore{Services()};
  section_->FindByNameCommand(dialog->Text());
  EnableFindNext();
}

void ArtworkView::FindByNumber() {
  auto* dialog = qobject_cast<TfrmFindBlockNum*>(Services().Form("frmFindBlockNum"));
  if (!dialog || dialog->exec() != QDialog::Accepted) return;
  Services().ProcessMessages();
  // This search shows no busy cursor, unlike the name search and Find Next.
  section_->FindByNumberCommand(dialog->Text());
  EnableFindNext();
}

void ArtworkView::FindNext() {
  Services().ProcessMessages();
  Services().SetHourglass(true);
  struct Restore {
    ShellServices& s;
    ~Restore() { s.SetHourglass(false); }
  } restore{Services()};
  section_->FindNextCommand();
  EnableFindNext();
}

void ArtworkView::SaveArtInformation() {
  QFileDialog dialog(Services().Window(), "XML file in which to store art information");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix("txt");
  dialog.setNameFilters({"XML File (*.xml)", "All Files (*.*)"});
  dialog.selectFile("UO Art Information.xml");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string path = FromQt(dialog.selectedFiles().first());
  if (!Services().ConfirmOverwrite(path)) return;
  Services().SetHourglass(true);
  struct Restore {
    ShellServices& s;
    ~Restore() { s.SetHourglass(false); }
  } restore{Services()};
  // The file is opened only after the overwrite question. The busy cursor stays on until the
  // writing ends or raises.
  FileStream out(path, FileStream::Mode::Create);
  section_->SaveArtInformation(out);
}

namespace {

// Registers the view under "Artwork" during static initialisation; the factory makes a new view
// for the given parent.
const SectionViewRegistration reg{"Artwork", [](ShellServices& s, QWidget* parent) -> SectionView* {
                                    return new ArtworkView(s, parent);
                                  }};

}  // namespace

}  // namespace kestrion::ui
