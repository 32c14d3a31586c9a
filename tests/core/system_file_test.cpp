/*
 * Tests saving and opening system files, which bundle a run's six work files (four compiled
 * formulas, the expressions and the initial conditions) into one file of quoted items with each
 * section closed by a "---" separator. The helpers build the work files as text, write them into a
 * scratch folder and read a folder back as a name-to-text map. The tests compare files item by
 * item through ItemReader, so quoting and line ends do not matter except where a test checks them
 * directly. They cover round trips, the exact layout, damaged or non-regular files refused with
 * the target folder unchanged, and the refresh of initial conditions from a live state. They also
 * cover the probe command run as a separate process under ulimit memory and file-size limits.
 */
#include "files/system_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <map>
#include <string>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/work_directory.h"
#include "files/work_file_items.h"
#include "formula/slots.h"
#include "model/state.h"
#include "numeric/number_text.h"
#include "probe_command.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The order is the section order: SystemFileText fills sections[s] from entry s, and the damage
// test checks the work file of entry s against parsed section s.
constexpr const char* kSixWorkFiles[] = {workfile::GeneralX,    workfile::GeneralY,    workfile::InteractionX,
                                         workfile::InteractionY, workfile::Expressions, workfile::InitialConditions};

// Each record gets its own literal and result slot, so a shuffled record shows; for 3 records the
// literals are 0.1, 1.1 and 2.1 and the slots 7, 8 and 9. With k % 23 the slot stays within 7..29,
// below the 62 that a damage case rejects.
CompiledFormula GravityLike(int records) {
  CompiledFormula f;
  f.lawType = kAccelerations;
  for (int k = 0; k < records; ++k)
    f.records.push_back({kind::OwnLiteral, 1, opcode::Multiply, 0.1f + k, static_cast<std::uint8_t>(7 + k % 23)});
  return f;
}

// The layout is the body count, then 7 run numbers, then per body 61 numbers and 3 integers. That
// makes 8 + 64 N items, the count the layout and refresh tests rely on. Each value depends on its
// body and slot, so a value moved to another place shows up.
std::string InitialConditionsText(int bodies) {
  ItemWriter out;
  out.Integer(bodies);
  for (double v : {0.0, 10.0, 0.01, 0.01, -2.0, 2.0, 25.0}) out.Number(v);
  for (int i = 1; i <= bodies; ++i) {
    for (int s = 1; s <= 61; ++s) out.Number(i / 3.0 + s * 1e-7 - (s == 42 ? 0 : 1e-300));
    for (int c : {255, 0, i}) out.Integer(c);
  }
  return out.Text();
}

// Item count: 6 formula texts, N names, 2 numbers and an integer, N² switches and 14 options, so
// 23 + N + N². For one body that is 25, as the layout test expects.
std::string ExpressionsText(int bodies, const char* generalZ = "0", const char* interactionZ = "0") {
  ItemWriter out;
  for (const char* f : {"-M'*rx/r^3", "-M'*ry/r^3", "0", "0", generalZ, interactionZ}) out.Quoted(f);
  for (int i = 1; i <= bodies; ++i) out.Quoted("Cuerpo " + std::to_string(i) + ", el de siempre");
  out.Number(2);
  out.Number(-2);
  out.Integer(1);
  // Every third switch is "0", so the section mixes both values and a dropped or swapped switch
  // changes the items.
  for (int i = 0; i < bodies * bodies; ++i) out.Quoted(i % 3 ? "1" : "0");
  for (const char* o : {"1", "2", "1", "A", "1", "0,5", "2", "2", "2", "2", "1", "1", "", "0"}) out.Quoted(o);
  return out.Text();
}

// Only GeneralX takes a variable record count, so a case can push one formula to 50 or 51 records
// and keep the rest small.
std::map<std::string, std::string> SystemWorkFiles(int bodies, int records = 3) {
  return {{workfile::GeneralX, WriteCompiledFormula(GravityLike(records))},
          {workfile::GeneralY, WriteCompiledFormula(GravityLike(2))},
          {workfile::InteractionX, WriteCompiledFormula(GravityLike(1))},
          {workfile::InteractionY, WriteCompiledFormula(GravityLike(4))},
          {workfile::Expressions, ExpressionsText(bodies)},
          {workfile::InitialConditions, InitialConditionsText(bodies)}};
}

