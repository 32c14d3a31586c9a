// The initial-conditions file and the expressions file: layout, round trips,
// refusal of short or corrupt files, and the text encoding of their items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/text_encoding.h"

namespace velmora {
namespace {

// Counts line ends only, so a last line with no line end would not be counted; the written files
// end every line with a line end.
size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// A system of n bodies whose values exercise the number forms.
std::pair<InitialConditions, Expressions> SampleSystem(int n) {
  InitialConditions ic;
  // Each setting hits a different number form: 0.5 is written without its leading zero, 1e-5 as an
  // exponent, and 2/3 needs every digit to read back equal.
  ic.settings = RunSettings{0.5, 12.25, 1e-5, 0.1, -3.75, 2.0 / 3.0, 25};
  Expressions ex;
  ex.generalX = "-A*x/(x^2+y^2)^1,5";
  ex.generalY = "";
  ex.interactionX = "-M'*rx/r^3";
  ex.lawType = kVelocities;
  // 1e300 puts an exponent among the bare edge items; it is also the text the corrupt-edge case
  // overwrites.
  ex.rightEdge = 1e300;
  ex.bottomEdge = -0.1;
  for (int i = 1; i <= n; ++i) {
    BodyRecord b;
    // (i*100+s)/7 - 30 never gives a short decimal: body 1, slot 1 is 101/7 - 30, about
    // -15.5714285714, so a round trip holds only if every digit is written.
    for (int s = 1; s <= slot::Last; ++s) b.values[s] = (i * 100 + s) / 7.0 - 30;
    b.values[slot::Mass] = i;
    b.red = static_cast<std::int16_t>(i * 5);
    b.green = 255;
    // i % 3 gives a zero blue for every third body.
    b.blue = static_cast<std::int16_t>(i % 3);
    ic.bodies.push_back(b);
    // Body 1's name has a comma and a non-ASCII letter, which must survive quoting and the
    // Windows-1252 conversion. Body 2 has an empty name, which later must not match an empty
    // frame-body item.
    ex.names.push_back(i == 1 ? "Júpiter, el grande" : (i == 2 ? "" : "Cuerpo " + std::to_string(i)));
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) ex.interactions.push_back(i != j && (i + j) % 3 != 0);
  ex.drawTrails = false;
  ex.euler = false;
  ex.variedConstant = "Radio";
  ex.variedAmount = "0,5";
  ex.walls = {true, false, true, false};
  ex.contact = ContactMode::BreakPoint;
  ex.frame = ReferenceFrame::MovingWithBody;
  // For n = 0 this is 0, the value that means no followed body.
  ex.frameBody = n;
  ex.phasePlot = true;
  return {ic, ex};
}

TEST(SystemWorkFiles, RoundTripWithTheFileLayout) {
  for (int n : {0, 1, 50}) {
    SCOPED_TRACE(n);
    const auto [ic, ex] = SampleSystem(n);
    const std::string icText = WriteInitialConditions(ic);
    const auto exText = WriteExpressions(ex);
    ASSERT_TRUE(exText);
    // Eight lines hold the body count and the seven settings, then 64 lines per body. With n = 50
    // that is 3208 lines.
    EXPECT_EQ(LineCount(icText), static_cast<size_t>(8 + 64 * n));
    // Twenty-three fixed items: six texts, two edges, the law type and fourteen options. Then come
    // n names and the n by n switch matrix.
    EXPECT_EQ(LineCount(*exText), static_cast<size_t>(23 + n + n * n));
    // The first line feed comes straight after a carriage return, so lines end in CRLF.
    EXPECT_EQ(icText.find('\n'), icText.find("\r\n") + 1);

    const auto icBack = ReadInitialConditions(icText);
    ASSERT_TRUE(icBack);
    EXPECT_EQ(*icBack, ic);
    // The expressions file does not store the body count, so the reader is given the count from
    // the initial conditions.
    const auto exBack = ReadExpressions(*exText, static_cast<int>(icBack->bodies.size()));
    ASSERT_TRUE(exBack);
    EXPECT_EQ(*exBack, ex);
  }
}

TEST(SystemWorkFiles, ItemFormsOfTheFiles) {
  const auto [ic, ex] = SampleSystem(1);
  const std::string icText = WriteInitialConditions(ic);
  EXPECT_TRUE(icText.starts_with("1\r\n.5\r\n12.25\r\n1E-05\r\n.1\r\n-3.75\r\n"));
  const std::string exText = *WriteExpressions(ex);
  // Texts quoted and in Windows-1252; edges and law type bare; options quoted.
  EXPECT_EQ(exText.substr(0, 24), "\"-A*x/(x^2+y^2)^1,5\"\r\n\"\"");
  // Booleans are written as "1" or "2" and the frame body by its number. The ú is the single
  // Windows-1252 byte FA.
  EXPECT_NE(exText.find("\"J\xFApiter, el grande\"\r\n1E+300\r\n-.1\r\n2\r\n\"0\"\r\n\"2\"\r\n\"2\"\r\n\"2\"\r\n"
                        "\"Radio\"\r\n\"Seleccione cuerpo\"\r\n\"0,5\"\r\n\"1\"\r\n\"2\"\r\n\"1\"\r\n\"2\"\r\n"
                        "\"3\"\r\n\"3\"\r\n\"1\"\r\n\"1\"\r\n"),
            std::string::npos)
      << exText;
}

TEST(SystemWorkFiles, QuotedItemsAndLineFeedsReadAlike) {
  const auto [ic, ex] = SampleSystem(2);
  // Every item in quotes, LF line ends: the form a system file leaves behind.
  const std::string text = WriteInitialConditions(ic);
  std::string quoted;
  // Rebuilds each CRLF line as a quoted item ending in a bare LF. The loop relies on the written
  // text ending in CRLF.
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    quoted += "\"" + text.substr(start, end - start) + "\"\n";
    start = end + 2;
  }
  EXPECT_EQ(ReadInitialConditions(quoted), ic);
  // An empty system in the same quoted LF form: six texts, the edges "1" and "-1", then the law
  // item "3" and fourteen options.
  EXPECT_EQ(ReadExpressions("\"0\"\n\"0\"\n\"0\"\n\"0\"\n\"0\"\n\"0\"\n\"1\"\n\"-1\"\n\"3\"\n\"1\"\n\"1\"\n\"1\"\n"
                            "\"A\"\n\"\"\n\"0\"\n\"2\"\n\"2\"\n\"2\"\n\"2\"\n\"1\"\n\"1\"\n\"\"\n\"0\"\n",
                            0)
                ->lawType,
            kTrajectories);
}

TEST(SystemWorkFiles, EmptyNewSystemFileHoldsTheCountAlone) {
  // A file holding only the count reads as having no settings at all, not default settings.
  const auto ic = ReadInitialConditions("0\r\n");
  ASSERT_TRUE(ic);
  EXPECT_FALSE(ic->settings);
  EXPECT_TRUE(ic->bodies.empty());
  EXPECT_EQ(WriteInitialConditions(*ic), "0\r\n");
  // A committed empty system keeps its settings.
  InitialConditions committed;
  // A present but default settings value is written out in full, so it reads back as present.
  committed.settings = RunSettings{};
  EXPECT_EQ(ReadInitialConditions(WriteInitialConditions(committed)), committed);
}

TEST(SystemWorkFiles, ShortOrCorruptInitialConditionsAreRefused) {
  const std::string whole = WriteInitialConditions(SampleSystem(2).first);
  // Finds where 1-based line `line` starts by skipping CRLFs, then replaces that line's text up to
  // its line end.
  auto replaceLine = [&](int line, const std::string& item) {
    std::string t = whole;
    size_t start = 0;
    for (int k = 1; k < line; ++k) start = t.find("\r\n", start) + 2;
    return t.replace(start, t.find("\r\n", start) - start, item);
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"count only, but bodies announced", "2\r\n"},
      {"truncated in the last colour", whole.substr(0, whole.size() - 3)},
      {"truncated in the settings", whole.substr(0, 20)},
      {"count over 50", replaceLine(1, "51")},
      {"negative count", replaceLine(1, "-1")},
      {"count not whole", replaceLine(1, "1.5")},
      {"count not a number", replaceLine(1, "dos")},
      {"time not a number", replaceLine(3, "1;5")},
      {"empty number", replaceLine(12, "")},
      {"colour beyond 16 bits", replaceLine(70, "40000")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadInitialConditions(c.text)) << c.what;
}

TEST(SystemWorkFiles, ShortOrCorruptExpressionsAreRefused) {
  const std::string whole = *WriteExpressions(SampleSystem(3).second);
  EXPECT_TRUE(ReadExpressions(whole, 3));
  EXPECT_FALSE(ReadExpressions(whole.substr(0, whole.size() - 5), 3));
  // Four bodies need 4 names and 16 switches; a file written for 3 bodies has only 3 and 9.
  EXPECT_FALSE(ReadExpressions(whole, 4));  // too few items for four bodies
  EXPECT_FALSE(ReadExpressions("", 0));
  std::string badEdge = whole;
  badEdge.replace(badEdge.find("1E+300"), 6, "uno");
  EXPECT_FALSE(ReadExpressions(badEdge, 3));
}

TEST(SystemWorkFiles, ChoicesReadAsTheDialogReadsThem) {
  auto withItems = [](const char* matrix, const char* options) {
    // Six texts, names "A" and "B", edges 1 and -1, and the law type 7. The caller adds four
    // switches and the fourteen options.
    return std::string("\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"A\"\r\n\"B\"\r\n1\r\n-1\r\n7\r\n") +
           matrix + options;
  };
  const auto e = ReadExpressions(
      withItems("\"1\"\r\n\"0\"\r\n\"2\"\r\n\"x\"\r\n",
                "\"2\"\r\n\"1\"\r\n\"0\"\r\n\"C\"\r\n\"A\"\r\n\"1,5\"\r\n\"1\"\r\n\"si\"\r\n\"1\"\r\n\"\"\r\n"
                "\"9\"\r\n\"2\"\r\n\"B\"\r\n\"2\"\r\n"),
      2);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->lawType, kAccelerations);  // 7 is no law type
  EXPECT_EQ(e->interactions, (std::vector<bool>{true, false, true, true}));
  EXPECT_FALSE(e->drawTrails);
  EXPECT_TRUE(e->centreOfMassTrail);
  EXPECT_FALSE(e->euler);  // any text but "1" is Runge-Kutta
  EXPECT_EQ(e->variedAmount, "1,5");
  EXPECT_EQ(e->walls, (WallSwitches{true, false, true, false}));
  EXPECT_EQ(e->contact, ContactMode::Tunnel);
  EXPECT_EQ(e->frame, ReferenceFrame::CentreOfMass);
  EXPECT_FALSE(e->phasePlot);  // the phase plot is "1" or "0"

