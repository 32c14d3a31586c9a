/*
 * Builds and runs the simulator's options dialog: a tab widget of four pages (laws of motion,
 * space and time, the body editor, miscellany) whose controls are placed in twips through
 * twips::Placer and then sized to fit. Data comes in through Load, which lets LoadOptions fill an
 * OptionSettings, the edited system and the simulation state, then fills the two body lists and
 * shows the settings. Settings reads every control back into an OptionSettings, which Refusal
 * checks and the commit behind aceptarPressed uses. Clicking a law type runs ChooseLaw, which
 * reshapes the settings for that law and enables only the controls it uses. The frame-body list
 * writes into the shared SimulationState as soon as a body is chosen, and the dialog cannot be
 * left by Esc or its close box until LetLeave is called.
 */
#include "options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "body_editor.h"
#include "editor/options_commit.h"
#include "model/state.h"
#include "storable_text_validator.h"
#include "twips_layout.h"
#include "z_components_dialog.h"

namespace velmora {
namespace {

// The caption shown before any law type is chosen; it differs from kAccelerationFuncion only by
// the comma after "vz".
const QString kInitialFuncion =
    QStringLiteral("Aceleración (x, y, vx, vy, t)  (También z, vz si el movimiento es en 3D)");
// The caption EnableForLaw gives the acceleration law; BuildGeneralFieldPage also lays out the
// caption label with it, because it is the longest one.
const QString kAccelerationFuncion =
    QStringLiteral("Aceleración (x, y, vx, vy, t)  (También z, vz, si el movimiento es en 3D)");
const QString kSelectBody = QStringLiteral("Seleccione cuerpo");

// Both conversions go through UTF-8, so the accented captions and box texts survive the trip to
// std::string and back.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

using twips::Px;

// The box is a child of `parent`, which owns and deletes it; the object name is what the dialog's
// style sheet selectors match.
QLineEdit* Box(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  return box;
}

// Works for any button class built from a caption and a parent, such as QPushButton, QRadioButton
// and QCheckBox.
template <typename Button>
Button* Named(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new Button(caption, parent);
  button->setObjectName(name);
  return button;
}

QLabel* Label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// A centred label whose text runs on as many lines as it needs.
QLabel* Wrapped(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

// Appends an entry; the list's choice and text stay as they were (a list
// given its first entry would otherwise choose it).
void Append(QComboBox* list, const QString& entry) {
  const int chosen = list->currentIndex();
  const QString text = list->currentText();
  list->addItem(entry);
  // On an empty list `chosen` is -1, so the first entry, which addItem chose, is chosen off again.
  list->setCurrentIndex(chosen);
  // For an editable list, changing the index also rewrites its edit text, so the text typed or
  // shown before is put back.
  if (list->isEditable()) list->setEditText(text);
}

// A page filled with its colour.
QWidget* Page(const char* name, const QColor& background, const QColor& text) {
  // The page has no parent; the QTabWidget that receives it through addTab takes it over.
  auto* page = new QWidget;
  page->setObjectName(name);
  look::Paint(page, background, text);
  return page;
}

// The frame that fills a page of an inner tabbed control, placed at `left`
// and just below the tabs, grown as its controls need.
void FillPage(twips::Placer& inFrame, QWidget* frame, int left, int width, int height) {
  // Fit must come after every control of the frame has been placed through `inFrame`, since it
  // grows the frame from them; the frame is then placed in its page with 360 twips as the top
  // origin.
  inFrame.Fit(width, height);
  twips::Placer(frame->parentWidget(), 360).At(frame, left, 360, width, height);
}

// The rows "Componente X:" and "Componente Y:" of a formula page, whose
// boxes stand at the tops given (twips); the boxes line up.
void PlaceFormulaRows(twips::Placer& place, QLineEdit* x, int xTop, QLineEdit* y, int yTop) {
  // The captions share the boxes' parent, and giving both one width keeps the two boxes, placed by
  // Next after their captions, in one column even when a caption grows past its design.
  QLabel* captionX = Label(x->parentWidget(), QStringLiteral("Componente X:"));
  QLabel* captionY = Label(y->parentWidget(), QStringLiteral("Componente Y:"));
  twips::SameWidth({captionX, captionY});
  // The caption tops sit 90 and 75 twips below their boxes' tops so the text lies level with the
  // box.
  place.At(captionX, 150, xTop + 90, 0, 0);
  place.Next(x, 1365, xTop, 4815, 330);
  place.At(captionY, 150, yTop + 75, 0, 0);
  place.Next(y, 1365, yTop, 4815, 330);
}

// One box of the grid of black lines on the time page, from (left, top) to
// (right, bottom) in twips of the page's frame: its caption and its value box
// (placed in twips of the frame too), with the lines of the sides that
// `widths` gives (top, right, bottom, left), so that neighbouring boxes draw
// each line once.
QFrame* TimeCell(QWidget* parent, const char* name, const char* widths, QRect cell, QLabel* caption,
                 QPoint captionAt, QLineEdit* box, QRect boxAt) {
  // The selector names the frame by its object name so the border reaches only this frame, not the
  // label and box inside it.
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  // The widths run top, right, bottom, left: "1px" draws all four sides, while "1px 1px 1px 0"
  // leaves out a left line that the cell beside it already draws.
  frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: solid black; border-width: %2; }")
                           .arg(QLatin1String(name), QLatin1String(widths)));
  caption->setParent(frame);
  box->setParent(frame);
  // Coordinates arrive in twips of the page's frame: the vertical origin is given here as the
  // cell's top, and the horizontal one is removed below, e.g. the first cell's caption at x 165
  // lands 165 - 30 = 135 twips into the cell.
  twips::Placer place(frame, cell.top());
  place.At(caption, captionAt.x() - cell.left(), captionAt.y(), 0, 0);
  place.Next(box, boxAt.left() - cell.left(), boxAt.top(), boxAt.width(), boxAt.height());
  // The cell gets at least its design size and grows when its caption or box needs more.
  place.Fit(cell.width(), cell.height());
  return frame;
}

}  // namespace