// An ASSERT inside this void helper returns from the helper only, but it still marks the test as
// failed.
void WriteFiles(const fs::path& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, text] : files) ASSERT_TRUE(WriteFileAtomic(dir / name, text));
}

// Every entry in the folder is mapped, unreadable ones to a marker. Comparing two maps therefore
// catches added, removed and changed files.
std::map<std::string, std::string> ReadFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = ReadWholeFile(entry.path()).value_or("<unreadable>");
  return files;
}

std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  ItemReader in(text);
  while (auto item = in.Next()) items.push_back(*item);
  return items;
}

// Each line must end in CRLF and be at least two characters long, opening and closing with a
// quote. Text without a final CRLF fails, and empty text passes.
bool EveryLineQuoted(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;
    if (end - start < 2 || text[start] != '"' || text[end - 1] != '"') return false;
    start = end + 2;
  }
  return true;
}

// Work files and the system files themselves go into from; open writes into to. Keeping them apart
// shows exactly what open produced.
struct Dirs {
  const fixtures::ScratchFolder from;
  const fixtures::ScratchFolder to;
  fs::path File(const char* name) const { return from.Path() / name; }
};

TEST(SystemFile, SavedSystemOpensToTheSameWorkFilesAndSavesToTheSameFile) {
  // Zero bodies and 50 bodies are the ends of the range; the damage test refuses 51.
  for (int bodies : {0, 1, 50}) {
    SCOPED_TRACE(bodies);
    Dirs dirs;
    const auto original = SystemWorkFiles(bodies);
    WriteFiles(dirs.from.Path(), original);
    const fs::path saved = dirs.File("sistema.vlm");
    ASSERT_TRUE(SaveSystemFile(dirs.from.Path(), saved, nullptr));

    ASSERT_TRUE(OpenSystemFile(saved, dirs.to.Path()));
    auto restored = ReadFiles(dirs.to.Path());
    // Open also writes the two z formula files. Both must exist, and they are dropped so that only
    // the six saved files are compared.
    EXPECT_TRUE(restored.erase(workfile::GeneralZ) && restored.erase(workfile::InteractionZ));
    ASSERT_EQ(restored.size(), original.size());  // the six work files, nothing else
    for (const auto& [name, text] : original) {
      EXPECT_EQ(Items(restored.at(name)), Items(text)) << name;
      EXPECT_TRUE(EveryLineQuoted(restored.at(name))) << name;
    }

    const fs::path again = dirs.File("otra vez.vlm");
    ASSERT_TRUE(SaveSystemFile(dirs.to.Path(), again, nullptr));
    // Saving the opened folder must reproduce the first file byte for byte, so the quoting and
    // order open writes are the ones save reads.
    EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(saved));
  }
}

TEST(SystemFile, FileLayoutIsSixQuotedSectionsEachClosedBySeparator) {
  Dirs dirs;
  WriteFiles(dirs.from.Path(), SystemWorkFiles(1));
  const fs::path saved = dirs.File("s.vlm");
  ASSERT_TRUE(SaveSystemFile(dirs.from.Path(), saved, nullptr));
  const std::string text = *ReadWholeFile(saved);
  // The file starts with the first items of the GeneralX section, each quoted on its own CRLF
  // line.
  EXPECT_EQ(text.substr(0, 18), "\"3\"\r\n\"1\"\r\n\"D\"\r\n\"1\"");
  EXPECT_EQ(text.substr(text.size() - 7), "\"---\"\r\n");
  const auto items = Items(text);
  EXPECT_EQ(std::count(items.begin(), items.end(), "---"), 6);
  // Sections 5 and 6: 23 + N + N² expression items and 8 + 64 N numbers.
  const auto sep5 = std::find(items.begin(), items.end(), "---") + 1;
  // From the start of section 2, three more separators bring it to the first item of section 5.
  auto it = sep5;
  for (int s = 1; s < 4; ++s) it = std::find(it, items.end(), "---") + 1;
  const auto expressionsEnd = std::find(it, items.end(), "---");
  EXPECT_EQ(expressionsEnd - it, 23 + 1 + 1);
  // The count runs from after section 5's separator up to the file's last separator: 8 + 64 items
  // for one body.
  EXPECT_EQ(items.end() - 1 - (expressionsEnd + 1), 8 + 64);
}