  // The frame body is kept by number; a name, as files written before hold
  // it, gives the first body of that name.
  const struct {
    const char* item;
    int body;
  } frameBodies[] = {{"2", 2}, {"B", 2}, {"A", 1}, {"3", 0}, {"0", 0}, {"", 0}, {"-1", 0}, {"Nadie", 0}};
  for (const auto& c : frameBodies) {
    const std::string options = "\"1\"\r\n\"2\"\r\n\"1\"\r\n\"A\"\r\n\"A\"\r\n\"0\"\r\n\"2\"\r\n\"2\"\r\n"
                                "\"2\"\r\n\"2\"\r\n\"1\"\r\n\"3\"\r\n\"" +
                                std::string(c.item) + "\"\r\n\"0\"\r\n";
    const auto read = ReadExpressions(withItems("\"0\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n", options.c_str()), 2);
    ASSERT_TRUE(read) << c.item;
    EXPECT_EQ(read->frameBody, c.body) << c.item;
  }
  // No followed body is written as an empty item, which a body with an empty
  // name does not take.
  Expressions unnamed;
  unnamed.names = {"A", ""};
  // Two bodies need a 2 by 2 switch matrix, so four items.
  unnamed.interactions.assign(4, false);
  const auto reread = ReadExpressions(*WriteExpressions(unnamed), 2);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->frameBody, 0);
}

