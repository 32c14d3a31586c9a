// Feeds arbitrary bytes to the expressions reader. The first byte gives the
// body count (0..50), the rest is the file. A file that reads must read back
// as the same value once written, whenever its texts can be stored.

#include "files/expressions.h"
#include "files/text_encoding.h"
#include "formula/operation.h"
#include "fuzz_support.h"

namespace {

using namespace velmora;
using fuzz::Require;

bool AllStorable(const Expressions& e) {
  for (const std::string* text : {&e.generalX, &e.generalY, &e.interactionX, &e.interactionY, &e.generalZ,
                                  &e.interactionZ, &e.variedConstant, &e.variedBody, &e.variedAmount})
    if (!IsStorableText(*text)) return false;
  for (const std::string& name : e.names)
    if (!IsStorableText(name)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int bodies = data[0] % 51;
  const auto expressions = ReadExpressions(fuzz::Text(data + 1, size - 1), bodies);
  if (!expressions) return 0;
  Require(expressions->Count() == bodies);
  Require(expressions->interactions.size() == static_cast<size_t>(bodies * bodies));
  Require(IsLawType(expressions->lawType));
  const auto written = WriteExpressions(*expressions);
  if (!written) {
    Require(!AllStorable(*expressions));
    return 0;
  }
  const auto reread = ReadExpressions(*written, bodies);
  Require(reread && *reread == *expressions);
  return 0;
}
