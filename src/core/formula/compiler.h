#pragma once
// The formula compiler: from the text of one formula component to the
// records of its compiled formula file.

#include <optional>
#include <string>
#include <string_view>

#include "formula/operation.h"

namespace velmora {

enum class FormulaComponent { GeneralX, GeneralY, GeneralZ, InteractionX, InteractionY, InteractionZ };

struct CompileOutcome {
  std::optional<CompiledFormula> formula;  // the records, in slot codes, on success
  std::string componentMessage;            // on failure: what the options commit shows for the component
  std::string detailMessage;               // on failure: the compiler's own detail message
};

// `text` is UTF-8. Literals are single precision; their stored operand is the
// double that their seven-digit text reads back as.
CompileOutcome CompileFormula(FormulaComponent component, std::string_view text, LawType lawType);

}  // namespace velmora
