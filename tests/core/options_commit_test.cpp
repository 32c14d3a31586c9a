// The commit of the options dialog: refusals, the switch table, the key
// target, the all-or-nothing writing of the work files and the reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "app/live_state_commands.h"
#include "app/work_files.h"
#include "editor/options_commit.h"
#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/system_file.h"
#include "files/work_directory.h"
#include "model/state.h"
#include "folder_contents.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

using fixtures::WorkFolderContents;

// Each test gets a fresh work directory with the startup work files, plus a three-body system.
// Body 1 has mass 1000, body 2 sits at x = 1 with mass 0, and body 3 is chosen when the partner
// flags are set. Only the interaction X and Y formulas get text; every other setting keeps its
// OptionSettings value.
class OptionsCommit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_);
    ASSERT_TRUE(CreateStartupWorkFiles(*dir_));
    system_.AddBody("Sol");
    system_.AddBody("Tierra");
    system_.AddBody("Luna");
    system_.Cuerpos[1].Valores[slot::Mass] = 1000;
    system_.Cuerpos[2].Valores[slot::X] = 1;
    system_.ChooseBody(3);
    // The partner flags go to the body chosen on the line before, body 3, so the choice must come
    // first.
    system_.SetPartnersOfCurrent({false, true, false});
    settings_.ParteXi = "-M'*rx/r^3";
    settings_.ParteYi = "-M'*ry/r^3";
  }
  // Commits the fixture's current members, so a test edits them first; the system and state are
  // changed in place.
  CommitOutcome Commit() { return CommitOptions(system_, settings_, state_, dir_->Path()); }

  // Created with the fixture; SetUp stops the test if creation failed, before any path is asked of
  // it.
  std::optional<WorkDirectory> dir_ = WorkDirectory::Create();
  EditedSystem system_;
  OptionSettings settings_;
  SimulationState state_;
};

TEST_F(OptionsCommit, SuccessWritesEveryWorkFileAndHandsOverTheMatrix) {
  // Row 5 lies beyond the three bodies. Only rows 1 to 3 are handed over, so this entry must
  // survive.
  state_.Interacciones[5][5] = true;  // outside the system: kept
  // A successful commit clears the running flag; the refusal test checks that a refused commit
  // does not.
  state_.Estacorriendo = true;
  const CommitOutcome out = Commit();
  ASSERT_EQ(out.result, CommitResult::Succeeded) << out.message;
  EXPECT_EQ(out.message, "¡Éxito! El simulador está preparado");
  EXPECT_EQ(out.centreX, "Posición X = 0");
  EXPECT_FALSE(state_.Estacorriendo);

  const auto files = WorkFolderContents(dir_->Path());
  for (const char* name : {workfile::GeneralX, workfile::GeneralY, workfile::GeneralZ, workfile::InteractionX,
                           workfile::InteractionY, workfile::InteractionZ})
    EXPECT_TRUE(files.contains(name) && ReadCompiledFormula(files.at(name))) << name;
  // No temporary .new file may remain once the writes are done.
  EXPECT_FALSE(std::any_of(files.begin(), files.end(), [](auto& f) { return f.first.ends_with(".new"); }));
  // Eight settings lines plus 64 per body; the empty-system test checks the 8 alone.
  EXPECT_EQ(std::count(files.at(workfile::InitialConditions).begin(), files.at(workfile::InitialConditions).end(),
                       '\n'),
            8 + 64 * 3);
  const auto ic = ReadInitialConditions(files.at(workfile::InitialConditions));
  ASSERT_TRUE(ic);
  EXPECT_EQ(ic->bodies[0].values[slot::Mass], 1000);
  // Body 2 had mass 0; the commit writes 1 into the file and back into system_.
  EXPECT_EQ(ic->bodies[1].values[slot::Mass], 1);  // a mass of 0 becomes 1
  EXPECT_EQ(system_.Cuerpos[2].Valores[slot::Mass], 1);
  const auto ex = ReadExpressions(files.at(workfile::Expressions), 3);
  ASSERT_TRUE(ex);
  EXPECT_EQ(ex->interactionX, "-M'*rx/r^3");
  EXPECT_EQ(ex->names, system_.Names());

  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(state_.Interacciones[i][j], system_.Interaccionan[i][j]) << i << j;
  EXPECT_TRUE(state_.Interacciones[5][5]);
  // Deltaxp is 718 over the width of the X range: the design range -1..1 gives 718 / 2 = 359. The
  // switch table checks 718 / 4.5 for -2..2.5.
  EXPECT_DOUBLE_EQ(state_.Deltaxp, 359);
  EXPECT_DOUBLE_EQ(state_.Deltayp, 244.5);
}

