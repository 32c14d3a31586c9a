/*
 * Keeps a formula as code-point cells: Load pads the text with a blank border on the left and a
 * blank plus zero cells on the right, Spells and Slice read cells by index, DecodeUtf8 makes code
 * points of UTF-8 input, and ReadLiteral parses a decimal-comma number.
 */
#include "formula/formula_cells.h"

#include <charconv>
#include <string>

namespace velmora::formula {

void FormulaCells::Load(std::u32string_view text) {
  length_ = static_cast<int>(text.size());
  // Left border, the text, one blank, three cells of code 0.
  cells_.assign(kLeftBorder + 1, kBlank);
  cells_.insert(cells_.end(), text.begin(), text.end());
  cells_.push_back(kBlank);
  cells_.insert(cells_.end(), 3, U'\0');
}

// True when `word` ends at cell `end`: for end 10 and "sin", cells 8, 9 and 10 must read s, i, n.
bool FormulaCells::Spells(int end, std::u32string_view word) const {
  const int first = end - static_cast<int>(word.size()) + 1;
  for (size_t i = 0; i < word.size(); ++i)
    if ((*this)[first + static_cast<int>(i)] != word[i]) return false;
  return true;
}

std::u32string FormulaCells::Slice(int first, int last) const {
  std::u32string out;
  for (int i = first; i <= last; ++i) out += (*this)[i];
  return out;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Continuation bytes to follow: 1 for 110xxxxx, 2 for 1110xxxx, 3 for 11110xxx; -1 for
    // anything else non-ASCII, which fails ok before kSmallest is indexed.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms (which could spell an ASCII character) count as malformed.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kSmallest[extra] && cp <= 0x10FFFF;
    // A bad sequence costs one byte only, so decoding resumes at the next: "\xC3A" gives U+FFFD
    // then A.
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::optional<float> ReadLiteral(std::u32string_view digits) {
  std::string ascii;
  int commas = 0;
  for (char32_t c : digits) {
    if (c == U',') {
      ++commas;
      ascii += '.';
    } else if (c >= U'0' && c <= U'9') {
      ascii += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  // A lone comma or a second one fails: "3,5" reads 3.5, "1,2,3" and "," nothing.
  if (commas > 1 || ascii.size() == static_cast<size_t>(commas)) return std::nullopt;
  float value = 0;
  const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

}  // namespace velmora::formula
