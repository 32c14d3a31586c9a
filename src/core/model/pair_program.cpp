#include "model/pair_program.h"

#include <cmath>
#include <optional>
#include <type_traits>

namespace velmora {
namespace {

constexpr int kNoWriter = -1;
constexpr int kGeometryWriter = -2;

int GeometryColumnOf(int slot) {
  for (int g = 0; g < 4; ++g)
    if (kGeometrySlots[g] == slot) return g;
  return -1;
}

PairOperand Operand(PairOperand::Source source, int index, int op = 0) {
  return {source, static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(op)};
}

struct Compilation {
  const DecodedFormula& f;
  PairProgram& program;
  std::array<int, kSlotCount> writer{};     // the operation that last wrote each slot so far
  std::array<int, kSlotCount> lastWrite{};  // the last operation of the formula that writes each slot

  PairOperand ResultOf(int w) const {
    const bool column = program.instructions[static_cast<size_t>(w)].column;
    return Operand(column ? PairOperand::kColumnResult : PairOperand::kScalarResult, w);
  }

  // Body slot s as operation k reads it; nothing when it reads what the pair
  // before left there.
  std::optional<PairOperand> Own(int s, int k) const {
    const int w = writer[static_cast<size_t>(s)];
    if (w >= 0) return ResultOf(w);
    if (w == kGeometryWriter) return Operand(PairOperand::kGeometry, GeometryColumnOf(s));
    if (lastWrite[static_cast<size_t>(s)] >= k) return std::nullopt;
    return Operand(PairOperand::kOwn, s);
  }