TEST_F(OptionsCommit, CommittedSystemLoadsBackAsItWasLeft) {
  // Every edited setting must come back from the written files through LoadOptions into a fresh
  // system, settings and state.
  settings_.law = kVelocities;
  settings_.Euler = false;
  settings_.Te = "0,01";
  settings_.Xmax = "2.5";
  settings_.frame = ReferenceFrame::MovingWithBody;
  settings_.frameBody = 2;
  settings_.VarCuer = "Luna";
  settings_.VarConst = "Radio";
  settings_.VarCant = "0,5";
  system_.Cuerpos[3].Colorazul = 255;
  ASSERT_EQ(Commit().result, CommitResult::Succeeded);

  const auto files = WorkFolderContents(dir_->Path());
  EditedSystem loaded;
  OptionSettings shown;
  SimulationState state;
  const auto ic = ReadInitialConditions(files.at(workfile::InitialConditions));
  // ReadExpressions is given the three bodies the fixture commits.
  LoadOptions(loaded, shown, ic, ReadExpressions(files.at(workfile::Expressions), 3), state);
  EXPECT_EQ(loaded.Names(), system_.Names());
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(loaded.Cuerpos[i].Valores, system_.Cuerpos[i].Valores);
    EXPECT_EQ(loaded.Cuerpos[i].Colorazul, system_.Cuerpos[i].Colorazul);
  }
  EXPECT_EQ(loaded.Interaccionan, system_.Interaccionan);
  OptionSettings expected = settings_;
  // Xmax was typed with a dot; the reload shows it with a comma, so the expected text differs from
  // the typed one.
  expected.Xmax = "2,5";  // shown again in the user's form
  EXPECT_EQ(shown.Xmax, expected.Xmax);
  EXPECT_EQ(shown.Te, expected.Te);
  EXPECT_EQ(shown.law, expected.law);
  EXPECT_EQ(shown.Euler, expected.Euler);
  EXPECT_EQ(shown.frame, expected.frame);
  EXPECT_EQ(shown.frameBody, 2);
  EXPECT_EQ(state.Conquecuerposemueve, 2);
  EXPECT_EQ(shown.VarCuer, "Luna");
  EXPECT_EQ(shown.VarCant, "0,5");
  EXPECT_EQ(shown.ParteYi, settings_.ParteYi);
}

TEST_F(OptionsCommit, TheFollowedBodyIsReloadedByItsNumber) {
  // Two bodies of one name: the second is followed, and stays so.
  system_.Cuerpos[1].Nombre = system_.Cuerpos[2].Nombre = "Gemelo";
  settings_.frame = ReferenceFrame::MovingWithBody;
  settings_.frameBody = 2;
  state_.Conquecuerposemueve = 2;  // as choosing it in the list sets it
  ASSERT_EQ(Commit().result, CommitResult::Succeeded);

  const auto files = WorkFolderContents(dir_->Path());
  EditedSystem loaded;
  OptionSettings shown;
  LoadOptions(loaded, shown, ReadInitialConditions(files.at(workfile::InitialConditions)),
              ReadExpressions(files.at(workfile::Expressions), 3), state_);
  EXPECT_EQ(shown.frameBody, 2);
  EXPECT_EQ(state_.Conquecuerposemueve, 2);
}

