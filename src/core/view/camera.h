#pragma once
// The 3D camera: the settings the 3D view settings dialog holds, the camera
// that `Arreglo3D` builds from them, the perspective projection and the 3D
// axes that `Eixos3D` draws. Pure functions; drawing goes through Canvas.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "view/canvas.h"

namespace velmora {

// The public values of the 3D view settings dialog. They start as the
// dialog's initial values, so a 3D run before the first acceptance projects
// from the origin along +x with an angle of 45 degrees.
struct View3DSettings {
  double X0 = 0, Y0 = 0, Z0 = 0;                  // viewer position
  double DireccX = 1, DireccY = 0, DireccZ = 0;  // view direction, unit after an acceptance
  bool Gafas = false;                            // anaglyph pair
  std::uint8_t Redes = 255;                      // first-eye (red) brightness
  std::uint8_t Greenes = 255;                    // second-eye brightness, drawn in blue
  double Grado = 45;                             // degrees from the view axis to the plot's side edge
  double Entreojo = 0;                           // eye distance, stored negated

  bool operator==(const View3DSettings&) const = default;
};

// The acceptance of the dialog: the direction is divided by its length, the
// eye distance is stored negated, the glasses and the angle are taken. A step
// that cannot be done (a zero direction, a text that is no number) leaves its
// values as they were. Texts are read as the user types them (D4 forms).
void AcceptView3DSettings(View3DSettings& settings, std::string_view eyeDistanceText, bool glasses,
                          std::string_view angleText);

inline constexpr double kPlotCentreX = 359;
inline constexpr double kPlotCentreY = 245;

// The camera of the main window. Index 0 of every row and column is unused,
// so the elements keep the numbering of rows 1..3 and components 1..3.
struct Camera3D {
  bool Gafas3d = false;
  double Observadorx = 0, Observadory = 0, Observadorz = 0;
  double Distanciaojos = 0;  // copy of Entreojo
  Rgb Colorizquierdo = 0;    // first eye: RGB(Redes, 0, 0)
  Rgb Colorderecho = 0;      // second eye: RGB(0, 0, Greenes)
  Rgb Colormezcla = 0;       // where both meet: RGB(Redes, 0, Greenes)
  Rgb Colorfondo = kBlack;   // background of the 3D view
  // Rows: 1 screen right, 2 screen up, 3 view direction.
  double Matrizvista[4][4] = {};
  // Row 1: the first eye in camera coordinates; row 2: the second eye's offset.
  double Ojos[3][4] = {};
  double Focal = 0;  // pixels from the centre of a point at Grado degrees
};

// Builds the camera from the settings. Nothing is normalised here.
Camera3D Arreglo3D(const View3DSettings& settings);

// Arreglo3D's repaint of the plot: the whole plot in the background colour.
void PaintBackground3D(const Camera3D& camera, Canvas& canvas);

// A world point seen from the first eye: screen-right, screen-up and depth.
struct EyeCoordinates {
  double h = 0, v = 0, d = 0;
};
EyeCoordinates ToEyeCoordinates(const Camera3D& camera, double x, double y, double z);

// The pixels of a point: first eye (x, y), second eye x2 (its y is the first
// eye's). No test of the depth: a point at the eye's depth gives no finite
// pixel, one behind the eye is projected through the centre.
struct ScreenPoint {
  double x = 0, y = 0, x2 = 0;
};
ScreenPoint Project(const Camera3D& camera, const EyeCoordinates& p);

// One drawn line, in plot pixels.
struct AxisLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// What `Eixos3D` drew, so that the resume of a run can paint it black again:
// per axis x, y, z (index 1..3) the first-eye line and, with glasses, the
// second-eye line. An axis part at or behind an eye is not drawn: a line that
// crosses the eye's plane is cut there and runs out of the plot; one wholly at
// or behind it is absent, and so is an axis that runs through the eye or lies
// within rounding of its plane.
struct Axes3D {
  std::array<std::optional<AxisLine>, 4> Ejes;
  std::array<std::optional<AxisLine>, 4> Ejesderecho;
};

inline constexpr Rgb kAxisColours[4] = {kBlack, MakeRgb(255, 0, 0), MakeRgb(0, 255, 0), MakeRgb(0, 0, 255)};

// Draws the world axes from coordinate `xmx` to coordinate `ymn` on each axis:
// in the axis colour, and with glasses again in the first-eye colour and at
// the second eye's position in the second-eye colour.
Axes3D Eixos3D(const Camera3D& camera, double xmx, double ymn, Canvas& canvas, int lineWidth = 1);

// Paints every line of an earlier Eixos3D black.
void EraseAxes3D(const Axes3D& axes, Canvas& canvas, int lineWidth = 1);

}  // namespace velmora
