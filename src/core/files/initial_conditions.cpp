/*
 * Writes and reads the initial-conditions file and checks whether what was read can be run.
 * Writing emits the body count, the seven run settings, then per body slots 1..slot::Last and
 * three colour components; reading follows that same order. RunnableInitialConditions chains the
 * read with RunFaultOf, and RefreshedFromLiveState copies the live values into read conditions
 * before a save.
 */
#include "files/initial_conditions.h"

#include <cmath>

#include "files/work_file_items.h"
#include "model/state.h"
#include "numeric/checked.h"

namespace velmora {

namespace {

void WriteRunSettings(const RunSettings& s, ItemWriter& out) {
  // This order must match the target order in ReadInitialConditions.
  for (double v : {s.startTime, s.endTime, s.integrationStep, s.realSecondsPerStep, s.leftEdge, s.topEdge,
                   s.framesPerSecond})
    out.Number(v);
}

}  // namespace

std::string WriteInitialConditions(const InitialConditions& conditions) {
  ItemWriter out;
  out.Integer(static_cast<long long>(conditions.bodies.size()));
  // Only a count of 0 with no settings gives the one-item file; bodies without settings get the
  // defaults of RunSettings written.
  if (!conditions.settings && conditions.bodies.empty()) return out.Text();
  WriteRunSettings(conditions.settings.value_or(RunSettings{}), out);
  for (const BodyRecord& body : conditions.bodies) {
    // Slot 0 is skipped, so each body takes slot::Last numbers and three colour items.
    for (int s = 1; s <= slot::Last; ++s) out.Number(body.values[s]);
    out.Integer(body.red);
    out.Integer(body.green);
    out.Integer(body.blue);
  }
  return out.Text();
}

std::optional<RunFault> RunFaultOf(const InitialConditions& c) {
  // Without settings there is no frame rate to check.
  if (c.settings && !FitsSingle(c.settings->framesPerSecond))
    return RunFault{RunFault::FramesPerSecond};
  for (size_t k = 0; k < c.bodies.size(); ++k) {
    const BodyRecord& body = c.bodies[k];
    // The body is reported from 1: a fault in the third record gives body 3. A component above 255
    // is no fault here.
    if (body.red < 0 || body.green < 0 || body.blue < 0) return RunFault{RunFault::Colour, static_cast<int>(k) + 1};
  }
  return std::nullopt;
}

std::optional<InitialConditions> RunnableInitialConditions(std::string_view text) {
  auto conditions = ReadInitialConditions(text);
  if (!conditions || RunFaultOf(*conditions)) return std::nullopt;
  return conditions;
}

std::optional<InitialConditions> ReadInitialConditions(ItemReader& in) {
  const auto count = in.NextNumber();
  // The count is read as a number and must be whole: "2.5", -1 or 51 give nothing.
  if (!count || *count != std::floor(*count) || *count < 0 || *count > kMaxBodies) return std::nullopt;
  const int bodies = static_cast<int>(*count);

  InitialConditions result;
  // A lone 0 is the empty new system with settings absent; a 0 followed by items still reads the
  // settings.
  if (bodies == 0 && in.AtEnd()) return result;

  RunSettings s;
  for (double* target : {&s.startTime, &s.endTime, &s.integrationStep, &s.realSecondsPerStep, &s.leftEdge,
                         &s.topEdge, &s.framesPerSecond}) {
    const auto v = in.NextNumber();
    if (!v) return std::nullopt;
    *target = *v;
  }
  result.settings = s;

  result.bodies.resize(static_cast<size_t>(bodies));
  for (BodyRecord& body : result.bodies) {
    for (int k = 1; k <= slot::Last; ++k) {
      const auto v = in.NextNumber();
      if (!v) return std::nullopt;
      body.values[k] = *v;
    }
    for (std::int16_t* component : {&body.red, &body.green, &body.blue}) {
      const auto c = in.NextInteger<std::int16_t>();
      if (!c) return std::nullopt;
      *component = *c;
    }
  }
  return result;
}

std::optional<InitialConditions> ReadInitialConditions(std::string_view text) {
  ItemReader in(text);
  return ReadInitialConditions(in);
}

InitialConditions RefreshedFromLiveState(InitialConditions conditions, const SimulationState& live) {
  // When the counts differ the conditions are returned unchanged.
  if (!conditions.settings || conditions.bodies.size() != live.Totalcuerpos) return conditions;
  conditions.settings->startTime = live.Constantes[1][slot::T];
  for (size_t i = 0; i < conditions.bodies.size(); ++i)
    for (int k = 1; k <= slot::Last; ++k) conditions.bodies[i].values[k] = live.Constantes[i + 1][k];
  return conditions;
}

}  // namespace velmora
