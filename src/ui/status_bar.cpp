/*
 * Switches a status bar between one stretching label and a row of fixed-width labels. SetPanels
 * drops any old panels and hides the single label. SetSimpleMode deletes the panels and shows the
 * label again with the text it had.
 */
#include "ui/status_bar.h"

#include <algorithm>

#include "ui/qt_text.h"

namespace kestrion::ui {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName("sbMain");
  setFixedHeight(19);
  setSizeGripEnabled(true);
  simple_ = new QLabel(this);
  simple_->setContentsMargins(2, 0, 2, 0);
  addWidget(simple_, 1);
}

void StatusBar::SetSimpleMode() {
  for (QLabel* panel : panels_) {
    removeWidget(panel);
    delete panel;
  }
  panels_.clear();
  simple_->show();
}

void StatusBar::SetSimpleText(const QString& text) {
  SetSimpleMode();
  simple_->setText(text);
}

void StatusBar::SetPanels(const std::vector<StatusPanelInfo>& infos) {
  SetSimpleMode();
  simple_->hide();
  for (const StatusPanelInfo& info : infos) {
    auto* panel = new QLabel(ToQt(info.text), this);
    // The widths were laid out for a smaller font; a label never gets cut.
    const int needed = panel->fontMetrics().horizontalAdvance(panel->text()) + 8;
    // Bevelled panels keep their given width, while plain ones grow to fit their text: width 50
    // with text 70 pixels wide gives 78.
    panel->setFixedWidth(std::max(info.width, info.bevel ? info.width : needed));
    panel->setFrameStyle(info.bevel ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    panel->setAlignment((info.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    panel->setContentsMargins(2, 0, 2, 0);
    addWidget(panel);
    panels_.push_back(panel);
  }
}

void StatusBar::SetPanelText(int index, const QString& text) {
  if (index >= 0 && index < PanelCount()) panels_[static_cast<size_t>(index)]->setText(text);
}

QString StatusBar::PanelText(int index) const {
  return index >= 0 && index < PanelCount() ? panels_[static_cast<size_t>(index)]->text() : QString();
}

}  // namespace kestrion::ui
