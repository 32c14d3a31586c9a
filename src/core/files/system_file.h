#pragma once
// The system file (.vlm): one system bundled from its work files so that it
// can be opened again later. Six sections, in this order, each followed by the
// item "---":
//   1 "datosx.dat"   compiled general-field formula, x
//   2 "datosy.dat"   compiled general-field formula, y
//   3 "datosix.dat"  compiled interaction formula, x
//   4 "datosiy.dat"  compiled interaction formula, y
//   5 "expresiones.dat"  the expressions file
//   6 "condinic.dat"     the initial-conditions file, refreshed before saving
// Every item of the file stands in double quotes (a bare item reads alike);
// an item holds no quote, no line end and is never exactly "---". The
// compiled z formulas are not kept: their texts are in the expressions file.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/work_directory.h"

namespace velmora {

struct SimulationState;

inline constexpr int kSystemFileSections = 6;
inline constexpr std::string_view kSectionEnd = "---";

enum class SystemFileSection : int { GeneralX, GeneralY, InteractionX, InteractionY, Expressions, InitialConditions };

// The work file a section is copied from and to.
const char* WorkFileOf(SystemFileSection section);

// The items of the six sections, as texts without their quotes.
struct SystemFile {
  std::array<std::vector<std::string>, kSystemFileSections> sections;

  std::vector<std::string>& operator[](SystemFileSection s) { return sections[static_cast<int>(s)]; }
  const std::vector<std::string>& operator[](SystemFileSection s) const { return sections[static_cast<int>(s)]; }
  bool operator==(const SystemFile&) const = default;
};

// Splits a system file into its sections; nothing after the sixth "---" is
// read. The result is checked as a whole before it is returned: every section
// must read back as its work file (at most 50 bodies and 50 records, every
// number readable, no item missing or left over, no item longer than
// kMaxItemLength) that a start can run (see IsWholeSystem). Nothing on any
// fault.
std::optional<SystemFile> ReadSystemFile(std::string_view text);

// The file text: every item quoted, each section followed by "---", CR LF.
std::string WriteSystemFile(const SystemFile& file);

// Whether every section holds a whole work file of its kind that a 2D start
// can run (a law type it knows, conditions without a RunFault) and every item
// can be stored in a system file.
bool IsWholeSystem(const SystemFile& file);

// The text of a section's work file as an open restores it: every item quoted.
std::string WorkFileText(const std::vector<std::string>& items);

// The initial-conditions file as a save refreshes it: the start time becomes
// the clock of body 1 and each body's 61 values its live values; every item is
// rewritten in the number form of the work files. The live values are taken
// only when `live` is given and holds as many bodies as the file; otherwise the
// values stay as they are. Nothing when the file is not whole.
std::optional<std::string> RefreshInitialConditions(std::string_view text, const SimulationState* live);

// "&Abrir...": reads and checks `systemFile` completely, then replaces the six
// work files in `workDir`, every item quoted, and compiles the z components
// again from their texts ("datosz.dat", "datosiz.dat"; a text that does not
// compile leaves its file absent). The files written, as the whole system; a
// file that cannot be read or is not whole changes nothing and gives nothing,
// as does a write that fails (one that fails while the files are put in
// place may leave some of them).
std::optional<SystemFiles> OpenSystemFile(const std::filesystem::path& systemFile,
                                          const std::filesystem::path& workDir);

// Whether the work files in `workDir` are there and whole, so that a save
// can write them (see SaveSystemFile). "&Guardar como..." asks first, so that
// no name is asked for a save that cannot be made.
bool WorkFilesMakeASystem(const std::filesystem::path& workDir);

// The save commands: refreshes "condinic.dat" in `workDir` from `live` (see
// RefreshInitialConditions) and writes the system file from the work files.
// Every write is atomic. Gives false, with `systemFile` untouched, when a work
// file is missing or not whole, or an item cannot be stored in a system file.
// `refreshed`, where given, takes the text "condinic.dat" was rewritten with,
// also where the system file then could not be written.
bool SaveSystemFile(const std::filesystem::path& workDir, const std::filesystem::path& systemFile,
                    const SimulationState* live, std::optional<std::string>* refreshed = nullptr);

}  // namespace velmora
