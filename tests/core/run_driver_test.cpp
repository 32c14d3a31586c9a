#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "app/key_handler.h"
#include "editor/options_commit.h"
#include "files/expressions.h"
#include "files/system_file.h"
#include "run/start_sequence.h"
#include "run_fixture.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

using namespace testing_run;

TEST(StartSequence, StepsPerFrameAndTimerInterval) {
  struct Case {
    float fps;
    double realTime;
    float stepsPerFrame;
    int intervalMs;
  } cases[] = {
      {10, 0.1, 1, 100},
      {10, 0.01, 10, 10},
      {25, 0.1, 1, 100},  // more frames than steps per second
      {10, 0.03, static_cast<float>((1 / 0.03) / 10), 30},
      {1, 0.1, 10, 100},
      {0, 0.1, 1, 100},          // no frame rate: a frame per step
      {10, 0, 1, 0},             // no real time per step: as fast as possible, a frame per step
      {10, 0.0005, 200, 0},      // half a millisecond rounds to even
      {10, 0.0015, static_cast<float>((1 / 0.0015) / 10), 2},
      {10, -0.1, 1, 0},
      {1, 1.0 / 32000, 32000, 0},  // within the bound: unchanged
      {1, 1e-8, 32767, 0},         // 1E8 steps per frame: bounded
      {10, 1e-6, 32767, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepsPerFrame(c.fps, c.realTime), c.stepsPerFrame) << c.fps << " " << c.realTime;
    EXPECT_EQ(TimerIntervalMs(c.realTime), c.intervalMs) << c.realTime;
  }
  // An interval that does not fit the timer is the longest it takes, whatever the runs before.
  EXPECT_EQ(TimerIntervalMs(2147483.647), 2147483647);
  EXPECT_EQ(TimerIntervalMs(2147483.648), 2147483647);
  EXPECT_EQ(TimerIntervalMs(1e300), 2147483647);
}

// "+" aimed by a constant text that names no constant ("z") must leave the
// zero of every negation alone: dx/dt = -x decays whatever keys were typed.
TEST_F(RunDriverTest, KeysWithoutAConstantLeaveTheLawsAlone) {
  EditedSystem system;
  system.AddBody("Bola");
  system.Cuerpos[1].Valores[slot::X] = 0.5;
  OptionSettings o;
  o.law = kVelocities;
  o.ParteX = "-x";
  o.VarConst = "z";
  o.VarCuer = "Bola";
  o.VarCant = "10";
  ASSERT_EQ(CommitOptions(system, o, s, dir_.Path()).result, CommitResult::Succeeded);
  for (int press = 0; press < 3; ++press) HandleKeyPress(s, "+");

  ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
  EXPECT_EQ(s.Numpasos, 11);
  EXPECT_NEAR(X(), 0.5 * std::pow(0.9, 11), 1e-12) << "x := x + 0,1 (-x) at each of the 11 steps";
}

TEST_F(RunDriverTest, TimedStartPreparesTheRun) {
  TestSystem sys;
  sys.settings = {0, 0.3, 0.1, 0.1, -1, 1, 10};  // (0.3 - 0) / 0.1 is just below 3
  sys.bodies = {{0, 0, 0, 0, 1, 0.1}, {0.5, 0, 0, 0, 3, 0.05}, {0, 0.5, 0, 0, 1, 0.02}};
  Write(sys);
  s.Interacciones[1][2] = true;
  s.Interacciones[2][1] = false;
  s.Interacciones[3][1] = true;
  s.CM = true;
  port.canvas.SetPixel(5, 5, kWhite);

  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  EXPECT_EQ(Stepper(*driver.ActiveStepper()).name, "Timercm3");
  EXPECT_TRUE(port.timerOn);
  EXPECT_EQ(port.interval, 100);
  EXPECT_EQ(port.status, kRunningColour);
  EXPECT_EQ(port.menus, (MenuState{false, false, false, false}));
  EXPECT_TRUE(s.Estacorriendo);
  EXPECT_TRUE(s.Detenersimulacion);
  EXPECT_EQ(s.Numpasos, 3);
  EXPECT_EQ(s.Pasoactual, 0);
  EXPECT_EQ(s.fotseg, 1);
  EXPECT_EQ(s.Constantes[3][slot::T], 0);
  EXPECT_EQ(s.Radiopixel[1], 30);
  EXPECT_EQ(s.Radiopixel[2], 15);
  EXPECT_EQ(s.Radiopixel[3], 6);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[1][2], 1.0 / 3);
  EXPECT_DOUBLE_EQ(s.Xcm, 1.5 / 5);
  EXPECT_DOUBLE_EQ(s.Ycm, 0.5 / 5);
  EXPECT_DOUBLE_EQ(s.Desplazx, (s.Xcm + 1) * 359);
  EXPECT_DOUBLE_EQ(s.Desplazy, (1 - s.Ycm) * 244.5);
  EXPECT_TRUE(port.mouseReadoutVisible);
  EXPECT_FALSE(port.posZVisible);
  EXPECT_EQ(port.readoutBackground, kBlack);
  EXPECT_EQ(port.panBarResets, 1);
  EXPECT_EQ(port.canvas.GetPixel(5, 5), kBlack);
  // Every cell as it stands, the diagonal and both halves, row by row.
  EXPECT_EQ(ReadWholeFile(dir_.File(workfile::InteractionSwitches)),
            "\"0\"\r\n\"1\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"1\"\r\n\"0\"\r\n\"0\"\r\n");
}

