#pragma once
// The whole state of a simulation run, held by the main window for the life
// of the program. Starts fill it from the work files; the law evaluator, the
// steppers, pause and resume work on it in place.
//
// Invariants: 0 <= Totalcuerpos <= 50; every formula holds at most 50
// records; slot 0 of every body is 0.

#include <array>
#include <cstdint>

#include "formula/operation.h"
#include "formula/slots.h"
#include "model/decoded_formula.h"
#include "model/pair_program.h"
#include "model/tableau.h"

namespace velmora {

using BodyRow = std::array<double, kSlotCount>;
template <typename T>
using PerBody = std::array<T, kBodyRows>;
template <typename T>
using PerPair = std::array<std::array<T, kBodyRows>, kBodyRows>;

// The six compiled formulas of a system.
enum class FormulaPart : int { GeneralX, GeneralY, GeneralZ, InteractionX, InteractionY, InteractionZ };
inline constexpr int kFormulaParts = 6;

FormulaClass ClassOf(FormulaPart part);

struct SimulationState {
  // 1. Body table: Constantes(body, slot).
  PerBody<BodyRow> Constantes{};
  std::uint8_t Totalcuerpos = 0;

  // 2. Compiled formulas, as read and as the evaluator runs them.
  std::array<CompiledFormula, kFormulaParts> formulas{};
  std::array<DecodedFormula, kFormulaParts> decoded{};
  // Each formula run for all partners of a body at once, in 2D and in 3D.
  std::array<std::array<PairProgram, 2>, kFormulaParts> pairPrograms{};
  std::uint8_t Tipodeley = 0;

  // 3. Pair tables, indexed (i, j).
  PerPair<bool> Interacciones{};
  PerPair<double> Cocientemasas{};
  PerPair<double> Distancia{};
  PerPair<double> Distanciax{};
  PerPair<double> Distanciay{};
  PerPair<double> Distanciaz{};

  // 4. Law results.
  PerBody<double> Derivadax{};
  PerBody<double> Derivaday{};
  PerBody<double> Derivadaz{};

  // The x displacement of each body in the last step of a trajectory law,
  // for the phase-space plot of the fixed frame.
  PerBody<double> Incrementox{};

  // 5. Per-body drawing values.
  PerBody<std::int32_t> Colorcuerpo{};
  PerBody<std::int16_t> Pixelx{};
  PerBody<std::int16_t> Pixely{};
  PerBody<float> Radiopixel{};

  // 6. Run quantities. The step count and the counters are 64-bit internally.
  double Tinicial = 0, Tfinal = 0, Deltat = 0, Tiemporeal = 0;
  std::int64_t Numpasos = 0;
  std::int64_t Pasoactual = 0;
  std::int64_t Contadorfotogramas = 0;
  float fotseg = 0;

  // 7. View.
  double Esquinax = 0, Esquinay = 0, xmx = 0, ymn = 0;
  double Deltaxp = 0, Deltayp = 0, Escalax = 0, Escalay = 0;
  double Desplazx = 0, Desplazy = 0;

  // 8. Centre of mass.
  double Masatotal = 0, Xcm = 0, Ycm = 0, Zcm = 0;

  // The stages of the Runge-Kutta step being made, per body; nothing reads
  // them between steps. Kept here, not on the stack of each step.
  PerBody<BodyStages> Etapas{};

  // 9. Flags. Vista3d and Modo3d are always equal: one field serves both.
  bool Estacorriendo = false;
  bool Detenersimulacion = false;
  bool Buclesintiempo = false;
  bool Origencalculado = false;
  bool Repintarfondo = false;
  bool Vista3d = false;
  bool Modo3d() const { return Vista3d; }

  // 13. Public switches, set by the options commit.
  bool fase = false;
  bool Tr = false;
  std::uint8_t Cuerpoavariar = 0, Constanteavariar = 0;
  double Cantidadavariar = 0;
  bool Sistema = false;
  bool CM = false;
  bool Semueveconcuerpo = false;
  std::uint8_t Conquecuerposemueve = 0;
  bool Tunel = false, Rebote = false, Ruptura = false;
  bool Paredes = false;
  bool Izda = false, Dcha = false, Aba = false, Ajo = false;
  double Step = 0, Stepy = 0;
  bool RK = false;
  double Equismin = 0, Yymax = 0;

  // The 3D drawing order, 1..50 from start-up.
  PerBody<std::uint8_t> Ordencuerpos{};
  // 3D drawing values: each body's radius times the camera's Focal (set by a
  // 3D start), the column of its second-eye disc, whether it was painted as a
  // disc in the last 3D disc frame, and the colour an anaglyph trail point
  // last read back from the plot.
  PerBody<float> Radiofocal{};
  PerBody<std::int16_t> Pixelx2{};
  PerBody<bool> Cuerpovisible{};
  std::int32_t Colorleido = 0;

  SimulationState();

  const CompiledFormula& Formula(FormulaPart part) const { return formulas[static_cast<int>(part)]; }
  const DecodedFormula& Decoded(FormulaPart part) const { return decoded[static_cast<int>(part)]; }
  const PairProgram& Pairs(FormulaPart part, bool threeD) const { return pairPrograms[static_cast<int>(part)][threeD]; }
  // Replaces one compiled formula and decodes it for the evaluator.
  void SetFormula(FormulaPart part, CompiledFormula formula);

 private:
  void Redecode(int part);
};

// Radiopixel of body i = Int((Escalax + Escalay) x radius / 2), kept when it
// cannot be stored in single precision.
void SetDiscRadius(SimulationState& s, int i);

struct MassMoment {
  double x = 0, y = 0;
};
// The sums over the bodies of mass x x and mass x y, in body order.
MassMoment MassMomentOf(const SimulationState& s);

// Xcm, Ycm := the mass moment / Masatotal. With a total mass of 0 the
// division is skipped and the centre keeps the sums.
void CentreOfMass(SimulationState& s);

}  // namespace velmora