// The pages are built before the body editor and before any data; the body lists stay empty until
// Load or a bodyAdded signal fills them.
Options::Options(QWidget* parent, EditedSystem& system, SimulationState& state)
    : FixedDialog(parent), system_(system), state_(state) {
  setObjectName("Options");
  setWindowTitle(QStringLiteral("Opciones del simulador"));
  look::Paint(this, look::kNavy, look::kYellow);
  setStyleSheet(
      "QLabel, QRadioButton, QCheckBox { color: rgb(255, 255, 0); }"
      "QGroupBox { color: white; }"
      "QGroupBox#TipoDeLey { color: rgb(255, 255, 0); }"
      "QLabel#Label18 { color: white; }"
      "QWidget#Interacciones QLabel { color: rgb(255, 128, 0); }"
      "QWidget#EspacioTiempo QLabel, QWidget#EspacioTiempo QRadioButton,"
      " QWidget#EspacioTiempo QGroupBox { color: black; }"
      // A control that the law type switches off looks switched off.
      "QLabel:disabled, QRadioButton:disabled, QCheckBox:disabled { color: rgb(128, 128, 128); }");

  // The tabs are added in order, so index 3 is "Miscelánea", the page the dialog opens on.
  sstab1_ = new QTabWidget(this);
  sstab1_->setObjectName("SSTab1");
  sstab1_->addTab(BuildLawsPage(), QStringLiteral("Leyes del Movimiento"));
  sstab1_->addTab(BuildSpaceTimePage(), QStringLiteral("Ajustes espacio-tiempo"));
  // Created without a parent; addTab makes the tab widget its owner.
  bodyEditor_ = new BodyEditor(system_, nullptr);
  bodyEditor_->setObjectName("Cuerpos");
  look::Paint(bodyEditor_, look::kNavy, look::kYellow);
  sstab1_->addTab(bodyEditor_, QStringLiteral("Cuerpos"));
  sstab1_->addTab(BuildMiscPage(), QStringLiteral("Miscelánea"));
  sstab1_->setCurrentIndex(3);
  // The tab widget is fitted to its design size of 7305 by 5535 twips before it is placed with
  // that same size.
  twips::FitTabs(sstab1_, 7305, 5535);

  aceptar_ = Named<QPushButton>(this, "Aceptar", QStringLiteral("&Aceptar"));
  // Pressing Enter in any box presses this default button.
  aceptar_->setDefault(true);
  twips::Placer place(this);
  place.AtLowering(sstab1_, 90, 90, 7305, 5535);
  place.At(aceptar_, 2910, 5700, 1545, 510);
  place.Fit(7470, 6285);
  // The position is given in twips and turned into pixels, relative to the parent.
  move(Px(2145), Px(1455));

  // The hidden boxes of the z components.
  parteZ_ = Box(this, "ParteZ", "0");
  // The z components have no visible box: ShowSettings and Settings carry their text, and
  // OpenZComponents edits it in its own dialog.
  parteZi_ = Box(this, "ParteZi", "0");
  parteZ_->hide();
  parteZi_->hide();

  // findChildren searches every descendant, the body editor's buttons included, so this must
  // follow the building of all pages; a focused auto-default button would otherwise take Enter
  // from "Aceptar".
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b != aceptar_) b->setAutoDefault(false);
  connect(aceptar_, &QPushButton::clicked, this, &Options::aceptarPressed);
  // A new body is added at the end of both lists, leaving each list's choice and text as they
  // were.
  connect(bodyEditor_, &BodyEditor::bodyAdded, this, [this](const QString& name) {
    Append(varCuer_, name);
    Append(sistcuerpo_, name);
  });
  // A deletion shifts the positions, so both lists are refilled; afterwards neither has a chosen
  // entry, because Append keeps a cleared list's empty choice.
  connect(bodyEditor_, &BodyEditor::bodyDeleted, this, [this] {
    FillBodyLists();
    varCuer_->setEditText(QString());
  });
}