// The interaction switches are written at their name in the work folder: a
// link planted there is replaced, and the file it led to stays as it was.
TEST_F(RunDriverTest, ARunStartWritesTheSwitchesOverALinkNeverThroughIt) {
  Write(TestSystem{});
  const fixtures::ScratchFolder outside;
  const std::filesystem::path notes = outside.Path() / "notas.txt";
  ASSERT_TRUE(WriteFileAtomic(notes, "mis notas\n"));
  std::filesystem::create_symlink(notes, dir_.File(workfile::InteractionSwitches));

  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  EXPECT_EQ(ReadWholeFile(notes), "mis notas\n");
  const std::filesystem::path switches = dir_.File(workfile::InteractionSwitches);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(switches)));
  EXPECT_EQ(ReadWorkFile(switches), "\"0\"\r\n");
}

TEST_F(RunDriverTest, NothingStartsWithoutWholeWorkFilesOrALawType) {
  struct Case {
    const char* what;
    std::function<void(const WorkDirectory&)> spoil;
  } cases[] = {
      {"missing formula", [](const WorkDirectory& d) { std::filesystem::remove(d.File(workfile::InteractionY)); }},
      {"short conditions",
       [](const WorkDirectory& d) { WriteFileAtomic(d.File(workfile::InitialConditions), "1\r\n0\r\n1\r\n"); }},
      {"law type 7",
       [](const WorkDirectory& d) {
         WriteFileAtomic(d.File(workfile::InteractionY), WriteCompiledFormula(CompiledFormula{
                                                                 static_cast<LawType>(7), {}}));
       }},
  };
  for (const Case& c : cases) {
    Write(TestSystem{});
    c.spoil(dir_);
    s.Constantes[1][slot::X] = 42;
    for (auto start : {&RunDriver::StartTimed2D, &RunDriver::StartUntimed2D}) {
      EXPECT_EQ((driver.*start)(), StartResult::NotStarted) << c.what;
      EXPECT_EQ(X(), 42) << c.what;
      EXPECT_FALSE(s.Estacorriendo);
      EXPECT_EQ(port.status, kWhite);
      EXPECT_EQ(port.timerStarts, 0);
      EXPECT_TRUE(port.menuEvents.empty());
    }
  }
}

// A driver without a work folder (none could be made) reads nothing, least
// of all the files of the current folder.
TEST_F(RunDriverTest, WithoutAWorkFolderNothingIsRead) {
  Write(TestSystem{});
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Path());
  s.Constantes[1][slot::X] = 42;
  for (const std::filesystem::path& folder : {std::filesystem::path(), std::filesystem::path(".")}) {
    RunDriver without(s, port, folder, clock);
    EXPECT_EQ(without.StartUntimed2D(), StartResult::NotStarted) << folder;
    EXPECT_EQ(X(), 42) << folder;
  }
  std::filesystem::current_path(previous);
}

