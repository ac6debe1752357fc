/*
 * Implements a top-level, read-only text window that deletes itself when closed. ShowReport
 * replaces the text with the report's lines, each in its own paragraph, turns the leading label of
 * each line bold, and then shows the window.
 */
#include "ui/details_window.h"

#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace kestrion::ui {

TfrmDetails::TfrmDetails(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmDetails");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Details");
  resize(349, 321);
  memo_ = new QTextEdit(this);
  memo_->setObjectName("Memo");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QTextEdit::WidgetWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memo_);
}

void TfrmDetails::ShowReport(const DetailsReport& report) {
  setWindowTitle(ToQt(report.caption));
  memo_->clear();
  QTextCursor cursor(memo_->document());
  QTextCharFormat plain;
  plain.setFontWeight(QFont::Normal);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bool first = true;
  for (const DetailsLine& line : report.lines) {
    cursor.movePosition(QTextCursor::End);
    // A paragraph break goes before every line but the first, so no empty paragraph is left at
    // either end.
    if (!first) cursor.insertBlock();
    first = false;
    const int start = cursor.position();
    const QString text = ToQt(line.text);
    // The text is inserted in the plain format so the previous line's bold cannot carry over.
    cursor.insertText(text, plain);
    // The label is the line's first `bold` characters, never more than the line.
    const size_t boldBytes = line.bold > 0 ? std::min(static_cast<size_t>(line.bold), line.text.size()) : 0;
    // line.bold counts bytes of the 8-bit text. Converting that prefix gives its length in QString
    // characters, which can differ from the byte count.
    const int boldChars = static_cast<int>(ToQt(line.text.substr(0, boldBytes)).size());
    if (boldChars > 0) {
      QTextCursor label(memo_->document());
      label.setPosition(start);
      // The min keeps the selection from running past the inserted line.
      label.setPosition(start + std::min(boldChars, static_cast<int>(text.size())), QTextCursor::KeepAnchor);
      label.mergeCharFormat(bold);
    }
  }
  // The cursor returns to the start so the window opens at the top.
  memo_->moveCursor(QTextCursor::Start);
  show();
}

}  // namespace kestrion::ui