// The page's inner tabs are built first, since the connections below need the radio buttons and
// boxes those builders create.
QWidget* Options::BuildLawsPage() {
  QWidget* page = Page("Leyes", look::kNavy, look::kYellow);
  auto* sstab2 = new QTabWidget(page);
  sstab2->setObjectName("SSTab2");
  sstab2->addTab(BuildGeneralFieldPage(), QStringLiteral("Campo General"));
  sstab2->addTab(BuildInteractionsPage(), QStringLiteral("Interacciones"));
  sstab2->setCurrentIndex(0);
  twips::FitTabs(sstab2, 6495, 4020);

  auto* tercera = Named<QPushButton>(page, "TerceraDimension", QStringLiteral("Movimiento en 3D"));
  twips::Placer place(page, 360);
  place.AtLowering(sstab2, 360, 810, 6495, 4020);
  place.At(tercera, 2880, 4950, 1395, 465);

  for (QRadioButton* b : {acel_, vel_, tray_})
    connect(b, &QRadioButton::clicked, this, [this] { ChooseLaw(Law()); });
  // The filter refuses some typed characters in these four boxes (see eventFilter).
  for (QLineEdit* box : {parteX_, parteY_, parteXi_, parteYi_}) box->installEventFilter(this);
  connect(tercera, &QPushButton::clicked, this, &Options::OpenZComponents);
  return page;
}

QWidget* Options::BuildGeneralFieldPage() {
  QWidget* general = Page("CampoGeneral", look::kNavy, look::kYellow);
  auto* frame = new QGroupBox(general);
  auto* tipo = new QGroupBox(QStringLiteral("Tipo de Ley"), frame);
  tipo->setObjectName("TipoDeLey");
  acel_ = Named<QRadioButton>(tipo, "Acel", QStringLiteral("Aceleraciones"));
  vel_ = Named<QRadioButton>(tipo, "Vel", QStringLiteral("Velocidades"));
  tray_ = Named<QRadioButton>(tipo, "Tray", QStringLiteral("Trayectorias"));
  // A new dialog starts with the acceleration law, for which every control it governs is enabled.
  acel_->setChecked(true);
  twips::Placer inTipo(tipo);
  inTipo.At(acel_, 270, 240, 1335, 255);
  inTipo.Next(vel_, 1920, 240, 1215, 255);
  inTipo.Next(tray_, 3420, 240, 1215, 255);
  inTipo.Fit(4995, 660);

  funcion_ = Wrapped(frame, kInitialFuncion);
  funcion_->setObjectName("Funcion");
  parteX_ = Box(frame, "ParteX", "0");
  parteY_ = Box(frame, "ParteY", "0");
  twips::Placer place(frame);
  place.At(tipo, 675, 420, 4995, 660);
  // The longest of the captions that the law types give it.
  funcion_->setText(kAccelerationFuncion);
  place.AtLowering(funcion_, 375, 1290, 5745, 240);
  // After placing, the first caption comes back; its place was sized for the longest caption that
  // EnableForLaw may later set.
  funcion_->setText(kInitialFuncion);
  PlaceFormulaRows(place, parteX_, 1785, parteY_, 2385);
  place.AtLowering(Wrapped(frame, QStringLiteral("Recuerde las normas fundamentales de sintaxis del intérprete MERV. Ante "
                                             "una duda o problema, no dude en consultar la ayuda pulsando F1.")),
               705, 2910, 5100, 465);
  FillPage(place, frame, 60, 6375, 3615);
  return general;
}

QWidget* Options::BuildInteractionsPage() {
  // The object name "Interacciones" is what the style sheet rule that colours this page's labels
  // orange matches.
  QWidget* interactions = Page("Interacciones", look::kNavy, look::kOrange);
  auto* frame = new QGroupBox(interactions);
  parteXi_ = Box(frame, "ParteXi", "0");
  parteYi_ = Box(frame, "ParteYi", "0");
  auto* funcioni = Wrapped(frame, QStringLiteral("Aceleración (t, r, rx, ry)"));
  funcioni->setObjectName("Funcioni");
  twips::Placer place(frame);
  place.AtLowering(Wrapped(frame, QStringLiteral("Las constantes SIN PRIMA  son las propias del cuerpo SOBRE el que se "
                                             "ejerce la interacción. Las que TIENEN PRIMA son las que pertenecen a los "
                                             "cuerpos que PRODUCEN la interacción. Las componentes de 'r' , 'v' y 'a' "
                                             "se calculan tomando el cuerpo que GENERA la interacción como origen de "
                                             "coordenadas.")),
               255, 180, 5685, 885);
  place.AtLowering(funcioni, 375, 1170, 5550, 240);
  place.At(Label(frame, QStringLiteral("(también z, vz, az, rz si el movimiento es en 3D)")), 1515, 1410, 3465, 255);
  PlaceFormulaRows(place, parteXi_, 1725, parteYi_, 2325);
  place.AtLowering(Wrapped(frame, QStringLiteral("Recuerde las normas fundamentales de sintaxis del intérprete MERV. "
                                             "Ante una duda o problema, no dude en consultar la ayuda")),
               705, 2850, 5055, 465);
  FillPage(place, frame, 60, 6375, 3585);
  return interactions;
}