// What "&Abrir..." takes, a start runs: a system file holding what a start
// would refuse is refused by the open already.
TEST_F(RunDriverTest, AnOpenedSystemAlwaysStarts) {
  Write(TestSystem{});
  Expressions e;
  e.names = {"b1"};
  e.interactions = {false};
  ASSERT_TRUE(WriteFileAtomic(dir_.File(workfile::Expressions), *WriteExpressions(e)));
  const fixtures::ScratchFolder elsewhere;
  const std::filesystem::path file = elsewhere.Path() / "sistema.vlm";
  ASSERT_TRUE(SaveSystemFile(dir_.Path(), file, nullptr));
  const std::string saved = *ReadWholeFile(file);

  const std::string colour = "\"255\"\r\n\"0\"\r\n\"0\"\r\n\"---\"";
  const std::string lastLaw = "\"---\"\r\n\"1\"\r\n\"3\"";  // count and law type of the y interactions
  const struct {
    const char* what;
    std::string from, to;
    bool opens;
    Rgb shown;
  } cases[] = {
      {"as saved", "", "", true, MakeRgb(255, 0, 0)},
      {"a colour component above 255", colour, "\"255\"\r\n\"300\"\r\n\"0\"\r\n\"---\"", true, MakeRgb(255, 255, 0)},
      {"a colour component below 0", colour, "\"255\"\r\n\"0\"\r\n\"-1\"\r\n\"---\"", false, 0},
      {"frames per second beyond single precision", "\"-1\"\r\n\"1\"\r\n\"10\"",
       "\"-1\"\r\n\"1\"\r\n\"1E+39\"", false, 0},
      {"a law type no run knows", lastLaw, "\"---\"\r\n\"1\"\r\n\"7\"", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = saved;
    if (!c.from.empty()) {
      const size_t at = text.rfind(c.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, c.from.size(), c.to);
    }
    ASSERT_TRUE(WriteFileAtomic(file, text));
    const bool opened = OpenSystemFile(file, dir_.Path()).has_value();
    EXPECT_EQ(opened, c.opens);
    if (!opened) continue;
    for (auto start : {&RunDriver::StartTimed2D, &RunDriver::StartTimed3D}) {
      EXPECT_EQ((driver.*start)(), StartResult::Started);
      EXPECT_EQ(s.Colorcuerpo[1], c.shown);
    }
  }
}

// The frame cadence of both drivers and the steps each makes, for steps per
// frame that divide the step count and that do not.
TEST_F(RunDriverTest, FrameCadenceAndStepCountOfBothDrivers) {
  struct Case {
    float fps;
    double realTime;
    std::vector<int> timedFrames;    // ticks that draw; a timed run makes Numpasos + 1 = 11 steps
    std::vector<int> untimedFrames;  // steps after which an untimed run draws
  } cases[] = {
      {10, 0.1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1, 1.0 / 3, {4, 7, 10}, {3, 6, 9, 12}},
      {1, 0.4, {3, 5, 7, 9, 11}, {2, 4, 6, 8, 10}},  // 2.5 steps per frame: batches of 2
      {1, 2.0 / 7, {4, 7, 10}, {4, 8, 12}},          // 3.5: batches of 4
  };
  // The moving frames keep the cadence of the fixed one.
  for (const Case& c : cases) {
    for (bool movingWithBody : {false, true}) {
      TestSystem sys;
      sys.settings.realSecondsPerStep = c.realTime;
      sys.settings.framesPerSecond = c.fps;
      Write(sys);
      s.Semueveconcuerpo = movingWithBody;
      s.Conquecuerposemueve = 1;
      SCOPED_TRACE(testing::Message() << "real time " << c.realTime << (movingWithBody ? " moving" : " fixed"));

      ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
      EXPECT_EQ(TickToTheEnd(), c.timedFrames);
      EXPECT_EQ(X(), 11);
      EXPECT_EQ(s.Pasoactual, 11);
      EXPECT_EQ(port.status, kEndedColour);

      std::vector<int> frames;
      port.onProcessEvents = [&](int) { frames.push_back(static_cast<int>(X())); };
      ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
      port.onProcessEvents = nullptr;
      EXPECT_EQ(frames, c.untimedFrames);
      EXPECT_EQ(X(), c.untimedFrames.back());
      EXPECT_EQ(s.Pasoactual, 1 + c.untimedFrames.size() * c.untimedFrames.front());
      EXPECT_FALSE(s.Buclesintiempo);
      EXPECT_EQ(port.status, kEndedColour);
    }
  }
}

TEST_F(RunDriverTest, TimedRunEndsWithTheMenusBackAndTheSquareBlack) {
  Write(TestSystem{});
  port.camera.Observadory = -2.5;  // the viewer of the 3D view settings
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  TickToTheEnd();
  EXPECT_FALSE(port.timerOn);
  EXPECT_FALSE(s.Estacorriendo);
  EXPECT_EQ(port.menus, (MenuState{true, true, true, false}));
  EXPECT_EQ(port.captions[Caption::Label3], "0,1") << "the last tick is one step past the count";
  EXPECT_EQ(port.captions[Caption::Label4], "5,5");
  EXPECT_EQ(port.captions[Caption::Posx], "Posición X = 0");
  EXPECT_EQ(port.captions[Caption::Posy], "Posición Y = -2,5");
  EXPECT_EQ(port.captions[Caption::Tiemp0], "Tiempo Real:");
  EXPECT_EQ(port.captions[Caption::Tiemp1], "Tiempo Virtual:");
  driver.ClickStatusSquare();
  EXPECT_EQ(port.status, kEndedColour) << "an ended run cannot be resumed";
}

// Tick k's label shows Esquinax + k x 718 / (Deltaxp x 20) (y likewise): in
// the view x -10..1,5, y -10..7 the labels read as round as the view.
TEST_F(RunDriverTest, PausedTickLabelsAreAsRoundAsTheView) {
  TestSystem sys;
  sys.settings.leftEdge = -10;
  sys.settings.topEdge = 7;
  Write(sys);
  s.Deltaxp = 718 / (1.5 - -10);
  s.Deltayp = 489.0 / (7 - -10);
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  driver.ClickStatusSquare();
  const char* xs[] = {"-9,425", "-7,125", "-4,825", "-2,525", "-0,225"};
  const char* ys[] = {"6,15", "2,75", "-0,65", "-4,05", "-7,45"};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(port.coordy[static_cast<size_t>(4 * n)].text, (std::string(xs[n]) + std::string(16, ' ')).substr(0, 16));
    EXPECT_EQ(port.coordx[static_cast<size_t>(4 * n)].text, (std::string(ys[n]) + std::string(16, ' ')).substr(0, 16));
  }
}

