#include <gtest/gtest.h>

#include "view/axes2d.h"
#include "view/raster_canvas.h"
#include "view/readout2d.h"

namespace velmora {
namespace {

// The state a fixed-frame run with the view -1..1 in x and y leaves behind.
SimulationState AfterRun() {
  SimulationState s;
  s.Escalax = 359;
  s.Escalay = 244.5;
  s.Esquinax = -1;
  s.Esquinay = 1;
  s.Desplazx = 100;
  s.Desplazy = 50;
  s.Xcm = 10;
  s.Ycm = 20;
  s.Conquecuerposemueve = 2;
  s.Constantes[2][slot::X] = -5;
  s.Constantes[2][slot::Y] = 7;
  return s;
}

TEST(ReadOut, CornersOfThePlotInEachFrame) {
  enum Frame { Fixed, CentreOfMass, Body, Both };
  struct Case {
    Frame frame;
    float X, Y;
    const char* x;
    const char* y;
  };
  const Case cases[] = {
      {Fixed, 0, 0, "-1", "1"},
      {Fixed, 359, 244.5f, "0", "0"},
      {Fixed, 718, 489, "1", "-1"},
      {Fixed, 718, 0, "1", "1"},
      // (X - 100) / 359 + 10, (50 - Y) / 244.5 + 20
      {CentreOfMass, 100, 50, "10", "20"},
      {CentreOfMass, 459, 294.5f, "11", "19"},
      {CentreOfMass, 0, 489, "9,72144846796657", "18,2044989775051"},
      // the same around body 2 at (-5, 7)
      {Body, 100, 50, "-5", "7"},
      {Body, 818, 539, "-3", "5"},
      // the centre of mass wins over the moving body
      {Both, 100, 50, "10", "20"},
  };
  for (const Case& c : cases) {
    SimulationState s = AfterRun();
    s.CM = c.frame == CentreOfMass || c.frame == Both;
    s.Semueveconcuerpo = c.frame == Body || c.frame == Both;
    ReadOut r;
    UpdateReadOut(s, c.X, c.Y, r);
    EXPECT_EQ(r.Lecturax, c.x) << c.frame << " at " << c.X << "," << c.Y;
    EXPECT_EQ(r.Lecturay, c.y) << c.frame << " at " << c.X << "," << c.Y;
  }
}

TEST(ReadOut, FailuresKeepTheLastText) {
  SimulationState before;  // no run yet: both scales are 0
  ReadOut r;
  UpdateReadOut(before, 10, 10, r);
  EXPECT_EQ(ReadOutCaptionX(r), "X = ");
  EXPECT_EQ(ReadOutCaptionY(r), "Y = ");

  SimulationState s = AfterRun();
  UpdateReadOut(s, 0, 0, r);
  s.Semueveconcuerpo = true;
  s.Conquecuerposemueve = 51;  // past the table
  UpdateReadOut(s, 359, 244.5f, r);
  EXPECT_EQ(ReadOutCaptionX(r), "X = -1");
  EXPECT_EQ(ReadOutCaptionY(r), "Y = 1");

  s = AfterRun();
  s.Escalay = 0;  // one coordinate fails, the other goes on
  UpdateReadOut(s, 359, 0, r);
  EXPECT_EQ(r.Lecturax, "0");
  EXPECT_EQ(r.Lecturay, "1");
}

TEST(Axes2D, TickAndLabelGeometry) {
  EXPECT_FLOAT_EQ(CoordxPlace(1).top, 19.45f);
  EXPECT_FLOAT_EQ(CoordyPlace(1).left, 30.9f);
  EXPECT_FLOAT_EQ(CoordxPlace(19).top, 459.55f);
  EXPECT_FLOAT_EQ(CoordyPlace(19).left, 677.1f);
  EXPECT_EQ(CoordxPlace(7).left, 367);
  EXPECT_EQ(CoordyPlace(7).top, 255);
  const Segment v = VerticalAxisTick(20), h = HorizontalAxisTick(20);
  EXPECT_FLOAT_EQ(v.y1, 489);
  EXPECT_FLOAT_EQ(v.x2, 365);
  EXPECT_FLOAT_EQ(h.x1, 718);
  EXPECT_FLOAT_EQ(h.y2, 253);
}

TEST(Axes2D, EraseCoversTheDrawnAxesOnly) {
  RasterCanvas canvas;
  auto drawAll = [&](Rgb c) {
    DrawSegment(canvas, HorizontalAxis(), c);
    DrawSegment(canvas, VerticalAxis(), c);
    for (int k = 1; k <= kTickCount; ++k) {
      DrawSegment(canvas, VerticalAxisTick(k), c);
      DrawSegment(canvas, HorizontalAxisTick(k), c);
    }
  };
  drawAll(kWhite);
  canvas.SetPixel(100, 100, kWhite);  // a body's trail point stays
  EraseAxes2D(canvas);
  EXPECT_EQ(canvas.GetPixel(100, 100), kWhite);
  EXPECT_EQ(canvas.GetPixel(359, 100), kBlack);
  EXPECT_EQ(canvas.GetPixel(200, 245), kBlack);
  EXPECT_EQ(canvas.GetPixel(363, 24), kBlack);  // tick 1 of the vertical axis
  EXPECT_EQ(canvas.GetPixel(36, 250), kBlack);   // tick 1 of the horizontal axis
  const int whiteAfterOne = canvas.Count(kWhite);
  EraseAxes2D(canvas);
  EXPECT_EQ(canvas.Count(kWhite), whiteAfterOne);  // twice is the same as once
}

}  // namespace
}  // namespace velmora
