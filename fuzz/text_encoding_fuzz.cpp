// Feeds arbitrary bytes to both directions of the Windows-1252 conversion.
// Every byte string comes back from UTF-8 unchanged; a UTF-8 text that
// converts comes back unchanged; a storable text converts.

#include "files/text_encoding.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  using fuzz::Require;
  const std::string_view input = fuzz::Text(data, size);

  const std::string utf8 = Windows1252ToUtf8(input);
  const auto back = Utf8ToWindows1252(utf8);
  Require(back && *back == input);

  const auto bytes = Utf8ToWindows1252(input);
  if (bytes) {
    Require(bytes->size() <= input.size());
    Require(Windows1252ToUtf8(*bytes) == input);
  }
  if (IsStorableText(input)) Require(bytes.has_value());
  return 0;
}