// Label3 shows (Pasoactual - Numpasos) x Tiemporeal; a product past the
// double range keeps the caption it had, in both drivers.
TEST_F(RunDriverTest, TimeStillToRunThatOverflowsKeepsTheCaptionBefore) {
  TestSystem sys;
  sys.settings.realSecondsPerStep = 1e308;  // a frame per step, Numpasos 10
  const struct {
    Driver driver;
    int step;
    const char* label3;
  } cases[] = {
      {Driver::Timed, 2, "0"},  // -8E308: the design caption stays
      {Driver::Timed, 8, "0"},
      {Driver::Timed, 9, "-1E+308"},
      {Driver::Timed, 10, "0"},
      {Driver::Timed, 11, "1E+308"},
      {Driver::Untimed, 1, "0"},
      {Driver::Untimed, 9, "-1E+308"},
      {Driver::Untimed, 10, "0"},
  };
  for (Driver d : {Driver::Timed, Driver::Untimed}) {
    Write(sys);
    port.captions[Caption::Label3] = "0";
    std::map<std::int64_t, std::string> shown;
    const auto record = [&] { shown[s.Pasoactual] = port.captions[Caption::Label3]; };
    if (d == Driver::Timed) {
      ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
      TickRecordingToTheEnd(record);
    } else {
      port.onProcessEvents = [&](int) { record(); };
      ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
      port.onProcessEvents = nullptr;
    }
    for (const auto& c : cases) {
      if (c.driver == d) {
        EXPECT_EQ(shown[c.step], c.label3) << "step " << c.step;
      }
    }
  }
}

