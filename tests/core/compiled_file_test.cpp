/*
 * Tests the text form of compiled formulas. WriteCompiledFormula writes the record count, the law
 * type and five items per record, each on its own CRLF line. ReadCompiledFormula parses that text
 * back, or returns nothing when it refuses the whole file. ItemReader and ItemWriter are tested at
 * the item level, the Runge-Kutta tableau is checked for consistency, and the probe program is run
 * once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "files/compiled_file.h"
#include "files/work_file_items.h"
#include "model/tableau.h"

namespace velmora {
namespace {

// Each record uses a different kind letter and the records mix slots, fractions and 1e-5, so the
// round trip covers several number forms.
const CompiledFormula kSample{kAccelerations,
                              {{'N', 1, opcode::Multiply, 2, 7},
                               {'D', 7, opcode::Add, 0.1, 7},
                               {'J', 42, opcode::Copy, 0, 8},
                               {'I', 97, opcode::Divide, 1e-5, 9}}};

TEST(CompiledFile, WritesOneItemPerLineWithCrLf) {
  const CompiledFormula f{kVelocities, {{'I', 2, opcode::Multiply, 1, 7}}};
  // Items run count, law type, then kind, first operand, opcode, second operand, result slot:
  // {'I', 2, Multiply, 1, 7} writes I, 2, 1, 1, 7 after 1 and 2. An empty formula still writes law
  // type 1.
  EXPECT_EQ(WriteCompiledFormula(f), "1\r\n2\r\nI\r\n2\r\n1\r\n1\r\n7\r\n");
  EXPECT_EQ(WriteCompiledFormula(CompiledFormula{}), "0\r\n1\r\n");
}

TEST(CompiledFile, RoundTripsExactly) {
  const auto back = ReadCompiledFormula(WriteCompiledFormula(kSample));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, kSample);
}

TEST(CompiledFile, ReadsQuotedItemsLfLinesAndEmptyKindLetters) {
  // Count 2, law type 3, one D record with .5, then a record whose empty kind letter reads as
  // Blank.
  const auto f = ReadCompiledFormula("\"2\"\n\"3\"\n\"D\"\n\"1\"\n\"6\"\n\".5\"\n\"7\"\n\"\"\n1\n0\n0\n7\n");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->lawType, kTrajectories);
  ASSERT_EQ(f->records.size(), 2u);
  EXPECT_EQ(f->records[0], (OperationRecord{'D', 1, opcode::Add, 0.5, 7}));
  EXPECT_EQ(f->records[1].kind, kind::Blank);
}

std::string Records(int n) {
  std::string text = std::to_string(n) + "\r\n1\r\n";
  // Each record is N with operands 1 and 2, opcode 1, result slot 7.
  for (int k = 0; k < n; ++k) text += "N\r\n1\r\n1\r\n2\r\n7\r\n";
  return text;
}

// Fifty records is the most a file may hold. A count above that, a negative count, a truncated
// record, a missing law type, a slot out of range or fractional, an unparsable number or an opcode
// past 255 refuses the whole file.
TEST(CompiledFile, RefusesWholeFilesThatAreNotSound) {
  EXPECT_TRUE(ReadCompiledFormula(Records(50)));
  const struct {
    const char* name;
    std::string text;
  } refused[] = {
      {"51 records", Records(51)},
      {"negative count", "-1\r\n1\r\n"},
      {"short tail", Records(2).substr(0, Records(2).size() - 3)},
      {"missing law type", "0\r\n"},
      {"empty", ""},
      {"result slot 80", "1\r\n1\r\nN\r\n1\r\n1\r\n2\r\n80\r\n"},
      {"operand slot 80", "1\r\n1\r\nN\r\n80\r\n1\r\n2\r\n7\r\n"},
      {"operand slot 61.5", "1\r\n1\r\nD\r\n61.5\r\n1\r\n2\r\n7\r\n"},
      {"not a number", "1\r\n1\r\nN\r\nx\r\n1\r\n2\r\n7\r\n"},
      {"opcode beyond a byte", "1\r\n1\r\nN\r\n1\r\n300\r\n2\r\n7\r\n"},
  };
  for (const auto& c : refused) EXPECT_FALSE(ReadCompiledFormula(c.text)) << c.name;
  // A literal is never a slot: 80 as a literal operand is fine.
  EXPECT_TRUE(ReadCompiledFormula("1\r\n1\r\nD\r\n1\r\n1\r\n80\r\n7\r\n"));
}

TEST(WorkFileItems, ReaderHandlesQuotesCommasAndLineEnds) {
  // Commas and line ends both separate items, spaces around them are dropped and quotes keep
  // commas inside. The blank line gives one empty item, and Next returns nothing only once all
  // items are read.
  ItemReader in("\"a, b\",  12 ,x\r\n\r\n \"q\" \nlast");
  EXPECT_EQ(in.Next(), "a, b");
  EXPECT_EQ(in.Next(), "12");
  EXPECT_EQ(in.Next(), "x");
  EXPECT_EQ(in.Next(), "");
  EXPECT_EQ(in.Next(), "q");
  EXPECT_EQ(in.Next(), "last");
  EXPECT_FALSE(in.Next());
  EXPECT_TRUE(in.AtEnd());
}

TEST(WorkFileItems, WriterQuotesAndFormatsNumbers) {
  ItemWriter out;
  out.Quoted("Sol");
  out.Number(-0.5);
  out.Integer(3);
  // Numbers are written without a leading zero, so -0.5 becomes -.5.
  EXPECT_EQ(out.Text(), "\"Sol\"\r\n-.5\r\n3\r\n");
  ItemReader in(out.Text());
  EXPECT_EQ(in.Next(), "Sol");
  EXPECT_EQ(in.NextNumber(), -0.5);
  EXPECT_EQ(in.NextInteger<int>(), 3);
}

// Each row of Coefrk, read from index 1, sums to its node, and entries on and above the diagonal
// are zero; the six weights sum to 1, with the second and fifth zero.
TEST(CashKarpTableau, IsConsistent) {
  double weights = 0;
  for (int i = 1; i <= 6; ++i) {
    weights += Pesosrk[i];
    double row = 0;
    for (int j = 1; j < i; ++j) row += Coefrk[i][j];
    EXPECT_NEAR(row, Nodosrk[i], 1e-15) << "stage " << i;  // each row sums to its node
    for (int j = i; j <= 6; ++j) EXPECT_EQ(Coefrk[i][j], 0);
  }
  EXPECT_NEAR(weights, 1, 1e-15);
  EXPECT_EQ(Pesosrk[2], 0);
  EXPECT_EQ(Pesosrk[5], 0);
  EXPECT_EQ(Nodosrk[1], 0);
  EXPECT_EQ(Nodosrk[6], 0.875);
  EXPECT_EQ(Coefrk[6][1], 1631.0 / 55296);
}

TEST(Probe, PrintsItsVersion) {
  // The probe path comes from the build. pclose returning 0 means the program exited successfully.
  std::FILE* p = popen(VELMORA_PROBE_PATH " version", "r");
  ASSERT_NE(p, nullptr);
  char buf[64] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, p), nullptr);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_STRNE(buf, "");
}

}  // namespace
}  // namespace velmora
