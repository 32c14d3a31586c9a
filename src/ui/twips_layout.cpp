/*
 * Places controls at rectangles designed in twips and converted to pixels, growing each one only
 * where its text needs more. Placer remembers the last control placed and keeps three extents:
 * designed (twips), reached (pixels) and reached by controls that grew. With these, Next keeps
 * spacing after a grown control, and Fit enlarges the container just enough. The free helpers
 * measure text needs by control kind and line up columns of captions, frames and tab pages.
 */
#include "twips_layout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <algorithm>

namespace velmora::twips {
namespace {

// The caption size with mnemonics counted, plus the style's button margin and twice its frame
// width, added to both width and height.
QSize PushButtonNeed(const QPushButton* button) {
  const QStyle* style = button->style();
  const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                    2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()) + QSize(frame, frame);
}

// Takes the widest of the current text, every item and alsoShown at one line's height. The style
// then turns it into a full combo size with arrow and frame.
QSize ListNeed(const QComboBox* list, const QStringList& alsoShown) {
  const QFontMetrics metrics = list->fontMetrics();
  int widest = metrics.horizontalAdvance(list->currentText());
  for (int i = 0; i < list->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
  for (const QString& text : alsoShown) widest = std::max(widest, metrics.horizontalAdvance(text));
  QStyleOptionComboBox option;
  option.initFrom(list);
  option.editable = list->isEditable();
  option.frame = list->hasFrame();
  return list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), list);
}

QSize BoxNeed(const QLineEdit* box) {
  // The smallest box holds one widest character inside its frame and margins.
  const QSize smallest = box->minimumSizeHint();
  const QFontMetrics metrics = box->fontMetrics();
  // One widest character of the minimum hint is swapped for the advance of the actual text. An
  // empty box therefore asks for less width than its minimum hint.
  return {smallest.width() - metrics.maxWidth() + metrics.horizontalAdvance(box->text()), smallest.height()};
}

// The style's room between two controls side by side.
int Spacing(const QWidget* control) {
  const QStyle* style = control->style();
  // A style may return a negative value here. Only a non-negative one is used directly, and the
  // fallback is clamped to zero.
  const int spacing = style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, control);
  if (spacing >= 0) return spacing;
  // A style that spaces by the kinds of the controls.
  return std::max(0, style->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, Qt::Horizontal));
}

}  // namespace

// The measure is chosen by control kind. QPushButton is tested before QAbstractButton because a
// push button is also one. A label with no text asks for nothing.
QSize TextNeed(const QWidget* control, const QStringList& alsoShown) {
  if (const auto* label = qobject_cast<const QLabel*>(control))
    return label->text().isEmpty() ? QSize() : label->sizeHint();  // the caption in the label's font
  if (const auto* button = qobject_cast<const QPushButton*>(control)) return PushButtonNeed(button);
  // A check box or an option button: its indicator and its caption.
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->sizeHint();
  if (const auto* box = qobject_cast<const QLineEdit*>(control)) return BoxNeed(box);
  if (const auto* list = qobject_cast<const QComboBox*>(control)) return ListNeed(list, alsoShown);
  // Any other control yields an empty size, so At keeps its designed rectangle.
  return {};
}

QRect Placer::At(QWidget* control, int left, int top, int width, int height, const QStringList& alsoShown) {
  // The right_ and down_ offsets are pixels added after conversion. Example: left 1110 and top 60
  // with no offsets give x = Px(1110) = 74 and y = Px(60) = 4.
  QRect r(Px(left) + right_, Px(top - originTop_) + down_, Px(width), Px(height));
  // The widget's own minimum size counts as a need too. SameWidth works through this.
  const QSize need = TextNeed(control, alsoShown).expandedTo(control->minimumSize());
  const auto* label = qobject_cast<const QLabel*>(control);
  // A wrapped label with a designed width keeps that width and takes the height heightForWidth
  // gives, never less than designed. With width 0 it is sized like any other control.
  if (label && label->wordWrap() && width > 0)
    r.setHeight(std::max(r.height(), label->heightForWidth(r.width())));
  else
    r.setSize(r.size().expandedTo(need));
  control->setGeometry(r);
  last_ = r;
  // -1 marks a width left to the text, which Next treats as having no designed end.
  lastDesignedRight_ = width > 0 ? left + width : -1;
  lastDesignedWidth_ = Px(width);
  // Designed extents stay in twips and include the originTop_ shift, but not down_ or right_.
  designedExtent_.rx() = std::max(designedExtent_.x(), left + width);
  designedExtent_.ry() = std::max(designedExtent_.y(), top - originTop_ + height);
  extent_.rx() = std::max(extent_.x(), r.x() + r.width());
  extent_.ry() = std::max(extent_.y(), r.y() + r.height());
  // Only controls whose placed size differs from the design feed grownExtent_, which Fit uses as a
  // floor.
  if (r.size() != QSize(Px(width), Px(height))) {
    grownExtent_.rx() = std::max(grownExtent_.x(), r.x() + r.width());
    grownExtent_.ry() = std::max(grownExtent_.y(), r.y() + r.height());
  }
  return r;
}

