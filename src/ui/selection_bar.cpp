/*
 * Shows a column of tall picture-and-caption buttons inside a bordered strip, with two thin arrow
 * buttons that shift the column when it overflows. TSelectionControl paints itself either as a
 * flat hover button or as a framed push button, and calls onClick when a left-button press is
 * released inside its bounds. TScrollControl keeps that behaviour but paints a triangle.
 * TSelectionBar owns a client widget inside its border that parents both the buttons and the
 * arrows, so it scrolls by moving every button by the same amount and keeps the total shift in
 * position_. Buttons read the bar's colour and image list at paint time, so the bar repaints them
 * when either changes.
 */
#include "ui/selection_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

#include "ui/error_guard.h"

namespace kestrion::ui {

namespace {

// Height of both arrow buttons; the scroll code also uses the up arrow's height as the gap a
// scrolled button stops under.
constexpr int kArrowHeight = 12;
// Height of every button AddControl makes; buttons are stacked with no gap.
constexpr int kButtonHeight = 64;

// A one-pixel edge around the rectangle: raised (light top left) or sunken.
void DrawEdge(QPainter& p, const QRect& r, bool sunken, const QPalette& palette) {
  // A line width of 1 and a mid-line width of 0 give the single-pixel edge; sunken swaps the light
  // and dark sides.
  qDrawShadeRect(&p, r, palette, sunken, 1, 0);
}

}  // namespace

// --- TSelectionControl ---------------------------------------------------------------

TSelectionControl::TSelectionControl(TSelectionBar* bar, QWidget* parent) : QWidget(parent), bar_(bar) {
  // Every paint fills the whole rectangle first, so Qt need not clear the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  color_ = palette().color(QPalette::Button);
  resize(25, 25);
}

void TSelectionControl::SetFlat(bool flat) {
  flat_ = flat;
  update();
}
void TSelectionControl::SetTransparent(bool transparent) {
  transparent_ = transparent;
  update();
}
void TSelectionControl::SetImageIndex(int32_t index) {
  imageIndex_ = index;
  update();
}
void TSelectionControl::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}
void TSelectionControl::SetColor(const QColor& color) {
  color_ = color;
  update();
}
void TSelectionControl::SetFontColor(const QColor& color) {
  fontColor_ = color;
  update();
}

void TSelectionControl::paintEvent(QPaintEvent*) {
  GuardedPaint(this, [&] {
    QPainter p(this);
    QRect r(0, 0, width(), height());
    // Pressed content is drawn one pixel right and down, so the button looks pushed in.
    const int offset = state_ == ButtonState::Pressed ? 1 : 0;
    const bool pressed = state_ == ButtonState::Pressed;
    if (flat_) {
      QColor textColor = Qt::black;
      // A transparent flat button blends into the bar until the pointer is over it: it takes the
      // bar's colour and its own font colour; otherwise it uses its own colour with black text.
      if (!transparent_ || mouseInside_) {
        p.fillRect(r, color_);
      } else {
        p.fillRect(r, bar_ ? bar_->Color() : color_);
        textColor = fontColor_;
      }
      PaintContent(p, r, offset, textColor);
      // The edge shows only while hovered (raised) or pressed (sunken), so an idle flat button has
      // no outline.
      if (pressed || mouseInside_) DrawEdge(p, r, pressed, palette());
      r.adjust(1, 1, -1, -1);
    } else {
      // The platform's push button frame; its inside shows the content.
      p.fillRect(r, color_);
      qDrawWinButton(&p, r, palette(), pressed);
      // The push-button frame takes two pixels on each side, so content is laid out in the
      // rectangle shrunk by two.
      r.adjust(2, 2, -2, -2);
      PaintContent(p, r, offset, Qt::black);
    }
    // A flat button still held after the pointer has left is painted over inside its edge with its
    // own colour, leaving only the sunken edge.
    if (pressed && flat_ && !mouseInside_) p.fillRect(r, color_);
  });
}

void TSelectionControl::PaintContent(QPainter& p, const QRect& r, int offset, const QColor& textColor) {
  p.setPen(textColor);
  p.setFont(font());
  const ImageList* images = bar_ ? bar_->Images() : nullptr;
  const int w = r.width(), h = r.height();
  // The picture is used only when the bar has an image list and the index lies inside it; the
  // default of -1 always takes the text-only branch.
  if (images && imageIndex_ >= 0 && imageIndex_ < static_cast<int32_t>(images->images.size())) {
    const QSize is = images->size;
    const int lineHeight = p.fontMetrics().height();
    const int x = r.left() + (w - is.width()) / 2 + offset;
    // Picture and two text lines are centred as one block: with a 64-pixel-high rectangle, a
    // 32-pixel picture and 16-pixel lines, y = top + (64 - 64) / 2 = top, and on a 68-pixel width
    // x = left + 18.
    const int y = r.top() + (h - (2 * lineHeight + is.height())) / 2 + offset;
    p.drawPixmap(x, y, images->images[static_cast<size_t>(imageIndex_)]);
    // The caption wraps in the area under the picture, five pixels in from each side, down to the
    // rectangle's bottom.
    QRect text(QPoint(r.left() + offset + 5, y + is.height()), QPoint(r.left() + w + offset - 5 - 1, r.top() + h + offset - 1));
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption_);
  } else {
    const QFontMetrics fm = p.fontMetrics();
    const int x = r.left() + (w - fm.horizontalAdvance(caption_)) / 2 + offset;
    const int y = r.top() + (h - fm.height()) / 2 + offset;
    p.drawText(QRect(x, y, fm.horizontalAdvance(caption_) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, caption_);
  }
}

