/*
 * Tests the 3D settings dialog on its own: its starting values and window flags, the colour of its
 * labels, how typed values become settings, and the perspective file it saves and opens. Each test
 * builds its own dialog. The file tests give the dialog a lambda that logs each FileChoice and
 * returns the local string answer, so setting that string before a call picks the next file, and
 * clearing it acts as a cancel. Every file, FIFO, folder and link sits in a scratch folder, and
 * the cases that cannot be read or written must leave the boxes or the disk unchanged.
 */
#include "formadever_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "files/atomic_file.h"
#include "files/work_directory.h"
#include "ui_test_support.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

TEST(FormadeverDialog, StartsWithTheInitialValuesAndNoCloseBox) {
  FormadeverDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configuración del simulador en 3D"));
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(dialog.Values(), View3DSettings{});
  EXPECT_EQ(dialog.MirandoX()->text(), QStringLiteral("1"));
  EXPECT_EQ(dialog.Grados()->text(), QStringLiteral("45"));
  EXPECT_EQ(dialog.HScroll1()->value(), 255);
  EXPECT_EQ(dialog.RojoBackground(), kWhite);
  EXPECT_EQ(dialog.RojoCircle(), MakeRgb(255, 0, 0));

  dialog.show();
  // Escape and close() both reach a dialog on screen, and it stays visible after both, so neither
  // one closes it.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
}

// Every label, also those framed in yellow, is written in green on the blue form.
TEST(FormadeverDialog, EveryLabelIsGreen) {
  FormadeverDialog dialog;
  dialog.show();
  const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  // The count of 10 fixes the number of labels on the form, so adding or removing one fails here
  // before the colour check runs.
  ASSERT_EQ(labels.size(), 10);
  for (QLabel* label : labels) {
    const QImage image = label->grab().toImage();
    bool green = false;
    // A label passes at its first strongly green pixel, one with a lot of green and little red or
    // blue; both loop conditions stop there.
    for (int y = 0; y < image.height() && !green; ++y)
      for (int x = 0; x < image.width() && !green; ++x) {
        const QColor c = image.pixelColor(x, y);
        green = c.green() >= 200 && c.red() < 80 && c.blue() < 80;
      }
    EXPECT_TRUE(green) << label->text().toStdString();
  }
}

TEST(FormadeverDialog, AcceptanceTakesTheValuesHidesAndKeepsThem) {
  FormadeverDialog dialog;
  // The spy counts emissions of settingsAccepted and is read once, after Enter.
  QSignalSpy accepted(&dialog, &FormadeverDialog::settingsAccepted);
  dialog.show();
  // Numbers are typed with a decimal comma: "-2,5" becomes X0 = -2.5 at the acceptance.
  dialog.PosicionX()->setText(QStringLiteral("-2,5"));
  dialog.MirandoX()->setText(QStringLiteral("0"));
  dialog.MirandoY()->setText(QStringLiteral("3"));
  dialog.MirandoZ()->setText(QStringLiteral("4"));
  dialog.MirandoZ()->setText(QStringLiteral("4x"));  // no number: the value stays 4
  dialog.Ulleres()->setChecked(true);
  dialog.Grados()->setText(QStringLiteral("30"));
  dialog.EntreOjos()->setText(QStringLiteral("0,5"));
  dialog.HScroll2()->setValue(100);
  EXPECT_EQ(dialog.Values().Greenes, 100);  // the brightness takes effect at once
  EXPECT_EQ(dialog.Values().Grado, 45);     // the angle only at the acceptance
  // The swatch has been white until now; after bar 2 moves to 100 it reads (255, 0, 100), and the
  // perspective test below shows bar 1 in the red part.
  EXPECT_EQ(dialog.RojoBackground(), MakeRgb(255, 0, 100));

  QTest::keyClick(dialog.Grados(), Qt::Key_Return);  // Enter presses "Aceptar"
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_FALSE(dialog.isVisible());
  const View3DSettings& v = dialog.Values();
  EXPECT_EQ(v.X0, -2.5);
  // The looking-at boxes (0, 3, 4) are scaled to length 5, which gives 3 / 5 = 0.6 and 4 / 5 =
  // 0.8.
  EXPECT_DOUBLE_EQ(v.DireccY, 0.6);
  EXPECT_DOUBLE_EQ(v.DireccZ, 0.8);
  EXPECT_TRUE(v.Gafas);
  EXPECT_EQ(v.Grado, 30);
  // The eye distance typed as "0,5" is stored with its sign flipped.
  EXPECT_EQ(v.Entreojo, -0.5);
  EXPECT_EQ(dialog.MirandoY()->text(), QStringLiteral("3"));  // the boxes keep what was typed

  dialog.show();
  // An empty eye-distance box at a second acceptance leaves the stored -0.5 as it was.
  dialog.EntreOjos()->setText(QString());
  dialog.Aceptar();
  EXPECT_EQ(dialog.Values().Entreojo, -0.5);  // not negated again
}

