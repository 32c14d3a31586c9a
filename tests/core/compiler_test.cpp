// The formula compiler: formula texts to the items of their compiled formula
// files, or to the messages of a failing component.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files/compiled_file.h"
#include "formula/compiler.h"
#include "probe_command.h"

namespace velmora {
namespace {

using C = FormulaComponent;

// The items of the compiled formula file joined by " / ", or, for a failing
// component, "! " and the compiler's detail message.
std::string Compile(std::string_view text, C component = C::GeneralX, LawType law = kAccelerations) {
  const CompileOutcome outcome = CompileFormula(component, text, law);
  if (!outcome.formula) return "! " + outcome.detailMessage;
  std::string joined;
  const std::string file = WriteCompiledFormula(*outcome.formula);
  size_t start = 0;
  // Every item, the last one included, ends in CRLF, so splitting on CRLF collects them all,
  // joined with " / ".
  for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
    joined += (joined.empty() ? "" : " / ") + file.substr(start, end - start);
  return joined;
}

struct Case {
  const char* formula;
  const char* expected;
  // Most cases compile a general x component, so that is the default.
  C component = C::GeneralX;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Compile(c.formula, c.component), c.expected) << "formula: " << c.formula;
}

TEST(Compiler, SingleOperationsAndTokens) {
  ExpectAll({
      {"0", "1 / 1 / B / 0 / 0 / 0 / 7"},
      {"2*x", "1 / 1 / I / 2 / 1 / 1 / 7"},
      {"x+2", "1 / 1 / D / 1 / 6 / 2 / 7"},
      {"x+y", "1 / 1 / N / 1 / 6 / 2 / 7"},
      {"2+3", "1 / 1 / B / 2 / 6 / 3 / 7"},
      {"x+97", "1 / 1 / D / 1 / 6 / 97 / 7"},  // a literal is never taken for a name
      {"97+x", "1 / 1 / I / 97 / 6 / 1 / 7"},
      {"70+x", "1 / 1 / I / 70 / 6 / 1 / 7"},
      {"x+vx", "1 / 1 / N / 1 / 6 / 3 / 7"},
      {"ax+x", "1 / 1 / N / 5 / 6 / 1 / 7"},
      {"vy-ay", "1 / 1 / N / 4 / 7 / 6 / 7"},
      {"vz*az", "1 / 1 / N / 59 / 1 / 60 / 7"},
      {"z^2", "1 / 1 / D / 58 / 3 / 2 / 7"},
      {"A+x", "1 / 1 / N / 30 / 6 / 1 / 7"},
      {"0,5+x", "1 / 1 / I / .5 / 6 / 1 / 7"},
      {"x+12,25", "1 / 1 / D / 1 / 6 / 12.25 / 7"},
      {"-x", "1 / 1 / N / 0 / 7 / 1 / 7"},
      {"M", "1 / 1 / D / 42 / 0 / 0 / 7"},
      {"x", "1 / 1 / D / 1 / 0 / 0 / 7"},
      {"vz", "1 / 1 / D / 59 / 0 / 0 / 7"},
      {"t", "1 / 1 / D / 53 / 0 / 0 / 7"},
      {"3,5", "1 / 1 / B / 3.5 / 0 / 0 / 7"},
      {"007", "1 / 1 / B / 7 / 0 / 0 / 7"},
      {"(x)", "1 / 1 / D / 1 / 0 / 0 / 7"},
      {"((x))", "1 / 1 / D / 1 / 0 / 0 / 7"},
      {"((7))", "1 / 1 / B / 7 / 0 / 0 / 7"},
      // The typed token characters read as t and r, and are no geometry names.
      {"?", "1 / 1 / D / 53 / 0 / 0 / 7"},
      {"x*>", "1 / 1 / N / 1 / 1 / 54 / 7"},
      // Partner constants compile in the general y component too.
      {"M'", "1 / 1 / J / 42 / 0 / 0 / 7", C::GeneralY},
  });
}

TEST(Compiler, InteractionNamesAndPartnerConstants) {
  // Primed constants take the same slots as unprimed ones (A' is 30, M' is 42) but other kind
  // letters. In -G*M'*rx/r^3 the records are r^3 into 7, rx/7 into 7, G*M' into 8, 8*7 into 7,
  // then 0-7: division binds tighter than multiplication, and the leading minus comes last.
  ExpectAll({
      {"M'", "1 / 1 / J / 42 / 0 / 0 / 7", C::InteractionX},
      {"3*A'", "1 / 1 / E / 3 / 1 / 30 / 7", C::InteractionX},
      {"A'+x", "1 / 1 / C / 30 / 6 / 1 / 7", C::InteractionY},
      {"x+A'", "1 / 1 / H / 1 / 6 / 30 / 7", C::InteractionY},
      {"A'+2", "1 / 1 / J / 30 / 6 / 2 / 7", C::InteractionZ},
      {"A'+B'", "1 / 1 / A / 30 / 6 / 31 / 7", C::InteractionZ},
      {"2+A'", "1 / 1 / E / 2 / 6 / 30 / 7", C::InteractionX},
      {"sin(A')", "1 / 1 / J / 30 / 4 / 0 / 7", C::InteractionX},
      {"t+r", "1 / 1 / N / 53 / 6 / 54 / 7", C::InteractionX},
      {"rx-ry", "1 / 1 / N / 55 / 7 / 56 / 7", C::InteractionX},
      {"2*rz", "1 / 1 / I / 2 / 1 / 61 / 7", C::InteractionX},
      {"rx*ry", "1 / 1 / N / 55 / 1 / 56 / 7", C::InteractionX},
      {"r", "1 / 1 / D / 54 / 0 / 0 / 7", C::InteractionX},
      {"rz", "1 / 1 / D / 61 / 0 / 0 / 7", C::InteractionX},
      {"rx", "1 / 1 / D / 55 / 0 / 0 / 7", C::InteractionX},
      {"ry", "1 / 1 / D / 56 / 0 / 0 / 7", C::InteractionX},
      {"-G*M'*rx/r^3",
       "5 / 1 / D / 54 / 3 / 3 / 7 / N / 55 / 2 / 7 / 7 / H / 36 / 1 / 42 / 8 / N / 8 / 1 / 7 / 7 / N / 0 / 7 / 7 / 7",
       C::InteractionX},
  });
}

TEST(Compiler, FunctionsApplyToTheirWholeGroup) {
  // A function is an opcode whose second operand is 0. A composite argument is first computed into
  // slot 7, and the function is then applied to slot 7.
  ExpectAll({
      {"sin(x)", "1 / 1 / N / 1 / 4 / 0 / 7"},
      {"cos(x)", "1 / 1 / N / 1 / 5 / 0 / 7"},
      {"tan(x)", "1 / 1 / N / 1 / 12 / 0 / 7"},
      {"asin(x)", "1 / 1 / N / 1 / 13 / 0 / 7"},
      {"acos(x)", "1 / 1 / N / 1 / 14 / 0 / 7"},
      {"atan(x)", "1 / 1 / N / 1 / 15 / 0 / 7"},
      {"exp(x)", "1 / 1 / N / 1 / 9 / 0 / 7"},
      {"ln(x)", "1 / 1 / N / 1 / 10 / 0 / 7"},
      {"sqrt(t)", "1 / 1 / N / 53 / 8 / 0 / 7"},
      {"ang(t)", "1 / 1 / N / 53 / 11 / 0 / 7"},
      {"abs(x)", "1 / 1 / N / 1 / 16 / 0 / 7"},
      {"sin(2)", "1 / 1 / I / 2 / 4 / 0 / 7"},
      {"sin(x+1)", "2 / 1 / D / 1 / 6 / 1 / 7 / N / 7 / 4 / 0 / 7"},
      {"sin(x/2)", "2 / 1 / D / 1 / 2 / 2 / 7 / N / 7 / 4 / 0 / 7"},
      {"cos(sin(x))", "2 / 1 / N / 1 / 4 / 0 / 7 / N / 7 / 5 / 0 / 7"},
      {"sin(-x)", "2 / 1 / N / 0 / 7 / 1 / 7 / N / 7 / 4 / 0 / 7"},
      {"2*(sin(x))", "2 / 1 / N / 1 / 4 / 0 / 7 / I / 2 / 1 / 7 / 7"},
  });
}

TEST(Compiler, PrecedenceAndGroups) {
  // Each operator is its own level: + lowest, then -, *, / and ^, all left to right. So A*B/C
  // computes B/C first, A+B-C computes B-C first, and 2^3^2 is (2^3)^2. Intermediate results start
  // at slot 7, and a second pending group takes 8, as in (x+y)/(x-y).
  ExpectAll({
      {"x*y+2", "2 / 1 / N / 1 / 1 / 2 / 7 / D / 7 / 6 / 2 / 7"},
      {"2^3^2", "2 / 1 / B / 2 / 3 / 3 / 7 / D / 7 / 3 / 2 / 7"},
      {"8/2/2", "2 / 1 / B / 8 / 2 / 2 / 7 / D / 7 / 2 / 2 / 7"},
      {"A-B-C", "2 / 1 / N / 30 / 7 / 31 / 7 / N / 7 / 7 / 32 / 7"},
      {"A*B/C", "2 / 1 / N / 31 / 2 / 32 / 7 / N / 30 / 1 / 7 / 7"},  // A*(B/C)
      {"A/B*C", "2 / 1 / N / 30 / 2 / 31 / 7 / N / 7 / 1 / 32 / 7"},  // (A/B)*C
      {"A+B-C", "2 / 1 / N / 31 / 7 / 32 / 7 / N / 30 / 6 / 7 / 7"},  // A+(B-C)
      {"A-B+C", "2 / 1 / N / 30 / 7 / 31 / 7 / N / 7 / 6 / 32 / 7"},  // (A-B)+C
      {"-x^2", "2 / 1 / D / 1 / 3 / 2 / 7 / N / 0 / 7 / 7 / 7"},
      {"(x+y)/(x-y)", "3 / 1 / N / 1 / 6 / 2 / 7 / N / 1 / 7 / 2 / 8 / N / 7 / 2 / 8 / 8"},
      {"(A+B)*(C+D)", "3 / 1 / N / 30 / 6 / 31 / 7 / N / 32 / 6 / 33 / 8 / N / 7 / 1 / 8 / 8"},
      {"2/(-x)", "2 / 1 / N / 0 / 7 / 1 / 7 / I / 2 / 2 / 7 / 7"},
      {"2*(-3)", "2 / 1 / D / 0 / 7 / 3 / 7 / I / 2 / 1 / 7 / 7"},
      {"2/(x+y)", "2 / 1 / N / 1 / 6 / 2 / 7 / I / 2 / 2 / 7 / 7"},
      {"(x+y)/2", "2 / 1 / N / 1 / 6 / 2 / 7 / D / 7 / 2 / 2 / 7"},
      {"(x+y)/x", "2 / 1 / N / 1 / 6 / 2 / 7 / N / 7 / 2 / 1 / 7"},
      {"(x+y)+2^97", "3 / 1 / N / 1 / 6 / 2 / 7 / B / 2 / 3 / 97 / 8 / N / 7 / 6 / 8 / 8"},
      {"((x+1))*2", "2 / 1 / D / 1 / 6 / 1 / 7 / D / 7 / 1 / 2 / 7"},
  });
}

TEST(Compiler, RefusedFormulasGiveTheDetailMessageAndRecordCount) {
  // The trailing digit is the number of records compiled before the failure: (x+1)*(y+) fails
  // after x+1. A stray space gives an empty message followed by that count. A minus only opens a
  // formula or a group, so 2*-3 and x^-2 are refused.
  ExpectAll({
      {"", "! Error de sintaxis0"},
      {"x y", "! 0"},
      {" x", "! 0"},
      {"x ", "! 0"},
      {"2(x)", "! Es cosa de sintaxis0"},
      {")(x", "! cosa de paréntesis0"},
      {"x)", "! cosa de paréntesis0"},
      {"(x", "! cosa de paréntesis0"},
      {"A+b", "! .Error de sintaxis0"},
      {"(e)", "! .Error de sintaxis0"},
      {"X", "! .Error de sintaxis0"},
      {"2*Y", "! .Error de sintaxis0"},
      {"sin(aZb)", "! .Error de sintaxis0"},
      {"sin()", "! Error de sintaxis0"},
      {"2*()", "! Error de sintaxis0"},
      {"2*-3", "! Error de sintaxis0"},
      {"2/-x", "! Error de sintaxis0"},
      {"x^-2", "! Error de sintaxis0"},
      {"x+-y", "! Error de sintaxis0"},
      {"+x", "! Error de sintaxis0"},
      {"x+", "! Error de sintaxis0"},
      {"xy+2", "! Error de sintaxis0"},
      {"xy", "! Error de sintaxis0"},
      {"xx", "! Error de sintaxis0"},
      {"M''", "! Error de sintaxis0"},
      {"x_", "! Error de sintaxis0"},
      {"vx_", "! Error de sintaxis0"},
      {"x+1,,2", "! Error de sintaxis0"},
      {",", "! Error de sintaxis0"},
      {"(x+1)*(y+)", "! Error de sintaxis1"},
      {"x\xc3\xa9", "! Error de sintaxis0"},
      {"\xc1\x81", "! Error de sintaxis0"},  // an overlong form of "A" is no letter
  });
}

// Text that reducing the formula would silently drop, or a result whose
// name would merge with the characters next to it, makes the component fail.
TEST(Compiler, TextThatWouldBeDroppedOrMergedIsASyntaxError) {
  // The digit counts the records completed before the merge or the dropped text was found:
  // sin(x)cos(y) fails after two.
  ExpectAll({
      {"x2+1", "! Error de sintaxis1"},
      {"xsin(y)", "! Error de sintaxis1"},
      {"x+3.5", "! Error de sintaxis1"},
      {"sin(x)2", "! Error de sintaxis1"},
      {"2x", "! Error de sintaxis0"},
      {"3.5", "! Error de sintaxis0"},
      {"0.5", "! Error de sintaxis0"},
      {"sin(x)cos(y)", "! Error de sintaxis2"},  // would read "acos(y)"
      {"(x+1)sin(y)", "! Error de sintaxis2"},   // would read "asin(y)"
      {"(y+1)x+2", "! Error de sintaxis2"},      // would read "ax+2"
      {"(x+2y)", "! Error de sintaxis1"},        // would read "(ay)"
      {"sin(2x)", "! Error de sintaxis0"},
      {"(2.5)", "! Error de sintaxis0"},
      {"M_", "! Error de sintaxis0"},
      {"M_x", "! Error de sintaxis0"},
      {"b_", "! Error de sintaxis0"},
  });
}

TEST(Compiler, ComponentMessagesAndTheGeometryOfThePair) {
  struct MessageCase {
    C component;
    const char* formula;
    // An empty message marks a component that compiles.
    const char* componentMessage;  // empty: compiles
    const char* detail;
  };
  const char* const kGeometry = "No puede haber r, rx, ry, ó rz en el Campo General";
  const MessageCase cases[] = {
      {C::GeneralX, "2*-3", "En la parte X del campo general", "Error de sintaxis0"},
      {C::GeneralY, "2*-3", "En la parte Y del campo general", "Error de sintaxis0"},
      {C::GeneralZ, "2*-3", "Error en la parte Z del campo general", "Error de sintaxis0"},
      {C::InteractionX, "2*-3", "Error en la parte X de las interacciones", "Error de sintaxis0"},
      {C::InteractionY, "2*-3", "Error en la parte Y de las interacciones", "Error de sintaxis0"},
      {C::InteractionZ, "2*-3", "Error en la parte Z de las interacciones", "Error de sintaxis0"},
      // The general field refuses the pair geometry even when the formula compiles.
      {C::GeneralX, "r", kGeometry, "Éxito"},
      {C::GeneralY, "x*rx", kGeometry, "Éxito"},
      {C::GeneralZ, "sin(rz)", kGeometry, "Éxito"},
      {C::GeneralX, "ry+", kGeometry, "Error de sintaxis0"},
      {C::InteractionX, "r", "", ""},
      {C::GeneralX, "sqrt(t)+vx", "", ""},  // the r of sqrt is no geometry name
  };
  for (const MessageCase& c : cases) {
    const CompileOutcome outcome = CompileFormula(c.component, c.formula, kAccelerations);
    // A formula comes back exactly when there is no component message. The geometry refusal drops
    // the formula even when the detail message reports success.
    EXPECT_EQ(outcome.formula.has_value(), *c.componentMessage == '\0') << c.formula;
    EXPECT_EQ(outcome.componentMessage, c.componentMessage) << c.formula;
    EXPECT_EQ(outcome.detailMessage, c.detail) << c.formula;
  }
}

TEST(Compiler, LawTypeIsWrittenAfterTheCount) {
  // The law type is the second item: 2 for velocities and 3 for trajectories here, against 1 for
  // accelerations elsewhere.
  EXPECT_EQ(Compile("x+1", C::GeneralX, kVelocities), "1 / 2 / D / 1 / 6 / 1 / 7");
  EXPECT_EQ(Compile("0", C::InteractionZ, kTrajectories), "1 / 3 / B / 0 / 0 / 0 / 7");
}

// Literals are read with the decimal comma whatever the locale and kept in
// single precision: the file holds their seven significant digits.
TEST(Compiler, LiteralsKeepSevenSignificantDigits) {
  // 16777217 has no single-precision value and rounds to 16777216, written in seven significant
  // digits as 16777220. 3.4E+38 still fits, while a value past single precision's range, large or
  // too small, is refused.
  ExpectAll({
      {"0,1", "1 / 1 / B / .1 / 0 / 0 / 7"},
      {",5", "1 / 1 / B / .5 / 0 / 0 / 7"},
      {"5,", "1 / 1 / B / 5 / 0 / 0 / 7"},
      {"3,14159265", "1 / 1 / B / 3.141593 / 0 / 0 / 7"},
      {"1234567,8", "1 / 1 / B / 1234568 / 0 / 0 / 7"},
      {"16777217", "1 / 1 / B / 16777220 / 0 / 0 / 7"},
      {"0,0000001", "1 / 1 / B / 1E-07 / 0 / 0 / 7"},
      {"x*0,3", "1 / 1 / D / 1 / 1 / .3 / 7"},
      {"340000000000000000000000000000000000000", "1 / 1 / B / 3.4E+38 / 0 / 0 / 7"},
      {"1000000000000000000000000000000000000000", "! Error de sintaxis0"},  // beyond single precision
      {"x+0,0000000000000000000000000000000000000000000001", "! Error de sintaxis0"},
  });
}

// Joins count copies of term with op, so a count of 1 gives the term alone.
std::string Repeat(const std::string& term, const std::string& op, int count) {
  std::string out = term;
  for (int i = 1; i < count; ++i) out += op + term;
  return out;
}

TEST(Compiler, LimitsOfNamesRecordsAndLength) {
  // 23 products need the names a..w; a 24th would need the letter x.
  const auto names = CompileFormula(C::GeneralX, Repeat("x*y", "+", 23), kAccelerations);
  ASSERT_TRUE(names.formula);
  EXPECT_EQ(names.formula->records.size(), 45u);
  EXPECT_EQ(names.formula->records.back().result, 29);
  EXPECT_EQ(Compile(Repeat("x*y", "+", 24)),
            "! La fórmula necesita más de 23 resultados intermedios. Operaciones compiladas: 23");

  // 51 terms compile to 50 records, which the main window's tables hold.
  const auto records = CompileFormula(C::GeneralX, Repeat("x", "+", 51), kAccelerations);
  ASSERT_TRUE(records.formula);
  EXPECT_EQ(records.formula->records.size(), 50u);
  EXPECT_EQ(Compile(Repeat("x", "+", 52)), "! La fórmula necesita más de 50 operaciones. Operaciones compiladas: 50");
  // Bare parentheses compile no record.
  EXPECT_EQ(Compile("(" + Repeat("x", "+", 51) + ")").substr(0, 3), "50 ");

  // 32763 characters is the most a formula may have. Leading zeros are read, so 32762 zeros and a
  // 1 compile to the literal 1.
  const std::string longest = std::string(32762, '0') + "1";
  EXPECT_EQ(Compile(longest), "1 / 1 / B / 1 / 0 / 0 / 7");
  EXPECT_EQ(Compile("0" + longest), "! La fórmula tiene más de 32763 caracteres. Operaciones compiladas: 0");
}

// The probe prints the compiled formula file as the options commit writes it.
TEST(Compiler, ProbeCompilesOneComponent) {
  // The probe writes the file with LF line ends. It exits 0 on success, 1 when the component
  // fails, printing "error: " with the component message and then the detail, and 2 for an unknown
  // component, a law type out of range or a missing formula.
  const auto run = [](const std::string& arguments, std::string& out) {
    testing_probe::ProbeOutput probe = testing_probe::RunProbe("compile " + arguments);
    out = std::move(probe.text);
    return probe.exitCode;
  };
  std::string out;
  EXPECT_EQ(run("xi \"3*A'\" --law 2", out), 0);
  EXPECT_EQ(out, "1\n2\nE\n3\n1\n30\n7\n");
  EXPECT_EQ(run("x -x", out), 0);
  EXPECT_EQ(out, "1\n1\nN\n0\n7\n1\n7\n");
  EXPECT_EQ(run("z r", out), 1);
  EXPECT_EQ(out, "error: No puede haber r, rx, ry, ó rz en el Campo General\nÉxito\n");
  EXPECT_EQ(run("yi 2*-3", out), 1);
  EXPECT_EQ(out, "error: Error en la parte Y de las interacciones\nError de sintaxis0\n");
  EXPECT_EQ(run("w x", out), 2);
  EXPECT_EQ(run("x x --law 4", out), 2);
  EXPECT_EQ(run("x", out), 2);
}

}  // namespace
}  // namespace velmora
