#pragma once
// The stability test of the variable-control dialog: the numerical error of
// one integration step of the paused system, estimated on the dialog's own
// copy of the state with the integrator of the run, as the largest position
// error over x and y of every body.
//  - Runge-Kutta: one Cash-Karp step whose stages are evaluated with the
//    dialog's laws; the error of a variable is the embedded error estimate
//    |(e1 k1 + e3 k3 + e4 k4 + e5 k5 + e6 k6) h|. The working table is left at
//    the state of the sixth stage, body 1's clock at t0 + 7/8 h.
//  - Euler: step doubling. One full step of Deltat, kept aside in the
//    full-step tables without moving any body, then two half steps that move
//    the bodies; the error is |full - halves| for every coordinate whose
//    full-step value is not exactly 0. Each body moves on its own time, and
//    is updated as soon as it is evaluated.
// Neither estimate restores the working table: a second test starts where
// the first one ended.
//
// An overflow in the test's own arithmetic (the pair geometry, a stage state
// or time, an update, a time step, an error) abandons the test there: nothing
// after it is computed, what was written before it stays, and the dialog keeps
// its previous result. A failing operation of a formula is skipped as in every
// evaluation, and the test goes on.

#include <optional>
#include <string>

#include "model/state.h"

namespace velmora {

// The error weights of the embedded Cash-Karp pair: fifth-order weight minus
// fourth-order weight per stage.
inline constexpr double Errorrk[7] = {0,
                                      37.0 / 378 - 2825.0 / 27648,
                                      0,
                                      250.0 / 621 - 18575.0 / 48384,
                                      125.0 / 594 - 13525.0 / 55296,
                                      -277.0 / 14336,
                                      512.0 / 1771 - 1.0 / 4};

// x and y of every body after the full step of the Euler estimate; kept from
// one test to the next.
struct FullStepPositions {
  PerBody<double> Pasocompletox{};
  PerBody<double> Pasocompletoy{};
};

// The largest error, 0 when no error is greater than 0; none when the test
// was abandoned. An acceleration law (Tipodeley 1) estimates x, y, vx, vy and
// measures x and y; any other law type estimates x and y with the law values
// as their slopes.
std::optional<double> RungeKuttaEstimate(SimulationState& s);

// Law types 1 and 2 only move bodies; any other law type only advances every
// body's time and compares what the full-step tables hold.
std::optional<double> EulerStepDoubling(SimulationState& s, FullStepPositions& full);

// The click of "Test de estabilidad": the estimate of the run's integrator
// (`rk` the main window's switch RK) and the text the dialog shows; none when
// the test was abandoned and the dialog keeps the text it shows.
std::optional<std::string> StabilityTest(SimulationState& s, bool rk, FullStepPositions& full);

// "El error es " + the number in Spanish form + " metros.".
std::string StabilityResultText(double largestError);

}  // namespace velmora