QWidget* Options::BuildSpaceTimePage() {
  // The page is red, and its style sheet rules make its labels, radio buttons and group titles
  // black.
  QWidget* page = Page("EspacioTiempo", look::kRed, Qt::black);
  auto* sstab3 = new QTabWidget(page);
  sstab3->setObjectName("SSTab3");
  sstab3->addTab(BuildSpacePage(), QStringLiteral("Espacio"));
  sstab3->addTab(BuildTimePage(), QStringLiteral("Tiempo"));
  // The space-time page opens on its "Tiempo" tab.
  sstab3->setCurrentIndex(1);
  twips::FitTabs(sstab3, 6075, 4245);
  twips::Placer(page, 360).At(sstab3, 570, 840, 6075, 4245);
  return page;
}

QWidget* Options::BuildSpacePage() {
  QWidget* space = Page("Espacio", look::kRed, Qt::black);
  auto* spatial = new QGroupBox(QStringLiteral("Ajustes espaciales"), space);
  xmin_ = Box(spatial, "Xmin", "-1");
  xmax_ = Box(spatial, "Xmax", "1");
  ymin_ = Box(spatial, "Ymin", "-1");
  ymax_ = Box(spatial, "Ymax", "1");
  auto* frame = new QGroupBox(QStringLiteral("Sistema de Referencia"), spatial);
  inercial_ = Named<QRadioButton>(frame, "Inercial", QStringLiteral("Inercial"));
  cm_ = Named<QRadioButton>(frame, "CM", QStringLiteral("C.M."));
  option1_ = Named<QRadioButton>(frame, "Option1", QStringLiteral("Que se mueva con:"));
  inercial_->setChecked(true);
  sistcuerpo_ = new QComboBox(frame);
  sistcuerpo_->setObjectName("Sistcuerpo");
  // The filter keeps a typed character from changing the frame body (see eventFilter).
  sistcuerpo_->installEventFilter(this);
  twips::Placer inFrame(frame);
  inFrame.At(inercial_, 1650, 360, 915, 285);
  inFrame.Next(cm_, 2850, 360, 735, 285);
  inFrame.At(option1_, 780, 705, 1725, 285);
  inFrame.Next(sistcuerpo_, 2490, 705, 1770, 315);
  inFrame.At(Label(frame, QStringLiteral("Las posibles paredes se moverán con el Sistema de Referencia.")), 330, 1200,
             4545, 255);
  inFrame.Fit(5310, 1725);

  QLabel* captions[] = {Label(spatial, QStringLiteral("Mínimo valor de X:")),
                        Label(spatial, QStringLiteral("Máximo valor de X:")),
                        Label(spatial, QStringLiteral("Mínimo valor de Y:")),
                        Label(spatial, QStringLiteral("Máximo valor de Y:"))};
  // Captions of one column share a width so that the boxes after them line up.
  twips::SameWidth({captions[0], captions[2]});
  twips::SameWidth({captions[1], captions[3]});
  twips::Placer place(spatial);
  place.At(captions[0], 135, 495, 0, 0);
  place.Next(xmin_, 1620, 450, 1275, 330);
  place.Next(captions[1], 3060, 495, 0, 0);
  place.Next(xmax_, 4500, 450, 1260, 330);
  place.At(captions[2], 135, 945, 0, 0);
  place.Next(ymin_, 1620, 900, 1275, 330);
  place.Next(captions[3], 3060, 945, 0, 0);
  place.Next(ymax_, 4500, 870, 1260, 330);
  place.At(frame, 300, 1560, 5310, 1725);
  FillPage(place, spatial, 30, 6015, 3855);

  // Choosing a frame body sets the main window's frame body at once.
  connect(sistcuerpo_, &QComboBox::activated, this,
          [this](int index) { state_.Conquecuerposemueve = static_cast<std::uint8_t>(index + 1); });
  return space;
}

