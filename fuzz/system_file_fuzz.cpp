// Feeds arbitrary bytes to the system file reader. A file that reads must be
// whole, must read back as the same value once written, and must come through
// the program's own open and save (work files, the refreshed initial
// conditions) as the same system.

#include "files/atomic_file.h"
#include "files/initial_conditions.h"
#include "files/system_file.h"
#include "fuzz_support.h"

namespace {

using namespace velmora;
using fuzz::Require;

// The system a save writes after an open of `file`: each section through its
// work file, the initial conditions refreshed without a live state.
SystemFile AsSaved(const SystemFile& file) {
  SystemFile saved;
  for (int s = 0; s < kSystemFileSections; ++s) {
    saved.sections[s] = fuzz::Items(WorkFileText(file.sections[s]));
    Require(saved.sections[s] == file.sections[s]);
  }
  const std::string conditions = WorkFileText(file[SystemFileSection::InitialConditions]);
  const auto refreshed = RefreshInitialConditions(conditions, nullptr);
  Require(refreshed.has_value());
  // The numbers are rewritten in the work files' form, with the same values.
  const auto before = ReadInitialConditions(conditions);
  const auto after = ReadInitialConditions(*refreshed);
  Require(after && WriteInitialConditions(*after) == WriteInitialConditions(*before));
  saved[SystemFileSection::InitialConditions] = fuzz::Items(*refreshed);
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const auto file = ReadSystemFile(text);
  if (!file) return 0;
  Require(IsWholeSystem(*file));
  const std::string written = WriteSystemFile(*file);
  const auto reread = ReadSystemFile(written);
  Require(reread && *reread == *file);

  const SystemFile expected = AsSaved(*file);
  Require(IsWholeSystem(expected));

  // The same through the files: open into a work folder, save, read again.
  const std::filesystem::path work = fuzz::OpenedSystem(text);
  const std::filesystem::path savedFile = fuzz::Scratch() / "salida.vlm";
  Require(SaveSystemFile(work, savedFile, nullptr));
  const auto saved = ReadWholeFile(savedFile);
  Require(saved && *saved == WriteSystemFile(expected));
  return 0;
}
