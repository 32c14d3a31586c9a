#pragma once
// A run driver over a recording window and a private work folder, and the
// work files an options commit would leave for a small test system.

#include <gtest/gtest.h>

#include <vector>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/initial_conditions.h"
#include "files/work_directory.h"
#include "recording_port.h"
#include "run/run_driver.h"

namespace velmora::testing_run {

// The frames a run can be shown in: fixed, about the centre of mass, or
// following body 2.
enum class View { Fixed, CentreOfMass, Body2 };

// A clock that moves only when told to.
class ManualClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds Now() const override { return now_; }
  void Advance(std::chrono::nanoseconds by) { now_ += by; }

 private:
  std::chrono::nanoseconds now_{std::chrono::seconds(1000)};
};

inline const char* Name(View view) {
  switch (view) {
    case View::Fixed: return "fixed";
    case View::CentreOfMass: return "centre of mass";
    case View::Body2: return "body 2";
  }
  return "";
}

struct BodyStart {
  double x = 0, y = 0, vx = 0, vy = 0, mass = 1, radius = 0;
};

struct TestSystem {
  LawType law = kTrajectories;
  // x := x + 1 and y := y: x counts the steps made.
  std::vector<OperationRecord> generalX{{'D', slot::X, opcode::Add, 1, 7}};
  std::vector<OperationRecord> generalY{{'N', slot::Y, opcode::Copy, 0, 8}};
  std::vector<OperationRecord> interaction{{'B', 0, opcode::Copy, 0, 9}};
  std::vector<OperationRecord> interactionY{{'B', 0, opcode::Copy, 0, 9}};
  RunSettings settings{0, 4.5, 0.5, 0.1, -1, 1, 10};  // 10 steps
  std::vector<BodyStart> bodies{BodyStart{}};
};

class RunDriverTest : public ::testing::Test {
 protected:
  // The work files of `sys` and the switches a commit of it sets: the view
  // -1..1 x -1..1 (from the settings' left and top edges to 1 and -1),
  // tunnel contacts, no walls, the fixed frame.
  void Write(const TestSystem& sys) {
    const auto formula = [&](const std::vector<OperationRecord>& r) {
      return WriteCompiledFormula(CompiledFormula{sys.law, r});
    };
    WriteFileAtomic(dir_.File(workfile::GeneralX), formula(sys.generalX));
    WriteFileAtomic(dir_.File(workfile::GeneralY), formula(sys.generalY));
    WriteFileAtomic(dir_.File(workfile::InteractionX), formula(sys.interaction));
    WriteFileAtomic(dir_.File(workfile::InteractionY), formula(sys.interactionY));
    InitialConditions c{sys.settings, {}};
    for (const BodyStart& b : sys.bodies) {
      BodyRecord r;
      r.values[slot::X] = b.x;
      r.values[slot::Y] = b.y;
      r.values[slot::Vx] = b.vx;
      r.values[slot::Vy] = b.vy;
      r.values[slot::Mass] = b.mass;
      r.values[slot::Radius] = b.radius;
      r.red = 255;
      c.bodies.push_back(r);
    }
    WriteFileAtomic(dir_.File(workfile::InitialConditions), WriteInitialConditions(c));
    s.Deltaxp = 718 / (1 - sys.settings.leftEdge);
    s.Deltayp = 489 / (sys.settings.topEdge + 1);
    s.xmx = 1;
    s.ymn = -1;
    s.Tunel = true;
    s.Rebote = false;
    s.CM = s.Semueveconcuerpo = false;
  }

  // The work files of `sys` with the z laws: z := z + 2 under the trajectory
  // law (so z counts twice the steps), and no interaction in z.
  void Write3D(const TestSystem& sys, std::vector<OperationRecord> generalZ = {{'D', slot::Z, opcode::Add, 2, 7}}) {
    Write(sys);
    WriteFileAtomic(dir_.File(workfile::GeneralZ), WriteCompiledFormula(CompiledFormula{sys.law, generalZ}));
    WriteFileAtomic(dir_.File(workfile::InteractionZ),
                    WriteCompiledFormula(CompiledFormula{sys.law, {{'B', 0, opcode::Copy, 0, 9}}}));
  }

  double X(int body = 1) const { return s.Constantes[body][slot::X]; }
  double Clock() const { return s.Constantes[1][slot::T]; }

  // Bounces and the four walls instead of tunnel contacts, every pair of
  // three bodies switched.
  void BounceOffWallsAndEachOther() {
    s.Tunel = false;
    s.Rebote = true;
    s.Paredes = s.Izda = s.Dcha = s.Aba = s.Ajo = true;
    for (int i = 1; i <= 3; ++i)
      for (int j = i + 1; j <= 3; ++j) s.Interacciones[i][j] = true;
  }

  // Ticks the timer while it runs, calling `record` after every tick, and
  // then stops listening to the frames the run draws.
  template <class Record>
  void TickRecordingToTheEnd(const Record& record) {
    while (port.timerOn) {
      driver.Tick();
      record();
    }
    port.onProcessEvents = nullptr;
  }

  // Makes an untimed run with `start` and records the clock at every frame
  // it draws into `times`.
  template <class StartRun>
  void RunUntimedRecordingFrameTimes(const StartRun& start, std::vector<double>& times) {
    port.onProcessEvents = [&](int) { times.push_back(Clock()); };
    ASSERT_EQ(start(), StartResult::Started);
    port.onProcessEvents = nullptr;
  }

  // What every run of the same system in another frame must show: it ended,
  // recorded enough states, reached a bounce and a wall under an acceleration
  // law, and went through the states of the run in the fixed frame (the first
  // one, which becomes the reference).
  void ExpectSameWorldAsTheFixedFrame(View view, LawType law, const std::vector<std::vector<double>>& states,
                                      bool bounced, bool reflected,
                                      std::vector<std::vector<double>>& reference) {
    EXPECT_EQ(port.status, kEndedColour);
    ASSERT_GE(states.size(), 30u);
    if (law == kAccelerations) {
      EXPECT_TRUE(bounced) << "the run reaches a bounce";
      EXPECT_TRUE(reflected) << "the run reaches a wall";
    }
    if (view == View::Fixed)
      reference = states;
    else
      EXPECT_EQ(states, reference);
  }

  // Ticks the timer while it runs; the ticks at which a frame was drawn.
  std::vector<int> TickToTheEnd() {
    std::vector<int> frames;
    for (int tick = 1; port.timerOn && tick < 1000; ++tick) {
      const size_t before = port.captionLog.size();
      driver.Tick();
      if (port.captionLog.size() > before) frames.push_back(tick);
    }
    return frames;
  }

  WorkDirectory dir_ = *WorkDirectory::Create();
  SimulationState s;
  RecordingPort port;
  ManualClock clock;  // stands still unless a test moves it
  RunDriver driver{s, port, dir_.Path(), clock};
};

}  // namespace velmora::testing_run