TEST_F(OptionsCommit, EmptySystemWritesOnlyTheSettings) {
  system_ = EditedSystem{};
  settings_ = OptionSettings{};
  ASSERT_EQ(Commit().result, CommitResult::Succeeded);
  const auto files = WorkFolderContents(dir_->Path());
  EXPECT_EQ(std::count(files.at(workfile::InitialConditions).begin(), files.at(workfile::InitialConditions).end(),
                       '\n'),
            8);
  // With no bodies and default settings the expressions file still holds 23 lines.
  EXPECT_EQ(std::count(files.at(workfile::Expressions).begin(), files.at(workfile::Expressions).end(), '\n'), 23);
}

TEST_F(OptionsCommit, FailingComponentLeavesEveryWorkFileAsItWas) {
  // A first successful commit gives the files and state that every failing case must leave
  // untouched.
  ASSERT_EQ(Commit().result, CommitResult::Succeeded);
  const auto before = WorkFolderContents(dir_->Path());
  const SimulationState committed = state_;

  const struct {
    std::string OptionSettings::*box;
    const char* text;
    const char* message;
  } cases[] = {
      {&OptionSettings::ParteX, "x*(", "En la parte X del campo general"},
      {&OptionSettings::ParteY, "", "En la parte Y del campo general"},
      {&OptionSettings::ParteZ, "sin(", "Error en la parte Z del campo general"},
      {&OptionSettings::ParteYi, "x y", "Error en la parte Y de las interacciones"},
      {&OptionSettings::ParteZi, "a", "Error en la parte Z de las interacciones"},
      {&OptionSettings::ParteXi, "2x", "Error en la parte X de las interacciones"},
      {&OptionSettings::ParteX, "-M/r^2", "No puede haber r, rx, ry, ó rz en el Campo General"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    OptionSettings failing = settings_;
    // Breaks one formula setting per case through a member pointer. It works on a copy, so each
    // case starts from settings_.
    failing.*c.box = c.text;
    // Fot, the added body and the cleared matrix are the changes the failure must apply or must
    // not hand over.
    failing.Fot = "30";
    system_.AddBody("Cometa");
    state_.Interacciones = {};
    const CommitOutcome out = CommitOptions(system_, failing, state_, dir_->Path());
    EXPECT_EQ(out.result, CommitResult::Failed);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(WorkFolderContents(dir_->Path()), before);
    // The switches stand, the matrix and the scales are not handed over.
    EXPECT_EQ(state_.fotseg, 30.0f);
    // The matrix was cleared before the call, and the failed commit leaves it cleared.
    EXPECT_FALSE(state_.Interacciones[1][2]);
    EXPECT_EQ(state_.Deltaxp, committed.Deltaxp);
    // Removes the added body, so every case commits four bodies rather than one more each time.
    system_.ChooseBody(system_.Numerodecuerpos);
    system_.DeleteCurrentBody();
  }
  // Stages run in their order: a bad z component is reported before a bad interaction y.
  settings_.ParteZ = "(";
  settings_.ParteYi = "(";
  EXPECT_EQ(Commit().message, "Error en la parte Z del campo general");
}

TEST_F(OptionsCommit, BadNumbersAreRefusedBeforeAnythingChanges) {
  // The snapshot is compared after the colour refusal, showing that a refusal writes no file.
  const auto before = WorkFolderContents(dir_->Path());
  const struct {
    std::string OptionSettings::*box;
    const char* text;
    const char* message;
  } cases[] = {
      {&OptionSettings::Tmax, "uno", "«Momento final (s)» no es un número"},
      {&OptionSettings::Xmin, "", "«Mínimo valor de X» no es un número"},
      {&OptionSettings::VarCant, "-", "«La cantidad de» no es un número"},
      {&OptionSettings::Xmax, "-1", "El mínimo y el máximo valor de X han de ser distintos"},
      {&OptionSettings::Ymin, "1,0", "El mínimo y el máximo valor de Y han de ser distintos"},
      {&OptionSettings::Te, "0,0", "El paso de integración no puede ser 0"},
      {&OptionSettings::Fot, "0", "Los fotogramas/segundo no pueden ser 0"},
      // A step count beyond 64 bits.
      {&OptionSettings::Tmax, "1E300", "El momento final y el paso de integración dan demasiados pasos"},
      {&OptionSettings::Te, "1E-300", "El momento final y el paso de integración dan demasiados pasos"},
      {&OptionSettings::Tmax, "9,3E18", "El momento final y el paso de integración dan demasiados pasos"},
      // What a start could not run is not committed.
      {&OptionSettings::Fot, "1000000000000000000000000000000000000000",
       "Los fotogramas/segundo han de estar entre -3,40282346638529E+38 y 3,40282346638529E+38"},
  };
  // Each case puts one bad text into a copy of the settings and commits into a fresh state marked
  // running with fotseg 7.
  for (const auto& c : cases) {
    OptionSettings typed = settings_;
    typed.*c.box = c.text;
    SimulationState state;
    state.Estacorriendo = true;
    state.fotseg = 7;
    const CommitOutcome out = CommitOptions(system_, typed, state, dir_->Path());
    // A refusal applies nothing: the running flag, fotseg 7 and body 2's mass of 0 all stay. A
    // failed commit, by contrast, has already set the switches.
    EXPECT_EQ(out.result, CommitResult::Refused) << c.text;
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(typed.*c.box, c.text);  // what the user typed stays
    EXPECT_TRUE(state.Estacorriendo);
    EXPECT_EQ(state.fotseg, 7.0f);
    // A successful commit would have raised this mass to 1.
    EXPECT_EQ(system_.Cuerpos[2].Valores[slot::Mass], 0);
  }
  // A colour component below 0, as a file may bring it; one above 255 counts as 255.
  system_.Cuerpos[2].Colorverde = -1;
  // The message names body 2 by its name, and the next line confirms no file changed.
  EXPECT_EQ(Commit().message, "El color del cuerpo «Tierra» no es válido");
  EXPECT_EQ(WorkFolderContents(dir_->Path()), before);
  system_.Cuerpos[2].Colorverde = 300;
  // 300 counts as 255, so this commit goes through.
  EXPECT_EQ(Commit().result, CommitResult::Succeeded);
}

// Each row starts from a default OptionSettings rather than settings_, applies its edits, commits
// into a fresh state and checks the switches set there.
TEST_F(OptionsCommit, SwitchTable) {
  struct Row {
    const char* what;
    std::function<void(OptionSettings&)> edit;
    std::function<void(const SimulationState&)> check;
  };
  const Row rows[] = {
      {"design values", [](OptionSettings&) {},
       [](const SimulationState& s) {
         EXPECT_FALSE(s.RK);
         EXPECT_TRUE(s.Tr);
         EXPECT_FALSE(s.fase);
         EXPECT_EQ(s.xmx, 1);
         EXPECT_EQ(s.ymn, -1);
         // Step and Stepy are range widths over 50. The design widths of 2 give 0.04, and the
         // second row's widths of 4.5 give 4.5 / 50.
         EXPECT_DOUBLE_EQ(s.Step, 0.04);
         EXPECT_DOUBLE_EQ(s.Stepy, 0.04);
         EXPECT_FALSE(s.Paredes || s.Izda || s.Dcha || s.Aba || s.Ajo);
         EXPECT_TRUE(s.Tunel);
         EXPECT_FALSE(s.Rebote || s.Ruptura);
         EXPECT_FALSE(s.Sistema || s.CM || s.Semueveconcuerpo);
         EXPECT_EQ(s.fotseg, 10.0f);
         EXPECT_EQ(s.Equismin, -1);
         EXPECT_EQ(s.Yymax, 1);
       }},
      {"integrator, drawing, view, walls, break point, moving frame",
       [](OptionSettings& o) {
         o.Euler = false;
         o.Trayectorias = false;
         o.Fases = true;
         o.Xmin = "-2";
         o.Xmax = "2,5";
         o.Ymin = "0";
         o.Ymax = "4.5";
         // Two of the four wall entries set turn on Paredes together with Izda and Aba.
         o.walls = {false, true, true, false};
         o.contact = ContactMode::BreakPoint;
         o.Cmasas = true;
         o.frame = ReferenceFrame::MovingWithBody;
         // Fot is read in the user's form: 24,5 becomes 24.5f.
         o.Fot = "24,5";
       },
       [](const SimulationState& s) {
         EXPECT_TRUE(s.RK);
         EXPECT_FALSE(s.Tr);
         EXPECT_TRUE(s.fase);
         EXPECT_EQ(s.xmx, 2.5);
         EXPECT_EQ(s.ymn, 0);
         EXPECT_DOUBLE_EQ(s.Step, 4.5 / 50);
         EXPECT_DOUBLE_EQ(s.Stepy, 4.5 / 50);
         EXPECT_TRUE(s.Paredes && s.Izda && s.Aba);
         EXPECT_FALSE(s.Dcha || s.Ajo);
         EXPECT_TRUE(s.Ruptura);
         EXPECT_FALSE(s.Tunel || s.Rebote);
         EXPECT_TRUE(s.Sistema && s.Semueveconcuerpo);
         EXPECT_FALSE(s.CM);
         EXPECT_EQ(s.fotseg, 24.5f);
         // 718 over the X width 2.5 - (-2) = 4.5.
         EXPECT_DOUBLE_EQ(s.Deltaxp, 718 / 4.5);
       }},
      {"bounce, centre-of-mass frame",
       [](OptionSettings& o) {
         o.contact = ContactMode::Bounce;
         o.frame = ReferenceFrame::CentreOfMass;
       },
       [](const SimulationState& s) {
         EXPECT_TRUE(s.Rebote);
         EXPECT_FALSE(s.Tunel || s.Ruptura);
         EXPECT_TRUE(s.Sistema && s.CM);
         EXPECT_FALSE(s.Semueveconcuerpo);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OptionSettings o;
    row.edit(o);
    SimulationState s;
    ASSERT_EQ(CommitOptions(system_, o, s, dir_->Path()).result, CommitResult::Succeeded);
    row.check(s);
  }
  // A wall is only ever switched on by a commit.
  SimulationState s;
  s.Dcha = s.Paredes = true;
  // The result is not checked here. What matters is that committing settings_ leaves on both flags
  // set beforehand.
  CommitOptions(system_, settings_, s, dir_->Path());
  EXPECT_TRUE(s.Dcha && s.Paredes);
}

TEST_F(OptionsCommit, TargetOfThePlusAndMinusKeys) {
  // With two bodies named Luna, the Luna case shows the name resolving to the first of them, body
  // 3.
  system_.AddBody("Luna");  // body 4 repeats the name of body 3
  const struct {
    const char *body, *constant, *amount;
    int target, slotChanged;
    double amountSet;
    const char* bodyTextAfter;
  } cases[] = {
      {"Seleccione cuerpo", "A", "2", 0, slot::Radius, 0, "Seleccione cuerpo"},
      {"Marte", "A", "2", 0, slot::Radius, 0, "Seleccione cuerpo"},
      {"Luna", "Radio", "0,5", 3, slot::Radius, 0.5, "Luna"},
      {"Tierra", "M", "-1", 2, slot::Mass, -1, "Tierra"},
      {"Sol", "W", "1E3", 1, slot::Constant('W'), 1000, "Sol"},
      {"Sol", "Mercurio", "1", 1, slot::Mass, 1, "Sol"},  // the first letter counts
      // A text whose first character names no constant leaves the keys no
      // target: 0, which they never change.
      {"Sol", "", "1", 1, 0, 1, "Sol"},
      {"Sol", "~", "1", 1, 0, 1, "Sol"},  // a code beyond the slots
      {"Sol", "z", "1", 1, 0, 1, "Sol"},
      {"Sol", "radio", "1", 1, 0, 1, "Sol"},
      {"Sol", "#", "1", 1, 0, 1, "Sol"},  // the code of slot 0
      {"Sol", "$", "1", 1, 0, 1, "Sol"},  // the code of x
      {"Sol", "X", "1", 1, 0, 1, "Sol"},  // the code of the clock
      {"Sol", "!", "1", 1, 0, 1, "Sol"},  // below slot 0
      {"", "B", "1", 0, slot::Constant('B'), 1, ""},  // record 0 has no name
  };
  // Constanteavariar starts at 9 in every fresh state, so each expected slot, 0 included, must be
  // written by the commit.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.body) + "/" + c.constant);
    OptionSettings o;
    o.VarCuer = c.body;
    o.VarConst = c.constant;
    o.VarCant = c.amount;
    SimulationState s;
    s.Constanteavariar = 9;
    ASSERT_EQ(CommitOptions(system_, o, s, dir_->Path()).result, CommitResult::Succeeded);
    // Texts matching no name (the prompt and Marte) give target 0, slot::Radius, amount 0 and the
    // prompt back as text. The empty text matches the nameless record 0 and keeps its constant and
    // amount.
    EXPECT_EQ(s.Cuerpoavariar, c.target);
    EXPECT_EQ(s.Constanteavariar, c.slotChanged);
    // The amount is read in the user's form: 0,5 gives 0.5 and 1E3 gives 1000.
    EXPECT_EQ(s.Cantidadavariar, c.amountSet);
    EXPECT_EQ(o.VarCuer, c.bodyTextAfter);
  }
}

// A system opened, accepted in the options dialog without an edit and saved
// comes back byte for byte. The boxes show 15 significant digits, so a box
// the user did not edit must give back the value it was loaded with.
class UnchangedCommit : public ::testing::Test {
 protected:
  // "&Abrir...", the dialog's loading and "&Aceptar" with nothing edited, the
  // reload of the live state, then "&Guardar" into `saved`.
  void OpenCommitSave(const std::filesystem::path& file, const std::filesystem::path& saved) {
    const WorkDirectory work = *WorkDirectory::Create();
    ASSERT_TRUE(CreateStartupWorkFiles(work));
    ASSERT_TRUE(OpenSystemFile(file, work.Path()));
    const auto conditions = ReadInitialConditions(*ReadWholeFile(work.File(workfile::InitialConditions)));
    ASSERT_TRUE(conditions);
    // The body count comes from the initial conditions just read.
    const auto expressions = ReadExpressions(*ReadWholeFile(work.File(workfile::Expressions)),
                                             static_cast<int>(conditions->bodies.size()));
    EditedSystem system;
    OptionSettings settings;
    LoadOptions(system, settings, conditions, expressions, *live);
    const CommitOutcome out = CommitOptions(system, settings, *live, work.Path());
    ASSERT_EQ(out.result, CommitResult::Succeeded) << out.message;
    // The reload reads the initial conditions the commit has just written, so the save stores the
    // committed values rather than the opened ones.
    ASSERT_TRUE(ReloadRunConditions(*live, *ReadWholeFile(work.File(workfile::InitialConditions))));
    ASSERT_TRUE(SaveSystemFile(work.Path(), saved, live.get()));
  }
  void ExpectSameBytesAfterACommit(const std::filesystem::path& file) {
    SCOPED_TRACE(file.filename().string());
    const std::filesystem::path saved = out.Path() / "guardado.vlm";
    OpenCommitSave(file, saved);
    // Compares the saved bytes with the bytes of the file that was opened.
    EXPECT_EQ(ReadWholeFile(saved), ReadWholeFile(file));
  }

  const fixtures::ScratchFolder out;
  std::unique_ptr<SimulationState> live = std::make_unique<SimulationState>();
};

TEST_F(UnchangedCommit, EveryExampleSavesBackTheSameBytes) {
  // Counts the systems so that a folder without any .vlm file cannot pass; at least three are
  // expected.
  int systems = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELMORA_SOURCE_DIR) / "examples"))
    if (entry.path().extension() == ".vlm") {
      ++systems;
      ExpectSameBytesAfterACommit(entry.path());
    }
  EXPECT_GE(systems, 3);
}

