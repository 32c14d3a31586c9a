#pragma once
// What several GUI tests share.

#include <gtest/gtest.h>

#include <QTest>

#include "main_window.h"
#include "model/state.h"

namespace velmora::uitest {

// Shows the window the quick way: no splash, enabled.
inline void ShowNow(MainWindow& w) {
  w.setEnabled(true);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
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

}  // namespace velmora::uitest
