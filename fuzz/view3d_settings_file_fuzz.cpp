// Feeds arbitrary bytes to the perspective file reader. A file that reads
// must read back as the same settings once written, whenever its texts can
// be stored.

#include "files/view3d_settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const auto settings = ReadPerspectiveFile(fuzz::Text(data, size));
  if (!settings) return 0;
  const auto written = WritePerspectiveFile(*settings);
  if (!written) return 0;  // a text that spans lines cannot be stored
  const auto reread = ReadPerspectiveFile(*written);
  fuzz::Require(reread && *reread == *settings);
  fuzz::Require(WritePerspectiveFile(*reread) == written);
  return 0;
}
