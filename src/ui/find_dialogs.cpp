/*
 * Implements a fixed-size find dialog with a label, one edit line, and OK and Cancel. The two
 * subclasses differ only in the label, the object names, and whether only digits may be typed.
 * Both register as single-instance forms under their object names.
 */
#include "ui/find_dialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/forms.h"

namespace kestrion::ui {

TfrmFindBlock::TfrmFindBlock(QWidget* parent, const QString& label, const QString& editName, bool digitsOnly)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle("Find");
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(label, this);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(editName);
  // The buddy lets the label's mnemonic, Alt+F, move focus to the edit.
  caption->setBuddy(edit_);
  // Every key but the digits is discarded as it is typed (backspace and Enter still work).
  if (digitsOnly) edit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit_));
  layout->addWidget(caption);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("O&K", QDialogButtonBox::AcceptRole);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  // Making OK the default lets Enter accept the dialog.
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The dialog keeps the size of its layout's hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Characters outside Latin-1 cannot survive this conversion.
std::string TfrmFindBlock::Text() const { return edit_->text().toLatin1().toStdString(); }

TfrmFindBlockName::TfrmFindBlockName(QWidget* parent)
    : TfrmFindBlock(parent, "&Find Block by Name", "edtFindBlockName", false) {
  setObjectName("frmFindBlockName");
}

TfrmFindBlockNum::TfrmFindBlockNum(QWidget* parent) : TfrmFindBlock(parent, "&Find Block Number", "edtBlockNum", true) {
  setObjectName("frmFindBlockNum");
}

namespace {

// The object names match the ones SectionFormNames lists for creation at start-up.
const FormRegistration nameForm{"frmFindBlockName", [](QWidget* main) -> QWidget* { return new TfrmFindBlockName(main); }};
const FormRegistration numberForm{"frmFindBlockNum", [](QWidget* main) -> QWidget* { return new TfrmFindBlockNum(main); }};

}  // namespace

}  // namespace kestrion::ui
