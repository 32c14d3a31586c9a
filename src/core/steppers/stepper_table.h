#pragma once
// Every stepper of the program by its name, with the parameters that make it
// what it is: the driver (a timer tick per step, or the whole run in one
// loop), the dimension, the integrator, the law type and whether the 2D view
// follows a moving frame. A name starting "Timer" is a timed stepper, "Tim"
// an untimed one; "sis" the fixed frame, "cm" a moving frame; "rk" the
// Runge-Kutta integrator; the digit the law type; "3d" three dimensions.

#include <cstdint>
#include <optional>
#include <string_view>

#include "formula/operation.h"

namespace velmora {

enum class Driver : std::uint8_t { Timed, Untimed };
enum class Integrator : std::uint8_t { Euler, RungeKutta };

struct StepperParams {
  std::string_view name;
  Driver driver;
  bool threeD;
  Integrator integrator;
  LawType law;
  bool movingFrame;  // 2D only; the 3D steppers ignore the frame
};

inline constexpr int kStepperCount = 30;
using StepperId = int;  // an index into the table

const StepperParams& Stepper(StepperId id);

// What a start or a resume asks for.
struct StepperChoice {
  Driver driver;
  bool threeD;
  bool rk;           // RK
  int lawType;       // Tipodeley
  bool movingFrame;  // CM or Semueveconcuerpo; not read in 3D
};

// The one stepper that fits. The Runge-Kutta integrator has no trajectory
// stepper: a trajectory law runs the Euler trajectory stepper of the same
// dimension and frame. A law type outside 1..3 has none.
std::optional<StepperId> ChooseStepper(const StepperChoice& choice);

}  // namespace velmora
