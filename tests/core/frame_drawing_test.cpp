#include <gtest/gtest.h>

#include "view/frame2d.h"
#include "view/raster_canvas.h"

namespace velmora {
namespace {

constexpr Rgb kRed = MakeRgb(255, 0, 0);
constexpr Rgb kGreen = MakeRgb(0, 255, 0);

// Two bodies in the default view -1..1 x -1..1 (359 x 244.5 pixels per unit).
SimulationState TwoBodies() {
  SimulationState s;
  s.Totalcuerpos = 2;
  s.Escalax = 359;
  s.Escalay = 244.5;
  s.Esquinax = -1;
  s.Esquinay = 1;
  s.Deltat = 0.5;
  s.Colorcuerpo[1] = kRed;
  s.Colorcuerpo[2] = kGreen;
  s.Radiopixel[1] = s.Radiopixel[2] = 5;
  s.Constantes[1][slot::Mass] = 1;
  s.Constantes[2][slot::Mass] = 3;
  s.Constantes[2][slot::X] = 0.5;  // pixel (538.5 -> 538, 244.5 -> 244)
  s.Masatotal = 4;
  return s;
}

TEST(FrameDrawing, DiscsArePaintedOverAtTheirStoredPixelsBeforeTheNewOnes) {
  SimulationState s = TwoBodies();
  RasterCanvas canvas;
  DrawFrame2D(s, canvas, {}, kAccelerations);
  EXPECT_EQ(s.Pixelx[1], 359);
  EXPECT_EQ(s.Pixely[1], 244);
  EXPECT_EQ(s.Pixelx[2], 538);
  EXPECT_EQ(canvas.GetPixel(359, 244), kRed);
  EXPECT_EQ(canvas.GetPixel(359, 244 + 5), kBlack) << "the rim is black";
  EXPECT_EQ(canvas.GetPixel(538, 246), kGreen);

  // Body 1 moves right; body 2 leaves the drawable range (pixel x below 0).
  s.Constantes[1][slot::X] = 0.1;
  s.Constantes[2][slot::X] = -1.01;
  DrawFrame2D(s, canvas, {}, kAccelerations);
  EXPECT_EQ(canvas.GetPixel(359 - 3, 244), kBlack) << "the old disc is erased";
  EXPECT_EQ(canvas.GetPixel(395, 244), kRed);
  EXPECT_EQ(canvas.GetPixel(538, 246), kBlack);
  EXPECT_EQ(s.Pixelx[2], -4) << "stored although not drawn";
  EXPECT_EQ(canvas.Count(kGreen), 0);
}

TEST(FrameDrawing, TrailsAndTheCentreOfMassMarkStay) {
  SimulationState s = TwoBodies();
  s.Tr = true;
  s.Sistema = true;
  RasterCanvas canvas;
  DrawFrame2D(s, canvas, {}, kAccelerations);
  s.Constantes[1][slot::Y] = 0.5;
  DrawFrame2D(s, canvas, {}, kAccelerations);
  EXPECT_EQ(canvas.GetPixel(359, 244), kRed);
  EXPECT_EQ(canvas.GetPixel(359, 122), kRed);
  EXPECT_EQ(canvas.Count(kRed), 2);
  // Centre of mass: x = 1.5 / 4, y = 0 then 0.125.
  EXPECT_DOUBLE_EQ(s.Xcm, 0.375);
  EXPECT_EQ(canvas.GetPixel(494, 244), kWhite);
  EXPECT_EQ(canvas.GetPixel(494, 214), kWhite);
}

TEST(FrameDrawing, PhasePlotShowsMomentumAgainstX) {
  struct Case {
    LawType law;
    double vx, displacement;
    int row;  // pixel row of body 2's point
  } cases[] = {
      {kAccelerations, 0.1, 0, 171},  // momentum 0.3: (1 - 0.3) x 244.5 = 171.15
      {kVelocities, -0.2, 0, 391},    // momentum -0.6
      {kTrajectories, 5, 0.05, 171},  // momentum 3 x 0.05 / 0.5 = 0.3; vx is not used
  };
  for (const Case& c : cases) {
    SimulationState s = TwoBodies();
    s.fase = true;
    s.Sistema = true;
    s.Constantes[2][slot::Vx] = c.vx;
    s.Incrementox[2] = c.displacement;
    RasterCanvas canvas;
    DrawFrame2D(s, canvas, {}, c.law);
    EXPECT_EQ(s.Pixely[2], c.row) << c.law;
    EXPECT_EQ(canvas.GetPixel(538, c.row), kGreen);
    EXPECT_EQ(canvas.Count(kWhite), 0) << "no centre-of-mass mark in the phase plot";
    EXPECT_EQ(canvas.Count(kGreen), 1) << "a point, no disc";
  }
}

TEST(FrameDrawing, PixelThatDoesNotFitKeepsItsLastValue) {
  SimulationState s = TwoBodies();
  s.Pixelx[1] = 77;
  s.Pixely[1] = 66;
  s.Constantes[1][slot::X] = 1e6;
  RasterCanvas canvas;
  DrawFrame2D(s, canvas, {}, kAccelerations);
  EXPECT_EQ(s.Pixelx[1], 77);
  EXPECT_EQ(s.Pixely[1], 244);
  EXPECT_EQ(canvas.GetPixel(77, 244), kRed) << "drawn at the pixel it kept";
}

TEST(FrameDrawing, MovingFramesDrawRelativeToTheReferencePoint) {
  struct Case {
    Frame frame;
    int body1X, body2X;  // pixel columns of the bodies
    bool mark;           // a white centre-of-mass mark
  } cases[] = {
      // Centre of mass at x = 0.375 drawn at Desplazx = 100.
      {{FrameKind::CentreOfMass, 0}, 100 - 135, 100 + 45, false},  // -134.6 and 44.9
      // Body 2 drawn at Desplazx.
      {{FrameKind::MovingWithBody, 2}, 100 - 180, 100, true},      // -179.5 rounds to even
  };
  for (const Case& c : cases) {
    SimulationState s = TwoBodies();
    s.Sistema = true;
    s.Desplazx = 100;
    s.Desplazy = 50;
    RasterCanvas canvas;
    DrawFrame2D(s, canvas, c.frame, kAccelerations);
    EXPECT_EQ(s.Pixelx[1], c.body1X);
    EXPECT_EQ(s.Pixelx[2], c.body2X);
    EXPECT_EQ(s.Pixely[2], 50);
    EXPECT_EQ(canvas.GetPixel(c.body2X, 50), kGreen);
    EXPECT_EQ(canvas.Count(kWhite) > 0, c.mark);
  }
}

// A disc far larger than the plot fills it, and the next frames erase it,
// whatever its pixel radius and however far from the plot its stored pixel
// lies: 29993 pixels (radius 99.4 in this view of width 2), 1.5e9 (5e6),
// more than an int holds (1e7), or more than a 64-bit one does (1e30).
TEST(FrameDrawing, AHugeDiscFillsThePlotAndIsErased) {
  for (const double radius : {99.4, 5e6, 1e7, 1e30}) {
    SCOPED_TRACE(radius);
    SimulationState s = TwoBodies();
    s.Totalcuerpos = 1;
    s.Constantes[1][slot::Radius] = radius;
    SetDiscRadius(s, 1);
    RasterCanvas canvas;
    DrawFrame2D(s, canvas, {}, kAccelerations);
    EXPECT_EQ(canvas.Count(kRed), kPlotWidth * kPlotHeight);

    s.Constantes[1][slot::X] = -60;  // out of the drawable window: not drawn again
    DrawFrame2D(s, canvas, {}, kAccelerations);
    EXPECT_EQ(canvas.Count(kBlack), kPlotWidth * kPlotHeight);
    EXPECT_EQ(s.Pixelx[1], -21181);

    canvas.Clear(kWhite);  // the erase at the stored pixel, 21540 pixels left of the plot
    DrawFrame2D(s, canvas, {}, kAccelerations);
    EXPECT_EQ(canvas.Count(kBlack), kPlotWidth * kPlotHeight);
  }
}

// A body of radius 99.4 far left of the plot is erased over the whole plot at
// every frame, centre-of-mass mark and other discs included: of the mark's
// trail only the last point stays.
TEST(FrameDrawing, AFarHugeDiscErasesTheCentreOfMassTrailAtEveryFrame) {
  SimulationState s = TwoBodies();
  s.Totalcuerpos = 3;
  s.Sistema = true;
  s.Constantes[3][slot::X] = -60;
  s.Constantes[3][slot::Radius] = 99.4;
  SetDiscRadius(s, 3);
  RasterCanvas canvas;
  for (int frame = 1; frame <= 10; ++frame) {
    s.Constantes[1][slot::Y] = s.Constantes[2][slot::Y] = 0.05 * frame;
    DrawFrame2D(s, canvas, {}, kAccelerations);
  }
  EXPECT_EQ(s.Pixelx[3], -21181);
  EXPECT_EQ(canvas.Count(kWhite), 1);
  EXPECT_EQ(canvas.GetPixel(494, 122), kWhite) << "the mark of the last frame, at (0.375, 0.5)";
  EXPECT_EQ(canvas.GetPixel(359, 122), kRed);
  EXPECT_EQ(canvas.Count(kRed), canvas.Count(kGreen));
}

}  // namespace
}  // namespace velmora
