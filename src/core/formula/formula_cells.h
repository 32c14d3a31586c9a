#pragma once
// The formula text as the compiler works on it (`Caracteres`): one cell per
// character, numbered from 1 to the current length (`Longitudformula`). The
// cells before position 1 and the cell right after the text hold a blank, so
// every neighbour test near either end reads a delimiter; the three cells
// after that hold the character of code 0. Reductions shorten the text in
// place and fill the freed cells with blanks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::formula {

inline constexpr char32_t kBlank = U' ';

class FormulaCells {
 public:
  void Load(std::u32string_view text);

  int Length() const { return length_; }
  void SetLength(int length) { length_ = length; }

  // Any position may be read: before the text a blank, past the cells the
  // character of code 0.
  char32_t operator[](int position) const {
    if (position <= 0) return kBlank;
    const size_t index = static_cast<size_t>(position) + kLeftBorder;
    return index < cells_.size() ? cells_[index] : U'\0';
  }
  // Writes inside the text and its right border only.
  void Set(int position, char32_t c) {
    const size_t index = static_cast<size_t>(position) + kLeftBorder;
    if (position >= 1 && index < cells_.size()) cells_[index] = c;
  }

  // True when the cells ending at `end` spell `word`.
  bool Spells(int end, std::u32string_view word) const;
  // The characters of the cells first..last.
  std::u32string Slice(int first, int last) const;

 private:
  static constexpr size_t kLeftBorder = 3;  // cells -3..0
  std::vector<char32_t> cells_;
  int length_ = 0;
};

// The neighbour sets of the formula language.
constexpr bool IsLeftDelimiter(char32_t c) {
  return c == kBlank || c == U'(' || c == U'*' || c == U'+' || c == U'-' || c == U'/' || c == U'^';
}
constexpr bool IsRightDelimiter(char32_t c) {
  return c == kBlank || c == U')' || c == U'*' || c == U'+' || c == U'-' || c == U'/' || c == U'^';
}
constexpr bool IsNumberCharacter(char32_t c) { return (c >= U'0' && c <= U'9') || c == U','; }
// The names of intermediate results, "a" to "w".
constexpr bool IsResultLetter(char32_t c) { return c >= U'a' && c <= U'w'; }
// The constants "A" to "W".
constexpr bool IsConstantLetter(char32_t c) { return c >= U'A' && c <= U'W'; }

// UTF-8 to one code point per character; each byte of a malformed sequence
// becomes U+FFFD, which is no character of the language.
std::u32string DecodeUtf8(std::string_view text);

// A literal of a formula: digits with at most one decimal comma, whatever the
// machine's locale, read in single precision. Nothing for a text that is no
// such number ("," alone, "1,,2") or lies outside the single-precision range.
std::optional<float> ReadLiteral(std::u32string_view digits);

}  // namespace velmora::formula
