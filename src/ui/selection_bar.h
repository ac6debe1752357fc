#pragma once

// The strip at the left of the main window: a column of large picture-and-caption
// buttons, scrolled one button at a time by two small arrow buttons when the column is
// taller than the strip. The bar knows nothing of sections.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <vector>

namespace kestrion::ui {

class TSelectionBar;

// The pictures the buttons draw, all of one size.
struct ImageList {
  QSize size{32, 32};
  std::vector<QPixmap> images;
};

class TSelectionControl : public QWidget {
  Q_OBJECT
 public:
  enum class ButtonState { Up = 0, Pressed = 2 };

  TSelectionControl(TSelectionBar* bar, QWidget* parent);

  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  bool MouseInside() const { return mouseInside_; }
  ButtonState State() const { return state_; }
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t index);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  QColor FontColor() const { return fontColor_; }
  void SetFontColor(const QColor& color);
  // The section index the main window gives each of its buttons.
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  std::function<void(TSelectionControl*)> onClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  virtual void PaintContent(QPainter& painter, const QRect& rect, int offset, const QColor& textColor);
  TSelectionBar* bar_;

 private:
  bool flat_ = true;
  bool transparent_ = false;
  bool mouseInside_ = false;
  ButtonState state_ = ButtonState::Up;
  int32_t imageIndex_ = -1;
  QString caption_;
  QColor color_;
  QColor fontColor_{Qt::black};
  int tag_ = -1;
};

// An arrow button that scrolls the bar's column up or down.
class TScrollControl : public TSelectionControl {
  Q_OBJECT
 public:
  enum class Direction { Up, Down };
  TScrollControl(TSelectionBar* bar, QWidget* parent, Direction direction);
  Direction GetDirection() const { return direction_; }

 protected:
  // The arrow is drawn as a small triangle.
  void PaintContent(QPainter& painter, const QRect& rect, int offset, const QColor& textColor) override;

 private:
  Direction direction_;
};

class TSelectionBar : public QWidget {
  Q_OBJECT
 public:
  enum class BorderStyle { None, Single };

  explicit TSelectionBar(QWidget* parent = nullptr);

  // Adds a button at the bottom of the column; the caller sets caption, picture and
  // click handler.
  TSelectionControl* AddControl();
  void Clear();
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TSelectionControl* Control(int index) const { return controls_.at(static_cast<size_t>(index)); }

  void ScrollDown();
  void ScrollUp();
  int32_t Position() const { return position_; }
  void SetPosition(int32_t position);

  const ImageList* Images() const { return images_; }
  void SetImageList(const ImageList* images);  // not owned
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  BorderStyle Border() const { return border_; }
  void SetBorderStyle(BorderStyle style);

  TScrollControl* UpButton() const { return up_; }
  TScrollControl* DownButton() const { return down_; }
  // The area inside the border, where buttons and arrows lie.
  QWidget* ClientArea() const { return client_; }
  int ClientHeight() const;
  int ClientWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceArrows();
  void UpdateDownVisibility();
  void MoveColumn(int dy);

  QWidget* client_;
  std::vector<TSelectionControl*> controls_;
  TScrollControl* up_;
  TScrollControl* down_;
  const ImageList* images_ = nullptr;
  QColor color_;
  BorderStyle border_ = BorderStyle::Single;
  int32_t position_ = 0;
};

}  // namespace kestrion::ui