  std::optional<PairOperand> Read(DecodedOperation::Source source, int slotOrLiteral, int k) {
    switch (source) {
      case DecodedOperation::kLiteral: return Operand(PairOperand::kLiteral, slotOrLiteral, k);
      case DecodedOperation::kPartner:
        program.partnerSlots |= std::uint64_t{1} << slotOrLiteral;
        return Operand(PairOperand::kPartner, slotOrLiteral);
      case DecodedOperation::kOwn: break;
    }
    return Own(slotOrLiteral, k);
  }
};

// Decides the instruction of operation k; false when the formula has no program.
bool CompileOperation(Compilation& c, int k) {
  const DecodedOperation& op = c.f.operations[static_cast<size_t>(k)];
  PairInstruction& in = c.program.instructions[static_cast<size_t>(k)];
  if (op.action == DecodedOperation::kSkip) return true;
  if (op.action == DecodedOperation::kZero) {
    in.kind = PairInstruction::kZero;
  } else {
    const auto a = c.Read(op.source1, op.slot1, k);
    const auto b = c.Read(op.source2, op.slot2, k);
    if (!a || !b) return false;
    in.kind = PairInstruction::kEvaluate;
    in.opcode = op.opcode;
    in.a = *a;
    in.b = *b;
    in.column = a->IsColumn() || (detail::IsBinary(op.opcode) && b->IsColumn());
  }
  c.writer[op.result] = k;
  return true;
}

// Lanes of an operand: a column, or one value for all pairs.
struct Lanes {
  const double* p;
  double operator[](int q) const { return p[q]; }
};
struct Same {
  double v;
  double operator[](int) const { return v; }
};

template <class A>
const double* PointerOf(A a) {
  if constexpr (std::is_same_v<A, Lanes>)
    return a.p;
  else
    return nullptr;
}
template <class A>
double ValueOf(A a) {
  if constexpr (std::is_same_v<A, Same>)
    return a.v;
  else
    return 0;
}

// out = f(a, b) lane by lane, with every pointer its own array, so that the
// loop needs no test for overlapping columns; false when some lane is not
// finite.
template <class F, bool AColumn, bool BColumn>
[[gnu::noinline]] bool MapLanes(F f, const double* __restrict a, double aValue, const double* __restrict b,
                                double bValue, double* __restrict out, int m) {
  std::uint64_t nonFinite = 0;
  for (int q = 0; q < m; ++q) {
    const double r = f(AColumn ? a[q] : aValue, BColumn ? b[q] : bValue);
    out[q] = r;
    nonFinite |= NonFinite(r);
  }
  return nonFinite == 0;
}

template <class F, class A, class B>
bool Map(F f, A a, B b, double* out, int m) {
  return MapLanes<F, std::is_same_v<A, Lanes>, std::is_same_v<B, Lanes>>(f, PointerOf(a), ValueOf(a), PointerOf(b),
                                                                          ValueOf(b), out, m);
}

// Lane by lane through Operar itself: the rules for a non-finite value, the
// domain errors and the rest of the opcodes.
template <class A, class B>
bool Exact(std::uint8_t code, A a, B b, double* out, int m) {
  for (int q = 0; q < m; ++q)
    if (!Operar(a[q], code, b[q], out[q])) return false;
  return true;
}

template <int N, class A>
bool PowerLanes(A a, double* out, int m) {
  return Map([](double x, double) { return IntegerPower<N>(x); }, a, Same{0}, out, m);
}

// Fast lanes for an integer exponent from -4 to 4 that is the same for all
// pairs; nothing for any other exponent.
template <class A, class B>
std::optional<bool> SmallPowerLanes(A a, B b, double* out, int m) {
  if constexpr (std::is_same_v<B, Same>) {
    int n;
    if (!SmallIntegerExponent(b.v, n)) return std::nullopt;
    switch (n) {
      case -4: return PowerLanes<-4>(a, out, m);
      case -3: return PowerLanes<-3>(a, out, m);
      case -2: return PowerLanes<-2>(a, out, m);
      case -1: return PowerLanes<-1>(a, out, m);
      case 0: return PowerLanes<0>(a, out, m);
      case 1: return PowerLanes<1>(a, out, m);
      case 2: return PowerLanes<2>(a, out, m);
      case 3: return PowerLanes<3>(a, out, m);
      default: return PowerLanes<4>(a, out, m);
    }
  }
  return std::nullopt;
}

// One operation over all lanes. The arithmetic opcodes run as plain vector
// loops; a lane that is not finite (an overflow, a division by zero, a square
// root of a negative, or a non-finite operand) sends the whole operation
// through Operar, which decides whether it failed.
template <class A, class B>
bool RunLanes(std::uint8_t code, A a, B b, double* out, int m) {
  bool finite;
  switch (code) {
    case opcode::Multiply: finite = Map([](double x, double y) { return x * y; }, a, b, out, m); break;
    case opcode::Divide: finite = Map([](double x, double y) { return x / y; }, a, b, out, m); break;
    case opcode::Add: finite = Map([](double x, double y) { return x + y; }, a, b, out, m); break;
    case opcode::Subtract: finite = Map([](double x, double y) { return x - y; }, a, b, out, m); break;
    case opcode::Copy: finite = Map([](double x, double) { return x; }, a, b, out, m); break;
    case opcode::Absolute: finite = Map([](double x, double) { return std::fabs(x); }, a, b, out, m); break;
    case opcode::SquareRoot: finite = Map([](double x, double) { return std::sqrt(x); }, a, b, out, m); break;
    case opcode::Power: {
      const auto power = SmallPowerLanes(a, b, out, m);
      finite = power && *power;
      break;
    }
    default: finite = false; break;
  }
  return finite || Exact(code, a, b, out, m);
}

struct Run {
  const DecodedFormula& f;
  const SlotRow& own;
  PairColumns& w;
  // The operation whose column is the formula's value writes it straight
  // into `values`.
  double* values;
  int valueOp;

  double* Results(int k) const { return k == valueOp ? values : w.results[k]; }

  double Scalar(PairOperand o) const {
    switch (o.source) {
      case PairOperand::kLiteral: return f.operations[o.op].literals[o.index];
      case PairOperand::kOwn: return own[o.index];
      default: return w.scalars[o.index];
    }
  }
  const double* Column(PairOperand o) const {
    switch (o.source) {
      case PairOperand::kGeometry: return w.geometry[o.index];
      case PairOperand::kPartner: return w.partner[o.index];
      default: return Results(o.index);
    }
  }
  double Last(PairOperand o) const { return o.IsColumn() ? Column(o)[w.count - 1] : Scalar(o); }

