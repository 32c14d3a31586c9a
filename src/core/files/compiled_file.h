#pragma once
// The compiled formula file ("datosx.dat" and its five siblings): the count,
// the law type, then five items per record (kind letter, operand 1, opcode,
// operand 2, result slot).

#include <optional>
#include <string>
#include <string_view>

#include "formula/operation.h"

namespace velmora {

class ItemReader;
class ItemWriter;

// The file text, one item per line with CR LF; operands in the invariant form.
std::string WriteCompiledFormula(const CompiledFormula& formula);
void WriteCompiledFormula(const CompiledFormula& formula, ItemWriter& out);

// Reads a whole compiled formula, validated before anything is returned: at
// most 50 records, every number readable, every result slot and slot operand
// within 0..61. Quoted and bare items read alike. Nothing on any fault.
std::optional<CompiledFormula> ReadCompiledFormula(std::string_view text);
// The same from a reader positioned at the count (as inside a system file).
std::optional<CompiledFormula> ReadCompiledFormula(ItemReader& in);

}  // namespace velmora