TEST_F(RunDriverTest, PauseShowsTheAxesOfTheFixedFrameAndResumeGoesOn) {
  Write(TestSystem{});
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  driver.Tick();
  driver.Tick();

  driver.ClickStatusSquare();
  EXPECT_EQ(port.status, kPausedColour);
  EXPECT_FALSE(port.timerOn);
  EXPECT_FALSE(s.Estacorriendo);
  EXPECT_EQ(port.menus, (MenuState{true, true, true, true}));
  EXPECT_EQ(port.canvas.GetPixel(100, 245), kWhite);
  EXPECT_EQ(port.canvas.GetPixel(359, 100), kWhite);
  EXPECT_EQ(port.canvas.GetPixel(362, 49), kWhite) << "second tick of the vertical axis";
  EXPECT_EQ(port.VisibleTickLabels(), 10);
  const char* xs[] = {"-0,9", "-0,5", "-0,1", "0,3", "0,7"};
  const char* ys[] = {"0,9", "0,5", "0,1", "-0,3", "-0,7"};
  for (int n = 0; n < 5; ++n) {
    const auto& under = port.coordy[static_cast<size_t>(4 * n)];
    const auto& beside = port.coordx[static_cast<size_t>(4 * n)];
    EXPECT_TRUE(under.visible && beside.visible);
    EXPECT_EQ(under.text, (std::string(xs[n]) + std::string(16, ' ')).substr(0, 16));
    EXPECT_EQ(beside.text, (std::string(ys[n]) + std::string(16, ' ')).substr(0, 16));
    EXPECT_EQ(under.width, 103);
  }
  EXPECT_FLOAT_EQ(port.coordx[0].place.top, 489.0f / 20 - 5);
  EXPECT_FLOAT_EQ(port.coordy[4].place.left, 718.0f / 20 * 5 - 5);

  driver.Tick();  // a tick already queued when the timer stopped
  EXPECT_EQ(s.Pasoactual, 2);

  driver.ClickStatusSquare();
  EXPECT_EQ(port.status, kRunningColour);
  EXPECT_TRUE(port.timerOn);
  EXPECT_EQ(port.interval, 100);
  EXPECT_TRUE(s.Estacorriendo);
  EXPECT_EQ(port.menus, (MenuState{false, false, false, false}));
  EXPECT_EQ(port.VisibleTickLabels(), 0);
  EXPECT_EQ(port.canvas.GetPixel(100, 245), kBlack);
  EXPECT_EQ(s.Pasoactual, 2);
  EXPECT_EQ(X(), 2);
  TickToTheEnd();
  EXPECT_EQ(X(), 11);
}

// Tick k of a timed run is due k intervals after its start: the timer is
// armed after each tick for the next deadline, so a late tick does not move
// the later ones, a run that is behind gets each due tick at once without
// skipping a step, a run behind by more than a second counts again from the
// tick that found it so, and a resume counts again from the resume.
TEST_F(RunDriverTest, TimedTicksFollowDeadlinesFromTheStart) {
  using std::chrono::microseconds, std::chrono::milliseconds;
  Write(TestSystem{});  // 10 steps of 100 ms
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  EXPECT_EQ(port.interval, 100);
  struct Tick {
    microseconds after;  // since the tick before (or the start)
    int armedMs;         // the wait then armed for the next tick
  } ticks[] = {
      {milliseconds(250), 0},        // tick 1, 150 ms late: tick 2 (due at 200) is due already
      {milliseconds(10), 40},        // tick 2 at 260: tick 3 stays due at 300
      {milliseconds(40), 100},       // tick 3 on time
      {microseconds(99600), 100},    // tick 4 a little early: tick 5 due at 500
      {microseconds(101000), 99},    // tick 5 late by 0.6 ms: tick 6 still due at 600
      {milliseconds(1099), 0},       // tick 6, 999.6 ms late, is made up: tick 7 is due at 700
      {milliseconds(1), 0},          // tick 7 at 1600.6 is made up too
      {milliseconds(60000), 100},    // tick 8, a minute late: the ticks count again from it
      {milliseconds(100), 100},      // tick 9 on its new deadline
  };
  int steps = 0;
  for (const Tick& t : ticks) {
    clock.Advance(t.after);
    driver.Tick();
    EXPECT_EQ(port.interval, t.armedMs) << "after tick " << steps + 1;
    EXPECT_EQ(X(), ++steps) << "one step per tick";
  }

  driver.ClickStatusSquare();
  EXPECT_FALSE(port.timerOn);
  clock.Advance(std::chrono::seconds(5));
  driver.ClickStatusSquare();
  EXPECT_EQ(port.interval, 100) << "the resume counts from itself";
  clock.Advance(milliseconds(130));
  driver.Tick();
  EXPECT_EQ(port.interval, 70);
  EXPECT_EQ(X(), steps + 1);
}

