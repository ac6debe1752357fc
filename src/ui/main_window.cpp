/*
 * Builds the main window: a selection bar on the left and, on the right, a bold title label above
 * a stack of panels that starts with the intro panel, plus a status bar and a menu. A
 * ShellController receives the title, the panel stack and the status bar, and creates the section
 * views. The start-up work waits for FormShow on the first show: it loads the configuration, the
 * selection pictures and the bar's controls, then opens the patch stream. FormHide shuts the shell
 * down once, on close or on destruction. SetForms must come after construction so the menu actions
 * can open the options and about dialogs.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "ui/about_dialog.h"
#include "ui/error_guard.h"
#include "ui/message_boxes.h"
#include "ui/options_dialog.h"
#include "ui/qt_text.h"
#include "ui/resources.h"

namespace kestrion::ui {

TfrmMain::TfrmMain(QWidget* parent, const ViewLookup& viewLookup) : QMainWindow(parent) {
  setObjectName("frmMain");
  setWindowTitle("Kestrion");
  resize(630, 414);  // a 630 x 393 client area below the menu

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  sbSelection_ = new TSelectionBar(central);
  sbSelection_->setObjectName("sbSelection");
  sbSelection_->setFixedWidth(72);
  // The bar and the title background both use the palette's Dark colour.
  sbSelection_->SetColor(palette().color(QPalette::Dark));
  sbSelection_->SetImageList(&ilSelection_);
  row->addWidget(sbSelection_);

  auto* pnlMain = new QWidget(central);
  pnlMain->setObjectName("pnlMain");
  auto* column = new QVBoxLayout(pnlMain);
  column->setContentsMargins(3, 3, 3, 3);
  column->setSpacing(0);
  row->addWidget(pnlMain, 1);

  auto* titleBack = new QWidget(pnlMain);
  titleBack->setObjectName("pnlSectionTitleBack");
  titleBack->setFixedHeight(31);
  auto* titleLayout = new QVBoxLayout(titleBack);
  titleLayout->setContentsMargins(3, 3, 3, 3);
  pnlSectionTitle_ = new QLabel("<- Select a section to view", titleBack);
  pnlSectionTitle_->setObjectName("pnlSectionTitle");
  pnlSectionTitle_->setFixedHeight(25);
  pnlSectionTitle_->setIndent(8);
  pnlSectionTitle_->setAutoFillBackground(true);
  // The title fills its own background, in the Dark colour with white text.
  QPalette titlePalette = pnlSectionTitle_->palette();
  titlePalette.setColor(QPalette::Window, palette().color(QPalette::Dark));
  titlePalette.setColor(QPalette::WindowText, Qt::white);
  pnlSectionTitle_->setPalette(titlePalette);
  QFont titleFont = pnlSectionTitle_->font();
  titleFont.setBold(true);
  titleFont.setPixelSize(13);
  pnlSectionTitle_->setFont(titleFont);
  titleLayout->addWidget(pnlSectionTitle_);
  column->addWidget(titleBack);

  panels_ = new QStackedWidget(pnlMain);
  panels_->setObjectName("pnlPanels");
  column->addWidget(panels_, 1);
  pnlIntro_ = BuildIntroPanel();
  panels_->addWidget(pnlIntro_);

  setCentralWidget(central);
  sbMain_ = new StatusBar(this);
  setStatusBar(sbMain_);

  // The shell needs the title, the panel stack and the status bar, so it is created only after
  // they exist; it creates its views before the menu is built.
  shell_ = std::make_unique<ShellController>(this, pnlSectionTitle_, panels_, sbMain_);
  shell_->CreateViews(viewLookup);
  BuildMenu();
}

// FormHide returns at once if closeEvent already ran it, so the shutdown happens once.
TfrmMain::~TfrmMain() { FormHide(); }

void TfrmMain::SetForms(TfrmOptions* options, TfrmAbout* about) {
  options_ = options;
  about_ = about;
  // The options form is given to the shell both as the options source and as a form it manages.
  shell_->SetOptions(options);
  shell_->AddForm(options);
  shell_->AddForm(about);
}

QWidget* TfrmMain::BuildIntroPanel() {
  auto* intro = new QWidget(panels_);
  intro->setObjectName("pnlIntro");
  intro->setContentsMargins(3, 3, 3, 3);
  auto* layout = new QVBoxLayout(intro);
  layout->addStretch(1);
  auto* welcome = new QLabel("Welcome to Kestrion. Choose a section at the left to browse the client's files.", intro);
  welcome->setObjectName("lblWelcome");
  QFont bold = welcome->font();
  bold.setBold(true);
  welcome->setFont(bold);
  welcome->setAlignment(Qt::AlignCenter);
  welcome->setWordWrap(true);
  layout->addWidget(welcome);
  auto* logo = new QLabel(intro);
  logo->setObjectName("imgKestrion");
  logo->setFixedSize(255, 76);
  // A failure to load the logo is reported through the guard, and the intro panel is still
  // returned, without the picture.
  Guarded(this, [&] {
    QImage image = LoadBitmapResource("Kestrion_Logo");
    // The bottom-left pixel of the logo gives its transparent colour.
    logo->setPixmap(TransparentPixmap(image, image.pixel(0, image.height() - 1)));
  });
  layout->addWidget(logo, 0, Qt::AlignHCenter);
  layout->addStretch(2);
  return intro;
}

void TfrmMain::BuildMenu() {
  auto* actFilePaths = new QAction("File &Paths...", this);
  actFilePaths->setObjectName("actFilePaths");
  actFilePaths->setStatusTip("Set the paths to the required files");
  actFilePaths->setToolTip("Set the paths to the required files");
  connect(actFilePaths, &QAction::triggered, this, [this] {
    Guarded(this, [&] {
      // Before SetForms has run, the action does nothing.
      if (options_) options_->exec();
    });
  });
  auto* actAbout = new QAction("&About...", this);
  actAbout->setObjectName("actAbout");
  actAbout->setStatusTip("About Kestrion");
  actAbout->setToolTip("About Kestrion");
  connect(actAbout, &QAction::triggered, this, [this] {
    Guarded(this, [&] {
      if (about_) about_->exec();
    });
  });
  QMenu* view = menuBar()->addMenu("&View");
  view->addAction(actFilePaths);
  QMenu* help = menuBar()->addMenu("Help");
  help->addAction(actAbout);
}

void TfrmMain::LoadSelectionPictures() {
  // Clearing first keeps repeated calls from adding duplicate pictures.
  ilSelection_.images.clear();
  for (const SectionInfo& info : Sections()) {
    QImage image = LoadBitmapResource(ToQt(info.picture));
    // Black is the transparent colour of the selection pictures.
    ilSelection_.images.push_back(TransparentPixmap(image, qRgb(0, 0, 0)));
  }
  // Passing the list again makes the bar pick up the images that were just loaded.
  sbSelection_->SetImageList(&ilSelection_);
}

void TfrmMain::FillSelectionBar() {
  // Each control's image index and tag equal its position in Sections(), so a click selects the
  // section at that index.
  for (int i = 0; i < kSectionCount; ++i) {
    TSelectionControl* control = sbSelection_->AddControl();
    control->SetCaption(ToQt(Sections()[static_cast<size_t>(i)].caption));
    control->SetImageIndex(i);
    control->SetTag(i);
    control->onClick = [this](TSelectionControl* c) { shell_->SelectSection(c->Tag()); };
  }
}

void TfrmMain::FormShow() {
  if (formShown_) return;
  formShown_ = true;
  // A failure to load the configuration is shown in a plain message box, and the rest of start-up
  // still runs.
  try {
    if (options_) options_->LoadConfiguration();
  } catch (const std::exception& e) {
    ShowBox(this, "Kestrion", ToQt(e.what()), BoxKind::Plain);
  }
  Guarded(this, [&] {
    LoadSelectionPictures();
    // Sets the shell's character hue to -1 before any section is opened.
    shell_->SetCharacterHue(-1);
    panels_->setCurrentWidget(pnlIntro_);
    FillSelectionBar();
    // The patch stream is opened last, after the bar and the intro panel are ready.
    shell_->OpenPatchStream();
  });
}

void TfrmMain::FormHide() {
  // Does nothing after it has run once, or if the shell was never created.
  if (hidden_ || !shell_) return;
  hidden_ = true;
  shell_->Shutdown();
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Runs on every show; FormShow's own flag limits the start-up work to the first one.
  Guarded(this, [&] { FormShow(); });
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Shuts the shell down before the base class handles the close.
  Guarded(this, [&] { FormHide(); });
  QMainWindow::closeEvent(event);
}

}  // namespace kestrion::ui
