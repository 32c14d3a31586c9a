/*
 * Checks the menu-enabling state machine and the toolbar dispatch built on it. Each case folds a
 * list of MenuEvent values through Apply, starting from a default MenuState, and compares all four
 * flags. The toolbar test feeds states reached the same way into DispatchToolbar along with a
 * running flag. Together the tables fix which event turns Archivo, Simulador, sii and Control on
 * or off. They also fix that a button yields its command only when no run is going and the given
 * state allows it.
 */
#include "app/menu_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// One row of the first table: a name to tell failures apart, the events in order, and the four
// flags expected after the last event.
struct MenuCase {
  const char* name;
  std::vector<MenuEvent> events;  // applied from the design state (all enabled)
  MenuState expected;             // Archivo, Simulador, sii, Control
};

TEST(MenuState, EventsEnableAndDisableTheMenus) {
  using E = MenuEvent;
  // Reading down the table: Startup turns Simulador and sii off, and MenuNew and
  // OpenDialogReturned turn them on without touching Control. Either commit turns Control off; a
  // successful one also turns Simulador on. RunStarted and Resume turn all four off, Pause turns
  // all four on, and RunEnded leaves Control off with the other three on.
  const MenuCase cases[] = {
      {"start-up", {E::Startup}, {true, false, false, true}},
      {"new", {E::Startup, E::MenuNew}, {true, true, true, true}},
      {"open dialog returned", {E::Startup, E::OpenDialogReturned}, {true, true, true, true}},
      {"commit after start-up", {E::Startup, E::CommitSucceeded}, {true, true, false, false}},
      {"failed commit after start-up", {E::Startup, E::CommitFailed}, {true, false, false, false}},
      {"failed commit after new", {E::Startup, E::MenuNew, E::CommitFailed}, {true, true, true, false}},
      {"run started", {E::Startup, E::MenuNew, E::CommitSucceeded, E::RunStarted}, {false, false, false, false}},
      {"pause", {E::Startup, E::CommitSucceeded, E::RunStarted, E::Pause}, {true, true, true, true}},
      {"resume", {E::Startup, E::CommitSucceeded, E::RunStarted, E::Pause, E::Resume}, {false, false, false, false}},
      {"end of run", {E::Startup, E::CommitSucceeded, E::RunStarted, E::RunEnded}, {true, true, true, false}},
      {"end after pause", {E::Startup, E::RunStarted, E::Pause, E::Resume, E::RunEnded}, {true, true, true, false}},
      {"new after commit keeps control off", {E::Startup, E::CommitSucceeded, E::MenuNew}, {true, true, true, false}},
  };
  for (const MenuCase& c : cases) {
    MenuState s;
    // Each event is applied to the result of the one before, so the order of the list matters.
    for (E e : c.events) s = Apply(s, e);
    // On failure the message names the case and prints every flag, since the comparison alone does
    // not show which flag differs.
    EXPECT_EQ(s, c.expected) << c.name << ": Archivo " << s.Archivo << " Simulador " << s.Simulador << " sii "
                             << s.sii << " Control " << s.Control;
  }
}

TEST(MenuState, ToolbarPressesOnlyWhenIdleAndItsMenusAllow) {
  // Built with Apply from the default state, as in the first test. Startup is {true, false, false,
  // true}, committed is {true, true, false, false}, and paused and afterNew are all on.
  const MenuState startup = Apply(MenuState{}, MenuEvent::Startup);
  const MenuState committed = Apply(startup, MenuEvent::CommitSucceeded);
  const MenuState paused = Apply(Apply(committed, MenuEvent::RunStarted), MenuEvent::Pause);
  const MenuState afterNew = Apply(startup, MenuEvent::MenuNew);
  using C = ToolbarCommand;
  struct Case {
    const char* tag;
    bool running;
    MenuState menus;
    std::optional<C> expected;
  };
  // Save, Properties and Play2d are refused at startup, where Simulador is off, and dispatched
  // once committed has turned it on. New and Open already work at startup.
  const Case cases[] = {
      {"Newsistem", false, startup, C::Nuevosistemac},
      {"Opensistem", false, startup, C::Abrirc},
      {"Savesistem", false, startup, std::nullopt},
      {"Properties", false, startup, std::nullopt},
      {"Play2d", false, startup, std::nullopt},
      {"Variablecontrol", false, startup, std::nullopt},
      {"Savesistem", false, committed, C::Guardarc},
      {"Properties", false, committed, C::Propiedadesc},
      {"Properties3d", false, committed, C::Propiedades3Dc},
      {"Play2d", false, committed, C::Play2Dc},
      {"Play3d", false, committed, C::Play3Dc},
      {"Tray2dsintempo", false, committed, C::TRay2d},
      {"Tray3dsintempo", false, committed, C::Tray3d},
      // the commit disabled "Control de variables...": the button needs both
      {"Variablecontrol", false, committed, std::nullopt},
      {"Variablecontrol", false, paused, C::Varcontrolc},
      // before the first commit the item is still enabled as designed
      {"Variablecontrol", false, afterNew, C::Varcontrolc},
      // a run that is going on ignores every button
      {"Newsistem", true, startup, std::nullopt},
      {"Play2d", true, committed, std::nullopt},
      {"Variablecontrol", true, paused, std::nullopt},
      // tags are compared exactly
      {"play2d", false, committed, std::nullopt},
      {"", false, committed, std::nullopt},
  };
  // The expected value is an optional, so nullopt means the press is ignored.
  for (const Case& c : cases)
    EXPECT_EQ(DispatchToolbar(c.tag, c.running, c.menus), c.expected) << c.tag << " running=" << c.running;
}

}  // namespace
}  // namespace velmora