QWidget* Options::BuildTimePage() {
  QWidget* time = Page("Tiempo", look::kRed, Qt::black);
  auto* frame = new QGroupBox(time);
  tmin_ = Box(frame, "Tmin", "0");
  tmax_ = Box(frame, "Tmax", "1");
  // The default times are written with a decimal comma.
  te_ = Box(frame, "Te", "0,1");
  lapsus_ = Box(frame, "Lapsus", "0,1");
  fot_ = Box(frame, "Fot", "10");
  durac_ = Box(frame, "Durac", QString());
  // The real duration is not typed: it is computed when the box is clicked (see eventFilter).
  durac_->setReadOnly(true);
  durac_->installEventFilter(this);

  // Black lines frame the time boxes: a grid of four cells for the times,
  // and below its middle an open box for the frames per second. The cells of
  // a column take the width of the wider one.
  QLabel* captions[] = {Label(frame, QStringLiteral("Momento inicial (s):")),
                        Label(frame, QStringLiteral("Momento final (s):")),
                        Label(frame, QStringLiteral("Paso de integración (s):")),
                        Label(frame, QStringLiteral("Lapsus de salto (s):"))};
  twips::SameWidth({captions[0], captions[2]});
  twips::SameWidth({captions[1], captions[3]});
  QFrame* cells[] = {
      TimeCell(frame, "TimeCell1", "1px", QRect(QPoint(30, 240), QPoint(2955, 735)), captions[0], {165, 375}, tmin_,
               QRect(2025, 330, 825, 285)),
      TimeCell(frame, "TimeCell2", "1px 1px 1px 0", QRect(QPoint(2955, 240), QPoint(5820, 735)), captions[1],
               {3105, 375}, tmax_, QRect(4860, 330, 870, 285)),
      TimeCell(frame, "TimeCell3", "0 1px 1px 1px", QRect(QPoint(30, 735), QPoint(2955, 1230)), captions[2],
               {165, 870}, te_, QRect(2025, 825, 825, 285)),
      TimeCell(frame, "TimeCell4", "0 1px 1px 0", QRect(QPoint(2955, 735), QPoint(5820, 1230)), captions[3],
               {3105, 870}, lapsus_, QRect(4860, 825, 870, 285)),
  };
  // Each cell was fitted to its own content, so each column takes the width of its wider cell.
  const int left = std::max(cells[0]->width(), cells[2]->width());
  const int right = std::max(cells[1]->width(), cells[3]->width());
  for (int row = 0; row < 2; ++row) {
    QFrame* first = cells[2 * row];
    QFrame* second = cells[2 * row + 1];
    // Row 0 is placed at a top of 240 twips and row 1 at 240 + 495 = 735, the design tops; the
    // second cell of a row starts where the first ends.
    first->setGeometry(Px(30), Px(240 + 495 * row), left, first->height());
    second->setGeometry(first->x() + left, first->y(), right, second->height());
  }
  QFrame* fotCell = TimeCell(frame, "FotCell", "0 1px 1px 1px", QRect(QPoint(1065, 1230), QPoint(4575, 1770)),
                             Label(frame, QStringLiteral("Fotogramas/segundo")), {1650, 1365}, fot_,
                             QRect(3315, 1365, 555, 285));
  // The frames-per-second box hangs under the lower-left cell, whatever its grown height; it has
  // no top line because the cells above draw it.
  fotCell->move(Px(1065), cells[2]->y() + cells[2]->height());

  twips::Placer place(frame, 0);
  place.At(Label(frame, QStringLiteral("Duración real de la simulación (s):")), 795, 2265, 0, 0);
  place.Next(durac_, 3405, 2220, 1455, 285);
  place.AtLowering(Wrapped(frame, QStringLiteral("Recuerde que un Lapsus pequeño puede agotar el tiempo del temporizador si "
                                             "las ecuaciones son complicadas. En tal caso, aunque el movimiento de los "
                                             "cuerpos sigue siendo correcto, el tiempo virtual resulta ralentizado")),
               390, 2775, 4905, 825);
  // The grid reaches past the frame's design only as far as its cells grew.
  FillPage(place, frame, 60, 5955 + (left + right - Px(5790)) * 15, 3795);
  return time;
}

