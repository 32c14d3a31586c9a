/*
 * Holds the fixed table of all 30 steppers, indexed by StepperId, and the lookup that turns a
 * start or resume request into the one row whose driver, dimension, integrator, law and frame all
 * match. Stepper reads a row by its index. ChooseStepper first adjusts the request so that it
 * lines up with the rows the table actually has, then searches for it.
 */
#include "steppers/stepper_table.h"

#include <array>

namespace velmora {
namespace {

constexpr auto T = Driver::Timed;
constexpr auto U = Driver::Untimed;
constexpr auto E = Integrator::Euler;
constexpr auto RK = Integrator::RungeKutta;
constexpr auto A = kAccelerations;
constexpr auto V = kVelocities;
constexpr auto Tr = kTrajectories;

// Timed rows come before untimed ones. Within each half the order is 2D Euler fixed, 2D Euler
// moving, 2D RK fixed, 2D RK moving, then 3D Euler and 3D RK, all with movingFrame false. A row's
// position is its StepperId, so reordering rows changes the ids.
constexpr std::array<StepperParams, kStepperCount> kTable = {{
    {"Timersis1", T, false, E, A, false},      {"Timersis2", T, false, E, V, false},
    {"Timersis3", T, false, E, Tr, false},     {"Timercm1", T, false, E, A, true},
    {"Timercm2", T, false, E, V, true},        {"Timercm3", T, false, E, Tr, true},
    {"Timersisrk1", T, false, RK, A, false},   {"Timersisrk2", T, false, RK, V, false},
    {"Timercmrk1", T, false, RK, A, true},     {"Timercmrk2", T, false, RK, V, true},
    {"Timersis13d", T, true, E, A, false},     {"Timersis23d", T, true, E, V, false},
    {"Timersis33d", T, true, E, Tr, false},    {"Timersisrk13d", T, true, RK, A, false},
    {"Timersisrk23d", T, true, RK, V, false},  {"Timsis1", U, false, E, A, false},
    {"Timsis2", U, false, E, V, false},        {"Timsis3", U, false, E, Tr, false},
    {"Timcm1", U, false, E, A, true},          {"Timcm2", U, false, E, V, true},
    {"Timcm3", U, false, E, Tr, true},         {"Timsisrk1", U, false, RK, A, false},
    {"Timsisrk2", U, false, RK, V, false},     {"Timcmrk1", U, false, RK, A, true},
    {"Timcmrk2", U, false, RK, V, true},       {"Timsis13d", U, true, E, A, false},
    {"Timsis23d", U, true, E, V, false},       {"Timsis33d", U, true, E, Tr, false},
    {"Timsisrk13d", U, true, RK, A, false},    {"Timsisrk23d", U, true, RK, V, false},
}};

}  // namespace

const StepperParams& Stepper(StepperId id) { return kTable[static_cast<size_t>(id)]; }

std::optional<StepperId> ChooseStepper(const StepperChoice& choice) {
  if (!IsLawType(choice.lawType)) return std::nullopt;
  const auto law = static_cast<LawType>(choice.lawType);
  // There is no Runge-Kutta trajectory row, so a trajectory law falls back to Euler even when rk
  // is set. For example, timed, 2D, fixed frame, rk true and law 3 match Timersis3, id 2.
  const Integrator integrator = choice.rk && law != kTrajectories ? Integrator::RungeKutta : Integrator::Euler;
  // Every 3D row carries movingFrame false, so the frame switch is cleared in 3D to let those rows
  // match.
  const bool moving = !choice.threeD && choice.movingFrame;
  // A linear search is enough here: after the two adjustments above, every combination of a valid
  // law with the other switches matches exactly one row.
  for (int id = 0; id < kStepperCount; ++id) {
    const StepperParams& p = kTable[static_cast<size_t>(id)];
    if (p.driver == choice.driver && p.threeD == choice.threeD && p.integrator == integrator && p.law == law &&
        p.movingFrame == moving)
      return id;
  }
  return std::nullopt;
}

}  // namespace velmora
