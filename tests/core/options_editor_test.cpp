// The body editor's model and the loading of the options dialog.
#include <gtest/gtest.h>

#include "editor/edited_system.h"
#include "editor/option_settings.h"
#include "model/state.h"

namespace velmora {
namespace {

EditedSystem SystemOf(int n) {
  EditedSystem s;
  for (int i = 1; i <= n; ++i) {
    s.AddBody("B" + std::to_string(i));
    DatosCuerpo& r = s.Cuerpos[static_cast<size_t>(i)];
    for (int k = 1; k <= slot::Last; ++k) r.Valores[k] = i * 100 + k;
    r.Colorrojo = static_cast<std::int16_t>(i);
  }
  return s;
}

// With no body chosen, setting partners is a no-op. Body 1's list then turns off (1,2) and leaves
// (1,3) on. The new body is appended without changing the chosen body, and it is switched on with
// every earlier body in both directions but not with itself.
TEST(BodyEditor, AddingABodyJoinsItToEveryOther) {
  EditedSystem s = SystemOf(3);
  s.SetPartnersOfCurrent({});  // no body chosen: changes nothing
  s.ChooseBody(1);
  s.SetPartnersOfCurrent({false, false, true});  // body 1 now interacts with 3 only
  s.AddBody("Nuevo");
  EXPECT_EQ(s.Numerodecuerpos, 4);
  EXPECT_EQ(s.Cuerpoactual, 1);
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"B1", "B2", "B3", "Nuevo"}));
  // Only the slots below slot::Radius are required to be zero on a fresh body.
  for (int k = 0; k < slot::Radius; ++k) EXPECT_EQ(s.Cuerpos[4].Valores[k], 0);
  for (int j = 1; j <= 3; ++j) EXPECT_TRUE(s.Interaccionan[4][j] && s.Interaccionan[j][4]);
  EXPECT_FALSE(s.Interaccionan[4][4]);
  EXPECT_FALSE(s.Interaccionan[1][2]);
  EXPECT_TRUE(s.Interaccionan[1][3] && s.Interaccionan[2][3]);

  // Fifty bodies is the limit: CanAddBody turns false and AddBody does nothing, so the count stays
  // at 50.
  EditedSystem full = SystemOf(50);
  EXPECT_FALSE(full.CanAddBody());
  full.AddBody("otro");
  EXPECT_EQ(full.Numerodecuerpos, 50);
}

// When body 2 of 4 is deleted, each later record and its rows and columns of switches move down
// one place.
TEST(BodyEditor, DeletingMovesTheLaterBodiesDown) {
  EditedSystem s = SystemOf(4);
  s.ChooseBody(2);
  s.SetPartnersOfCurrent({false, false, false, false});  // body 2 alone
  s.ChooseBody(3);
  s.SetPartnersOfCurrent({true, false, false, false});  // 3 with 1 only
  s.ChooseBody(2);
  s.DeleteCurrentBody();
  EXPECT_EQ(s.Numerodecuerpos, 3);
  EXPECT_EQ(s.Cuerpoactual, 0);  // the list shows no body, so none is edited
  EXPECT_EQ(s.Names(), (std::vector<std::string>{"B1", "B3", "B4"}));
  // 301 is what SystemOf wrote at slot X for the old body 3, which now sits at position 2.
  EXPECT_EQ(s.Cuerpos[2].Valores[slot::X], 301);
  EXPECT_EQ(s.Cuerpos[3].Colorrojo, 4);
  // Old (1,3) and (1,4) and (3,4) keep their switches as (1,2), (1,3), (2,3).
  EXPECT_TRUE(s.Interaccionan[1][2] && s.Interaccionan[2][1]);
  // The old pair (1,4) was switched on by AddBody and is now the pair (1,3).
  EXPECT_TRUE(s.Interaccionan[1][3]);
  // The old pair (3,4) was turned off when body 3 was given body 1 as its only partner.
  EXPECT_FALSE(s.Interaccionan[2][3]);
  // The vacated fourth row and column must read as off.
  EXPECT_FALSE(s.Interaccionan[1][4] || s.Interaccionan[4][1]);

  // Cuerpoactual is now 0, so this delete has nothing to act on.
  s.DeleteCurrentBody();  // no body chosen
  EXPECT_EQ(s.Numerodecuerpos, 3);
}

