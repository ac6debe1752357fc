/*
 * Provides the map section's two dialogs. TfrmMapSave lists the map's views and offers a zoom
 * group, a data-type group and three check boxes. Its state moves as a MapSaveChoices value
 * through Choices and SetChoices, and a click on a data type lets MapSaveChoices.TypeClick adjust
 * the other choices. O&K closes the dialog, asks for a file through chooseFile and saves the
 * chosen view. TfrmMapPointData shows the X and Y values and a read-only monospace report. Both
 * dialogs are registered as forms created with the main window as parent.
 */
#include "ui/map_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "map/uo_map.h"
#include "ui/error_guard.h"
#include "ui/forms.h"
#include "ui/qt_text.h"

namespace kestrion::ui {

namespace {

// Adds one radio button per caption, with ids 0, 1, 2 … in order, and checks the first one, so
// checkedId starts at 0; at least one caption is required.
QButtonGroup* RadioGroup(QGroupBox* box, const char* name, std::initializer_list<const char*> captions) {
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  int id = 0;
  for (const char* caption : captions) {
    auto* button = new QRadioButton(caption, box);
    layout->addWidget(button);
    group->addButton(button, id++);
  }
  group->button(0)->setChecked(true);
  return group;
}

}  // namespace

TfrmMapSave::TfrmMapSave(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMapSave");
  setWindowTitle("Save Map");
  auto* layout = new QVBoxLayout(this);
  auto* lblArea = new QLabel("&Area of Data to Save", this);
  lblArea->setObjectName("lblArea");
  lbArea_ = new QListWidget(this);
  lbArea_->setObjectName("lbArea");
  // The buddy makes the label's Alt+A shortcut focus the list.
  lblArea->setBuddy(lbArea_);
  layout->addWidget(lblArea);
  layout->addWidget(lbArea_);

  rgZoom_ = new QGroupBox("&Zoom", this);
  zoomButtons_ = RadioGroup(rgZoom_, "rgZoom", {"Highest Detail (1x1)", "Lower Detail (1x8)"});
  auto* rgType = new QGroupBox("&Type of Data to Save", this);
  typeButtons_ = RadioGroup(rgType, "rgType", {"Radar Data", "Radar with Altitude", "Altitude Data"});
  auto* groups = new QHBoxLayout;
  groups->addWidget(rgZoom_);
  groups->addWidget(rgType);
  layout->addLayout(groups);
  // Only the type group reacts to clicks; the zoom group is read when the choices are collected.
  connect(typeButtons_, &QButtonGroup::idClicked, this, [this](int id) { Guarded(this, [&] { rgTypeClick(id); }); });

  cbStatics_ = new QCheckBox("Include &Statics", this);
  cbStatics_->setObjectName("cbStatics");
  // Statics and Patch start checked; Black Water starts unchecked.
  cbStatics_->setChecked(true);
  cbPatch_ = new QCheckBox("Patch", this);
  cbPatch_->setObjectName("cbPatch");
  cbPatch_->setChecked(true);
  cbBlackWater_ = new QCheckBox("&Black Water", this);
  cbBlackWater_->setObjectName("cbBlackWater");
  for (QCheckBox* box : {cbStatics_, cbPatch_, cbBlackWater_}) layout->addWidget(box);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("O&K", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("Button2");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // The save runs inside this slot, before exec in ShowSaveMap returns, so map_ is still set; its
  // errors are reported against the parent because the dialog is already hidden.
  connect(ok, &QPushButton::clicked, this, [this] {
    // The dialog closes with OK whatever happens to the save.
    accept();
    Guarded(parentWidget(), [this] { btnOKClick(); });
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The default file chooser; it returns an empty string when the user cancels.
  chooseFile = [this](const std::string& proposed) {
    QFileDialog dialog(parentWidget(), "Save Picture", ToQt(proposed), "Picture File (*.bmp);;All Files (*.*)");
    dialog.setObjectName("SavePicture");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("bmp");
    // The map save replaces an existing file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(ToQt(proposed));
    // Returns an empty string for Cancel or when no file was selected, which btnOKClick treats as
    // "do not save".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return FromQt(dialog.selectedFiles().first());
  };
}

MapSaveChoices TfrmMapSave::Choices() const {
  MapSaveChoices c;
  // currentRow is -1 when no view is selected.
  c.area = lbArea_->currentRow();
  c.zoom = zoomButtons_->checkedId();
  // Records whether the zoom group is enabled, so SetChoices can restore that state along with the
  // checked button.
  c.zoomEnabled = rgZoom_->isEnabled();
  c.type = typeButtons_->checkedId();
  c.statics = cbStatics_->isChecked();
  c.patch = cbPatch_->isChecked();
  c.blackWater = cbBlackWater_->isChecked();
  return c;
}

void TfrmMapSave::SetChoices(const MapSaveChoices& c) {
  // An area outside the list and a zoom or type id with no button are ignored, so those controls
  // keep their state.
  if (c.area >= 0 && c.area < lbArea_->count()) lbArea_->setCurrentRow(c.area);
  if (QAbstractButton* b = zoomButtons_->button(c.zoom)) b->setChecked(true);
  rgZoom_->setEnabled(c.zoomEnabled);
  if (QAbstractButton* b = typeButtons_->button(c.type)) b->setChecked(true);
  cbStatics_->setChecked(c.statics);
  cbPatch_->setChecked(c.patch);
  cbBlackWater_->setChecked(c.blackWater);
}

// Reads all the controls, lets TypeClick change the choices for the clicked type, and writes them
// back, so the rules live in MapSaveChoices.
void TfrmMapSave::rgTypeClick(int type) {
  MapSaveChoices c = Choices();
  c.TypeClick(type);
  SetChoices(c);
}

void TfrmMapSave::ShowSaveMap(UOMap& map) {
  // The view names are read before any control is touched.
  const std::vector<std::string> names = SaveMapViewNames(map);
  map_ = &map;
  lbArea_->clear();
  for (const std::string& name : names) lbArea_->addItem(ToQt(name));
  // Selects the first view; with no names, the list stays empty and currentRow stays -1.
  lbArea_->setCurrentRow(0);
  exec();
  // Cleared after exec returns, so btnOKClick does nothing outside a ShowSaveMap call.
  map_ = nullptr;
}

void TfrmMapSave::btnOKClick() {
  if (!map_) return;
  // The request is built from the map and the current choices, and it carries the proposed file
  // name.
  const MapSaveRequest request = MapSaveArguments(*map_, Choices());
  // Without a chooseFile function the name stays empty and nothing is saved.
  const std::string fileName = chooseFile ? chooseFile(request.proposedName) : std::string();
  if (fileName.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor restores the cursor even when SaveMapView throws.
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  SaveMapView(*map_, request, fileName);
}

TfrmMapPointData::TfrmMapPointData(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMapPointData");
  setWindowTitle("Map Point Data");
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QWidget(this);
  top->setObjectName("pnlTop");
  auto* row = new QHBoxLayout(top);
  QFont bold = font();
  bold.setBold(true);
  // Creates a label in the top row, bold when asked, and returns it so the data labels can be
  // kept.
  auto label = [&](const char* name, const char* text, bool isBold) {
    auto* l = new QLabel(text, top);
    l->setObjectName(name);
    if (isBold) l->setFont(bold);
    row->addWidget(l);
    return l;
  };
  label("lblX", "X:", true);
  lblXDat_ = label("lblXDat", "...", false);
  label("lblY", "Y:", true);
  lblYDat_ = label("lblYDat", "...", false);
  row->addStretch();
  layout->addWidget(top);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A typewriter font keeps the report's columns lined up.
  QFont fixed("Monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  memo_->setFont(fixed);
  layout->addWidget(memo_);
  resize(520, 420);
}

void TfrmMapPointData::ShowReport(const MapPointReport& report) {
  lblXDat_->setText(ToQt(report.x));
  lblYDat_->setText(ToQt(report.y));
  memo_->clear();
  QStringList lines;
  for (const std::string& line : report.lines) lines << ToQt(line);
  // The report lines are joined with newlines into one text.
  memo_->setPlainText(lines.join('\n'));
}

namespace {

// Registers each dialog by its form name, which is the name MapView looks it up by.
const FormRegistration saveForm{"frmMapSave", [](QWidget* main) -> QWidget* { return new TfrmMapSave(main); }};
const FormRegistration pointForm{"frmMapPointData",
                                 [](QWidget* main) -> QWidget* { return new TfrmMapPointData(main); }};

}  // namespace

}  // namespace kestrion::ui