QWidget* Options::BuildMiscPage() {
  QWidget* page = Page("Miscelanea", look::kNavy, look::kYellow);
  twips::Placer onPage(page, 360);

  auto* drawing = new QGroupBox(page);
  trayectorias_ = Named<QRadioButton>(drawing, "Trayectorias", QStringLiteral("Dibujar las trayectorias"));
  dibujarcuerpos_ = Named<QRadioButton>(drawing, "Dibujarcuerpos", QStringLiteral("Dibujar los cuerpos"));
  trayectorias_->setChecked(true);
  cmasas_ = Named<QCheckBox>(drawing, "Cmasas", QStringLiteral("Mostrar trayectoria del centro de masas"));
  fases_ = Named<QCheckBox>(drawing, "Fases", QStringLiteral("Dibujar espacio de fases"));
  twips::Placer inDrawing(drawing);
  inDrawing.At(trayectorias_, 1050, 210, 2085, 255);
  inDrawing.Next(dibujarcuerpos_, 4050, 210, 1905, 255);
  inDrawing.At(cmasas_, 600, 570, 3495, 285);
  inDrawing.Next(fases_, 4200, 600, 2145, 255);
  inDrawing.Fit(7185, 975);
  onPage.At(drawing, 60, 510, 7185, 975);

  auto* method = new QGroupBox(QStringLiteral("Método de integración:"), page);
  euler_ = Named<QRadioButton>(method, "Euler", QStringLiteral("Poligonal de Euler"));
  rk_ = Named<QRadioButton>(method, "RK", QStringLiteral("Runge Kutta 4 (versión de Cash-Karp)"));
  euler_->setChecked(true);
  twips::Placer inMethod(method);
  inMethod.At(euler_, 1020, 240, 1680, 285);
  inMethod.Next(rk_, 3150, 240, 3135, 285);
  inMethod.Fit(7185, 645);
  onPage.At(method, 60, 1500, 7185, 645);

  auto* variation = new QGroupBox(QStringLiteral("Variación de parámetros en tiempo real"), page);
  varConst_ = new QComboBox(variation);
  varConst_->setObjectName("VarConst");
  varConst_->setEditable(true);
  varConst_->setInsertPolicy(QComboBox::NoInsert);
  // Constants "A" to "W", 23 entries.
  for (char letter = 'A'; letter <= 'W'; ++letter) varConst_->addItem(QString(QChar(letter)));
  varConst_->setEditText(QStringLiteral("A"));
  varCuer_ = new QComboBox(variation);
  varCuer_->setObjectName("VarCuer");
  varCuer_->setEditable(true);
  varCuer_->setInsertPolicy(QComboBox::NoInsert);
  varCuer_->setEditText(kSelectBody);
  varCant_ = Box(variation, "VarCant", "0");
  // The combo boxes' edit lines and the amount box share one validator class, each instance owned
  // by its control.
  for (QComboBox* combo : {varConst_, varCuer_}) combo->lineEdit()->setValidator(new StorableTextValidator(combo));
  varCant_->setValidator(new StorableTextValidator(varCant_));
  twips::Placer inVariation(variation);
  inVariation.At(Label(variation, QStringLiteral("Variar la constante:")), 960, 345, 0, 0);
  inVariation.Next(Label(variation, QStringLiteral("Del cuerpo:")), 2850, 345, 0, 0);
  inVariation.Next(Label(variation, QStringLiteral("La cantidad de:")), 4605, 345, 0, 0);
  // The keys "+" and "-" may change the radius as well as a constant.
  inVariation.At(varConst_, 1260, 630, 825, 315, {QStringLiteral("Radio")});
  inVariation.Next(varCuer_, 2445, 630, 1740, 315);
  inVariation.Next(varCant_, 4560, 630, 1230, 315);
  inVariation.Fit(7185, 1275);
  onPage.At(variation, 60, 2160, 7185, 1275);

  auto* walls = new QGroupBox(QStringLiteral("Paredes"), page);
  dcha_ = Named<QCheckBox>(walls, "Dcha", QStringLiteral("Izquierda"));
  izda_ = Named<QCheckBox>(walls, "Izda", QStringLiteral("Derecha"));
  aba_ = Named<QCheckBox>(walls, "Aba", QStringLiteral("Arriba"));
  ajo_ = Named<QCheckBox>(walls, "Ajo", QStringLiteral("Abajo"));
  twips::Placer inWalls(walls);
  inWalls.At(dcha_, 1290, 300, 1140, 285);
  inWalls.Next(izda_, 2550, 300, 1095, 285);
  inWalls.Next(aba_, 3795, 285, 960, 285);
  inWalls.Next(ajo_, 4830, 285, 780, 285);
  inWalls.Fit(7185, 825);
  onPage.At(walls, 60, 3450, 7185, 825);

  auto* contacts = new QGroupBox(QStringLiteral("Si se producen colisiones"), page);
  tunel_ = Named<QRadioButton>(contacts, "Tunel", QStringLiteral("Producir un Efecto Tunel"));
  rebote_ = Named<QRadioButton>(contacts, "Rebote", QStringLiteral("Producir un rebote elástico"));
  ruptura_ = Named<QRadioButton>(contacts, "Ruptura", QStringLiteral("Punto de ruptura"));
  tunel_->setChecked(true);
  twips::Placer inContacts(contacts);
  inContacts.At(tunel_, 540, 300, 2145, 315);
  inContacts.Next(rebote_, 2760, 330, 2295, 255);
  inContacts.Next(ruptura_, 5070, 330, 1605, 255);
  inContacts.Fit(7185, 810);
  onPage.At(contacts, 60, 4290, 7185, 810);

  auto* empty = new QGroupBox(page);
  onPage.At(empty, 60, 5100, 7185, 405);
  twips::Widen({drawing, method, variation, walls, contacts, empty});
  return page;
}

void Options::Load(const std::optional<InitialConditions>& conditions,
                   const std::optional<Expressions>& expressions) {
  // LoadOptions fills `settings` and also updates the edited system and the simulation state from
  // the files given.
  OptionSettings settings;
  LoadOptions(system_, settings, conditions, expressions, state_);
  // The lists must be filled before ShowSettings, which picks the frame body by its position in
  // the list.
  FillBodyLists();
  ShowSettings(settings);
}

