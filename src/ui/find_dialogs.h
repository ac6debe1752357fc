#pragma once

// The two find dialogs of the Artwork section. Created once at start-up and reused, so
// their edit boxes keep the last text.

#include <QDialog>
#include <QLineEdit>
#include <string>

namespace kestrion::ui {

class TfrmFindBlock : public QDialog {
  Q_OBJECT
 public:
  TfrmFindBlock(QWidget* parent, const QString& label, const QString& editName, bool digitsOnly);
  QLineEdit* Edit() const { return edit_; }
  // The edit box's text as 8-bit characters.
  std::string Text() const;

 private:
  QLineEdit* edit_;
};

// "&Find Block by Name" with edtFindBlockName.
class TfrmFindBlockName : public TfrmFindBlock {
  Q_OBJECT
 public:
  explicit TfrmFindBlockName(QWidget* parent);
};

// "&Find Block Number" with edtBlockNum, which takes only the digits 0-9.
class TfrmFindBlockNum : public TfrmFindBlock {
  Q_OBJECT
 public:
  explicit TfrmFindBlockNum(QWidget* parent);
};

}  // namespace kestrion::ui
