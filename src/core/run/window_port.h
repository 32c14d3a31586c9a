#pragma once
// What the start of a run, its drivers and pause and resume need of the main
// window: its plot, its labels, its menus, the status square, the one stepper
// timer and the processing of pending events. The window implements it over
// its widgets; tests use a recording fake.

#include <string>
#include <string_view>

#include "app/menu_state.h"
#include "numeric/number_text.h"
#include "view/axes2d.h"
#include "view/camera.h"
#include "view/canvas.h"

namespace velmora {

// The labels on the plot whose captions a run writes.
enum class Caption {
  Label3,  // the real time still to run
  Label4,  // the virtual time
  Posx,    // the viewer position of the 3D view settings
  Posy,
  PosZ,    // shown in 3D runs only
  Tiemp0,  // the titles of Label3 and Label4
  Tiemp1,
};

// A caption that reads a title and then a number in its Spanish form. It is
// turned into text only when it is to be shown: a run writes its read-outs
// after every frame, and the screen shows them at most once per refresh.
struct NumberCaption {
  std::string_view title;  // a text that outlives the caption, such as a literal
  double value = 0;

  std::string Text() const { return std::string(title) + FormatSpanish(value); }
};

// The two rows of tick labels of the 2D axes: `Coordx` beside the vertical
// axis shows world y, `Coordy` under the horizontal axis shows world x.
enum class TickLabelRow { Coordx, Coordy };

class WindowPort {
 public:
  virtual ~WindowPort() = default;

  virtual Canvas& Plot() = 0;
  // The camera of the 3D view settings; the read-outs of every run show its
  // viewer position.
  virtual const Camera3D& Camera() const = 0;
  // `Arreglo3D`: builds the camera from the 3D view settings (the settings
  // dialog's initial values until it is first accepted) and paints the plot
  // and the labels Posx, Posy, PosZ and Label3 in its background colour.
  virtual void Arreglo3D() = 0;
  // `Eixos3D`: draws the projected world axes of the camera on the plot.
  virtual void Eixos3D() = 0;
  // Paints the lines of the last Eixos3D black.
  virtual void EraseAxes3D() = 0;

  virtual void SetCaption(Caption label, const std::string& text) = 0;
  // Shows caption.Text(), formed when the label is next painted at the latest.
  virtual void SetCaption(Caption label, const NumberCaption& caption) = 0;
  virtual void SetMouseReadoutVisible(bool visible) = 0;  // "X = " and "Y = "
  virtual void SetPosZVisible(bool visible) = 0;
  // The background of the labels Posx, Posy, PosZ and Label3.
  virtual void SetReadoutBackground(Rgb colour) = 0;
  // Label `index` (0..18) of a row, placed and shown with `text`.
  virtual void ShowTickLabel(TickLabelRow row, int index, LabelPlace place, float width, const std::string& text) = 0;
  virtual void HideTickLabel(TickLabelRow row, int index) = 0;
  virtual void ResetPanBars() = 0;

  virtual void ApplyMenuEvent(MenuEvent event) = 0;

  // The status square: red running, blue paused, black ended.
  virtual void SetStatusColour(Rgb colour) = 0;
  virtual Rgb StatusColour() const = 0;

  // The stepper timer: one tick after `delayMs` (0: as soon as the event
  // loop allows), armed again by the driver for each next tick.
  virtual void StartTimer(int delayMs) = 0;
  virtual void StopTimer() = 0;

  // Lets the window handle its pending events (keys, clicks, repaints).
  virtual void ProcessEvents() = 0;
};

inline constexpr Rgb kRunningColour = MakeRgb(255, 0, 0);
inline constexpr Rgb kPausedColour = MakeRgb(0, 0, 255);
inline constexpr Rgb kEndedColour = kBlack;

}  // namespace velmora
