/*
 * Pairs a displayed number with its exact double, so that an unedited box reads back without
 * rounding loss.
 */
#include "editor/shown_number.h"

#include "numeric/number_text.h"

namespace velmora {

ShownNumber ShowNumber(double value) { return {FormatSpanish(value), value}; }

std::optional<double> NumberInBox(std::string_view text, const ShownNumber* shown) {
  if (shown && shown->text == text) return shown->value;
  return ParseUserNumber(text);
}

}  // namespace velmora