void Options::FillBodyLists() {
  // The names are added in the order of system_.Names(), so entry i of the frame-body list is body
  // i + 1.
  bodyEditor_->ListBodies();
  varCuer_->clear();
  sistcuerpo_->clear();
  for (const std::string& name : system_.Names()) {
    Append(varCuer_, Q(name));
    Append(sistcuerpo_, Q(name));
  }
}

void Options::ShowSettings(const OptionSettings& s) {
  parteX_->setText(Q(s.ParteX));
  parteY_->setText(Q(s.ParteY));
  parteZ_->setText(Q(s.ParteZ));
  parteXi_->setText(Q(s.ParteXi));
  parteYi_->setText(Q(s.ParteYi));
  parteZi_->setText(Q(s.ParteZi));
  (s.law == kVelocities ? vel_ : s.law == kTrajectories ? tray_ : acel_)->setChecked(true);
  // A new dialog already has the acceleration state, so only the other laws need controls switched
  // off.
  if (s.law != kAccelerations) EnableForLaw(s.law);
  // Kept so that Settings hands it back unchanged with the values read.
  shown_ = s.shown;
  tmin_->setText(Q(s.Tmin));
  tmax_->setText(Q(s.Tmax));
  te_->setText(Q(s.Te));
  lapsus_->setText(Q(s.Lapsus));
  fot_->setText(Q(s.Fot));
  xmin_->setText(Q(s.Xmin));
  xmax_->setText(Q(s.Xmax));
  ymin_->setText(Q(s.Ymin));
  ymax_->setText(Q(s.Ymax));
  (s.frame == ReferenceFrame::CentreOfMass     ? cm_
   : s.frame == ReferenceFrame::MovingWithBody ? option1_
                                               : inercial_)
      ->setChecked(true);
  // The stored body number is 1-based: body 2 chooses index 1, and 0 leaves nothing chosen.
  sistcuerpo_->setCurrentIndex(s.frameBody - 1);
  (s.Trayectorias ? trayectorias_ : dibujarcuerpos_)->setChecked(true);
  cmasas_->setChecked(s.Cmasas);
  fases_->setChecked(s.Fases);
  (s.Euler ? euler_ : rk_)->setChecked(true);
  varConst_->setEditText(Q(s.VarConst));
  varCuer_->setEditText(Q(s.VarCuer));
  varCant_->setText(Q(s.VarCant));
  dcha_->setChecked(s.walls.Dcha);
  izda_->setChecked(s.walls.Izda);
  aba_->setChecked(s.walls.Aba);
  ajo_->setChecked(s.walls.Ajo);
  (s.contact == ContactMode::Bounce       ? rebote_
   : s.contact == ContactMode::BreakPoint ? ruptura_
                                          : tunel_)
      ->setChecked(true);
}

OptionSettings Options::Settings() const {
  // Disabled controls are read as well: switching a law off keeps their values.
  OptionSettings s;
  s.ParteX = S(parteX_->text());
  s.ParteY = S(parteY_->text());
  s.ParteZ = S(parteZ_->text());
  s.ParteXi = S(parteXi_->text());
  s.ParteYi = S(parteYi_->text());
  s.ParteZi = S(parteZi_->text());
  s.law = Law();
  s.Tmin = S(tmin_->text());
  s.Tmax = S(tmax_->text());
  s.Te = S(te_->text());
  s.Lapsus = S(lapsus_->text());
  s.Fot = S(fot_->text());
  s.Xmin = S(xmin_->text());
  s.Xmax = S(xmax_->text());
  s.Ymin = S(ymin_->text());
  s.Ymax = S(ymax_->text());
  // Neither "C.M." nor "Que se mueva con:" checked means an inertial frame.
  s.frame = cm_->isChecked()        ? ReferenceFrame::CentreOfMass
            : option1_->isChecked() ? ReferenceFrame::MovingWithBody
                                    : ReferenceFrame::Inertial;
  // With no entry chosen, currentIndex is -1 and the frame body stored is 0.
  s.frameBody = sistcuerpo_->currentIndex() + 1;
  s.Trayectorias = trayectorias_->isChecked();
  s.Cmasas = cmasas_->isChecked();
  s.Fases = fases_->isChecked();
  s.Euler = euler_->isChecked();
  // For an editable list currentText is the edit text, which may be a text typed rather than an
  // entry.
  s.VarConst = S(varConst_->currentText());
  s.VarCuer = S(varCuer_->currentText());
  s.VarCant = S(varCant_->text());
  s.walls = {dcha_->isChecked(), izda_->isChecked(), aba_->isChecked(), ajo_->isChecked()};
  s.contact = rebote_->isChecked()    ? ContactMode::Bounce
              : ruptura_->isChecked() ? ContactMode::BreakPoint
                                      : ContactMode::Tunnel;
  s.shown = shown_;
  return s;
}