  bool Evaluate(const PairInstruction& in, int k) const {
    double* out = Results(k);
    if (!in.column) return Operar(Scalar(in.a), in.opcode, Scalar(in.b), w.scalars[k]);
    const bool binary = detail::IsBinary(in.opcode);
    if (!in.a.IsColumn()) return RunLanes(in.opcode, Same{Scalar(in.a)}, Lanes{Column(in.b)}, out, w.count);
    if (binary && in.b.IsColumn()) return RunLanes(in.opcode, Lanes{Column(in.a)}, Lanes{Column(in.b)}, out, w.count);
    return RunLanes(in.opcode, Lanes{Column(in.a)}, Same{binary ? Scalar(in.b) : 0}, out, w.count);
  }
};

void GatherPartners(std::uint64_t slots, const std::array<SlotRow, kBodyRows>& rows, PairColumns& w) {
  for (std::uint64_t missing = slots & ~w.gathered; missing != 0; missing &= missing - 1) {
    const int s = std::countr_zero(missing);
    for (int q = 0; q < w.count; ++q) w.partner[s][q] = rows[static_cast<size_t>(w.partners[q])][static_cast<size_t>(s)];
  }
  w.gathered |= slots;
}

}  // namespace

PairProgram CompilePairProgram(const DecodedFormula& f, bool threeD) {
  PairProgram program;
  Compilation c{f, program};
  c.writer.fill(kNoWriter);
  c.lastWrite.fill(-1);
  for (int g = 0; g < GeometryColumns(threeD); ++g) c.writer[static_cast<size_t>(kGeometrySlots[g])] = kGeometryWriter;
  for (int k = 0; k < f.count; ++k) {
    const DecodedOperation& op = f.operations[static_cast<size_t>(k)];
    if (op.action != DecodedOperation::kSkip) c.lastWrite[op.result] = k;
  }
  for (int k = 0; k < f.count; ++k)
    if (!CompileOperation(c, k)) return PairProgram{};
  program.count = f.count;
  program.hasValue = f.valueSlot >= 0;
  if (program.hasValue) program.value = *c.Own(f.valueSlot, f.count);
  for (int s = 0; s < kSlotCount; ++s) {
    const int w = c.writer[static_cast<size_t>(s)];
    if (w == kNoWriter) continue;
    program.writes[static_cast<size_t>(program.writeCount++)] = {static_cast<std::uint8_t>(s), *c.Own(s, f.count)};
  }
  program.runs = true;
  return program;
}

bool RunPairProgram(const DecodedFormula& f, const PairProgram& p, SlotRow& own,
                    const std::array<SlotRow, kBodyRows>& rows, PairColumns& w, double* values) {
  const int m = w.count;
  if (m == 0) return true;
  GatherPartners(p.partnerSlots, rows, w);
  const bool valueInPlace = p.hasValue && p.value.source == PairOperand::kColumnResult;
  const Run run{f, own, w, values, valueInPlace ? p.value.index : -1};
  for (int k = 0; k < p.count; ++k) {
    const PairInstruction& in = p.instructions[static_cast<size_t>(k)];
    if (in.kind == PairInstruction::kZero) w.scalars[k] = 0;
    if (in.kind == PairInstruction::kEvaluate && !run.Evaluate(in, k)) return false;
  }
  if (p.hasValue && !valueInPlace) {
    if (p.value.IsColumn()) {
      const double* column = run.Column(p.value);
      for (int q = 0; q < m; ++q) values[q] = column[q];
    } else {
      const double value = run.Scalar(p.value);
      for (int q = 0; q < m; ++q) values[q] = value;
    }
  }
  for (int n = 0; n < p.writeCount; ++n) {
    const PairWrite& write = p.writes[static_cast<size_t>(n)];
    own[write.slot] = run.Last(write.from);
  }
  return true;
}

}  // namespace velmora
