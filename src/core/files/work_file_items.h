#pragma once
// The item format shared by the work files and the system file: one item per
// line (CR LF written, CR LF or LF read), an item either bare or in double
// quotes; several items on one line are separated by commas.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/checked.h"

namespace velmora {

// The longest text item that a reader of a file the user chose takes: a
// formula component holds at most 32763 characters and a name at most what a
// text box holds, 32767; every character is one byte in Windows-1252.
inline constexpr std::size_t kMaxItemLength = 32767;

class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  // The next item, or nothing at the end of the text.
  std::optional<std::string> Next();
  // The next item read as a number in the invariant form.
  std::optional<double> NextNumber();
  // The next item read as a number and rounded (halves to even) into Int.
  template <typename Int>
  std::optional<Int> NextInteger() {
    auto v = NextNumber();
    if (!v) return std::nullopt;
    return CheckedRound<Int>(*v);
  }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  void SkipSeparator();
  std::string_view text_;
  size_t pos_ = 0;
};

class ItemWriter {
 public:
  void Bare(std::string_view item);
  void Quoted(std::string_view item);
  void Number(double value);
  void Integer(long long value);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace velmora