std::string Options::Refusal() const {
  // A refusal from the body editor is returned first; the settings are checked only when the
  // bodies give none.
  std::string refusal = bodyEditor_->Refusal();
  return refusal.empty() ? RefusalOf(system_, Settings()) : refusal;
}

void Options::ShowVariedBody(const std::string& text) { varCuer_->setEditText(Q(text)); }

void Options::LetLeave() {
  // A second call changes nothing.
  if (mayLeave_) return;
  mayLeave_ = true;
  // New window flags hide the window: it shows again as it was.
  const bool shown = isVisible();
  setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The window flags are changed only once and it shows again only if it was visible.
  if (shown) show();
}

void Options::reject() {
  // Esc and the close box both lead here; until LetLeave they do nothing and the dialog stays
  // open.
  if (!mayLeave_) return;
  // The dialog is hidden, not closed through QDialog::reject, so no rejected signal and no result
  // are given; only left is emitted.
  hide();
  emit left();
}

// When no law radio is checked, the law read is accelerations.
LawType Options::Law() const { return vel_->isChecked() ? kVelocities : tray_->isChecked() ? kTrajectories : kAccelerations; }

void Options::ChooseLaw(LawType law) {
  // The current settings are reshaped by ApplyLawType for the new law; the integrator, walls and
  // tunnel choice it may change are shown back.
  OptionSettings s = Settings();
  ApplyLawType(s, law);
  (s.Euler ? euler_ : rk_)->setChecked(true);
  // Only the tunnel mode is shown back; a bounce or break-point choice stays as the buttons have
  // it.
  if (s.contact == ContactMode::Tunnel) tunel_->setChecked(true);
  dcha_->setChecked(s.walls.Dcha);
  izda_->setChecked(s.walls.Izda);
  aba_->setChecked(s.walls.Aba);
  ajo_->setChecked(s.walls.Ajo);
  EnableForLaw(law);
}

// What each law type offers. Disabling keeps a box's text and a button's state.
void Options::EnableForLaw(LawType law) {
  // Trajectories switch off the integrator choice; every law but accelerations switches off the
  // interaction formulas, the contact modes and the walls.
  const bool acceleration = law == kAccelerations;
  funcion_->setText(law == kVelocities     ? QStringLiteral("Velocidad (x, y, t)  (También z, si el movimiento es en 3D)")
                    : law == kTrajectories ? QStringLiteral("Posición (t)")
                                           : kAccelerationFuncion);
  euler_->setEnabled(law != kTrajectories);
  rk_->setEnabled(law != kTrajectories);
  for (QWidget* w : std::initializer_list<QWidget*>{parteXi_, parteYi_, tunel_, rebote_, ruptura_, dcha_, izda_,
                                                    aba_, ajo_})
    w->setEnabled(acceleration);
}

void Options::OpenZComponents() {
  // The dialog receives both z texts and whether the acceleration law is chosen; it deletes itself
  // once closed.
  auto* dialog = new ZComponentsDialog(this, parteZ_->text(), parteZi_->text(), acel_->isChecked());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The texts are copied back only when the dialog is accepted; otherwise the hidden boxes keep
  // theirs.
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    parteZ_->setText(dialog->Text1()->text());
    parteZi_->setText(dialog->Text2()->text());
  });
  // open() returns at once; the result arrives through the accepted signal.
  dialog->open();
}

bool Options::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The formula boxes refuse a typed blank; the general x box also an
    // apostrophe. The refused key still replaces a selection, as any typed
    // key does: only the character itself is taken back.
    if (watched == parteX_ || watched == parteY_ || watched == parteXi_ || watched == parteYi_) {
      if (key->text() == " " || (watched == parteX_ && key->text() == "'")) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (box->hasSelectedText()) box->del();
        return true;
      }
    }
    // A character typed in the frame-body list never changes the choice: the
    // list shows the frame body again. The arrow keys choose, as a click does.
    if (watched == sistcuerpo_) {
      // Arrow and other control keys carry no printable text, so they pass on and choose an entry
      // as a click does.
      const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
      if (typed) {
        // The choice goes back to the body stored in the state only when that number fits the
        // list, e.g. 0 changes nothing; either way the key is swallowed.
        if (state_.Conquecuerposemueve >= 1 && state_.Conquecuerposemueve <= sistcuerpo_->count())
          sistcuerpo_->setCurrentIndex(state_.Conquecuerposemueve - 1);
        return true;
      }
    }
  }
  // The real duration is recomputed from the current settings at each click on its box, so it
  // reflects edits made since the last click.
  if (watched == durac_ && event->type() == QEvent::MouseButtonPress)
    durac_->setText(Q(RealDurationText(Settings())));
  // Every other event, and every key not refused above, goes on to the base class.
  return FixedDialog::eventFilter(watched, event);
}

}  // namespace velmora