TEST(BodyEditor, BodiesAreChosenByPositionNotByName) {
  EditedSystem s;
  s.AddBody("Gemelo");
  s.AddBody("Gemelo");
  s.AddBody("");
  s.ChooseBody(2);
  // Writing through position 2 leaves record 1 untouched, even though both records are named
  // "Gemelo".
  s.Current()->Valores[slot::X] = 5;
  EXPECT_EQ(s.Cuerpos[1].Valores[slot::X], 0);
  s.ChooseBody(3);
  ASSERT_NE(s.Current(), nullptr);
  EXPECT_EQ(s.Current(), &s.Cuerpos[3]);
  // Position 4 is past the count of 3, so Current() has no body.
  s.ChooseBody(4);
  EXPECT_EQ(s.Current(), nullptr);
  // Of the two matching records, the lower index is returned.
  EXPECT_EQ(s.FirstRecordNamed("Gemelo"), 1);
  EXPECT_EQ(s.FirstRecordNamed(""), 0);  // record 0 has no name and comes first

  s.ChooseBody(2);
  s.SetPartnersOfCurrent({true, true, true});  // itself selected: no effect
  EXPECT_FALSE(s.Interaccionan[2][2]);
  // The vector is indexed from body 1 at position 0, and a body's own entry always reads as false.
  EXPECT_EQ(s.PartnersOfCurrent(), (std::vector<bool>{true, false, true}));
}

// An expressions file for the bodies Sol and Tierra as a committed system holds it.
Expressions SolTierra() {
  Expressions e;
  e.generalX = "-x";
  e.names = {"Sol", "Tierra"};
  e.rightEdge = 2.5;
  e.bottomEdge = -0.1;
  e.lawType = kVelocities;
  // The 2x2 switches are read row by row, so (1,2) is on and (2,1) is off.
  e.interactions = {true, true, false, true};  // diagonal items are ignored
  e.euler = false;
  e.variedConstant = "M";
  e.variedBody = "Sol";
  // Amounts are kept as text with a decimal comma.
  e.variedAmount = "0,5";
  // The one true item is what later ticks walls.Izda.
  e.walls = {false, true, false, false};
  e.contact = ContactMode::Tunnel;
  e.frame = ReferenceFrame::MovingWithBody;
  e.frameBody = 2;
  e.phasePlot = true;
  return e;
}

InitialConditions TwoBodies() {
  InitialConditions ic;
  // The expected settings show 0.01 read as Te, -3 as Xmin and 25 as Fot, while Xmax and Ymin come
  // from the expressions' edges.
  ic.settings = RunSettings{0, 10, 0.01, 0.02, -3, 3, 25};
  ic.bodies.resize(2);
  ic.bodies[0].values[slot::Mass] = 1000;
  ic.bodies[0].green = 50;
  ic.bodies[1].values[slot::X] = 1.5;
  ic.bodies[1].red = 200;
  return ic;
}

TEST(OptionsLoading, TakesTheSystemFromBothFiles) {
  EditedSystem system;
  OptionSettings settings;
  SimulationState state;
  state.Paredes = state.Izda = state.fase = true;
  LoadOptions(system, settings, TwoBodies(), SolTierra(), state);

  EXPECT_FALSE(state.Paredes || state.Izda || state.fase);
  // frameBody 2 becomes the body the view moves with.
  EXPECT_EQ(state.Conquecuerposemueve, 2);
  EXPECT_EQ(system.Names(), (std::vector<std::string>{"Sol", "Tierra"}));
  EXPECT_EQ(system.Cuerpos[2].Valores[slot::X], 1.5);
  EXPECT_EQ(system.Cuerpos[2].Colorrojo, 200);
  EXPECT_FALSE(system.Interaccionan[1][1]);
  EXPECT_TRUE(system.Interaccionan[1][2]);
  EXPECT_FALSE(system.Interaccionan[2][1]);  // read as it stands, not made symmetric

  EXPECT_EQ(settings.law, kVelocities);
  EXPECT_FALSE(settings.Euler);
  EXPECT_EQ(settings.contact, ContactMode::Tunnel);
  EXPECT_EQ(settings.frame, ReferenceFrame::MovingWithBody);
  EXPECT_EQ(settings.frameBody, 2);
  // A wall item "1" ticks its box even after the velocity law cleared them.
  EXPECT_TRUE(settings.walls.Izda);
  // Numbers come back as text with a decimal comma, so 0.01 shows as "0,01".
  EXPECT_EQ(settings.Te, "0,01");
  EXPECT_EQ(settings.Xmin, "-3");
  EXPECT_EQ(settings.Ymin, "-0,1");
  EXPECT_EQ(settings.Xmax, "2,5");
  EXPECT_EQ(settings.Fot, "25");
  EXPECT_EQ(settings.VarCant, "0,5");
  EXPECT_TRUE(settings.Fases);
}

