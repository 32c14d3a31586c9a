// Where the windows stand and how large they are: the designed place and
// size wherever the texts fit in them, no text cut off anywhere, and switched
// off controls that look switched off.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "colour_dialog.h"
#include "editor/edited_system.h"
#include "formadever_dialog.h"
#include "message_windows.h"
#include "model/state.h"
#include "new_body_dialog.h"
#include "options_dialog.h"
#include "partners_dialog.h"
#include "varcontrol_dialog.h"
#include "z_components_dialog.h"

namespace velmora {
namespace {

// The room inside a list for the text it shows.
int TextRoom(QComboBox* list) {
  QStyleOptionComboBox option;
  option.initFrom(list);
  option.editable = list->isEditable();
  option.frame = list->hasFrame();
  return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
}

// Where a label draws its text, as laid out in its own area (aligned, and
// wrapped when the label wraps).
QRect TextArea(const QLabel* label) {
  const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
  return label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
}

// Whether `area` of `control` shows whole: inside the control and inside
// every container up to `window`, the window itself included.
bool ShowsWhole(const QWidget* control, QRect area, const QWidget* window) {
  for (const QWidget* w = control; w != window; w = w->parentWidget()) {
    if (!w->rect().contains(area)) return false;
    area.translate(w->pos());
  }
  return window->rect().contains(area);
}

// Every caption of `window` shows whole: a label's text, wrapped or not,
// lies inside the label and the window, a button is as wide as its text, and
// each list has room for its longest entry.
void ExpectNoTextCut(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty() || label->isHidden()) continue;
    // On the tabs not shown the pages keep no size of their own.
    if (label->isVisibleTo(window)) {
      EXPECT_TRUE(ShowsWhole(label, TextArea(label), window)) << label->text().toStdString();
    }
    if (label->wordWrap()) continue;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
        << label->text().toStdString();
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->isHidden() || qobject_cast<QTabBar*>(button->parentWidget())) continue;
    const QString text = QString(button->text()).remove(QLatin1Char('&'));
    EXPECT_LT(button->fontMetrics().horizontalAdvance(text), button->width()) << text.toStdString();
  }
  for (QComboBox* list : window->findChildren<QComboBox*>()) {
    for (int i = 0; i < list->count(); ++i)
      EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), TextRoom(list))
          << list->objectName().toStdString() << " " << list->itemText(i).toStdString();
  }
}

struct Windows {
  Windows() : options(nullptr, system, state) {
    // The keys "+" and "-" may be given the radius, and the variable list
    // holds it: both lists show it whole.
    options.findChild<QComboBox*>("VarConst")->addItem(QStringLiteral("Radio"));
    varcontrol.Variable()->addItem(QStringLiteral("Radio"));
  }
  EditedSystem system;
  SimulationState state;
  Options options;
  FormadeverDialog formadever;
  NewBodyDialog nuevocuerp{nullptr};
  ColourDialog elegircolor{nullptr, 10, 20, 30};
  PartnersDialog interacciona{nullptr, {"Sol", "Tierra"}, {false, true}};
  ZComponentsDialog tercera{nullptr, "0", "0", true};
  VarcontrolDialog varcontrol{nullptr, VarcontrolHost{}};
};