void TSelectionControl::enterEvent(QEnterEvent*) {
  Guarded(this, [&] {
    // Hover is tracked only for enabled flat buttons, the only ones whose painting depends on it.
    if (!flat_ || !isEnabled()) return;
    mouseInside_ = true;
    repaint();
  });
}

void TSelectionControl::leaveEvent(QEvent*) {
  Guarded(this, [&] {
    if (!flat_ || !isEnabled()) return;
    mouseInside_ = false;
    update();
  });
}

void TSelectionControl::mousePressEvent(QMouseEvent* event) {
  Guarded(this, [&] {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    state_ = ButtonState::Pressed;
    repaint();
  });
}

void TSelectionControl::mouseReleaseEvent(QMouseEvent* event) {
  Guarded(this, [&] {
    // Release always returns the state to Up, but fires onClick only when the release point lies
    // within the widget, so dragging off a pressed button cancels the click.
    state_ = ButtonState::Up;
    repaint();
    const QPoint at = event->position().toPoint();
    if (at.x() >= 0 && at.x() <= width() - 1 && at.y() >= 0 && at.y() <= height() - 1 && onClick) onClick(this);
  });
}

// --- TScrollControl ------------------------------------------------------------------

TScrollControl::TScrollControl(TSelectionBar* bar, QWidget* parent, Direction direction)
    : TSelectionControl(bar, parent), direction_(direction) {
  // The caption is never painted, because PaintContent below draws a triangle instead of text.
  SetCaption(direction == Direction::Up ? "t" : "u");
}

void TScrollControl::PaintContent(QPainter& p, const QRect& r, int offset, const QColor& textColor) {
  // The triangle is 8 pixels wide and 4 high around the centre, filled in the text colour and
  // shifted by the pressed offset.
  const int cx = r.left() + r.width() / 2 + offset;
  const int cy = r.top() + r.height() / 2 + offset;
  QPolygon triangle;
  if (direction_ == Direction::Up)
    triangle << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 2);
  else
    triangle << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 2);
  p.setPen(Qt::NoPen);
  p.setBrush(textColor);
  p.drawPolygon(triangle);
}

// --- TSelectionBar -------------------------------------------------------------------

TSelectionBar::TSelectionBar(QWidget* parent) : QWidget(parent) {
  color_ = palette().color(QPalette::Dark);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Buttons and arrows are children of client_, so their coordinates start inside the border and
  // they never paint over it.
  client_ = new QWidget(this);
  auto makeArrow = [&](TScrollControl::Direction direction) {
    auto* arrow = new TScrollControl(this, client_, direction);
    arrow->SetColor(palette().color(QPalette::Button));
    arrow->SetFlat(true);
    arrow->SetTransparent(false);
    arrow->resize(arrow->width(), kArrowHeight);
    return arrow;
  };
  up_ = makeArrow(TScrollControl::Direction::Up);
  down_ = makeArrow(TScrollControl::Direction::Down);
  up_->onClick = [this](TSelectionControl*) { ScrollUp(); };
  down_->onClick = [this](TSelectionControl*) { ScrollDown(); };
  // Both arrows start hidden; the scroll methods and UpdateDownVisibility show them.
  up_->hide();
  down_->hide();
  SetBorderStyle(BorderStyle::Single);
  resize(72, 41);
}

int TSelectionBar::ClientHeight() const { return client_->height(); }
int TSelectionBar::ClientWidth() const { return client_->width(); }

void TSelectionBar::SetImageList(const ImageList* images) {
  images_ = images;
  // Buttons read the image list through bar_ when painting, so each is repainted to pick up the
  // new list.
  for (auto* c : controls_) c->update();
}

void TSelectionBar::SetColor(const QColor& color) {
  color_ = color;
  update();
  for (auto* c : controls_) c->update();
}

void TSelectionBar::SetBorderStyle(BorderStyle style) {
  border_ = style;
  // The single border is a two-pixel sunken panel; the margins keep client_ inside it, so the
  // default 72 by 41 bar has a 68 by 37 client.
  int m = style == BorderStyle::Single ? 2 : 0;
  setContentsMargins(m, m, m, m);
  client_->setGeometry(contentsRect());
  update();
}

void TSelectionBar::paintEvent(QPaintEvent*) {
  GuardedPaint(this, [&] {
    QPainter p(this);
    p.fillRect(rect(), color_);
    if (border_ == BorderStyle::Single) qDrawShadePanel(&p, rect(), palette(), true, 2);
  });
}

