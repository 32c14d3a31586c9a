#include <gtest/gtest.h>

#include "main_window.h"

TEST(MainWindow, HasTheProgramCaption) {
  velmora::MainWindow window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora. Un Universo en tu PC."));
}