// A real time per step too long for the timer runs at the longest interval
// it takes, not at the interval of the run before.
TEST_F(RunDriverTest, RealTimePerStepBeyondTheTimerTakesItsLongestInterval) {
  Write(TestSystem{});
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  EXPECT_EQ(port.interval, 100);
  TestSystem slow;
  slow.settings.realSecondsPerStep = 1e300;
  Write(slow);
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  EXPECT_EQ(port.interval, kLongestTimerInterval);
}

TEST_F(RunDriverTest, StatusSquareActsOnlyOnAnArmedTimedRun) {
  Write(TestSystem{});
  driver.ClickStatusSquare();
  EXPECT_EQ(port.status, kWhite) << "before any run";

  s.Semueveconcuerpo = true;
  s.Conquecuerposemueve = 1;
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  driver.ClickStatusSquare();
  EXPECT_EQ(port.status, kPausedColour);
  EXPECT_EQ(port.VisibleTickLabels(), 0) << "a moving frame shows no axes";
  EXPECT_EQ(port.canvas.Count(kWhite), 0);

  s.Detenersimulacion = false;  // a menu command disarmed the square
  driver.ClickStatusSquare();
  EXPECT_EQ(port.status, kPausedColour);
  HandleKeyPress(s, "p");
  driver.ClickStatusSquare();
  EXPECT_EQ(port.status, kRunningColour);
}

TEST_F(RunDriverTest, UntimedRunStopsOnPAfterDrawingItsBatch) {
  for (bool movingWithBody : {false, true}) {
    SCOPED_TRACE(movingWithBody ? "moving with body 1" : "fixed");
    Write(TestSystem{});
    s.Semueveconcuerpo = movingWithBody;
    s.Conquecuerposemueve = 1;
    std::vector<int> frames;
    port.onProcessEvents = [&](int) {
      frames.push_back(static_cast<int>(X()));
      driver.ClickStatusSquare();  // no pause during an untimed run
      EXPECT_EQ(driver.StartUntimed2D(), StartResult::NotStarted) << "no start inside the loop";
      if (frames.size() == 3) HandleKeyPress(s, "p");
    };
    ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(X(), 3);
    EXPECT_EQ(s.Pasoactual, 3);
    EXPECT_EQ(port.captions[Caption::Label3], "-0,7") << "the read-outs of the last batch";
    EXPECT_FALSE(s.Detenersimulacion);
    EXPECT_FALSE(s.Buclesintiempo);
    EXPECT_FALSE(s.Estacorriendo);
    EXPECT_FALSE(driver.InUntimedLoop());
    EXPECT_EQ(port.status, kEndedColour);
    EXPECT_EQ(port.menus, (MenuState{true, true, true, false}));
    EXPECT_EQ(port.timerStarts, 0);
  }
}

// At 1E8 steps per frame a group would keep "p" waiting for minutes: the
// start bounds the groups of both drivers, and the stop comes after one.
TEST_F(RunDriverTest, StepsPerFrameAreBoundedSoAStopIsSoonHonoured) {
  TestSystem sys;
  sys.settings = {0, 1e6, 1, 1e-8, -1, 1, 1};  // a million steps, 1 frame per second
  Write(sys);
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  EXPECT_EQ(s.fotseg, 32767);
  driver.EndRun();

  port.onProcessEvents = [&](int) { HandleKeyPress(s, "p"); };
  ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
  EXPECT_EQ(port.eventPumps, 1);
  EXPECT_EQ(X(), 32767) << "one group of steps before the stop";
  EXPECT_EQ(port.status, kEndedColour);
}

// 1E10 steps are a run of 1E10 steps, not the step count of the run before.
TEST_F(RunDriverTest, AStepCountBeyondThirtyTwoBitsIsRunWhole) {
  Write(TestSystem{});
  ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);  // leaves the count 10
  EditedSystem system;
  system.AddBody("Bola");
  OptionSettings o;
  o.law = kTrajectories;
  o.ParteX = "x+1";  // counts the steps
  o.Tmax = "1E6";
  o.Te = "1E-4";
  ASSERT_EQ(CommitOptions(system, o, s, dir_.Path()).result, CommitResult::Succeeded);

  port.onProcessEvents = [&](int) { HandleKeyPress(s, "p"); };
  ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
  EXPECT_EQ(s.Numpasos, 10000000001);
  EXPECT_EQ(X(), 1) << "one frame of the run, then the stop";
  EXPECT_EQ(port.captions[Caption::Label3], "-1000000000") << "(1 - 10000000001) x 0,1 s still to run";
}

