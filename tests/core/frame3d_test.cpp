// The frames of 3D runs: projection to pixels, trail points, anaglyph mixing,
// depth-ordered discs, the centre-of-mass mark and the phase plot.

#include "view/frame3d.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/key_handler.h"
#include "view/raster_canvas.h"

namespace velmora {
namespace {

constexpr Rgb kGreen = MakeRgb(0, 255, 0);
constexpr Rgb kYellow = MakeRgb(255, 255, 0);
constexpr Rgb kCyan = MakeRgb(0, 255, 255);

// A point seen from the viewer at the origin looking along +x: u (screen
// right) is -y, w (screen up) is z and the depth d is x.
struct Seen {
  double u, w, d;
  Rgb colour = kGreen;
  double radiofocal = 0;
  double mass = 1;
};

// The camera of the initial 3D settings, with a Focal that keeps the
// arithmetic of the tests exact.
Camera3D AlongX(double focal) {
  Camera3D c = Arreglo3D(View3DSettings{});
  c.Focal = focal;
  return c;
}

SimulationState Bodies(const std::vector<Seen>& bodies, bool trails) {
  SimulationState s;
  int i = 0;
  for (const Seen& b : bodies) {
    BodyRow& row = s.Constantes[++i];
    row[slot::X] = b.d;
    row[slot::Y] = -b.u;
    row[slot::Z] = b.w;
    row[slot::Mass] = b.mass;
    s.Colorcuerpo[i] = b.colour;
    s.Radiofocal[i] = static_cast<float>(b.radiofocal);
  }
  s.Totalcuerpos = static_cast<std::uint8_t>(i);
  s.Tr = trails;
  RecomputeMasses(s);
  ResetDrawingOrder(s);
  return s;
}

void Draw(SimulationState& s, const Camera3D& c, Canvas& canvas, LawType law = kAccelerations) {
  DrawFrame3D(s, c, canvas, law, DisplacementMomentum::RateTimesMass);
}

TEST(Frame3D, TrailPointsProjectToTheirPixelsRoundedHalfToEven) {
  struct Case {
    const char* what;
    double focal;
    Seen body;
    int x, y;
    bool visible;  // set in the body's colour on the plot
  } cases[] = {
      // The initial camera: (2, 1, 0.5) lies a hair left of and above
      // (179.5, 155.25), since its Focal is a little above 359.
      {"known point", 359.00000001611795, {-1, 0.5, 2}, 179, 155, true},
      {"+0.5 goes to the even 360", 2, {1, 1, 4}, 360, 244, true},
      {"-0.5 goes to the even 358, 246.5 to 246", 2, {-1, -3, 4}, 358, 246, true},
      {"+1.5 goes to 360", 2, {3, 0, 4}, 360, 245, true},
      {"top left corner", 2, {-179.5, 122.5, 1}, 0, 0, true},
      {"far corner of the window", 2, {5320.5, -3877.5, 1}, 11000, 8000, false},
      {"left of the window: parked", 2, {-180, 0, 1}, 11000, 8000, false},
      {"below the window: parked", 2, {0, -3878, 1}, 11000, 8000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationState s = Bodies({c.body}, true);
    RasterCanvas canvas;
    Draw(s, AlongX(c.focal), canvas);
    EXPECT_EQ(s.Pixelx[1], c.x);
    EXPECT_EQ(s.Pixely[1], c.y);
    EXPECT_EQ(canvas.Count(kGreen), c.visible ? 1 : 0);
    if (c.visible) {
      EXPECT_EQ(canvas.GetPixel(c.x, c.y), kGreen);
    }
    EXPECT_EQ(s.Derivadax[1], c.body.u);
    EXPECT_EQ(s.Derivaday[1], c.body.w);
    EXPECT_EQ(s.Derivadaz[1], c.body.d);
  }
}

TEST(Frame3D, PointsAtOrBehindTheEyeAreNotDrawnAndKeepTheirPixels) {
  for (const double depth : {0.0, -2.0}) {
    SimulationState s = Bodies({{1, 1, depth}}, true);
    s.Sistema = true;
    s.Pixelx[0] = s.Pixelx[1] = 7;
    s.Pixely[0] = s.Pixely[1] = 8;
    s.Derivadax[1] = 42;
    RasterCanvas canvas;
    Draw(s, AlongX(2), canvas);
    EXPECT_EQ(canvas.Count(kBlack), kPlotWidth * kPlotHeight) << "depth " << depth;
    EXPECT_EQ(s.Pixelx[1], 7);
    EXPECT_EQ(s.Pixely[1], 8);
    EXPECT_EQ(s.Derivadax[1], 42);
    EXPECT_EQ(s.Derivadaz[1], depth);
    EXPECT_EQ(s.Pixelx[0], 7) << "no centre-of-mass mark either";
    EXPECT_EQ(s.Xcm, depth) << "but the centre of mass is recomputed";
  }
}

TEST(Frame3D, CentreOfMassMarkIsAWhitePointOfItsOwn) {
  // Masses 1 and 3 at u = 0 and u = 4: the centre of mass at u = 3, w = 1,
  // depth 4, whose pixel (360.5, 244.5) rounds to (360, 244).
  SimulationState s = Bodies({{0, 1, 4, kGreen, 0, 1}, {4, 1, 4, kYellow, 0, 3}}, true);
  s.Sistema = true;
  RasterCanvas canvas;
  Draw(s, AlongX(2), canvas);
  EXPECT_EQ(s.Xcm, 4);
  EXPECT_EQ(s.Ycm, -3);
  EXPECT_EQ(s.Zcm, 1);
  EXPECT_EQ(s.Pixelx[0], 360);
  EXPECT_EQ(s.Pixely[0], 244);
  EXPECT_EQ(canvas.GetPixel(360, 244), kWhite);
  EXPECT_EQ(canvas.GetPixel(359, 244), kGreen);
  EXPECT_EQ(canvas.GetPixel(361, 244), kYellow);

  // Without mass there is no mark and the centre of mass is not touched.
  SimulationState massless = Bodies({{0, 0, 4, kGreen, 0, 0}}, true);
  massless.Sistema = true;
  massless.Xcm = 42;
  RasterCanvas plot;
  Draw(massless, AlongX(2), plot);
  EXPECT_EQ(massless.Xcm, 42);
  EXPECT_EQ(plot.Count(kWhite), 0);
}

TEST(Frame3D, DiscsArePaintedFromTheFarthestToTheNearest) {
  // Depths 5, 1, 5, 7: the farthest first, equal depths never exchanged
  // with each other (body 3 ends before body 1 through its exchange with 4).
  SimulationState s = Bodies({{0, 0, 5}, {0, 0, 1}, {0, 0, 5}, {0, 0, 7}}, false);
  RasterCanvas canvas;
  Draw(s, AlongX(2), canvas);
  EXPECT_EQ(std::vector<int>(s.Ordencuerpos.begin() + 1, s.Ordencuerpos.begin() + 5), (std::vector<int>{4, 3, 1, 2}));

  // A body whose depth is no number is never exchanged, but the bodies
  // around it still are: depths 1, NaN, 5 give 5, NaN, 1. The next frame
  // finds its order of depth already made and keeps it.
  SimulationState lost = Bodies({{0, 0, 1}, {0, 0, std::numeric_limits<double>::quiet_NaN()}, {0, 0, 5}}, false);
  RasterCanvas lostPlot;
  Draw(lost, AlongX(2), lostPlot);
  EXPECT_EQ(std::vector<int>(lost.Ordencuerpos.begin() + 1, lost.Ordencuerpos.begin() + 4), (std::vector<int>{3, 2, 1}));
  Draw(s, AlongX(2), canvas);
  EXPECT_EQ(std::vector<int>(s.Ordencuerpos.begin() + 1, s.Ordencuerpos.begin() + 5), (std::vector<int>{4, 3, 1, 2}));

  // Two bodies at one depth alone keep their order: the later number is
  // painted last and shows where they meet.
  SimulationState level = Bodies({{0, 0, 3, kYellow, 3}, {0, 0, 3, kCyan, 3}}, false);
  RasterCanvas levelPlot;
  Draw(level, AlongX(2), levelPlot);
  EXPECT_EQ(level.Ordencuerpos[1], 1);
  EXPECT_EQ(level.Ordencuerpos[2], 2);
  EXPECT_EQ(levelPlot.GetPixel(359, 245), kCyan);

  // Two discs on the view axis: the nearer covers the farther, whichever
  // number it has.
  for (const bool nearerFirst : {true, false}) {
    const Seen nearer{0, 0, 2, kYellow, 20};  // radius 10 pixels
    const Seen farther{0, 0, 4, kCyan, 120};  // radius 30 pixels
    SimulationState pair = Bodies(nearerFirst ? std::vector{nearer, farther} : std::vector{farther, nearer}, false);
    RasterCanvas plot;
    Draw(pair, AlongX(2), plot);
    SCOPED_TRACE(nearerFirst ? "nearer is body 1" : "nearer is body 2");
    EXPECT_EQ(plot.GetPixel(359, 245), kYellow);
    EXPECT_EQ(plot.GetPixel(359 + 9, 245), kYellow);
    EXPECT_EQ(plot.GetPixel(359 + 20, 245), kCyan);
    EXPECT_EQ(plot.GetPixel(359 + 31, 245), kBlack);
    EXPECT_EQ(pair.Radiopixel[nearerFirst ? 1 : 2], 10);
    EXPECT_EQ(pair.Radiopixel[nearerFirst ? 2 : 1], 30);
  }
}

TEST(Frame3D, DiscsOfTheLastFrameAreErasedAndBodiesBehindTheEyeLeave) {
  SimulationState s = Bodies({{0, 0, 2, kYellow, 20}}, false);
  RasterCanvas canvas;
  const Camera3D camera = AlongX(2);
  Draw(s, camera, canvas);
  EXPECT_EQ(canvas.GetPixel(359, 245), kYellow);
  EXPECT_TRUE(s.Cuerpovisible[1]);

  s.Constantes[1][slot::Y] = -100;  // u = 100: 100 pixels to the right
  Draw(s, camera, canvas);
  EXPECT_EQ(canvas.GetPixel(359, 245), kBlack) << "the old disc is painted over";
  EXPECT_EQ(canvas.GetPixel(459, 245), kYellow);

  s.Constantes[1][slot::X] = -2;  // behind the eye
  Draw(s, camera, canvas);
  EXPECT_EQ(canvas.Count(kYellow), 0);
  EXPECT_FALSE(s.Cuerpovisible[1]);

  // A centre left of the visibility window gives radius 0, so the disc of a
  // body just beside the plot never reaches into it.
  SimulationState aside = Bodies({{-200, 0, 1, kYellow, 100}}, false);
  RasterCanvas plot;
  Draw(aside, camera, plot);
  EXPECT_EQ(aside.Pixelx[1], -41);
  EXPECT_TRUE(aside.Cuerpovisible[1]);
  EXPECT_EQ(aside.Radiopixel[1], 0);
  EXPECT_EQ(plot.Count(kYellow), 0);
}

TEST(Frame3D, AnaglyphTrailPointsMixWhereTheTwoEyeImagesMeet) {
  View3DSettings settings;
  settings.Gafas = true;
  settings.Redes = 200;
  settings.Greenes = 150;
  settings.Entreojo = -0.2;  // an eye distance of 0.2
  const Camera3D camera = Arreglo3D(settings);
  const Rgb left = MakeRgb(200, 0, 0), right = MakeRgb(0, 0, 150), mix = MakeRgb(200, 0, 150);
  ASSERT_EQ(camera.Colorizquierdo, left);
  ASSERT_EQ(camera.Colorderecho, right);
  ASSERT_EQ(camera.Colormezcla, mix);
  // A point at depth 4 on the view axis: the first eye sees it at (359, 245),
  // the second at column 359 + 0.2 x 359 / 4 = 376.95, drawn at 377.
  struct Case {
    Rgb underFirst, underSecond;
    Rgb first, second;
  } cases[] = {
      {right, kBlack, mix, right},  {mix, kBlack, mix, right},    {left, left, left, mix},
      {kWhite, mix, left, mix},     {kGreen, kWhite, left, right}, {kBlack, right, left, right},
  };
  for (const Case& c : cases) {
    SimulationState s = Bodies({{0, 0, 4, kGreen}}, true);
    RasterCanvas canvas;
    canvas.SetPixel(359, 245, c.underFirst);
    canvas.SetPixel(377, 245, c.underSecond);
    Draw(s, camera, canvas);
    EXPECT_EQ(canvas.GetPixel(359, 245), c.first) << c.underFirst;
    EXPECT_EQ(canvas.GetPixel(377, 245), c.second) << c.underSecond;
    EXPECT_EQ(s.Colorleido, c.underSecond);
    EXPECT_EQ(s.Derivadaz[1], 4) << "both eyes at the same depth here";
  }

  // Both eyes at one place: the second image falls on the first and mixes.
  settings.Entreojo = 0;
  SimulationState s = Bodies({{0, 0, 4, kGreen}}, true);
  RasterCanvas canvas;
  Draw(s, Arreglo3D(settings), canvas);
  EXPECT_EQ(canvas.GetPixel(359, 245), mix);
  EXPECT_EQ(canvas.Count(left) + canvas.Count(right), 0);
}

TEST(Frame3D, AnaglyphDiscsPaintTheSecondEyeOverTheFirst) {
  // The second eye stands 5.4 to the left, so a body on the view axis at
  // depth 4 lands 2.7 columns right of its first image, and a body with
  // u = 5.4 at depth 8 as well. The nearest body of the frame takes that
  // column rounded down (361), any other rounded to the nearest (362).
  Camera3D camera = AlongX(2);
  camera.Gafas3d = true;
  camera.Ojos[2][1] = -5.4;
  camera.Colorizquierdo = MakeRgb(255, 0, 0);
  camera.Colorderecho = MakeRgb(0, 0, 255);
  SimulationState s = Bodies({{0, 0, 4, kGreen, 40}, {5.4, 0, 8, kGreen, 40}}, false);  // radii 10 and 5
  RasterCanvas canvas;
  Draw(s, camera, canvas);
  EXPECT_EQ(s.Pixelx2[1], 361);
  EXPECT_EQ(s.Pixelx2[2], 362);
  EXPECT_EQ(canvas.GetPixel(359 - 9, 245), camera.Colorizquierdo);
  EXPECT_EQ(canvas.GetPixel(359, 245), camera.Colorderecho) << "the second-eye disc covers the first";
  EXPECT_EQ(canvas.GetPixel(361 + 9, 245), camera.Colorderecho);
  EXPECT_EQ(canvas.Count(kGreen), 0) << "discs take the eye colours";

  // The next frame erases both discs of each body.
  s.Constantes[1][slot::X] = s.Constantes[2][slot::X] = -1;
  Draw(s, camera, canvas);
  EXPECT_EQ(canvas.Count(kBlack), kPlotWidth * kPlotHeight);

  // A second eye 4 behind the first sees the bodies at depths 8 and 12:
  // 10.8 / 8 = 1.35 for the nearest (rounded down, 360), 21.6 / 12 = 1.8 for
  // the other (361); the depth scratch ends at the second eye's depth.
  camera.Ojos[2][3] = -4;
  s.Constantes[1][slot::X] = 4, s.Constantes[2][slot::X] = 8;
  Draw(s, camera, canvas);
  EXPECT_EQ(s.Pixelx2[1], 360);
  EXPECT_EQ(s.Pixelx2[2], 361);
  EXPECT_EQ(s.Derivadaz[1], 8);
  EXPECT_EQ(s.Derivadaz[2], 12);
}

TEST(Frame3D, PhasePlotShowsOnlyXAgainstMomentum) {
  // The view -1..1 x -1..1; body 1 at x = 0.5 moving at vx = 0.25 with mass
  // 2; under the trajectory law the momentum comes from the x displacement.
  for (const LawType law : {kAccelerations, kTrajectories}) {
    SimulationState s = Bodies({{0, 0, 0.5, kGreen, 0, 2}}, true);
    s.Constantes[1][slot::Vx] = law == kTrajectories ? 9 : 0.25;
    s.Incrementox[1] = 0.025;
    s.Deltat = 0.1;
    s.Esquinax = -1, s.Esquinay = 1, s.Escalax = 359, s.Escalay = 244.5;
    s.fase = s.Sistema = true;
    Camera3D camera = AlongX(2);
    camera.Gafas3d = true;
    RasterCanvas canvas;
    Draw(s, camera, canvas, law);
    EXPECT_EQ(s.Pixelx[1], 538) << "(0.5 + 1) x 359 = 538.5, to the even 538";
    EXPECT_EQ(s.Pixely[1], 122);  // (1 - 0.5) x 244.5 = 122.25
    EXPECT_EQ(canvas.GetPixel(538, 122), kGreen);
    EXPECT_EQ(canvas.Count(kBlack), kPlotWidth * kPlotHeight - 1) << "nothing else is drawn";
  }
}

}  // namespace
}  // namespace velmora
