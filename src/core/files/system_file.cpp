#include "files/system_file.h"

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/work_directory.h"
#include "files/work_file_items.h"
#include "formula/compiler.h"

namespace velmora {
namespace {

SystemFileSection SectionAt(int index) { return static_cast<SystemFileSection>(index); }

// Whole: every item read and none left over, and a law type a run knows.
bool IsWholeCompiledFormula(std::string_view text) {
  ItemReader in(text);
  const auto formula = ReadCompiledFormula(in);
  return formula && in.AtEnd() && IsLawType(formula->lawType);
}

// The body count of a whole initial-conditions file with its run settings
// that a start can take.
std::optional<int> WholeInitialConditions(std::string_view text) {
  ItemReader in(text);
  const auto conditions = ReadInitialConditions(in);
  if (!conditions || !conditions->settings || !in.AtEnd() || RunFaultOf(*conditions)) return std::nullopt;
  return static_cast<int>(conditions->bodies.size());
}

bool IsWholeExpressions(std::string_view text, int bodies) {
  ItemReader in(text);
  return ReadExpressions(in, bodies).has_value() && in.AtEnd();
}

bool CanBeStored(const std::string& item) {
  return item != kSectionEnd && item.find_first_of("\"\r\n") == std::string::npos;
}

std::optional<SystemFile> GatherWorkFiles(const std::filesystem::path& workDir, const std::string& initialConditions) {
  SystemFile file;
  for (int s = 0; s < kSystemFileSections; ++s) {
    const SystemFileSection section = SectionAt(s);
    std::optional<std::string> text;
    if (section == SystemFileSection::InitialConditions)
      text = initialConditions;
    else
      text = ReadWorkFile(workDir / WorkFileOf(section));
    if (!text) return std::nullopt;
    ItemReader in(*text);
    while (auto item = in.Next()) file.sections[s].push_back(std::move(*item));
  }
  return file;
}

}  // namespace

const char* WorkFileOf(SystemFileSection section) {
  switch (section) {
    case SystemFileSection::GeneralX: return workfile::GeneralX;
    case SystemFileSection::GeneralY: return workfile::GeneralY;
    case SystemFileSection::InteractionX: return workfile::InteractionX;
    case SystemFileSection::InteractionY: return workfile::InteractionY;
    case SystemFileSection::Expressions: return workfile::Expressions;
    case SystemFileSection::InitialConditions: return workfile::InitialConditions;
  }
  return "";
}

std::string WorkFileText(const std::vector<std::string>& items) {
  ItemWriter out;
  for (const std::string& item : items) out.Quoted(item);
  return out.Text();
}

bool IsWholeSystem(const SystemFile& file) {
  for (const auto& section : file.sections)
    for (const std::string& item : section)
      if (!CanBeStored(item)) return false;
  for (int s = 0; s <= static_cast<int>(SystemFileSection::InteractionY); ++s)
    if (!IsWholeCompiledFormula(WorkFileText(file.sections[s]))) return false;
  const auto bodies = WholeInitialConditions(WorkFileText(file[SystemFileSection::InitialConditions]));
  return bodies && IsWholeExpressions(WorkFileText(file[SystemFileSection::Expressions]), *bodies);
}

std::optional<SystemFile> ReadSystemFile(std::string_view text) {
  SystemFile file;
  ItemReader in(text);
  int section = 0;
  while (section < kSystemFileSections) {
    auto item = in.Next();
    if (!item) return std::nullopt;  // the file ends before its sixth separator
    if (item->size() > kMaxItemLength) return std::nullopt;
    if (*item == kSectionEnd)
      ++section;
    else
      file.sections[section].push_back(std::move(*item));
  }
  if (!IsWholeSystem(file)) return std::nullopt;
  return file;
}

std::string WriteSystemFile(const SystemFile& file) {
  ItemWriter out;
  for (const auto& section : file.sections) {
    for (const std::string& item : section) out.Quoted(item);
    out.Quoted(kSectionEnd);
  }
  return out.Text();
}

std::optional<std::string> RefreshInitialConditions(std::string_view text, const SimulationState* live) {
  auto conditions = ReadInitialConditions(text);
  if (!conditions || !conditions->settings) return std::nullopt;
  // A system without bodies has no clock of body 1 to take the start time from.
  if (live && !conditions->bodies.empty()) conditions = RefreshedFromLiveState(std::move(*conditions), *live);
  return WriteInitialConditions(*conditions);
}

namespace {

SystemFiles WorkFilesOf(const SystemFile& file) {
  SystemFiles files;
  for (int s = 0; s < kSystemFileSections; ++s) files.At(WorkFileOf(SectionAt(s))) = WorkFileText(file.sections[s]);

  // The z components are compiled again from their texts, so that a 3D run
  // never uses the z laws of the system that was open before. A text that does
  // not compile leaves no z file: such a system cannot run until its commit.
  const auto conditions = ReadInitialConditions(WorkFileText(file[SystemFileSection::InitialConditions]));
  const auto expressions =
      ReadExpressions(WorkFileText(file[SystemFileSection::Expressions]), static_cast<int>(conditions->bodies.size()));
  const std::pair<const char*, FormulaComponent> zParts[] = {
      {workfile::GeneralZ, FormulaComponent::GeneralZ}, {workfile::InteractionZ, FormulaComponent::InteractionZ}};
  for (const auto& [name, component] : zParts) {
    const std::string& text =
        component == FormulaComponent::GeneralZ ? expressions->generalZ : expressions->interactionZ;
    const CompileOutcome outcome = CompileFormula(component, text, expressions->lawType);
    if (outcome.formula) files.At(name) = WriteCompiledFormula(*outcome.formula);
  }
  return files;
}

}  // namespace

// Every new work file is written beside its target first and only then put in
// place, so that a failed write leaves the old system whole.
std::optional<SystemFiles> OpenSystemFile(const std::filesystem::path& systemFile,
                                          const std::filesystem::path& workDir) {
  const auto text = ReadWholeFile(systemFile);
  if (!text) return std::nullopt;
  const auto file = ReadSystemFile(*text);
  if (!file) return std::nullopt;
  SystemFiles files = WorkFilesOf(*file);
  if (!WriteSystemFiles(workDir, files)) return std::nullopt;
  return files;
}

namespace {

// What a save writes: the system file gathered from the work files and the
// refreshed initial-conditions file.
struct GatheredSave {
  SystemFile file;
  std::string refreshedConditions;
};

std::optional<GatheredSave> GatherSave(const std::filesystem::path& workDir, const SimulationState* live) {
  const auto current = ReadWorkFile(workDir / workfile::InitialConditions);
  if (!current) return std::nullopt;
  auto refreshed = RefreshInitialConditions(*current, live);
  if (!refreshed) return std::nullopt;
  auto file = GatherWorkFiles(workDir, *refreshed);
  if (!file || !IsWholeSystem(*file)) return std::nullopt;
  return GatheredSave{std::move(*file), std::move(*refreshed)};
}

}  // namespace

bool WorkFilesMakeASystem(const std::filesystem::path& workDir) { return GatherSave(workDir, nullptr).has_value(); }

bool SaveSystemFile(const std::filesystem::path& workDir, const std::filesystem::path& systemFile,
                    const SimulationState* live, std::optional<std::string>* refreshed) {
  auto save = GatherSave(workDir, live);
  if (!save) return false;
  if (!WriteWorkFile(workDir / workfile::InitialConditions, save->refreshedConditions)) return false;
  if (refreshed) *refreshed = std::move(save->refreshedConditions);
  return WriteFileAtomic(systemFile, WriteSystemFile(save->file));
}

}  // namespace velmora