QRect Placer::AtLowering(QWidget* control, int left, int top, int width, int height) {
  // At has already applied the current down_, so Lower adds only this control's growth. Example: a
  // height designed at 375 twips (25 px) and placed at 40 px lowers later controls by 15.
  const QRect r = At(control, left, top, width, height);
  Lower(r.height() - Px(height));
  return r;
}

QRect Placer::Next(QWidget* control, int left, int top, int width, int height, const QStringList& alsoShown) {
  // The previous rectangle and the designed markers are read here, before At overwrites them.
  const QRect previous = last_;
  const int previousEnd = previous.x() + previous.width();
  const bool designedEnd = lastDesignedRight_ >= 0;
  // A control that grew uses up the room the design left after it: the next
  // one keeps at least the style's spacing from it.
  const bool grew = designedEnd && previous.width() > lastDesignedWidth_;
  // The designed gap in pixels. Example: a previous designed right of 2685 and a left of 2850 give
  // Px(2850) - Px(2685) = 190 - 179 = 11.
  int gap = designedEnd ? std::max(0, Px(left) - Px(lastDesignedRight_)) : 0;
  if (grew) gap = std::max(gap, Spacing(control));
  QRect r = At(control, left, top, width, height, alsoShown);
  int earliest = previousEnd + gap;
  // After a control left to its text, the style's spacing where they would overlap.
  if (!designedEnd && r.x() < previousEnd) earliest = previousEnd + Spacing(control);
  if (r.x() < earliest) {
    r.moveLeft(earliest);
    // The move only ever pushes right. last_ and the pixel extent follow the moved rectangle,
    // while the designed and grown extents keep what At recorded.
    control->setGeometry(r);
    last_ = r;
    extent_.rx() = std::max(extent_.x(), r.x() + r.width());
  }
  return r;
}

void Placer::Fit(int width, int height) {
  // A control designed past the container's edge may stay cut there, but not
  // once it grew for its text.
  const QSize size = QSize(Px(width) + std::max(0, extent_.x() - Px(designedExtent_.x())),
                           Px(height) + std::max(0, extent_.y() - Px(designedExtent_.y())))
                         .expandedTo(QSize(grownExtent_.x(), grownExtent_.y()));
  // Each dimension is the designed size plus however far the reached extent passes the converted
  // designed extent, then at least the grown controls' far edge. Example: 6945 twips is 463 px; a
  // reach of 470 px makes the width 470. A window gets this as a fixed size, while a child
  // container gets it only as a minimum and is then resized to it.
  if (container_->isWindow()) {
    container_->setFixedSize(size);
  } else {
    container_->setMinimumSize(size);
    container_->resize(size);
  }
}

// Each caption pushes the column past its placed right edge by its designed gap. If the caption
// grew beyond its design, the gap is at least the style spacing. The result is 0 when no caption
// reaches past the design.
int ColumnShift(int left, std::initializer_list<Caption> captions, const QWidget* control) {
  int earliest = Px(left);
  for (const Caption& c : captions) {
    const int designedWidth = Px(c.designedRight) - c.placed.x();
    int gap = std::max(0, Px(left) - Px(c.designedRight));
    if (c.placed.width() > designedWidth) gap = std::max(gap, Spacing(control));
    earliest = std::max(earliest, c.placed.x() + c.placed.width() + gap);
  }
  return earliest - Px(left);
}

// Sets only minimum widths; At later widens each caption to this width because the minimum size is
// part of its need.
void SameWidth(std::initializer_list<QWidget*> captions) {
  int widest = 0;
  for (const QWidget* c : captions) widest = std::max(widest, TextNeed(c).width());
  for (QWidget* c : captions) c->setMinimumWidth(widest);
}

// Reads current widths, so the frames must already be placed; the narrower ones are resized at
// once.
void Widen(std::initializer_list<QWidget*> frames) {
  int widest = 0;
  for (const QWidget* f : frames) widest = std::max(widest, f->width());
  for (QWidget* f : frames) {
    f->setMinimumWidth(widest);
    f->resize(widest, f->height());
  }
}

void FitTabs(QTabWidget* tabs, int width, int height) {
  // Each page's minimum comes from its placed children, so the pages must be filled before this
  // call.
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget* page = tabs->widget(i);
    const QRect used = page->childrenRect();
    // As much room right and below as the controls leave left and above.
    page->setMinimumSize(used.right() + 1 + used.left(), used.bottom() + 1 + std::max(0, used.top()));
  }
  // The designed size is only a floor: the tabs never end smaller than their minimum size hint,
  // which takes account of the page minimums set above.
  const QSize size = QSize(Px(width), Px(height)).expandedTo(tabs->minimumSizeHint());
  tabs->setMinimumSize(size);
  tabs->resize(size);
}

}  // namespace velmora::twips
