#pragma once
// An interaction formula run for all partners of one body at once.
//
// Pair by pair, the evaluator sets the pair's geometry slots of the body's
// row, runs the formula's operations one by one on that row and the
// partner's, and reads the value. When no operation fails, that is the same
// as running each operation once over a column holding one operand per
// partner: an operand the formula wrote before is the column of that
// operation, a geometry slot not yet written is the column of the pair
// distances, a partner slot is the column of the partners' rows, and any
// other slot of the body is the same for every pair. The row is left as the
// last pair leaves it.
//
// A formula whose operation reads a body slot that the same or a later
// operation writes (so that each pair sees what the pair before left) has no
// such program and always runs pair by pair; so does a batch in which any
// operation fails for any partner, since a failing operation keeps its
// slot's previous value.

#include <array>
#include <bit>
#include <cstdint>

#include "formula/slots.h"
#include "model/decoded_formula.h"
#include "model/operar.h"

namespace velmora {

// 1 when r is infinite or NaN (its exponent bits all set), else 0: an
// integer test that vectorises with the arithmetic around it, so that a loop
// over many values checks them all at once.
inline std::uint64_t NonFinite(double r) {
  constexpr std::uint64_t kExponent = 0x7ff0000000000000u, kExponentOne = 0x0010000000000000u;
  return ((std::bit_cast<std::uint64_t>(r) & kExponent) + kExponentOne) >> 63;
}

// The geometry slots a pair sets in the body's row, in the order of the
// columns that carry them: r, rx, ry, and rz in 3D.
inline constexpr int kGeometrySlots[4] = {slot::R, slot::Rx, slot::Ry, slot::Rz};
inline constexpr int GeometryColumns(bool threeD) { return threeD ? 4 : 3; }

struct PairOperand {
  enum Source : std::uint8_t {
    kLiteral,       // literals[index] of the decoded operation `op`
    kOwn,           // slot `index` of the body row, the same for every pair
    kScalarResult,  // the result of operation `index`, the same for every pair
    kGeometry,      // geometry column `index`
    kPartner,       // the column of slot `index` of the partners
    kColumnResult,  // the result column of operation `index`
  };
  Source source = kLiteral;
  std::uint8_t index = 0;
  std::uint8_t op = 0;

  bool IsColumn() const { return source >= kGeometry; }
};

struct PairInstruction {
  enum Kind : std::uint8_t { kNone, kEvaluate, kZero };
  Kind kind = kNone;
  std::uint8_t opcode = 0;
  bool column = false;  // one result per pair, else one for all pairs
  PairOperand a, b;
};

// The value of a body slot once the batch is over: geometry slot or result.
struct PairWrite {
  std::uint8_t slot = 0;
  PairOperand from;
};

struct PairProgram {
  bool runs = false;  // false: the formula runs pair by pair
  std::array<PairInstruction, kMaxOperations> instructions{};
  int count = 0;
  bool hasValue = false;
  PairOperand value;
  std::array<PairWrite, kSlotCount> writes{};
  int writeCount = 0;
  std::uint64_t partnerSlots = 0;  // bit s: the formula reads slot s of the partner
};

PairProgram CompilePairProgram(const DecodedFormula& f, bool threeD);

// Working columns of one body's batch.
struct PairColumns {
  int count = 0;                 // partners in the batch
  int partners[kMaxBodies];      // their body numbers, ascending
  const double* geometry[4];      // the distance columns: in place, or gathered below
  double gatheredGeometry[4][kMaxBodies];
  double partner[kSlotCount][kMaxBodies];
  std::uint64_t gathered = 0;    // partner slots whose columns are filled
  double results[kMaxOperations][kMaxBodies];
  double scalars[kMaxOperations];
};

// Runs the program over the partners of `columns` and writes each pair's
// value to values[0..count). False, with the row untouched, when an
// operation fails for some partner.
using SlotRow = std::array<double, kSlotCount>;
bool RunPairProgram(const DecodedFormula& f, const PairProgram& p, SlotRow& own,
                    const std::array<SlotRow, kBodyRows>& rows, PairColumns& columns, double* values);

}  // namespace velmora
