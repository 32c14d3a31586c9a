#pragma once
// What every start of a run does to load the compiled system from the
// work files into the simulation state and to derive the run quantities.
//
// The work files are read whole and validated before anything is applied: a
// start whose files cannot be read changes nothing and does not start.

#include <array>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "files/initial_conditions.h"
#include "files/interaction_switches.h"
#include "formula/operation.h"
#include "model/state.h"

namespace velmora {

struct RunFiles {
  // In reading order: general x, general y, (general z,) interaction x,
  // interaction y (, interaction z); a 2D start reads four.
  std::array<std::optional<CompiledFormula>, kFormulaParts> formulas;
  InitialConditions conditions;
  // The law type of the compiled formula file read last.
  int lawType = 0;
};

// Reads the compiled formula files and "condinic.dat" of `dir`; nothing when
// any of them is missing, short or corrupt.
std::optional<RunFiles> ReadRunFiles(const std::filesystem::path& dir, bool threeD);

// The most steps a run makes between two drawn frames: an untimed run
// handles its events only between frames, so a larger group would keep a
// stop request waiting for long.
inline constexpr float kMostStepsPerFrame = 32767;

// Steps per drawn frame from frames per second and real seconds per step:
// (1 / Tiemporeal) / fotseg when 1 / fotseg >= Tiemporeal (both in single
// precision), else 1. A result that is not a finite number of at least 1
// (no frames per second, no real time per step) gives 1; one above
// kMostStepsPerFrame gives kMostStepsPerFrame.
float StepsPerFrame(float framesPerSecond, double Tiemporeal);

// The longest interval the window's timer takes, in milliseconds.
inline constexpr int kLongestTimerInterval = std::numeric_limits<int>::max();

// Tiemporeal x 1000 rounded to whole milliseconds (halves to even); a
// negative result gives 0, one beyond kLongestTimerInterval gives
// kLongestTimerInterval.
int TimerIntervalMs(double Tiemporeal);

// Applies what a 2D or 3D start derives in the state: the scales, the
// formulas and the law type, the initial conditions with the step count and
// every body's clock at Tinicial, the mass ratios, the counters, the steps per
// frame, the total mass, the 2D disc radii, the centre of mass and the origin
// of a moving frame. Flags and the window are the caller's.
void ApplyRunFiles(SimulationState& s, const RunFiles& files);

// What a 3D start derives beyond ApplyRunFiles once its camera is built:
// Radiofocal = radius x `focal` in single precision, disc radii of 3 pixels
// until the first disc frame, the z of the centre of mass, and the drawing
// order 1..N.
void ApplyRunFiles3D(SimulationState& s, double focal);

}  // namespace velmora
