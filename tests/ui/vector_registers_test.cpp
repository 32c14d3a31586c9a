// The run takes the vector registers back from Qt with their upper halves
// unused, so that the core's legacy SSE law code pays no false dependency on
// them. Where the processor reports which register state is in use (XGETBV
// with ECX = 1), the tests look at it directly; elsewhere they are skipped.

#include "vector_registers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <optional>

#include "main_window.h"
#include "run_controller.h"
#include "ui_test_support.h"
#include "wide_registers.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace velmora {
namespace {

#if defined(__x86_64__) || defined(__i386__)
// Whether the upper halves of ymm0..ymm15 hold state (bit 2 of XINUSE), or
// nothing where the processor cannot tell.
std::optional<bool> UpperHalvesInUse() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) || (eax & 4) == 0)
    return std::nullopt;
  unsigned low = 0, high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return (low & 4) != 0;
}
#else
std::optional<bool> UpperHalvesInUse() { return std::nullopt; }
#endif

using fixtures::DirtyUpperHalves;

#define SKIP_WITHOUT_IN_USE_REPORT()                                                         \
  if (!UpperHalvesInUse()) GTEST_SKIP() << "the processor does not report the register state"

TEST(VectorRegisters, ClearingLeavesTheUpperHalvesUnused) {
  SKIP_WITHOUT_IN_USE_REPORT();
  DirtyUpperHalves();
  const auto dirty = UpperHalvesInUse();
  ClearUpperVectorState();
  const auto cleared = UpperHalvesInUse();
  EXPECT_EQ(dirty, true);
  EXPECT_EQ(cleared, false);
}

// The clearing runs on every processor: without AVX, vzeroupper would stop
// the test binary with an illegal instruction. It is called twice, for the
// first call that asks the processor and a later one that uses the answer.
// (What it leaves in the lower halves cannot be looked at from here: the
// calling convention lets any call overwrite every vector register.)
TEST(VectorRegisters, ClearingRunsWithoutAnIllegalInstruction) {
  ClearUpperVectorState();
  ClearUpperVectorState();
}

// An untimed run processes events after every frame: Qt code that ran there
// leaves the registers clean for the next batch of steps.
TEST(VectorRegisters, EventsProcessedDuringARunLeaveTheUpperHalvesUnused) {
  SKIP_WITHOUT_IN_USE_REPORT();
  MainWindow w;
  uitest::ShowNow(w);
  QMetaObject::invokeMethod(qApp, [] { DirtyUpperHalves(); }, Qt::QueuedConnection);
  w.Runs().ProcessEvents();
  EXPECT_EQ(UpperHalvesInUse(), false);
}

// The menus of a start are the last Qt work before the first steps.
TEST(VectorRegisters, TheMenusOfAStartLeaveTheUpperHalvesUnused) {
  SKIP_WITHOUT_IN_USE_REPORT();
  MainWindow w;
  uitest::ShowNow(w);
  DirtyUpperHalves();
  w.Runs().ApplyMenuEvent(MenuEvent::RunStarted);
  EXPECT_EQ(UpperHalvesInUse(), false);
}

// A timed run steps in timer ticks: Qt code that ran between them (here a
// zero timer at every pass of the event loop) leaves the registers clean for
// the tick's steps. They are looked at in the last tick, when the end of
// the run enables the menu "Simulación" again.
TEST(VectorRegisters, TimerTicksLeaveTheUpperHalvesUnused) {
  SKIP_WITHOUT_IN_USE_REPORT();
  MainWindow w;
  uitest::ShowNow(w);
  uitest::CommitSystem(w, 2, 0.001, 1000);  // 5 steps of 1 ms
  QTimer dirt;
  QObject::connect(&dirt, &QTimer::timeout, [] { DirtyUpperHalves(); });
  dirt.start(0);
  QAction* simulacion = uitest::Find<QMenu>(&w, "sii")->menuAction();
  std::optional<bool> inUseAtTheEnd;
  QObject::connect(simulacion, &QAction::changed, [&] {
    if (simulacion->isEnabled()) inUseAtTheEnd = UpperHalvesInUse();
  });
  w.Action("Begin")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Picture2()->Colour() == kEndedColour; }, 5000));
  EXPECT_EQ(inUseAtTheEnd, false);
}

}  // namespace
}  // namespace velmora
