#pragma once
// Steps a system side by side with Boost.Odeint's Cash-Karp stepper, from the
// same state with the same fixed step, for the tests of the Cash-Karp steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/numeric/odeint/stepper/runge_kutta_cash_karp54.hpp>
#include <cmath>
#include <functional>
#include <vector>

#include "formula/slots.h"
#include "model/state.h"

namespace velmora::testing_step {

using OdeState = std::vector<double>;
using OdeSystem = std::function<void(const OdeState&, OdeState&, double)>;

// A system of `bodies` under `laws` stepped `steps` times by `dt` from the
// clock `t0`, and the same system as Odeint's right-hand side `f`.
template <class Laws, class Body>
struct OdeintCase {
  const char* what;
  Laws laws;
  std::vector<Body> bodies;
  double dt, t0;
  int steps;
  OdeSystem f;
};

// Makes `steps` steps of `dt` from the clock `t0` with `step(s)` and with
// Odeint on `f`, whose state `read(s)` gives. After the first and the last
// step both states agree to a few units in the last place, as many as the
// steps made, and the clock of body 1 is Odeint's time.
template <class Step, class Read>
void ExpectAgreesWithOdeint(SimulationState& s, const OdeSystem& f, double dt, double t0, int steps, Step step,
                            Read read) {
  constexpr double kEpsilon = 2.220446049250313e-16;
  OdeState u = read(s);
  boost::numeric::odeint::runge_kutta_cash_karp54<OdeState> odeint;
  double t = t0;
  for (int n = 1; n <= steps; ++n) {
    step(s);
    odeint.do_step(f, u, t, dt);
    t += dt;
    if (n != 1 && n != steps) continue;
    const OdeState ours = read(s);
    // The two round differently in the last place; the differences add up
    // step by step.
    const double ulps = 2.0 * n;
    for (size_t k = 0; k < u.size(); ++k)
      EXPECT_NEAR(ours[k], u[k], ulps * kEpsilon * std::max(1.0, std::fabs(u[k])))
          << "variable " << k << " after step " << n;
    EXPECT_EQ(s.Constantes[1][slot::T], t);
  }
}

}  // namespace velmora::testing_step
