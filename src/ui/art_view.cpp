/*
 * Shows one picture in a stay-on-top window that deletes itself when closed. The window has a
 * header with a Save action and an index caption, and below it the picture, framed and centred.
 * ShowPicture sizes the window from the picture, draws the framed pixmap and keeps the picture.
 * Save later writes that kept picture, but only after the confirmOverwrite callback agrees.
 */
#include "ui/art_view.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include "graphics/colors.h"
#include "sections/artwork.h"
#include "ui/error_guard.h"
#include "ui/picture_image.h"
#include "ui/qt_text.h"
#include "ui/section_view.h"

namespace kestrion::ui {

namespace {

// Converts between Qt colours and Color24, so Darken can work on a palette colour.
Color24 ToColor24(const QColor& c) { return RGB24(c.red(), c.green(), c.blue()); }
QColor ToQColor(Color24 c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

TfrmArtView::TfrmArtView(ShellServices& services)
    : TfrmArtView(services.Window(), [&services](const std::string& f) { return services.ConfirmOverwrite(f); }) {}

TfrmArtView::TfrmArtView(QWidget* parent, std::function<bool(const std::string&)> confirmOverwrite)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), confirm_(std::move(confirmOverwrite)) {
  setObjectName("frmArtView");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Tile");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pnlHeader_ = new QWidget(this);
  pnlHeader_->setObjectName("pnlHeader");
  // ShowPicture passes the same height to ViewerLayout, so the window size leaves room for the
  // header.
  pnlHeader_->setFixedHeight(kArtViewHeaderHeight);
  auto* header = new QHBoxLayout(pnlHeader_);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(0);
  auto* toolBar = new QToolBar(pnlHeader_);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  actSave_ = toolBar->addAction("Save");
  actSave_->setObjectName("actSave");
  actSave_->setToolTip("Save Image");
  // Save runs inside Guarded, so errors from the dialog or the write do not escape the action.
  connect(actSave_, &QAction::triggered, this, [this] { Guarded(this, [this] { Save(); }); });
  header->addWidget(toolBar);
  auto* strip = new QWidget(pnlHeader_);
  strip->setAutoFillBackground(true);
  QPalette stripPalette = strip->palette();
  stripPalette.setColor(QPalette::Window, palette().color(QPalette::Dark));
  strip->setPalette(stripPalette);
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(8, 0, 8, 0);
  stripLayout->setSpacing(8);  // the number stands 8 pixels right of its title
  lblBlockNumTitle_ = new QLabel("Index:", strip);
  lblBlockNumTitle_->setObjectName("lblBlockNumTitle");
  QFont bold = lblBlockNumTitle_->font();
  bold.setBold(true);
  lblBlockNumTitle_->setFont(bold);
  // Shows "Err" until ShowPicture sets the number.
  lblBlockNum_ = new QLabel("Err", strip);
  lblBlockNum_->setObjectName("lblBlockNum");
  stripLayout->addWidget(lblBlockNumTitle_);
  stripLayout->addWidget(lblBlockNum_);
  stripLayout->addStretch();
  header->addWidget(strip, 1);
  layout->addWidget(pnlHeader_);

  pnlOuter_ = new QWidget(this);
  pnlOuter_->setObjectName("pnlOuter");
  pnlOuter_->setAutoFillBackground(true);
  QPalette outerPalette = pnlOuter_->palette();
  outerPalette.setColor(QPalette::Window, palette().color(QPalette::Base));
  pnlOuter_->setPalette(outerPalette);
  imgTile_ = new QLabel(pnlOuter_);
  imgTile_->setObjectName("imgTile");
  layout->addWidget(pnlOuter_, 1);
}

void TfrmArtView::ShowPicture(const std::string& caption, const Picture& picture, bool numbered, int32_t number,
                              const std::string& numberTitle) {
  setWindowTitle(ToQt(caption));
  // Save offers this name, built from the caption and, when numbered, the number.
  saveName_ = ViewerSaveName(caption, numbered, number);
  lblBlockNumTitle_->setText(ToQt(numberTitle));
  lblBlockNum_->setText(ToQt(ViewerNumberLabel(number)));

  const ArtViewLayout layout = ViewerLayout(picture.Width(), picture.Height(), kArtViewHeaderHeight);
  resize(layout.clientWidth, layout.clientHeight);
  // A one-pixel frame in the window colour darkened by 15 around the picture.
  QPixmap pixmap(layout.imageWidth, layout.imageHeight);
  pixmap.fill(palette().color(QPalette::Base));
  {
    QPainter painter(&pixmap);
    painter.setPen(ToQColor(Darken(ToColor24(palette().color(QPalette::Base)), 15)));
    // The outer pixel ring is the frame; the image is drawn at (1, 1) inside it, and a null image
    // leaves only the frame.
    painter.drawRect(0, 0, layout.imageWidth - 1, layout.imageHeight - 1);
    const QImage image = PictureImage(picture);
    if (!image.isNull()) painter.drawImage(1, 1, image);
  }
  imgTile_->setPixmap(pixmap);
  imgTile_->setGeometry(layout.imageLeft, layout.imageTop, layout.imageWidth, layout.imageHeight);
  show();
  // Kept for Save, which writes this picture, not the framed pixmap.
  kept_ = picture;
  // Centred once the window is shown; resizeEvent re-centres it on later resizes.
  CentreImage();
}

void TfrmArtView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  CentreImage();
}

void TfrmArtView::CentreImage() {
  if (!imgTile_) return;
  // Centres the label in the outer panel, then moves it one pixel up and left: a 100-wide panel
  // and a 50-wide label give x = 25 - 1 = 24.
  imgTile_->move((pnlOuter_->width() - imgTile_->width()) / 2 - 1, (pnlOuter_->height() - imgTile_->height()) / 2 - 1);
}

bool TfrmArtView::SaveTo(const std::string& path) {
  // With no callback, the file is written without asking. A refusal returns false and writes
  // nothing, and errors from SaveToFile pass to the caller.
  if (confirm_ && !confirm_(path)) return false;
  kept_.SaveToFile(path);
  return true;
}

void TfrmArtView::Save() {
  // Lets pending events run before the modal dialog opens.
  QApplication::processEvents();
  QFileDialog dialog(this, "Save Image");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog's own overwrite question is turned off because SaveTo asks through confirm_; a name
  // typed without a suffix gets ".bmp".
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix("bmp");
  dialog.setNameFilters({"Bitmap (*.bmp)", "All Files (*.*)"});
  dialog.selectFile(ToQt(saveName_));
  // Cancelling, or having no selected file, saves nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveTo(FromQt(dialog.selectedFiles().first()));
}

}  // namespace kestrion::ui