TEST(SystemWorkFiles, TextsThatWouldBreakTheFormatAreNotWritten) {
  const struct {
    const char* text;
    bool storable;
  } cases[] = {
      {"Tierra", true}, {"", true},       {"a, b", true},   {"  blancos  ", true}, {"Ñandú €", true},
      {"--", true},     {"---", false},   {"di\"jo", false}, {"dos\nlíneas", false}, {"月", false},
      {"\xC3", false},  {"\xED\xA0\x80", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsStorableText(c.text), c.storable) << c.text;
    Expressions e;
    e.names = {c.text};
    e.interactions = {false};
    const auto written = WriteExpressions(e);
    EXPECT_EQ(written.has_value(), c.storable) << c.text;
    if (written) {
      // Every storable text comes back unchanged through a write and a read.
      EXPECT_EQ(ReadExpressions(*written, 1)->names[0], c.text);
    }
  }
}

TEST(SystemWorkFiles, Windows1252Conversion) {
  EXPECT_EQ(Utf8ToWindows1252("Ó€ñ"), std::string("\xD3\x80\xF1"));
  // Byte 81 has no Windows-1252 character, so it becomes code point U+0081 (bytes C2 81) rather
  // than being dropped.
  EXPECT_EQ(Windows1252ToUtf8("\xD3\x80\xF1\x81"), "Ó€ñ\xC2\x81");
  // Bytes 1 to 255, undefined ones included, survive the trip to UTF-8 and back.
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(byte)), byte) << b;
  }
}

}  // namespace
}  // namespace velmora