TEST(WindowLayout, WindowsStandWhereDesignedAndCutNoText) {
  Windows w;
  std::unique_ptr<MessageWindow> error(ShowError(nullptr, QStringLiteral("Apertura de archivo cancelada."), false, {}));
  std::unique_ptr<MessageWindow> resultado(ShowResultado(nullptr, QStringLiteral("¡Éxito! El simulador está preparado"), {}));
  // Windows whose texts fit their design keep its place and size (15 twips
  // to the pixel).
  const struct {
    QWidget* window;
    QRect designed;
  } fitting[] = {
      {error.get(), {263, 244, 246, 105}},       {resultado.get(), {255, 256, 263, 97}},
      {&w.interacciona, {306, 129, 155, 191}},
  };
  for (const auto& c : fitting) {
    EXPECT_EQ(c.window->pos(), c.designed.topLeft()) << c.window->objectName().toStdString();
    EXPECT_EQ(c.window->size(), c.designed.size()) << c.window->objectName().toStdString();
  }
  // The others keep their place, and their width wherever only a text grew taller.
  EXPECT_EQ(w.options.pos(), QPoint(143, 97));
  EXPECT_EQ(w.formadever.pos(), QPoint(218, 96));
  EXPECT_EQ(w.varcontrol.pos(), QPoint(262, 22));
  EXPECT_EQ(w.varcontrol.width(), 463);
  // The colour captions stand mostly left of the window: a caption wider
  // than what shows of it widens the window by as much.
  EXPECT_EQ(w.elegircolor.pos(), QPoint(241, 145));
  EXPECT_GE(w.elegircolor.width(), 290);
  EXPECT_EQ(w.elegircolor.height(), 223);

  for (QWidget* window : {static_cast<QWidget*>(&w.options), static_cast<QWidget*>(&w.formadever),
                          static_cast<QWidget*>(&w.nuevocuerp), static_cast<QWidget*>(&w.elegircolor),
                          static_cast<QWidget*>(&w.interacciona), static_cast<QWidget*>(&w.tercera),
                          static_cast<QWidget*>(&w.varcontrol), static_cast<QWidget*>(error.get())}) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    window->show();  // a tabbed control lays out its pages when shown
    ExpectNoTextCut(window);
    window->hide();
  }
  error->hide();
}

// The boxes of the 3D settings keep their designed widths, however much
// room the captions before them take.
TEST(WindowLayout, ThreeDSettingsBoxesKeepTheirWidths) {
  FormadeverDialog dialog;
  const struct {
    QLineEdit* box;
    int width;
  } cases[] = {{dialog.PosicionX(), 37}, {dialog.PosicionY(), 37}, {dialog.PosicionZ(), 37},
               {dialog.MirandoX(), 37},  {dialog.MirandoY(), 37},  {dialog.MirandoZ(), 37},
               {dialog.Grados(), 65},    {dialog.EntreOjos(), 65}};
  for (const auto& c : cases) EXPECT_EQ(c.box->width(), c.width);
  // The boxes of the two rows stand in columns.
  const QLineEdit* columns[][2] = {{dialog.PosicionX(), dialog.MirandoX()},
                                   {dialog.PosicionY(), dialog.MirandoY()},
                                   {dialog.PosicionZ(), dialog.MirandoZ()},
                                   {dialog.Grados(), dialog.EntreOjos()}};
  for (const auto& column : columns) EXPECT_EQ(column[0]->x(), column[1]->x());
}

// A message longer than its line wraps and takes the button down with it.
TEST(WindowLayout, LongMessageKeepsTheButtonBelowIt) {
  const QString longMessage = QStringLiteral("«Máximo valor de Y» no es un número, ni lo es «Mínimo valor de Y»");
  std::unique_ptr<MessageWindow> error(ShowError(nullptr, longMessage, false, {}));
  EXPECT_GT(error->Message()->height(), error->Message()->fontMetrics().height());
  EXPECT_LE(error->Message()->geometry().bottom(), error->Aceptar()->geometry().top());
  EXPECT_LE(error->Aceptar()->geometry().bottom(), error->height());
  error->hide();
}

// The walls and contact modes that a velocity law switches off are not drawn
// in the bright yellow of the ones that stay on.
TEST(WindowLayout, SwitchedOffOptionsLookSwitchedOff) {
  Windows w;
  w.options.show();
  w.options.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(3);
  const auto yellowPixels = [](QWidget* control) {
    const QImage image = control->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        count += c.red() > 200 && c.green() > 200 && c.blue() < 80;
      }
    return count;
  };
  for (const char* name : {"Dcha", "Rebote"}) EXPECT_GT(yellowPixels(w.options.findChild<QWidget*>(name)), 0) << name;
  QTest::mouseClick(w.options.findChild<QRadioButton*>("Vel"), Qt::LeftButton);
  for (const char* name : {"Dcha", "Rebote"}) {
    QWidget* control = w.options.findChild<QWidget*>(name);
    EXPECT_FALSE(control->isEnabled()) << name;
    EXPECT_EQ(yellowPixels(control), 0) << name;
  }
}

}  // namespace
}  // namespace velmora