TEST(FormadeverDialog, PerspectiveFileSavesAndOpensTheBoxes) {
  const fixtures::ScratchFolder folder;
  const QString file = QString::fromStdString((folder.Path() / "vista.ppp").string());
  QString answer = file;
  std::vector<FileChoice> choices;
  FormadeverDialog dialog(nullptr, [&](QWidget*, const FileChoice& c) {
    choices.push_back(c);
    return answer;
  });
  dialog.PosicionZ()->setText(QStringLiteral("7,5"));
  dialog.MirandoY()->setText(QStringLiteral("1"));
  dialog.Ulleres()->setChecked(true);
  dialog.HScroll1()->setValue(40);
  dialog.Grados()->setText(QStringLiteral("60"));
  dialog.GuardarConfiguracion();
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].title, QStringLiteral("Guardar Perspectiva..."));
  EXPECT_EQ(choices[0].fileName, QStringLiteral("Defecto"));
  EXPECT_EQ(choices[0].defaultSuffix, QStringLiteral("ppp"));
  // Box texts are written quoted, as typed, commas included; the check box and both bars are
  // written bare; each line ends in CRLF. In order: positions 0, 0, 7,5; looking-at 1, 1, 0;
  // glasses 1; bars 40 and 255; angle 60; eye distance 0.
  EXPECT_EQ(ReadWholeFile(ToPath(file)),
            "\"0\"\r\n\"0\"\r\n\"7,5\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n1\r\n40\r\n255\r\n\"60\"\r\n\"0\"\r\n");

  // A second dialog shares the chooser and the list of choices, so it opens the file the first one
  // wrote.
  FormadeverDialog other(nullptr, [&](QWidget*, const FileChoice& c) {
    choices.push_back(c);
    return answer;
  });
  other.AbrirConfiguracion();
  EXPECT_EQ(other.PosicionZ()->text(), QStringLiteral("7,5"));
  EXPECT_EQ(other.Values().Z0, 7.5);
  EXPECT_EQ(other.Values().DireccY, 1);
  EXPECT_TRUE(other.Ulleres()->isChecked());
  EXPECT_EQ(other.HScroll1()->value(), 40);
  EXPECT_EQ(other.Values().Redes, 40);
  EXPECT_EQ(other.RojoBackground(), MakeRgb(40, 0, 255));
  EXPECT_EQ(other.Grados()->text(), QStringLiteral("60"));
  EXPECT_EQ(other.Values().Grado, 45);  // the angle waits for the acceptance

  // A short file, a FIFO without writer, a folder and a cancelled dialog change nothing.
  ASSERT_TRUE(WriteFileAtomic(ToPath(file), "\"9\"\r\n\"9\"\r\n"));
  // This file has only two lines, so opening it leaves the boxes as they were.
  other.AbrirConfiguracion();
  const QString fifo = QString::fromStdString((folder.Path() / "fifo.ppp").string());
  // Opening a FIFO for reading blocks until a writer appears, so this case passes only if the
  // dialog returns without reading.
  ASSERT_EQ(::mkfifo(ToPath(fifo).c_str(), 0600), 0);
  const QString subfolder = QString::fromStdString((folder.Path() / "carpeta.ppp").string());
  std::filesystem::create_directory(ToPath(subfolder));
  for (const QString& notAFile : {fifo, subfolder}) {
    answer = notAFile;
    other.AbrirConfiguracion();
  }
  answer.clear();
  other.AbrirConfiguracion();
  // X stays "0" and Z stays "7,5", the values of the last good file.
  EXPECT_EQ(other.PosicionX()->text(), QStringLiteral("0"));
  EXPECT_EQ(other.PosicionZ()->text(), QStringLiteral("7,5"));
  EXPECT_EQ(choices.back().fileName, subfolder);  // the last chosen file is proposed
}

