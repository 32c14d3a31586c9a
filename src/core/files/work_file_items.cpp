/*
 * Reads and writes the item format one item at a time: ItemReader's position moves past each item
 * and the comma or line end after it, and NextNumber parses what Next returns; ItemWriter ends
 * each item with CR LF, one item per line.
 */
#include "files/work_file_items.h"

#include "numeric/number_text.h"

namespace velmora {

void ItemReader::SkipSeparator() {
  // After an item: skip to just past the next comma or line end.
  while (pos_ < text_.size()) {
    const char c = text_[pos_++];
    if (c == ',') return;
    if (c == '\n') return;
    if (c == '\r') {
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      return;
    }
  }
}

std::optional<std::string> ItemReader::Next() {
  if (AtEnd()) return std::nullopt;
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  std::string item;
  // A quoted item runs to the next quote, or to the text's end when none closes it; what follows
  // the closing quote up to the separator is dropped: "ab"x,c reads ab, then c.
  if (pos_ < text_.size() && text_[pos_] == '"') {
    const size_t close = text_.find('"', pos_ + 1);
    const size_t end = close == std::string_view::npos ? text_.size() : close;
    item.assign(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = close == std::string_view::npos ? text_.size() : close + 1;
    SkipSeparator();
    return item;
  }
  // A bare item stops before a comma or line end; an empty line gives an empty item.
  const size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
  item.assign(text_.substr(start, pos_ - start));
  while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
  SkipSeparator();
  return item;
}

std::optional<double> ItemReader::NextNumber() {
  auto item = Next();
  if (!item) return std::nullopt;
  return ParseInvariant(*item);
}

void ItemWriter::Bare(std::string_view item) {
  text_ += item;
  text_ += "\r\n";
}

void ItemWriter::Quoted(std::string_view item) {
  text_ += '"';
  text_ += item;
  text_ += "\"\r\n";
}

void ItemWriter::Number(double value) { Bare(FormatInvariant(value)); }

void ItemWriter::Integer(long long value) { Bare(FormatInteger(value)); }

}  // namespace velmora
