// The law evaluation runs an interaction formula for all partners of a body
// at once and falls back to the pair-by-pair path when it must. Whatever the
// formula does (fail for one partner, read what the pair before left, write a
// distance slot, meet infinities), the law results and every body row must be
// bit for bit those of the plain pair-by-pair evaluation written here.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "gravity_law.h"
#include "model/evaluator.h"
#include "model/state.h"

namespace velmora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Derivades / Derivades3D as the evaluation is defined: pair geometry of the
// switched pairs i < j, then body by body its clock, and per axis its general
// formula and its interaction formula pair by pair, each value added to the
// body and its reaction (by the mass ratio) taken from the partner.
void PairByPair(SimulationState& s, bool threeD) {
  const int n = s.Totalcuerpos;
  PerBody<double>* results[3] = {&s.Derivadax, &s.Derivaday, &s.Derivadaz};
  const FormulaPart general[3] = {FormulaPart::GeneralX, FormulaPart::GeneralY, FormulaPart::GeneralZ};
  const FormulaPart interaction[3] = {FormulaPart::InteractionX, FormulaPart::InteractionY,
                                      FormulaPart::InteractionZ};
  for (int i = 1; i <= n; ++i) {
    for (int a = 0; a < 3; ++a) (*results[a])[i] = a < 2 || threeD ? 0 : (*results[a])[i];
    for (int j = i + 1; j <= n; ++j)
      if (s.Interacciones[i][j]) PairGeometry(s, i, j, threeD);
  }
  for (int i = 1; i <= n; ++i) {
    BodyRow& own = s.Constantes[i];
    own[slot::T] = s.Constantes[1][slot::T];
    for (int a = 0; a < (threeD ? 3 : 2); ++a) {
      double v;
      if (RunFormula(s.Decoded(general[a]), own, own, v)) AddChecked((*results[a])[i], v);
      for (int j = i; j <= n; ++j) {
        if (!s.Interacciones[i][j]) continue;
        own[slot::R] = s.Distancia[i][j];
        own[slot::Rx] = s.Distanciax[i][j];
        own[slot::Ry] = s.Distanciay[i][j];
        if (threeD) own[slot::Rz] = s.Distanciaz[i][j];
        if (!RunFormula(s.Decoded(interaction[a]), own, s.Constantes[j], v)) continue;
        AddChecked((*results[a])[i], v);
        const double ratio = s.Cocientemasas[i][j];
        const double reaction = ratio * v;
        if (!std::isfinite(reaction) && std::isfinite(ratio) && std::isfinite(v)) continue;
        AddChecked((*results[a])[j], -reaction);
      }
    }
  }
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

void ExpectSameState(const SimulationState& got, const SimulationState& want) {
  for (int i = 1; i <= want.Totalcuerpos; ++i) {
    EXPECT_TRUE(SameBits(got.Derivadax[i], want.Derivadax[i])) << "x of body " << i << ": " << got.Derivadax[i]
                                                                << " instead of " << want.Derivadax[i];
    EXPECT_TRUE(SameBits(got.Derivaday[i], want.Derivaday[i])) << "y of body " << i;
    EXPECT_TRUE(SameBits(got.Derivadaz[i], want.Derivadaz[i])) << "z of body " << i;
    for (int k = 0; k < kSlotCount; ++k)
      EXPECT_TRUE(SameBits(got.Constantes[i][k], want.Constantes[i][k]))
          << "slot " << k << " of body " << i << ": " << got.Constantes[i][k] << " instead of "
          << want.Constantes[i][k];
    for (int j = 1; j <= want.Totalcuerpos; ++j)
      EXPECT_TRUE(SameBits(got.Distancia[i][j], want.Distancia[i][j]) &&
                  SameBits(got.Distanciax[i][j], want.Distanciax[i][j]))
          << "pair " << i << ", " << j;
  }
}

// Seven bodies: body 3 has mass 2, body 5 a constant A of infinity and a
// constant B of 1e100, body 7 sits far off; every slot 7..29 holds a value
// left from before.
SimulationState Bodies(bool farAway) {
  SimulationState s;
  s.Totalcuerpos = 7;
  for (int i = 1; i <= 7; ++i) {
    BodyRow& b = s.Constantes[i];
    b[slot::X] = std::cos(i * 1.3) * (1 + i * 0.25);
    b[slot::Y] = std::sin(i * 1.3) * (1 + i * 0.25);
    b[slot::Z] = 0.1 * i - 0.3;
    b[slot::Mass] = i == 3 ? 2 : 1 + 0.1 * i;
    b[slot::Constant('G')] = 0.5;
    b[slot::Constant('A')] = i == 5 ? kInf : i;
    b[slot::Constant('B')] = i == 5 ? 1e100 : 1.5;
    for (int k = slot::FirstIntermediate; k <= slot::LastIntermediate; ++k) b[k] = 100 * i + k;
  }
  s.Constantes[1][slot::T] = 0.25;
  if (farAway) {
    s.Constantes[6][slot::X] = -1.5e308;
    s.Constantes[7][slot::X] = 1.5e308;  // x(6) - x(7) overflows
  }
  for (int i = 1; i <= 7; ++i)
    for (int j = 1; j <= 7; ++j) s.Cocientemasas[i][j] = s.Constantes[i][slot::Mass] / s.Constantes[j][slot::Mass];
  return s;
}

enum class Switches { AllPairs, SomePairs, WithItself };

void Switch(SimulationState& s, Switches which) {
  for (int i = 1; i <= 7; ++i)
    for (int j = i + 1; j <= 7; ++j) s.Interacciones[i][j] = which != Switches::SomePairs || (i + j) % 3 != 0;
  if (which != Switches::WithItself) return;
  s.Interacciones[2][2] = true;
  s.Cocientemasas[2][2] = 0.5;  // so that its own term and reaction do not cancel
}

TEST(PairBatch, EveryFormulaGivesThePairByPairResultBitForBit) {
  const int G = slot::Constant('G'), A = slot::Constant('A'), B = slot::Constant('B');
  const struct Formula {
    const char* what;
    std::vector<OperationRecord> records;
  } formulas[] = {
      {"inverse-square gravity", fixtures::Gravity(slot::Rx).records},
      {"a division by zero for the partner of mass 2 keeps what the pair before left",
       {{'J', slot::Mass, opcode::Subtract, 2, 7}, {'N', slot::Rx, opcode::Divide, 7, 8}, {'N', 8, opcode::Add, slot::R, 9}}},
      {"a slot read before the formula writes it carries the pair before",
       {{'N', 8, opcode::Add, slot::Rx, 8}, {'D', 8, opcode::Multiply, 0.5, 9}}},
      {"a distance slot written, then read",
       {{'N', slot::R, opcode::Multiply, G, slot::Rx}, {'N', slot::Rx, opcode::Add, slot::Ry, 7}}},
      {"an infinite partner constant carries on",
       {{'J', A, opcode::Multiply, 2, 7}, {'N', 7, opcode::Add, slot::Rx, 8}}},
      {"an overflow for one partner fails", {{'J', B, opcode::Power, 4, 7}, {'N', 7, opcode::Multiply, slot::Rx, 8}}},
      {"a square root of a negative distance fails", {{'N', slot::Rx, opcode::SquareRoot, 0, 7}}},
      {"functions, a literal power and a value the same for every pair",
       {{'N', slot::R, opcode::Sine, 0, 7},
        {'N', 7, opcode::Power, 2.5, 8},
        {'B', 2, opcode::Power, -2, 9},
        {'N', G, opcode::Multiply, 9, 10},
        {'N', 10, opcode::Add, 8, 11},
        {'C', slot::Mass, opcode::Arcsine, 0, 12},
        {'N', 12, opcode::Multiply, 11, 13}}},
      {"a partner slot the formula writes: its own row when the body is its own partner",
       {{'N', slot::Rx, opcode::Multiply, 3, 8}, {'J', 8, opcode::Add, 1, 9}}},
      {"the clock slot written", {{'N', slot::Rx, opcode::Multiply, 2, 7}, {'B', 0, opcode::Copy, 0, slot::T}}},
      {"the last operation skipped: the value is what its slot held before",
       {{'N', slot::Rx, opcode::Multiply, 2, 8}, {'N', 62, opcode::Copy, 0, 7}}},
      {"a result slot outside the table: no value", {{'N', slot::Rx, opcode::Multiply, 2, 8}, {'N', 8, opcode::Copy, 0, 70}}},
  };
  // The general formulas read what the interaction formulas leave in slots 8 and 9.
  const CompiledFormula generalX{kAccelerations, {{'N', 8, opcode::Multiply, 9, 20}}};
  const CompiledFormula generalY{kAccelerations, {{'N', 9, opcode::Subtract, 8, 21}}};
  for (const Formula& f : formulas) {
    for (const Switches switches : {Switches::AllPairs, Switches::SomePairs, Switches::WithItself}) {
      for (const bool threeD : {false, true}) {
        for (const bool farAway : {false, true}) {
          SCOPED_TRACE(testing::Message() << f.what << ", switches " << static_cast<int>(switches)
                                          << (threeD ? ", 3D" : ", 2D") << (farAway ? ", far away" : ""));
          SimulationState s = Bodies(farAway);
          Switch(s, switches);
          s.SetFormula(FormulaPart::GeneralX, generalX);
          s.SetFormula(FormulaPart::GeneralY, generalY);
          s.SetFormula(FormulaPart::InteractionX, {kAccelerations, f.records});
          s.SetFormula(FormulaPart::InteractionY, fixtures::Gravity(slot::Ry));
          s.SetFormula(FormulaPart::InteractionZ, {kAccelerations, f.records});
          SimulationState want = s;
          PairByPair(want, threeD);
          threeD ? Derivades3D(s) : Derivades(s);
          ExpectSameState(s, want);
          // A second evaluation starts from the rows the first one left.
          PairByPair(want, threeD);
          threeD ? Derivades3D(s) : Derivades(s);
          ExpectSameState(s, want);
        }
      }
    }
  }
}

}  // namespace
}  // namespace velmora
