/*
 * Tests the perspective settings file. Default settings must write exactly kDefaults, and any
 * typed texts must read back equal. Texts with a quote, a line break or characters the file's
 * encoding cannot hold are refused on write. Reading accepts a whole file or nothing.
 */
#include "files/view3d_settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "files/work_file_items.h"

namespace velmora {
namespace {

// Eleven CRLF-ended lines: six quoted texts, three bare numbers, then two quoted texts. Each
// quoted line takes 5 characters, so the seventh line starts at offset 30.
constexpr const char* kDefaults = "\"0\"\r\n\"0\"\r\n\"0\"\r\n\"1\"\r\n\"0\"\r\n\"0\"\r\n0\r\n255\r\n255\r\n\"45\"\r\n\"0\"\r\n";

TEST(PerspectiveFile, TheDialogsInitialValuesAreTheDefaultsFile) {
  EXPECT_EQ(WritePerspectiveFile(PerspectiveSettings{}), kDefaults);
  EXPECT_EQ(ReadPerspectiveFile(kDefaults), PerspectiveSettings{});
}

TEST(PerspectiveFile, RoundTripsTheTextsAsTyped) {
  PerspectiveSettings s;
  s.PosicionX = "-2,5";
  s.PosicionY = "1e3";
  s.PosicionZ = "";
  s.MirandoX = "0";
  s.MirandoY = "3";
  s.MirandoZ = "cuatro";  // a box may hold a text that is no number
  s.Ulleres = true;
  s.Redes = 0;
  s.Greenes = 17;
  s.Grados = "30,5";
  s.EntreOjos = "0,065 m·ñ";
  const auto text = WritePerspectiveFile(s);
  ASSERT_TRUE(text);
  // The stored bytes differ from the UTF-8 held in memory, yet reading must turn them back into
  // the same text.
  EXPECT_NE(text->find("\"0,065 m\xB7\xF1\"\r\n"), std::string::npos);  // Windows-1252 in the file
  EXPECT_EQ(ReadPerspectiveFile(*text), s);
}

TEST(PerspectiveFile, TextsThatCannotBeStoredAreRefused) {
  for (const char* bad : {"di\"jo", "dos\r\nlineas", "\xE2\x82\xAC\xE2\x88\x9E"}) {
    PerspectiveSettings s;
    s.Grados = bad;
    EXPECT_FALSE(WritePerspectiveFile(s)) << bad;
  }
}

TEST(PerspectiveFile, ReadsAllOrNothing) {
  struct Case {
    const char* what;
    std::string text;
    bool reads;
  };
  const std::string d = kDefaults;
  // Offsets are taken from kDefaults: 33 to 36 is the eighth line's "255" and 38 to 41 the
  // ninth's. Dropping the last 5 characters removes the eleventh line, and substr(3) drops the
  // first line's quoted "0" but keeps its CRLF.
  const Case cases[] = {
      {"LF line ends and bare texts", "0\n0\n0\n1\n0\n0\n0\n255\n255\n45\n0\n", true},
      {"glasses by any value other than 1 are off", d.substr(0, 30) + "2" + d.substr(31), true},
      {"ten lines", d.substr(0, d.size() - 5), false},
      {"empty", "", false},
      {"glasses not a number", d.substr(0, 30) + "si" + d.substr(31), false},
      {"brightness above 255", d.substr(0, 33) + "256" + d.substr(36), false},
      {"negative brightness", d.substr(0, 38) + "-1" + d.substr(41), false},
      {"a text as long as a text box holds", '"' + std::string(kMaxItemLength, '4') + '"' + d.substr(3), true},
      {"a text one character longer", '"' + std::string(kMaxItemLength + 1, '4') + '"' + d.substr(3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPerspectiveFile(c.text).has_value(), c.reads) << c.what;
  // "1" at offset 30 must set Ulleres, while "2" (cases[1]) still reads but leaves it false.
  const auto ticked = ReadPerspectiveFile(d.substr(0, 30) + "1" + d.substr(31));
  ASSERT_TRUE(ticked);
  EXPECT_TRUE(ticked->Ulleres);
  EXPECT_FALSE(ReadPerspectiveFile(cases[1].text)->Ulleres);
}

}  // namespace
}  // namespace velmora