// A perspective file that cannot be written is said in the error window; a
// cancelled dialog says nothing.
TEST(FormadeverDialog, PerspectiveFileThatCannotBeSavedIsReported) {
  namespace fs = std::filesystem;
  const fixtures::ScratchFolder folder;
  // One target lies under a folder that does not exist and the other under a regular file, so
  // neither can be created.
  std::vector<fs::path> targets = {folder.Path() / "falta" / "vista.ppp", folder.Path() / "archivo" / "vista.ppp"};
  ASSERT_TRUE(WriteFileAtomic(folder.Path() / "archivo", "no es una carpeta"));
  // Where links can be given to another user (as root): a stranger's link in
  // a shared sticky folder, as in /tmp.
  const fs::path shared = folder.Path() / "compartida";
  fs::create_directory(shared);
  // Mode 01777 lets everyone write and sets the sticky bit, as on a shared temporary folder.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  fs::create_symlink(folder.Path() / "mia.ppp", shared / "vista.ppp");
  // Giving the link to another uid needs privilege; without it lchown fails and this target is
  // skipped.
  if (::lchown((shared / "vista.ppp").c_str(), 65534, static_cast<gid_t>(-1)) == 0)
    targets.push_back(shared / "vista.ppp");
  // A file made read-only, as "chmod a-w" leaves it, written to by name and
  // through a link: it stays, even for root.
  const fs::path readOnly = folder.Path() / "fija.ppp";
  ASSERT_TRUE(WriteFileAtomic(readOnly, "vista de antes"));
  // Mode 0444 leaves read permission only, for every user.
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  // The link target is relative, so it resolves to fija.ppp in the same folder.
  fs::create_symlink("fija.ppp", folder.Path() / "enlace.ppp");
  targets.push_back(readOnly);
  targets.push_back(folder.Path() / "enlace.ppp");

  QString answer;
  FormadeverDialog dialog(nullptr, [&](QWidget*, const FileChoice&) { return answer; });
  dialog.show();
  // The answer is still empty, so this save is cancelled and no error window may appear.
  dialog.GuardarConfiguracion();  // cancelled
  EXPECT_EQ(uitest::Visible("Error"), nullptr);
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target);
    answer = QString::fromStdString(target.string());
    dialog.GuardarConfiguracion();
    QWidget* error = uitest::Visible("Error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(uitest::Find<QLabel>(error, "Label")->text(), QStringLiteral("La Perspectiva no se ha guardado."));
    // Command1 closes the error window; the settings dialog must still be on screen afterwards.
    uitest::Click(error, "Command1");
    EXPECT_EQ(uitest::Visible("Error"), nullptr);
    EXPECT_TRUE(dialog.isVisible());
  }
  // The link in the shared folder is never followed, so its target mia.ppp is never created.
  EXPECT_FALSE(fs::exists(folder.Path() / "mia.ppp"));
  EXPECT_EQ(ReadWholeFile(readOnly), "vista de antes");
  // The failed writes change neither the content nor the mode of the read-only file.
  EXPECT_EQ(fs::status(readOnly).permissions(), fs::perms(0444));
}

}  // namespace
}  // namespace velmora