TSelectionControl* TSelectionBar::AddControl() {
  int top = 0;
  // A new button goes below the sum of the existing heights: with two 64-pixel buttons, the third
  // starts at y 128.
  for (auto* c : controls_) top += c->height();
  auto* control = new TSelectionControl(this, client_);
  control->SetColor(palette().color(QPalette::Button));
  control->SetCaption(QString("Unknown%1").arg(controls_.size()));
  control->SetFlat(true);
  control->SetTransparent(true);
  control->setGeometry(0, top, ClientWidth(), kButtonHeight);
  control->SetFontColor(Qt::white);
  control->SetImageIndex(-1);
  control->show();
  controls_.push_back(control);
  UpdateDownVisibility();
  // Later-created siblings are drawn above earlier ones, so the arrows are raised again to stay on
  // top of the new button.
  up_->raise();
  down_->raise();
  return control;
}

void TSelectionBar::Clear() {
  for (auto* c : controls_) delete c;
  controls_.clear();
}

void TSelectionBar::UpdateDownVisibility() {
  if (controls_.empty()) {
    down_->hide();
    return;
  }
  const TSelectionControl* last = controls_.back();
  // The down arrow shows once the last button's bottom reaches the client's bottom; with a
  // 37-pixel client, one 64-pixel button at y 0 already shows it.
  down_->setVisible(last->y() + last->height() >= ClientHeight());
}

void TSelectionBar::PlaceArrows() {
  up_->setGeometry(0, 0, ClientWidth(), up_->height());
  down_->setGeometry(0, ClientHeight() - down_->height(), ClientWidth(), down_->height());
}

void TSelectionBar::MoveColumn(int dy) {
  for (auto* c : controls_) c->move(c->x(), c->y() + dy);
}

void TSelectionBar::resizeEvent(QResizeEvent*) {
  Guarded(this, [&] {
    client_->setGeometry(contentsRect());
    for (auto* c : controls_) c->resize(ClientWidth(), c->height());
    PlaceArrows();
    UpdateDownVisibility();
  });
}

void TSelectionBar::ScrollDown() {
  // The up arrow's height is used even while it is hidden, because the arrow is shown after this
  // scroll.
  const int h = up_->height();
  size_t first = 0;
  while (first < controls_.size() && controls_[first]->y() <= h) ++first;
  // No button lies below the up arrow, so there is nothing to bring up.
  if (first == controls_.size()) return;
  // Moves the first button lying below the up arrow so that its top sits just under the arrow.
  int amount = controls_[first]->y() - h;
  bool reachesPast = false;
  for (size_t i = first; i < controls_.size(); ++i)
    if (controls_[i]->y() + controls_[i]->height() - amount >= ClientHeight()) {
      reachesPast = true;
      break;
    }
  // If no button would still reach the bottom after that move, the shift is cut so the last button
  // ends at the client bottom, and the down arrow hides. Example: buttons at 0, 64 and 128 with a
  // client height of 150 give amount 52, but the last bottom would be 140, so amount becomes 192 -
  // 150 = 42, leaving the buttons at -42, 22 and 86.
  if (!reachesPast) {
    const TSelectionControl* last = controls_.back();
    if (last->y() + last->height() < ClientHeight()) return;
    amount = last->y() + last->height() - ClientHeight();
    down_->hide();
  }
  MoveColumn(-amount);
  position_ += amount;
  up_->show();
  PlaceArrows();
}

void TSelectionBar::ScrollUp() {
  const int h = up_->isVisible() ? up_->height() : 0;
  size_t found = 0;
  while (found < controls_.size() && controls_[found]->y() < h) ++found;
  // found is the first button not above h; 0 means nothing is hidden above, and the full count
  // means no button is left to anchor the move.
  if (found == 0 || found == controls_.size()) return;
  int amount;
  // With only the first button above, the column returns to its unscrolled place and the up arrow
  // goes away; in the example, button 0 at -42 gives amount -42, restoring 0, 64 and 128.
  if (found == 1) {
    up_->hide();
    amount = controls_[0]->y();
  } else {
    amount = controls_[found - 1]->y() - h;
  }
  bool showDown = false;
  // The first button still reaching the bottom after the move decides the down arrow, which shows
  // only if that button sticks out past the bottom; in the example, 192 against 150 shows it.
  for (size_t i = found; i < controls_.size(); ++i) {
    const int bottom = controls_[i]->y() + controls_[i]->height() - amount;
    if (bottom >= ClientHeight()) {
      showDown = bottom > ClientHeight();
      break;
    }
  }
  down_->setVisible(showDown);
  MoveColumn(-amount);
  position_ += amount;
  if (position_ < 0) position_ = 0;
  PlaceArrows();
}

void TSelectionBar::SetPosition(int32_t position) {
  // Negative positions count as 0, and the column moves by the difference, so going from 42 to 0
  // shifts every button 42 pixels down.
  if (position < 0) position = 0;
  if (position == position_) return;
  MoveColumn(position_ - position);
  position_ = position;
  PlaceArrows();
}

}  // namespace kestrion::ui
