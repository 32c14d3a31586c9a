#pragma once
// One step of a compiled formula, as the compiled formula files store it, and
// a compiled formula: its law type and its records (record k of the files is
// element k-1 here).

#include <cstdint>
#include <vector>

namespace velmora {

// Where the two operands of a record come from; i is the body evaluated, j the
// interaction partner. General-field formulas use only N, D, I and B.
namespace kind {
inline constexpr char Own = 'N';             // (i, i)
inline constexpr char OwnLiteral = 'D';      // (i, literal)
inline constexpr char LiteralOwn = 'I';      // (literal, i)
inline constexpr char Literals = 'B';        // (literal, literal)
inline constexpr char PartnerOwn = 'C';      // (j, i)
inline constexpr char OwnPartner = 'H';      // (i, j)
inline constexpr char Partner = 'A';         // (j, j)
inline constexpr char LiteralPartner = 'E';  // (literal, j)
inline constexpr char PartnerLiteral = 'J';  // (j, literal)
inline constexpr char Blank = ' ';           // an empty item: matches no kind
}  // namespace kind

inline constexpr bool Operand1IsLiteral(char k) { return k == 'I' || k == 'B' || k == 'E'; }
inline constexpr bool Operand2IsLiteral(char k) { return k == 'D' || k == 'B' || k == 'J'; }

// Opcodes applied by Operar.
namespace opcode {
inline constexpr std::uint8_t Copy = 0, Multiply = 1, Divide = 2, Power = 3, Sine = 4, Cosine = 5,
                              Add = 6, Subtract = 7, SquareRoot = 8, Exponential = 9, Logarithm = 10,
                              ReduceAngle = 11, Tangent = 12, Arcsine = 13, Arccosine = 14,
                              Arctangent = 15, Absolute = 16;
}

struct OperationRecord {
  char kind = kind::Blank;
  double operand1 = 0;  // a slot code or a literal, as the kind letter says
  std::uint8_t opcode = 0;
  double operand2 = 0;
  std::uint8_t result = 0;  // result slot; 7..29 from the compiler

  bool operator==(const OperationRecord&) const = default;
};

enum LawType : std::uint8_t { kAccelerations = 1, kVelocities = 2, kTrajectories = 3 };

// Whether a stored law type names a law that a run can integrate.
constexpr bool IsLawType(int law) { return law >= kAccelerations && law <= kTrajectories; }

struct CompiledFormula {
  std::uint8_t lawType = kAccelerations;
  std::vector<OperationRecord> records;

  bool operator==(const CompiledFormula&) const = default;
};

}  // namespace velmora