// A text edit of a good system file, and whether the result still opens.
struct Damage {
  const char* what;
  // The edit receives the good one-body text; some cases ignore it and build a different file.
  std::string (*edit)(std::string);
  bool opens;
};

// Only the first match is replaced. A missing pattern records a failure but returns the text
// unchanged, so the remaining checks still run.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "pattern missing: " << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The system file is built in memory from the work-file items, so a case can exceed the 50-body or
// 50-record limit without saving.
std::string SystemFileText(int bodies, int records = 3) {
  SystemFile file;
  const auto works = SystemWorkFiles(bodies, records);
  for (int s = 0; s < kSystemFileSections; ++s) file.sections[s] = Items(works.at(kSixWorkFiles[s]));
  return WriteSystemFile(file);
}

TEST(SystemFile, DamagedFilesAreRefusedWithoutTouchingTheWorkFiles) {
  const Damage cases[] = {
      {"whole", [](std::string t) { return t; }, true},
      {"trailing lines and a seventh section", [](std::string t) { return t + "\"x\"\r\n\"---\"\r\nbasura\r\n"; }, true},
      {"bare items read like quoted ones", [](std::string t) { return Replace(t, "\"D\"\r\n\"1\"", "D\r\n1"); }, true},
      {"LF line ends", [](std::string t) {
         // Every CR is dropped, so all lines end in LF alone.
         std::string out;
         for (char c : t)
           if (c != '\r') out += c;
         return out;
       }, true},
      {"cut before the last separator", [](std::string t) { return t.substr(0, t.size() - 7); }, false},
      {"cut in the middle", [](std::string t) { return t.substr(0, t.size() / 2); }, false},
      {"empty", [](std::string) { return std::string(); }, false},
      {"not a number in the initial conditions",
       [](std::string t) { return Replace(t, "\"-2\"\r\n\"2\"\r\n\"25\"", "\"-2\"\r\n\"dos\"\r\n\"25\""); }, false},
      {"not a number in a compiled formula", [](std::string t) { return Replace(t, "\"D\"\r\n\"1\"", "\"D\"\r\n\"uno\""); }, false},
      {"51 bodies", [](std::string) { return SystemFileText(51); }, false},
      {"51 records", [](std::string) { return SystemFileText(1, 51); }, false},
      {"50 bodies and 50 records", [](std::string) { return SystemFileText(50, 50); }, true},
      {"an item left over in a formula", [](std::string t) { return Replace(t, "\"---\"", "\"7\"\r\n\"---\""); }, false},
      {"a body item missing", [](std::string t) { return Replace(t, "\"255\"\r\n", ""); }, false},
      {"a result slot out of range", [](std::string t) { return Replace(t, "\"7\"\r\n\"D\"", "\"62\"\r\n\"D\""); }, false},
      // What a start would refuse is refused here, so an opened system always starts.
      {"a law type no run knows", [](std::string t) { return Replace(t, "\"---\"\r\n\"4\"\r\n\"1\"", "\"---\"\r\n\"4\"\r\n\"7\""); }, false},
      {"a colour component below 0", [](std::string t) { return Replace(t, "\"255\"\r\n\"0\"", "\"255\"\r\n\"-1\""); }, false},
      {"a colour component above 255, taken as 255", [](std::string t) { return Replace(t, "\"255\"\r\n\"0\"", "\"32767\"\r\n\"0\""); }, true},
      {"frames per second beyond single precision", [](std::string t) { return Replace(t, "\"2\"\r\n\"25\"", "\"2\"\r\n\"-1E+39\""); }, false},
      {"frames per second at the edge of single precision",
       [](std::string t) { return Replace(t, "\"2\"\r\n\"25\"", "\"2\"\r\n\"3.4028234663852886E+38\""); }, true},
      {"a name as long as a text box holds",
       [](std::string t) { return Replace(t, "Cuerpo 1, el de siempre", std::string(kMaxItemLength, 'n')); }, true},
      {"a name one character longer",
       [](std::string t) { return Replace(t, "Cuerpo 1, el de siempre", std::string(kMaxItemLength + 1, 'n')); },
       false},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    Dirs dirs;
    // The folder starts with a two-body system while the file holds one body, so any partial
    // overwrite by a refused open would show.
    const auto before = SystemWorkFiles(2);
    WriteFiles(dirs.to.Path(), before);
    const fs::path file = dirs.File("danado.vlm");
    const std::string text = c.edit(SystemFileText(1));
    ASSERT_TRUE(WriteFileAtomic(file, text));
    ASSERT_EQ(OpenSystemFile(file, dirs.to.Path()).has_value(), c.opens);
    const auto after = ReadFiles(dirs.to.Path());
    if (c.opens) {
      // Extra trailing lines and a seventh section are ignored. Each work file then holds exactly
      // the items that ReadSystemFile parses for its section.
      const auto read = ReadSystemFile(text);
      for (int s = 0; s < kSystemFileSections; ++s)
        EXPECT_EQ(Items(after.at(kSixWorkFiles[s])), read->sections[s]) << kSixWorkFiles[s];
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

TEST(SystemFile, OpenCompilesTheZComponentsFromTheirTexts) {
  Dirs dirs;
  auto system = SystemWorkFiles(1);
  // Only the z texts differ: "2*z" compiles and "x2+1" does not.
  system[workfile::Expressions] = ExpressionsText(1, "2*z", "x2+1");
  WriteFiles(dirs.from.Path(), system);
  ASSERT_TRUE(SaveSystemFile(dirs.from.Path(), dirs.File("s.vlm"), nullptr));
  // The previous system's z laws.
  WriteFiles(dirs.to.Path(), {{workfile::GeneralZ, WriteCompiledFormula(GravityLike(5))},
                              {workfile::InteractionZ, WriteCompiledFormula(GravityLike(5))}});

  ASSERT_TRUE(OpenSystemFile(dirs.File("s.vlm"), dirs.to.Path()));
  // The formula compiled from "2*z" must replace the stale five-record one written beforehand.
  const CompiledFormula twiceZ{kAccelerations, {{kind::LiteralOwn, 2, opcode::Multiply, slot::Z, 7}}};
  EXPECT_EQ(ReadCompiledFormula(*ReadWholeFile(dirs.to.Path() / workfile::GeneralZ)), twiceZ);
  // A z text that does not compile leaves no file, and the stale one is removed too.
  EXPECT_FALSE(fs::exists(dirs.to.Path() / workfile::InteractionZ));  // "x2+1" does not compile
}

TEST(SystemFile, WhatIsNotAFileIsRefused) {
  Dirs dirs;
  WriteFiles(dirs.to.Path(), SystemWorkFiles(1));
  const auto before = ReadFiles(dirs.to.Path());
  fs::create_directory(dirs.File("carpeta.vlm"));
  ASSERT_EQ(::mkfifo(dirs.File("fifo.vlm").c_str(), 0600), 0);  // no writer: an open that waits would hang
  for (const char* name : {"no existe.vlm", "carpeta.vlm", "fifo.vlm"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(OpenSystemFile(dirs.File(name), dirs.to.Path()));
    // Each refusal, whether for a missing path, a directory or a FIFO, leaves every work file as
    // it was.
    EXPECT_EQ(ReadFiles(dirs.to.Path()), before);
  }
}

TEST(SystemFile, SaveRefreshesInitialConditionsFromTheLiveState) {
  SimulationState live;
  live.Totalcuerpos = 2;
  for (int i = 1; i <= 2; ++i)
    for (int s = 1; s <= 61; ++s) live.Constantes[i][s] = 100 * i + s + 0.1;
  live.Constantes[1][53] = 7.25;  // the clock of body 1

  struct Case {
    const char* what;
    int fileBodies;
    const SimulationState* state;
    bool refreshed;
  };
  const Case cases[] = {{"same body count", 2, &live, true},
                        {"other body count", 3, &live, false},
                        {"no live state", 2, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dirs dirs;
    WriteFiles(dirs.from.Path(), SystemWorkFiles(c.fileBodies));
    const fs::path file = dirs.File("s.vlm");
    // The refresh is applied only when the live state has as many bodies as the file; otherwise
    // the file's values stand.
    ASSERT_TRUE(SaveSystemFile(dirs.from.Path(), file, c.state));
    const auto saved = ReadSystemFile(*ReadWholeFile(file));
    ASSERT_TRUE(saved);
    const auto& ic = (*saved)[SystemFileSection::InitialConditions];
    const auto original = Items(InitialConditionsText(c.fileBodies));
    ASSERT_EQ(ic.size(), original.size());
    // The refreshed file is left in the work folder too.
    EXPECT_EQ(Items(*ReadWholeFile(dirs.from.Path() / workfile::InitialConditions)), ic);
    for (size_t k = 0; k < ic.size(); ++k) {
      // The first 8 items are the header; the rest split into 64 per body. For example, k = 8 is
      // body 1 slot 1, and k = 72 is body 2 slot 1.
      const int body = k < 8 ? 0 : static_cast<int>((k - 8) / 64) + 1;
      const int s = k < 8 ? 0 : static_cast<int>((k - 8) % 64) + 1;
      std::string expected = original[k];
      // Item 1 is the start time, replaced by body 1's clock from slot 53.
      if (c.refreshed && k == 1) expected = "7.25";
      // Slots 62..64, the three integers, keep the file's values; slots 1..61 take the live values
      // in invariant formatting.
      if (c.refreshed && body > 0 && s <= 61) expected = FormatInvariant(live.Constantes[body][s]);
      ASSERT_EQ(ic[k], expected) << "item " << k + 1;
    }
  }
}

TEST(SystemFile, SaveWithNoBodiesKeepsTheStartTime) {
  Dirs dirs;
  WriteFiles(dirs.from.Path(), SystemWorkFiles(0));
  SimulationState live;
  // With no bodies the state's clock is ignored, and the saved start time stays "0".
  live.Constantes[1][53] = 99;  // not a body: its clock means nothing
  ASSERT_TRUE(SaveSystemFile(dirs.from.Path(), dirs.File("s.vlm"), &live));
  const auto saved = ReadSystemFile(*ReadWholeFile(dirs.File("s.vlm")));
  EXPECT_EQ((*saved)[SystemFileSection::InitialConditions][1], "0");
}

TEST(SystemFile, FailedSaveLeavesTheOldFileIntact) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
  };
  auto withName = SystemWorkFiles(1);
  // A name equal to the separator would end the expressions section early, so the save must fail.
  withName[workfile::Expressions] = Replace(withName[workfile::Expressions], "Cuerpo 1, el de siempre", "---");
  auto withQuote = SystemWorkFiles(1);
  withQuote[workfile::Expressions] =
      Replace(withQuote[workfile::Expressions], "\"Cuerpo 1, el de siempre\"", "Cuerpo \"1\"");
  // After a new system only the initial conditions exist; at start-up the other five work files
  // are empty.
  auto afterNew = std::map<std::string, std::string>{{workfile::InitialConditions, "0\r\n"}};
  auto atStartUp = afterNew;
  for (const char* name : {workfile::GeneralX, workfile::GeneralY, workfile::InteractionX, workfile::InteractionY,
                           workfile::Expressions})
    atStartUp[name] = "";
  auto cutShort = SystemWorkFiles(2);
  // The count says two bodies, but only one item follows.
  cutShort[workfile::InitialConditions] = "2\r\n1\r\n";
  const Case cases[] = {{"right after start-up", atStartUp},
                        {"after a new system", afterNew},
                        {"a name that would end its section", withName},
                        {"a name with a quote", withQuote},
                        {"initial conditions cut short", cutShort}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dirs dirs;
    WriteFiles(dirs.from.Path(), c.files);
    const fs::path file = dirs.File("viejo.vlm");
    ASSERT_TRUE(WriteFileAtomic(file, "contenido anterior"));
    SimulationState live;
    // The live state has two bodies, so a save that reached the refresh would rewrite the two-body
    // initial conditions; the checks below show it does not.
    live.Totalcuerpos = 2;
    EXPECT_FALSE(SaveSystemFile(dirs.from.Path(), file, &live));
    EXPECT_EQ(ReadWholeFile(file), "contenido anterior");
    // Nor is the initial-conditions file refreshed.
    EXPECT_EQ(ReadWholeFile(dirs.from.Path() / workfile::InitialConditions), c.files.at(workfile::InitialConditions));
  }
}

// Only the probe process's exit code is used.
int RunProbe(const std::string& arguments) { return testing_probe::RunProbe(arguments).exitCode; }

TEST(SystemFile, ProbeOpensAndSavesLikeTheProgram) {
  Dirs dirs;
  WriteFiles(dirs.from.Path(), SystemWorkFiles(2));
  const fs::path file = dirs.File("probe.vlm");
  // The probe saves and opens through its command line. Its result must match what the library
  // calls produce.
  ASSERT_EQ(RunProbe("save '" + dirs.from.Path().string() + "' '" + file.string() + "'"), 0);
  ASSERT_EQ(RunProbe("open '" + file.string() + "' '" + dirs.to.Path().string() + "'"), 0);
  EXPECT_EQ(Items(*ReadWholeFile(dirs.to.Path() / workfile::Expressions)), Items(ExpressionsText(2)));

  const fs::path broken = dirs.File("roto.vlm");
  // Cutting the file to its first 100 bytes leaves it short, so the probe's open must fail with
  // exit code 1 and leave the folder alone.
  ASSERT_TRUE(WriteFileAtomic(broken, ReadWholeFile(file)->substr(0, 100)));
  const auto before = ReadFiles(dirs.to.Path());
  EXPECT_EQ(RunProbe("open '" + broken.string() + "' '" + dirs.to.Path().string() + "'"), 1);
  EXPECT_EQ(ReadFiles(dirs.to.Path()), before);
}

TEST(SystemFile, ProbeOpenThatRunsOutOfMemoryEndsWithItsMessage) {
  // 24 MB hold the probe but not the items of a 4 MB file of one-digit items.
  const std::string limit = "ulimit -v 24000; ";
  // If the probe cannot even report its version under the limit, the later failure could not be
  // told apart from a startup failure.
  if (testing_probe::RunProbe("version", limit).exitCode != 0)
    GTEST_SKIP() << "the probe does not start within the limit (a sanitizer build)";
  Dirs dirs;
  const fs::path file = dirs.File("enorme.vlm");
  std::string items;
  while (items.size() < 4'000'000) items += "\"1\"\r\n";
  ASSERT_TRUE(WriteFileAtomic(file, items));
  const auto before = ReadFiles(dirs.to.Path());
  const auto out =
      testing_probe::RunProbeWithErrors("open '" + file.string() + "' '" + dirs.to.Path().string() + "'", limit);
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_EQ(out.text, "Apertura de archivo cancelada.\n");
  EXPECT_EQ(ReadFiles(dirs.to.Path()), before);
}

// Past the process's file-size limit a write fails as on a full disk: the
// save reports its failure and the process goes on.
TEST(SystemFile, SaveBeyondTheFileSizeLimitFailsLikeAFullDisk) {
  Dirs dirs;
  // Work files well under the limit, a system file of several kilobytes.
  WriteFiles(dirs.from.Path(), SystemWorkFiles(0, 50));
  const fs::path file = dirs.to.Path() / "viejo.vlm";
  ASSERT_TRUE(WriteFileAtomic(file, "contenido anterior"));
  const auto saved = testing_probe::RunProbe("save '" + dirs.from.Path().string() + "' '" + file.string() + "'",
                                             "ulimit -f 1; ");  // 512 bytes
  EXPECT_EQ(saved.exitCode, 1);
  // The old file, and no temporary file beside it.
  EXPECT_EQ(ReadFiles(dirs.to.Path()), (std::map<std::string, std::string>{{"viejo.vlm", "contenido anterior"}}));
}

}  // namespace
}  // namespace velmora
