/*
 * Checks the 3D camera built by Arreglo3D from View3DSettings. The tests read back the camera's
 * view-matrix rows, eye positions, focal length, viewer and colours. Project takes the output of
 * ToEyeCoordinates and maps a world point to screen x and y, plus x2 for the second eye. Eixos3D
 * draws the axes on a Canvas and returns the Axes3D that EraseAxes3D later repaints in black.
 * AcceptView3DSettings reads the dialog's texts into the settings. The camera's arrays are read at
 * indices 1 to 3 and index 0 is never checked.
 */
#include "view/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {
namespace {

struct Vec {
  double x, y, z;
};

// The eye distance is stored negated in Entreojo, so Looking(d, 1) gives Entreojo -1, which is the
// value the "eye distance 1" rows expect.
View3DSettings Looking(Vec direction, double eyeDistance = 0, double angle = 45) {
  View3DSettings s;
  s.DireccX = direction.x;
  s.DireccY = direction.y;
  s.DireccZ = direction.z;
  s.Entreojo = -eyeDistance;
  s.Grado = angle;
  return s;
}

// Checks only entries 1 to 3, because the camera's rows are used from index 1.
void ExpectRow(const double (&row)[4], Vec expected, const char* what) {
  EXPECT_NEAR(row[1], expected.x, 1e-15) << what;
  EXPECT_NEAR(row[2], expected.y, 1e-15) << what;
  EXPECT_NEAR(row[3], expected.z, 1e-15) << what;
}

TEST(Camera, RowsEyesAndFocalOfTheCamera) {
  struct Case {
    const char* what;
    View3DSettings settings;
    Vec right, up, view;
    Vec secondEye;  // Ojos row 2
  };
  // The rows run right, up, view. Looking along +x puts right at -y and up at +z, and turning to
  // (0.6, 0.8, 0) gives right (0.8, -0.6, 0). A zero direction keeps right at +x and leaves up and
  // view zero.
  const Case cases[] = {
      {"along +x", Looking({1, 0, 0}), {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}},
      {"looking up", Looking({0, 0, 1}), {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0}},
      {"looking down", Looking({0, 0, -1}), {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 0}},
      {"turned in the plane", Looking({0.6, 0.8, 0}), {0.8, -0.6, 0}, {0, 0, 1}, {0.6, 0.8, 0}, {0, 0, 0}},
      {"tilted up: drawn at 0.6", Looking({0, 0.6, 0.8}), {0.6, 0, 0}, {0, -0.48, 0.36}, {0, 0.6, 0.8}, {0, 0, 0}},
      {"eye distance 1", Looking({1, 0, 0}, 1), {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}},
      {"zero direction", Looking({0, 0, 0}), {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  // Focal depends only on the angle, so every case, whatever its direction or eye distance,
  // expects the exact 45-degree value.
  for (const Case& c : cases) {
    const Camera3D camera = Arreglo3D(c.settings);
    ExpectRow(camera.Matrizvista[1], c.right, c.what);
    ExpectRow(camera.Matrizvista[2], c.up, c.what);
    ExpectRow(camera.Matrizvista[3], c.view, c.what);
    ExpectRow(camera.Ojos[1], {0, 0, 0}, c.what);
    ExpectRow(camera.Ojos[2], c.secondEye, c.what);
    EXPECT_EQ(camera.Focal, 359.00000001611795) << c.what;
  }
}

TEST(Camera, FocalFollowsTheAngle) {
  struct Case {
    double angle;
    double focal;
  };
  // The values fit 359 over the tangent of the angle: 45 gives about 359, 135 about -359, and 90,
  // with its huge tangent, almost 0.
  const Case cases[] = {
      {45, 359.00000001611795},  // the camera's pi makes it a little more than 359
      {90, 1.611787658894441e-08},
      {0, 0},  // no tangent to divide by: Focal keeps the angle
      {135, -358.9999999516464},
  };
  for (const Case& c : cases) EXPECT_NEAR(Arreglo3D(Looking({1, 0, 0}, 0, c.angle)).Focal, c.focal, 1e-12) << c.angle;
}

// Redes sets the red channel of the left colour and Greenes the blue channel of the right colour.
// The mixed colour carries both, and the background stays black even with glasses.
TEST(Camera, SettingsAndColoursAreCopied) {
  View3DSettings s = Looking({1, 0, 0}, 2);
  s.X0 = 1, s.Y0 = 2, s.Z0 = 3;
  s.Gafas = true;
  s.Redes = 200;
  s.Greenes = 100;
  const Camera3D c = Arreglo3D(s);
  EXPECT_TRUE(c.Gafas3d);
  EXPECT_EQ(c.Observadorx, 1);
  EXPECT_EQ(c.Observadory, 2);
  EXPECT_EQ(c.Observadorz, 3);
  // The stored sign is copied as is: Entreojo is -2 here, so Distanciaojos is -2.
  EXPECT_EQ(c.Distanciaojos, -2);
  EXPECT_EQ(c.Colorizquierdo, MakeRgb(200, 0, 0));
  EXPECT_EQ(c.Colorderecho, MakeRgb(0, 0, 100));
  EXPECT_EQ(c.Colormezcla, MakeRgb(200, 0, 100));
  EXPECT_EQ(c.Colorfondo, kBlack);
  // The first eye in camera coordinates: (1,2,3) against the rows right, up, view.
  ExpectRow(c.Ojos[1], {-2, 3, 1}, "first eye");
}

TEST(Camera, ProjectionOfAPointForBothEyes) {
  struct Case {
    const char* what;
    View3DSettings settings;
    Vec point;
    double x, y, x2;
  };
  View3DSettings behind = Looking({1, 0, 0});
  behind.X0 = -2;
  // Traced: looking along +x from the origin, (2, 1, 0.5) has depth 2, right -1 and up 0.5, and
  // the numbers fit a centre at (359, 245). So x = 359 + 359 * -1 / 2 = 179.5 and y = 245 - 359 *
  // 0.5 / 2 = 155.25. The second eye adds its distance to the right coordinate, giving 359 + 359 *
  // 0 / 2 = 359. Moving the viewer to x = -2 makes the depth 4, giving 269.25 and 200.125.
  const Case cases[] = {
      {"the first eye", Looking({1, 0, 0}), {2, 1, 0.5}, 179.5, 155.25, 179.5},
      {"the second eye one unit to the left", Looking({1, 0, 0}, 1), {2, 1, 0.5}, 179.5, 155.25, 359},
      {"viewer moved back", behind, {2, 1, 0.5}, 269.25, 200.125, 269.25},
  };
  for (const Case& c : cases) {
    const Camera3D camera = Arreglo3D(c.settings);
    const ScreenPoint p = Project(camera, ToEyeCoordinates(camera, c.point.x, c.point.y, c.point.z));
    EXPECT_NEAR(p.x, c.x, 1e-7) << c.what;
    EXPECT_NEAR(p.y, c.y, 1e-7) << c.what;
    EXPECT_NEAR(p.x2, c.x2, 1e-7) << c.what;
  }
}

TEST(Camera, AcceptanceNormalisesAndKeepsWhatCannotBeTaken) {
  struct Case {
    const char* what;
    Vec direction;
    const char* eyes;
    bool glasses;
    const char* angle;
    Vec expected;
    double Entreojo, Grado;
  };
  // The eye text is negated into Entreojo, read with a comma or a point. A non-zero direction is
  // scaled to length 1, so (0, 3, 4) becomes (0, 0.6, 0.8). Empty texts and a zero direction leave
  // the earlier values, while the glasses flag is always taken.
  const Case cases[] = {
      {"initial values", {1, 0, 0}, "0", false, "45", {1, 0, 0}, -0.0, 45},
      {"a direction to normalise", {0, 3, 4}, "5", true, "30", {0, 0.6, 0.8}, -5, 30},
      {"decimal comma or point", {1, 1, 0}, "0,5", false, "22.5", {M_SQRT1_2, M_SQRT1_2, 0}, -0.5, 22.5},
      {"nothing to take", {0, 0, 0}, "", false, "", {0, 0, 0}, 7, 60},
  };
  for (const Case& c : cases) {
    View3DSettings s;
    s.DireccX = c.direction.x, s.DireccY = c.direction.y, s.DireccZ = c.direction.z;
    // Values other than the defaults show when an empty text leaves a field untouched.
    s.Entreojo = 7;
    s.Grado = 60;
    AcceptView3DSettings(s, c.eyes, c.glasses, c.angle);
    EXPECT_NEAR(s.DireccX, c.expected.x, 1e-15) << c.what;
    EXPECT_NEAR(s.DireccY, c.expected.y, 1e-15) << c.what;
    EXPECT_NEAR(s.DireccZ, c.expected.z, 1e-15) << c.what;
    EXPECT_EQ(s.Entreojo, c.Entreojo) << c.what;
    EXPECT_EQ(s.Grado, c.Grado) << c.what;
    EXPECT_EQ(s.Gafas, c.glasses) << c.what;
  }
}

TEST(Camera, AcceptanceWorksOnTheStoredComponents) {
  View3DSettings s;
  s.DireccX = 3, s.DireccY = 4, s.DireccZ = 0;
  AcceptView3DSettings(s, "0", false, "45");
  // The first call stored (0.6, 0.8, 0); zeroing y leaves (0.6, 0, 0), which normalises to (1, 0,
  // 0) from the stored values, not from the original 3 and 4.
  s.DireccY = 0;  // typing 0 in the y box
  AcceptView3DSettings(s, "0", false, "45");
  EXPECT_EQ(s.DireccX, 1);
  EXPECT_EQ(s.DireccY, 0);
}

TEST(Camera, DefaultsBeforeTheFirstAcceptanceProjectSensibly) {
  // Default settings, never accepted, must still give a forward view row, a positive focal length
  // and a red left colour.
  const Camera3D camera = Arreglo3D(View3DSettings{});
  EXPECT_GT(camera.Focal, 358);
  EXPECT_EQ(camera.Matrizvista[3][1], 1);
  EXPECT_EQ(camera.Colorizquierdo, MakeRgb(255, 0, 0));
  EXPECT_FALSE(camera.Gafas3d);
}

// Records what is drawn.
class LineRecorder final : public Canvas {
 public:
  // One Line call: its two ends in drawing order and its colour; the width argument is not kept.
  struct Drawn {
    int x1, y1, x2, y2;
    Rgb colour;
  };
  std::vector<Drawn> lines;
  // One entry per Clear call, so a test can count how often the background was painted.
  std::vector<Rgb> clears;

  void Clear(Rgb colour) override { clears.push_back(colour); }
  void SetPixel(int, int, Rgb) override {}
  Rgb GetPixel(int, int) const override { return kBlack; }
  void Line(int x1, int y1, int x2, int y2, Rgb colour, int) override { lines.push_back({x1, y1, x2, y2, colour}); }
  void FilledCircle(int, int, int, Rgb, Rgb) override {}
};

constexpr Rgb kRed = MakeRgb(255, 0, 0), kGreen = MakeRgb(0, 255, 0), kBlue = MakeRgb(0, 0, 255);

// Ends are compared in order, so the same segment drawn the other way round does not match.
bool SameLine(const LineRecorder::Drawn& a, const LineRecorder::Drawn& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.colour == b.colour;
}

TEST(Camera, AxesInFrontOfTheViewer) {
  View3DSettings s;
  s.X0 = -5;
  LineRecorder canvas;
  // Each axis runs from the first number, 1, to the second, -1, at depth 5. The y ends project to
  // 359 ∓ 359/5, rounded to 287 and 431, and the z ends to 245 ∓ 71.8, rounded to 173 and 317.
  const Axes3D axes = Eixos3D(Arreglo3D(s), 1, -1, canvas);
  // x runs along the view through the eye: no picture; y across, z up; ends at depth 5.
  const LineRecorder::Drawn expected[] = {{287, 245, 431, 245, kGreen}, {359, 173, 359, 317, kBlue}};
  ASSERT_EQ(canvas.lines.size(), 2u);
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(SameLine(canvas.lines[k], expected[k])) << k;
  EXPECT_FALSE(axes.Ejes[1]);
  EXPECT_FALSE(axes.Ejesderecho[1] || axes.Ejesderecho[2] || axes.Ejesderecho[3]);

  // EraseAxes3D works only from the returned Axes3D and repaints each drawn axis at the same ends
  // in black.
  LineRecorder erased;
  EraseAxes3D(axes, erased);
  ASSERT_EQ(erased.lines.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    LineRecorder::Drawn black = expected[k];
    black.colour = kBlack;
    EXPECT_TRUE(SameLine(erased.lines[k], black)) << k;
  }
}

TEST(Camera, AxesWithGlassesAreOverdrawnAndRepeatedForTheSecondEye) {
  View3DSettings s;
  s.X0 = -5;
  s.Z0 = 0.5;  // off the x axis, which would have no picture
  s.Gafas = true;
  s.Entreojo = -1;
  s.Redes = 200;
  s.Greenes = 150;
  LineRecorder canvas;
  Eixos3D(Arreglo3D(s), 1, -1, canvas);
  // Three lines per axis: the axis colour, the same segment overdrawn in the left colour, then the
  // second eye's segment in the right colour.
  ASSERT_EQ(canvas.lines.size(), 9u);
  const Rgb left = MakeRgb(200, 0, 0), right = MakeRgb(0, 0, 150);
  const Rgb axisColours[] = {kRed, kGreen, kBlue};
  for (int a = 0; a < 3; ++a) {
    const auto& axis = canvas.lines[3 * a];
    const auto& over = canvas.lines[3 * a + 1];
    const auto& second = canvas.lines[3 * a + 2];
    EXPECT_EQ(axis.colour, axisColours[a]);
    EXPECT_TRUE(SameLine(over, {axis.x1, axis.y1, axis.x2, axis.y2, left})) << a;
    EXPECT_EQ(second.colour, right);
    // The second eye is shifted only sideways, so its y ends equal the first eye's.
    EXPECT_EQ(second.y1, axis.y1);
    EXPECT_EQ(second.y2, axis.y2);
  }
  // The second eye stands one unit to the screen left: the y axis, at depth 5,
  // shifts right by 359 / 5.
  EXPECT_EQ(canvas.lines[5].x1, 359);
  // The y axis end at y = +1 has right -1, shifted to 0, giving x1 = 359. The end at -1 has right
  // 1, shifted to 2, giving 359 + 718/5 = 502.6, rounded to 503.
  EXPECT_EQ(canvas.lines[5].x2, 503);
}

TEST(Camera, AxisEndsAtOrBehindTheEyeAreNeverDrawnFromStalePoints) {
  struct Case {
    const char* what;
    Vec viewer;
    std::vector<LineRecorder::Drawn> lines;
  };
  const Case cases[] = {
      // y and z lie in the eye's plane; x passes through the eye.
      {"viewer on the axes", {0, 0, 0}, {}},
      // x runs from in front of the eye to behind it: only the front part shows,
      // from (1,0,0) straight down and out of the plot, never up through the centre.
      {"viewer above the x axis", {0, 0, 0.5}, {{359, 425, 359, 978, kRed}}},
      {"everything behind", {5, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    View3DSettings s;
    s.X0 = c.viewer.x, s.Y0 = c.viewer.y, s.Z0 = c.viewer.z;
    LineRecorder canvas;
    const Axes3D axes = Eixos3D(Arreglo3D(s), 1, -1, canvas);
    ASSERT_EQ(canvas.lines.size(), c.lines.size()) << c.what;
    for (size_t k = 0; k < c.lines.size(); ++k) {
      const auto& l = canvas.lines[k];
      EXPECT_TRUE(SameLine(l, c.lines[k])) << c.what << ": " << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    }
    // Erasing must repaint exactly what was drawn, including nothing when no axis was drawn.
    LineRecorder erased;
    EraseAxes3D(axes, erased);
    EXPECT_EQ(erased.lines.size(), c.lines.size()) << c.what;
  }
}

TEST(Camera, AnAxisThroughTheViewerOrWithinRoundingOfItsPlaneIsNotDrawn) {
  // Seen from a point on it an axis is one point, and from within its plane a
  // point at infinity: rounding alone would give such a picture a direction.
  struct Case {
    const char* what;
    Vec viewer, direction;
    int axis;  // the axis without a picture; the others are drawn
  };
  const Case cases[] = {
      {"on the x axis, looking back along it", {5, 0, 0}, {-1, 0, 0}, 1},
      {"on the x axis, looking aslant", {1, 0, 0}, {-1, -1, -1}, 1},
      {"on the z axis, looking down aslant", {0, 0, 3}, {1, 2, -2}, 3},
      {"z in the viewer's plane", {4, -3, 0}, {3, 4, 0}, 3},
  };
  for (const Case& c : cases) {
    View3DSettings s = Looking(c.direction);
    s.X0 = c.viewer.x, s.Y0 = c.viewer.y, s.Z0 = c.viewer.z;
    // Normalises the direction before the camera is built, as the dialog would; the axes run from
    // 10 to -10.
    AcceptView3DSettings(s, "0", false, "45");
    LineRecorder canvas;
    const Axes3D axes = Eixos3D(Arreglo3D(s), 10, -10, canvas);
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(axes.Ejes[a].has_value(), a != c.axis) << c.what << ", axis " << a;
    // kAxisColours is indexed by axis number from 1, like Ejes.
    const Rgb missing = kAxisColours[c.axis];
    EXPECT_FALSE(std::any_of(canvas.lines.begin(), canvas.lines.end(),
                             [&](const LineRecorder::Drawn& l) { return l.colour == missing; }))
        << c.what;
  }
}

TEST(Camera, BackgroundIsPaintedBlack) {
  LineRecorder canvas;
  View3DSettings s;
  s.Gafas = true;
  // Glasses are on, yet the single clear is still black.
  PaintBackground3D(Arreglo3D(s), canvas);
  ASSERT_EQ(canvas.clears.size(), 1u);
  EXPECT_EQ(canvas.clears[0], kBlack);
}

}  // namespace
}  // namespace velmora