TEST_F(RunDriverTest, EndRunStopsARunUnderwayOrPaused) {
  Write(TestSystem{});
  port.onProcessEvents = [&](int pump) {
    if (pump == 2) driver.EndRun();
  };
  ASSERT_EQ(driver.StartUntimed2D(), StartResult::Started);
  EXPECT_EQ(X(), 2);
  EXPECT_EQ(port.eventPumps, 2);
  EXPECT_EQ(port.status, kEndedColour);
  EXPECT_EQ(std::count(port.menuEvents.begin(), port.menuEvents.end(), MenuEvent::RunEnded), 1);

  port.onProcessEvents = nullptr;
  ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
  driver.Tick();
  driver.ClickStatusSquare();
  driver.EndRun();
  EXPECT_EQ(port.status, kEndedColour);
  EXPECT_FALSE(port.timerOn);
  driver.ClickStatusSquare();
  EXPECT_EQ(port.status, kEndedColour);
}

TEST_F(RunDriverTest, BreakPointEndsTheRun) {
  TestSystem sys;
  sys.law = kAccelerations;
  sys.generalX = sys.generalY = {{'B', 0, opcode::Copy, 0, 7}};
  sys.bodies = {{0, 0, 1, 0, 1, 0.3}, {0.5, 0, -1, 0, 1, 0.3}};
  for (bool timed : {true, false}) {
    for (bool centreOfMass : {false, true}) {
      Write(sys);
      s.CM = s.Sistema = centreOfMass;
      s.Interacciones[1][2] = true;
      s.Tunel = s.Rebote = false;
      port.captionLog.clear();
      ASSERT_EQ(timed ? driver.StartTimed2D() : driver.StartUntimed2D(), StartResult::Started);
      if (timed) driver.Tick();
      EXPECT_EQ(port.status, kEndedColour);
      EXPECT_EQ(X(1), 0);
      EXPECT_EQ(X(2), 0.5);
      EXPECT_EQ(s.Constantes[1][slot::T], 0);
      EXPECT_EQ(port.canvas.Count(MakeRgb(255, 0, 0)), 0) << "no body is drawn";
      if (timed) {
        EXPECT_EQ(s.Pasoactual, s.Numpasos + 1);
        EXPECT_EQ(port.captions[Caption::Label3], "0,1") << "the read-outs are refreshed";
        EXPECT_FALSE(port.timerOn);
      } else {
        EXPECT_TRUE(port.captionLog.empty()) << "no frame and no read-out";
        EXPECT_EQ(s.Pasoactual, 1);
        EXPECT_EQ(s.Contadorfotogramas, 1);
      }
    }
  }
}

// The frame moving with body 1 puts its origin, in the tick whose number is
// the steps per frame, at the body's position before that tick's update, and
// draws the body there from then on; the bodies move as in the fixed frame.
TEST_F(RunDriverTest, FrameMovingWithABodyPlacesItsOriginAndKeepsTheWorldCoordinates) {
  TestSystem sys;
  sys.generalX = {{'D', slot::X, opcode::Add, 0.01, 7}};
  sys.bodies = {{0.2, 0.1}, {-0.3, 0.4}};
  sys.settings.realSecondsPerStep = 0.025;  // 4 steps per frame
  std::vector<double> fixedRun;
  for (bool moving : {false, true}) {
    Write(sys);
    s.Semueveconcuerpo = moving;
    s.Conquecuerposemueve = 1;
    s.Tr = true;
    ASSERT_EQ(driver.StartTimed2D(), StartResult::Started);
    double originX = 0;
    for (int tick = 1; port.timerOn; ++tick) {
      driver.Tick();
      if (tick == 3) originX = (X(1) - -1) * 359;
      if (moving && tick >= 5) {
        EXPECT_EQ(s.Pixelx[1], std::nearbyint(originX)) << "tick " << tick;
      }
    }
    if (!moving) {
      fixedRun = {X(1), X(2)};
      continue;
    }
    EXPECT_EQ(s.Desplazx, originX);
    EXPECT_EQ((std::vector<double>{X(1), X(2)}), fixedRun);
    EXPECT_EQ(port.canvas.GetPixel(s.Pixelx[1], s.Pixely[1]), MakeRgb(255, 0, 0));
  }
}

}  // namespace
}  // namespace velmora