// A save during a pause stores the clock and the live values with every
// digit; the end time is the largest double, which 15 digits round past.
TEST_F(UnchangedCommit, ASystemSavedDuringAPauseSavesBackTheSameBytes) {
  const std::filesystem::path example = std::filesystem::path(VELMORA_SOURCE_DIR) / "examples" / "Orbita de Kepler.vlm";
  const WorkDirectory work = *WorkDirectory::Create();
  ASSERT_TRUE(OpenSystemFile(example, work.Path()));
  auto conditions = ReadInitialConditions(*ReadWholeFile(work.File(workfile::InitialConditions)));
  ASSERT_TRUE(conditions && conditions->settings);
  conditions->settings->endTime = std::numeric_limits<double>::max();
  conditions->settings->integrationStep = 1e300;  // a step count that a run can hold
  // -1/3 has no short decimal form, so a box holding fifteen digits would not give it back.
  conditions->settings->leftEdge = -1.0 / 3;
  const std::string edited = WriteInitialConditions(*conditions);
  // The edited conditions go to the work file and into the live state, so the save below starts
  // from them.
  ASSERT_TRUE(WriteFileAtomic(work.File(workfile::InitialConditions), edited));
  ASSERT_TRUE(ReloadRunConditions(*live, edited));
  for (int i = 1; i <= live->Totalcuerpos; ++i) {
    // Fifteen digits would show this clock as 8,37199999999947, a different value, so only the
    // loaded value keeps it.
    live->Constantes[i][slot::T] = 8.371999999999465;
    live->Constantes[i][slot::X] = live->Constantes[i][slot::X] + 0.1 * 3;
  }
  const std::filesystem::path paused = out.Path() / "pausado.vlm";
  ASSERT_TRUE(SaveSystemFile(work.Path(), paused, live.get()));
  // The paused save must hold the clock with every digit before the round trip is tried.
  ASSERT_NE(ReadWholeFile(paused)->find("8.371999999999465"), std::string::npos);
  ExpectSameBytesAfterACommit(paused);
}

