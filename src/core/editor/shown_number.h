#pragma once
// A number a dialog showed in one of its boxes. The box shows at most 15
// significant digits, so its text alone may stand for another double (or for
// none, past the largest one); while the box still holds the text shown it
// stands for the value itself, and only an edited box is read from its text.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct ShownNumber {
  std::string text;
  double value = 0;
};

// `value` as a box shows it, in the user's form.
ShownNumber ShowNumber(double value);

// The number a box holding `text` stands for: the value shown while the text
// is still the text shown (every digit kept, also when typed back), else the
// number the text reads as; none for a text that is no number. `shown` is
// null for a box that showed no number.
std::optional<double> NumberInBox(std::string_view text, const ShownNumber* shown);

}  // namespace velmora
