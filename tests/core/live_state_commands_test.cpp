#include "app/live_state_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "files/work_file_items.h"
#include "view/canvas.h"

namespace velmora {
namespace {

// An initial-conditions file of two bodies as the options commit writes it.
std::string TwoBodyFile(bool quoted = false) {
  ItemWriter w;
  auto num = [&](double v) {
    if (quoted) {
      ItemWriter one;
      one.Number(v);
      std::string t = one.Text();
      w.Quoted(t.substr(0, t.size() - 2));
    } else {
      w.Number(v);
    }
  };
  for (double v : {2.0, 0.5, 10.5, 0.01, 0.1, -2.0, 3.0, 25.0}) num(v);
  for (int body = 1; body <= 2; ++body) {
    for (int k = 1; k <= 61; ++k) num(body * 100 + k + 0.25);
    num(body == 1 ? 255 : 10);
    num(body == 1 ? 128 : 20);
    num(body == 1 ? 0 : 30);
  }
  return w.Text();
}

TEST(ReloadRunConditions, ReloadsTheWholeFileIntoTheLiveState) {
  for (bool quoted : {false, true}) {
    SimulationState s;
    s.Constantes[3][1] = 42;  // a body past the count is left alone
    ASSERT_TRUE(ReloadRunConditions(s, TwoBodyFile(quoted))) << quoted;
    EXPECT_EQ(s.Totalcuerpos, 2);
    EXPECT_EQ(s.Tinicial, 0.5);
    EXPECT_EQ(s.Tfinal, 10.5);
    EXPECT_EQ(s.Deltat, 0.01);
    EXPECT_EQ(s.Tiemporeal, 0.1);
    EXPECT_EQ(s.Esquinax, -2);
    EXPECT_EQ(s.Esquinay, 3);
    EXPECT_EQ(s.fotseg, 25.0f);
    EXPECT_EQ(s.Numpasos, 1001);  // Int(10 / 0.01) + 1, 10 / 0.01 being 999.99...
    EXPECT_EQ(s.Constantes[1][1], 101.25);
    EXPECT_EQ(s.Constantes[2][61], 261.25);
    EXPECT_EQ(s.Constantes[1][slot::T], 0.5);  // every clock starts at Tinicial
    EXPECT_EQ(s.Constantes[2][slot::T], 0.5);
    EXPECT_EQ(s.Colorcuerpo[1], MakeRgb(255, 128, 0));
    EXPECT_EQ(s.Colorcuerpo[2], MakeRgb(10, 20, 30));
    EXPECT_EQ(s.Constantes[3][1], 42);
  }
}

TEST(ReloadRunConditions, ShortOrCorruptFilesChangeNothing) {
  const std::string whole = TwoBodyFile();
  const std::string truncated = whole.substr(0, whole.size() - 5);  // last colour item cut
  std::string badNumber = whole;
  badNumber.replace(badNumber.find("10.5"), 4, "1x.5");
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"count alone", "3\r\n"},
      {"count 0 and part of the rest", "0\r\n0\r\n1\r\n"},
      {"empty", ""},
      {"short", truncated},
      {"unreadable number", badNumber},
      {"count over 50", "51\r\n0\r\n1\r\n.1\r\n.1\r\n-1\r\n1\r\n10\r\n"},
      {"negative colour", std::string(whole).replace(whole.rfind("30"), 2, "-3")},
  };
  for (const Case& c : cases) {
    SimulationState s;
    s.Totalcuerpos = 7;
    s.Tinicial = 4;
    s.Constantes[1][1] = 9;
    EXPECT_FALSE(ReloadRunConditions(s, c.text)) << c.name;
    EXPECT_EQ(s.Totalcuerpos, 7) << c.name;
    EXPECT_EQ(s.Tinicial, 4) << c.name;
    EXPECT_EQ(s.Constantes[1][1], 9) << c.name;
  }
}

TEST(ReloadRunConditions, NoBodiesAndUncomputableStepCount) {
  SimulationState fresh;
  fresh.Totalcuerpos = 4;
  fresh.Tinicial = 2;
  ASSERT_TRUE(ReloadRunConditions(fresh, "0\r\n"));  // the file of a new system
  EXPECT_EQ(fresh.Totalcuerpos, 0);
  EXPECT_EQ(fresh.Tinicial, 2);

  SimulationState s;
  s.Numpasos = 12;
  // A zero integration step: the step count cannot be computed and stays.
  ASSERT_TRUE(ReloadRunConditions(s, "0\r\n0\r\n1\r\n0\r\n.1\r\n-1\r\n1\r\n10\r\ntrailing\r\n"));
  EXPECT_EQ(s.Totalcuerpos, 0);
  EXPECT_EQ(s.Tfinal, 1);
  EXPECT_EQ(s.Numpasos, 12);
}

// Int((Tfinal - Tinicial) / Deltat) + 1 in 64 bits: counts past 32 bits are
// kept whole; only one beyond 64 bits, or none, is refused.
TEST(StepCount, SixtyFourBitsOrNothing) {
  const struct {
    double start, end, step;
    std::optional<std::int64_t> count;
  } cases[] = {
      {0, 1, 0.1, 11},
      {0, 0.3, 0.1, 3},  // the quotient is just below 3
      {0, 1e6, 1e-4, 10000000001},
      {0, 9.2e18, 1, 9200000000000000000},  // the "+ 1" is in double precision
      {-1, -11, 1, -9},  // an end before the start: a run that ends at once
      {0, 9.3e18, 1, std::nullopt},
      {0, 1, 1e-300, std::nullopt},
      {0, 1, 0, std::nullopt},
      {-1e308, 1e308, 1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(StepCount(c.start, c.end, c.step), c.count) << c.end << " " << c.step;
  // The largest double below 2^63 fits.
  EXPECT_EQ(StepCount(0, 0x1p63 - 1024, 1), std::int64_t{0x7ffffffffffffc00});
  EXPECT_FALSE(StepCount(0, 0x1p63, 1)) << "2^63 is one past the largest 64-bit count";
}

TEST(Interaccionar, StoresOneCellWithinTheTable) {
  SimulationState s;
  Interaccionar(s, 1, 2, true);
  Interaccionar(s, 2, 1, false);
  Interaccionar(s, 50, 50, true);
  Interaccionar(s, 51, 1, true);
  Interaccionar(s, -1, 1, true);
  EXPECT_TRUE(s.Interacciones[1][2]);
  EXPECT_FALSE(s.Interacciones[2][1]);
  EXPECT_TRUE(s.Interacciones[50][50]);
  Interaccionar(s, 1, 2, false);
  EXPECT_FALSE(s.Interacciones[1][2]);
}

}  // namespace
}  // namespace velmora