// An edited box is read from its text; the others keep their loaded values.
TEST(OptionSettingsBoxes, AnEditedBoxIsReadFromItsText) {
  // The first RunSettings value is read back as Tmin and the last, 10, as Fot.
  InitialConditions conditions{RunSettings{8.371999999999465, 20, 0.5, 0, -1, 1, 10}, {BodyRecord{}}};
  Expressions expressions;
  expressions.names = {"Uno"};
  expressions.interactions = {false};
  expressions.rightEdge = 1.0 / 3;
  EditedSystem system;
  OptionSettings settings;
  SimulationState state;
  LoadOptions(system, settings, conditions, expressions, state);
  // The box shows fifteen significant digits, which round the loaded value.
  EXPECT_EQ(settings.Tmin, "8,37199999999947");
  // An unedited box gives back the loaded value, not a parse of its rounded text.
  EXPECT_EQ(BoxNumber(settings, &OptionSettings::Tmin), 8.371999999999465);
  EXPECT_EQ(BoxNumber(settings, &OptionSettings::Xmax), 1.0 / 3);
  // Once the text is edited, BoxNumber parses it, even when it is close to the loaded value.
  settings.Tmin = "8,3719999999995";
  EXPECT_EQ(BoxNumber(settings, &OptionSettings::Tmin), 8.3719999999995);
  settings.Xmax = "abc";
  // An edited box that does not parse gives nullopt.
  EXPECT_EQ(BoxNumber(settings, &OptionSettings::Xmax), std::nullopt);
  EXPECT_EQ(BoxNumber(settings, &OptionSettings::Fot), 10);
  EXPECT_EQ(BoxNumber(settings, &OptionSettings::VarCant), 0);  // a design text
}

}  // namespace
}  // namespace velmora
