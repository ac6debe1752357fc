/*
 * Builds the Options dialog around a FileLocations that reads Kestrion.xml and the settings store.
 * The rows of label and edit box are rebuilt from Rows() after each configuration load. Typing
 * goes to SetPath, and FileLocations reports path changes back through onPathChanged to
 * ShowRowPath. OK saves and accepts, Reload Paths locates the files again, and Cancel only
 * rejects.
 */
#include "ui/options_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "platform/paths.h"
#include "ui/error_guard.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

namespace {

constexpr int kRowPitch = 24;

}  // namespace

TfrmOptions::TfrmOptions(QWidget* parent, std::unique_ptr<Registry> registry)
    : QDialog(parent), registry_(std::move(registry)), messages_(this) {
  setObjectName("frmOptions");
  setWindowTitle("Options");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(417, 425);
  // The default store goes in before FileLocations is built over *registry_, so that it is never
  // given null.
  if (!registry_) registry_ = std::make_unique<SystemRegistry>();
  locations_ = std::make_unique<FileLocations>(*registry_, messages_);
  locations_->onPathChanged = [this](int32_t row) { ShowRowPath(row); };

  scrollBox_ = new QScrollArea(this);
  scrollBox_->setObjectName("ScrollBox1");
  scrollBox_->setGeometry(8, 8, 401, 377);
  scrollBox_->setWidgetResizable(false);
  rowsArea_ = new QWidget;
  rowsArea_->resize(380, 0);
  scrollBox_->setWidget(rowsArea_);

  auto* reload = new QPushButton("&Reload Paths", this);
  reload->setObjectName("btnReload");
  reload->setGeometry(8, 392, 83, 25);
  reload->setAutoDefault(false);
  // Errors raised while locating are shown by Guarded, and the dialog stays open.
  connect(reload, &QPushButton::clicked, this, [this] { Guarded(this, [&] { locations_->LocateFiles(true); }); });

  auto* ok = new QPushButton("O&K", this);
  ok->setObjectName("btnOK");
  ok->setGeometry(256, 392, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    Guarded(this, [&] {
      locations_->SaveSettings();
      // If SaveSettings raises, Guarded shows the error and accept() is never reached, so the
      // dialog stays open.
      accept();
    });
  });

  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  cancel->setGeometry(336, 392, 75, 25);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The callback captures this, so it is cleared before the members are torn down.
TfrmOptions::~TfrmOptions() { locations_->onPathChanged = nullptr; }

std::vector<std::string> TfrmOptions::DocumentCandidates() const {
  // A list set by a test replaces the default list entirely.
  if (!candidates_.empty()) return candidates_;
  std::vector<std::string> candidates{"Kestrion.xml"};
  if (QCoreApplication::instance())
    candidates.push_back(FromQt(QCoreApplication::applicationDirPath()) + "/Kestrion.xml");
#ifdef KESTRION_DATADIR
  candidates.push_back(std::string(KESTRION_DATADIR) + "/Kestrion.xml");
#endif
  return candidates;
}

void TfrmOptions::LoadConfiguration() {
  const std::vector<std::string> candidates = DocumentCandidates();
  for (const std::string& candidate : candidates)
    if (FileExists(candidate)) return LoadConfiguration(candidate);
  // None there: the reader's own error names the first place looked at.
  LoadConfiguration(candidates.front());
}

void TfrmOptions::LoadConfiguration(const std::string& documentPath) {
  // BuildRows runs from a destructor, so the rows are rebuilt even when the load raises; the error
  // then keeps propagating.
  struct Rebuild {
    TfrmOptions* dialog;
    ~Rebuild() { dialog->BuildRows(); }
  } rebuild{this};
  locations_->LoadConfiguration(documentPath);
}

void TfrmOptions::BuildRows() {
  const QObjectList oldRows = rowsArea_->children();  // a copy: deleting changes the list
  qDeleteAll(oldRows);
  // The old pointers refer to deleted edit boxes, so the list must be emptied before refilling.
  edits_.clear();
  const auto& rows = locations_->Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row i sits kRowPitch times i lower: row 2 has its label at y 56 and its edit box at y 52.
    const int top = kRowPitch * static_cast<int>(i);
    auto* label = new QLabel(ToQt(rows[i].name), rowsArea_);
    label->setObjectName(ToQt(rows[i].LabelName()));
    label->move(8, 8 + top);
    label->resize(90, 16);
    auto* edit = new QLineEdit(ToQt(rows[i].path), rowsArea_);
    edit->setObjectName(ToQt(rows[i].EditName()));
    edit->setGeometry(100, 4 + top, 280, 21);
    const int row = static_cast<int>(i);
    // The row index is captured by value, so each edit box reports its own row.
    connect(edit, &QLineEdit::textChanged, this, [this, row](const QString& text) { RowEdited(row, text); });
    label->show();
    edit->show();
    edits_.push_back(edit);
  }
  // The height keeps 8 pixels above the first row: 3 rows give 80.
  rowsArea_->resize(385, 8 + kRowPitch * static_cast<int>(rows.size()));
}

void TfrmOptions::RowEdited(int row, const QString& text) {
  // Skips the textChanged fired by ShowRowPath's own setText, which would otherwise send the same
  // path back to SetPath.
  if (showingPath_) return;
  Guarded(this, [&] { locations_->SetPath(row, FromQt(text)); });
}

void TfrmOptions::ShowRowPath(int row) {
  // Rows outside the current edit boxes, for example before any rows are built, are ignored.
  if (row < 0 || row >= static_cast<int>(edits_.size())) return;
  const QString path = ToQt(locations_->Rows()[static_cast<size_t>(row)].path);
  QLineEdit* edit = edits_[static_cast<size_t>(row)];
  // An unchanged text is not set again, so no textChanged fires.
  if (edit->text() == path) return;
  showingPath_ = true;
  edit->setText(path);
  showingPath_ = false;
}

QLineEdit* TfrmOptions::EditFor(const std::string& fileName) const {
  // Object names are edt plus the file name with dots as underscores, compared without case:
  // "Map0.mul" finds edtMap0_mul.
  QString key = "edt" + ToQt(fileName);
  key.replace('.', '_');
  for (QLineEdit* edit : edits_)
    if (edit->objectName().compare(key, Qt::CaseInsensitive) == 0) return edit;
  return nullptr;
}

}  // namespace kestrion::ui
