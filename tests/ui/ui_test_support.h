#pragma once
// What several GUI tests share.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "formula/slots.h"
#include "main_window.h"
#include "model/state.h"
#include "folder_contents.h"
#include "visible_window.h"

// Texts in failure messages as text, not as code units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace velmora::uitest {

// Shows the window the quick way: no splash, enabled.
inline void ShowNow(MainWindow& w) {
  w.setEnabled(true);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

using fixtures::Visible;

// The child of `root` of that name; a missing one fails the test.
template <typename T = QWidget>
T* Find(QWidget* root, const char* name) {
  T* w = root->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

inline void Click(QWidget* root, const char* button) {
  QTest::mouseClick(Find<QPushButton>(root, button), Qt::LeftButton);
}

// Types `text` over what the box of that name held.
inline void Type(QWidget* form, const char* box, const QString& text) {
  auto* edit = Find<QLineEdit>(form, box);
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Writes in the work folder of `w` as a command of the program's does, inside
// the check that starts it: the window keeps what `write` left there as the
// whole system (any other change of those files it takes for a loss, and
// undoes).
inline void WriteWorkFiles(MainWindow& w, const std::function<void(const WorkDirectory&)>& write) {
  WorkAccess work = w.WorkFor(WorkNeed::Folder);
  ASSERT_TRUE(work);
  write(*work);
  work.WroteSystem(fixtures::SystemIn(*work));
}

// The switches an options commit leaves for the view -1..1 x -1..1 with
// contacts passing through.
inline void SetUnitView(SimulationState& s) {
  s.Deltaxp = 359;
  s.Deltayp = 244.5;
  s.xmx = 1;
  s.ymn = -1;
  s.Tunel = true;
}

// The compiled laws of a drift under the trajectory law, x := x + dx, y := y
// and, where `dz` is given, z := z + dz, with no interactions, in the work
// folder `dir`.
inline void WriteDriftLaws(const WorkDirectory& dir, double dx, std::optional<double> dz = std::nullopt) {
  const auto formula = [](std::vector<OperationRecord> r) {
    return WriteCompiledFormula(CompiledFormula{kTrajectories, std::move(r)});
  };
  WriteFileAtomic(dir.File(workfile::GeneralX), formula({{'D', slot::X, opcode::Add, dx, 7}}));
  WriteFileAtomic(dir.File(workfile::GeneralY), formula({{'N', slot::Y, opcode::Copy, 0, 7}}));
  WriteFileAtomic(dir.File(workfile::InteractionX), formula({}));
  WriteFileAtomic(dir.File(workfile::InteractionY), formula({}));
  if (!dz) return;
  WriteFileAtomic(dir.File(workfile::GeneralZ), formula({{'D', slot::Z, opcode::Add, *dz, 7}}));
  WriteFileAtomic(dir.File(workfile::InteractionZ), formula({}));
}

// Leaves in the work folder and the switches what an options commit leaves
// for a one-body system of the trajectory law x := x + dx, y := y in the
// view -1..1 x -1..1: steps of 0.5 from 0 to `endTime`, `realTime` seconds
// per step.
inline void CommitSystem(MainWindow& w, double endTime, double realTime, double framesPerSecond, double dx = 0.001) {
  InitialConditions c{RunSettings{0, endTime, 0.5, realTime, -1, 1, framesPerSecond}, {BodyRecord{}}};
  c.bodies[0].values[slot::Mass] = 1;
  c.bodies[0].values[slot::Radius] = 0.05;
  c.bodies[0].green = 255;
  WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    WriteDriftLaws(dir, dx);
    WriteFileAtomic(dir.File(workfile::InitialConditions), WriteInitialConditions(c));
  });
  SimulationState& s = w.State();
  SetUnitView(s);
  w.ApplyMenuEvent(MenuEvent::MenuNew);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
}

// Fifty bodies in the initial-conditions and expressions files of `folder`.
// The body records read from the initial-conditions file take 25 KB, more
// than the file's text: an allocation of kFiftyBodyRecords bytes comes only
// once the file is read.
inline constexpr std::pair<size_t, size_t> kFiftyBodyRecords{24000, 30000};
inline void WriteFiftyBodies(const std::filesystem::path& folder) {
  InitialConditions c{RunSettings{}, std::vector<BodyRecord>(50)};
  Expressions e;
  for (int k = 1; k <= 50; ++k) e.names.push_back("Cuerpo " + std::to_string(k));
  e.interactions.assign(50 * 50, false);
  ASSERT_TRUE(WriteFileAtomic(folder / workfile::InitialConditions, WriteInitialConditions(c)));
  ASSERT_TRUE(WriteFileAtomic(folder / workfile::Expressions, *WriteExpressions(e)));
  ASSERT_LT(std::filesystem::file_size(folder / workfile::InitialConditions), kFiftyBodyRecords.first);
}

}  // namespace velmora::uitest
