#pragma once
// Windows laid out as their forms are designed, in twips: 15 twips are one
// pixel. A control keeps its designed rectangle unless its own text needs
// more room in the font it is drawn with; a container keeps its designed size
// unless its controls grew past their design, and then grows by just as much,
// and at least so far that every control that grew lies inside it.

#include <QRect>
#include <QStringList>
#include <initializer_list>

class QTabWidget;
class QWidget;

namespace velmora::twips {

// Rounded to the nearest pixel, halves away from zero.
constexpr int Px(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((7 - twips) / 15); }

// The room that a control's text needs in its font: a label's or a button's
// caption with the style's frame, a box's text, the longest entry of a list
// or of `alsoShown` (texts the control is given later). Zero for a control
// without text, which keeps its designed size.
QSize TextNeed(const QWidget* control, const QStringList& alsoShown = {});

// Places the controls of one container.
class Placer {
 public:
  // `originTop` (twips) is where the container's own area starts in the
  // design's coordinates: a tab page starts below the tabs.
  explicit Placer(QWidget* container, int originTop = 0) : container_(container), originTop_(originTop) {}

  // Places `control` at the designed rectangle (twips), grown where its text
  // needs more; a width or height of 0 is left to the text. A word-wrapped
  // label keeps its width and grows in height only.
  QRect At(QWidget* control, int left, int top, int width, int height, const QStringList& alsoShown = {});
  // The same for the next control on the line of the one placed last: it
  // keeps its designed distance from it, should that one have grown (from
  // one whose size the design leaves to its text, it only never overlaps).
  QRect Next(QWidget* control, int left, int top, int width, int height, const QStringList& alsoShown = {});
  // Places `control` as At does; as much as it grew in height lowers the
  // controls placed after it (a wrapped text, a tabbed control).
  QRect AtLowering(QWidget* control, int left, int top, int width, int height);
  // Later controls stand lower by `pixels` (a control above them grew).
  void Lower(int pixels) { down_ += pixels; }
  // Controls placed from now on stand `pixels` right of their design (a
  // caption before them grew); 0 ends that.
  void ShiftRight(int pixels) { right_ = pixels; }

  // Gives the container its designed size, grown by as much as its controls
  // reach past their designed extent.
  void Fit(int width, int height);

 private:
  QWidget* container_;
  int originTop_;
  int down_ = 0;
  int right_ = 0;
  QRect last_;
  int lastDesignedRight_ = 0;  // twips
  int lastDesignedWidth_ = 0;  // pixels
  QPoint designedExtent_;      // twips
  QPoint extent_;              // pixels
  QPoint grownExtent_;         // pixels, of the controls that grew
};

// A placed caption and the right end that the design gives it (twips).
struct Caption {
  QRect placed;
  int designedRight;
};
// How far (pixels) a column of controls designed at `left` after the
// captions of its rows moves right so that the widest caption fits; the
// column stays straight.
int ColumnShift(int left, std::initializer_list<Caption> captions, const QWidget* control);

// Captions of one column take the width of the widest, so that the boxes
// placed after them line up; call before placing them.
void SameWidth(std::initializer_list<QWidget*> captions);
// Frames of one column, placed, take the width of the widest.
void Widen(std::initializer_list<QWidget*> frames);

// A tabbed control of its designed size, grown to hold its pages' controls.
void FitTabs(QTabWidget* tabs, int width, int height);

}  // namespace velmora::twips