TEST(OptionsLoading, EmptyOrUnreadableFilesGiveTheDesignValues) {
  const OptionSettings design;
  {
    // The start-up file holds the count 0 alone; records keep names and colours.
    EditedSystem system;
    OptionSettings settings;
    SimulationState state;
    LoadOptions(system, settings, TwoBodies(), SolTierra(), state);
    // This is set after a full load so the empty load that follows can be seen to leave it alone.
    state.Conquecuerposemueve = 7;
    settings = {};
    // Empty conditions with no expressions set the count to 0 and zero the values, but the colours
    // from the first load stay.
    LoadOptions(system, settings, InitialConditions{}, std::nullopt, state);
    EXPECT_EQ(system.Numerodecuerpos, 0);
    EXPECT_EQ(system.Cuerpos[2].Colorrojo, 200);
    EXPECT_EQ(system.Cuerpos[2].Valores[slot::X], 0);
    EXPECT_EQ(state.Conquecuerposemueve, 7);
    EXPECT_EQ(settings.ParteX, design.ParteX);
    // A new body reuses the record of its number and its colour.
    system.AddBody("otro");
    // Green 50 is body 1's colour from the earlier load.
    EXPECT_EQ(system.Cuerpos[1].Colorverde, 50);
    EXPECT_EQ(system.Cuerpos[1].Valores[slot::Mass], 0);
  }
  {
    // An expressions file that did not read whole changes nothing.
    EditedSystem system;
    system.AddBody("previo");
    OptionSettings settings;
    SimulationState state;
    // When the expressions are missing, even valid conditions leave the system and the settings as
    // they were.
    LoadOptions(system, settings, TwoBodies(), std::nullopt, state);
    EXPECT_EQ(system.Names(), std::vector<std::string>{"previo"});
    EXPECT_EQ(settings.Xmin, design.Xmin);
  }
  // Conditions that a start would refuse change nothing either.
  for (const auto& spoil : {+[](InitialConditions& c) { c.bodies[1].blue = -1; },
                            +[](InitialConditions& c) { c.settings->framesPerSecond = 1e39; }}) {
    EditedSystem system;
    system.AddBody("previo");
    OptionSettings settings;
    SimulationState state;
    InitialConditions conditions = TwoBodies();
    spoil(conditions);
    LoadOptions(system, settings, conditions, SolTierra(), state);
    EXPECT_EQ(system.Names(), std::vector<std::string>{"previo"});
    EXPECT_EQ(settings.Fot, design.Fot);
    EXPECT_EQ(state.Conquecuerposemueve, 0);
  }
}

// Accelerations leave the walls as set. Velocities force Tunnel contact and clear the walls.
// Trajectories turn Euler on and clear the walls.
TEST(OptionsLoading, LawTypeSettings) {
  OptionSettings s;
  s.Euler = false;
  s.contact = ContactMode::Bounce;
  s.walls = {true, true, true, true};
  OptionSettings acceleration = s;
  ApplyLawType(acceleration, kAccelerations);
  EXPECT_EQ(acceleration.walls, s.walls);
  OptionSettings velocity = s;
  ApplyLawType(velocity, kVelocities);
  EXPECT_FALSE(velocity.Euler);
  EXPECT_EQ(velocity.contact, ContactMode::Tunnel);
  EXPECT_EQ(velocity.walls, WallSwitches{});
  OptionSettings trajectory = s;
  ApplyLawType(trajectory, kTrajectories);
  EXPECT_TRUE(trajectory.Euler);
  EXPECT_EQ(trajectory.walls, WallSwitches{});
}

// The shown duration fits (Tmax-Tmin)/Te*Lapsus: (1-2)/0,5*0,25 gives "-0,5". A zero step, a
// non-number, or a quotient such as 1E300/1E-300 that overflows shows "Datos incorrectos" instead.
TEST(OptionsLoading, RealDuration) {
  const struct {
    const char *tmin, *tmax, *te, *lapsus, *shown;
  } cases[] = {
      {"0", "1", "0,1", "0,1", "1"},
      {"0", "1", "0", "0,1", "Datos incorrectos"},
      {"0", "uno", "0,1", "0,1", "Datos incorrectos"},
      {"0", "1", "0.1", "0,1", "1"},  // either separator reads as a decimal point
      {"2", "1", "0,5", "0,25", "-0,5"},
      {"0", "1E300", "1E-300", "1", "Datos incorrectos"},
  };
  for (const auto& c : cases) {
    OptionSettings s;
    s.Tmin = c.tmin;
    s.Tmax = c.tmax;
    s.Te = c.te;
    s.Lapsus = c.lapsus;
    EXPECT_EQ(RealDurationText(s), c.shown) << c.tmax << " " << c.te;
  }
}

}  // namespace
}  // namespace velmora
