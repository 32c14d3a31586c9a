#include "options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "body_editor.h"
#include "editor/options_commit.h"
#include "model/state.h"
#include "storable_text_validator.h"
#include "z_components_dialog.h"

namespace velmora {
namespace {

const QString kInitialFuncion =
    QStringLiteral("Aceleración (x, y, vx, vy, t)  (También z, vz si el movimiento es en 3D)");
const QString kSelectBody = QStringLiteral("Seleccione cuerpo");

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

QLineEdit* Box(QWidget* parent, const char* name, const QString& text, int minimumWidth) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  box->setMinimumWidth(minimumWidth);
  return box;
}

template <typename Button>
Button* Named(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new Button(caption, parent);
  button->setObjectName(name);
  return button;
}

QLabel* Wrapped(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// Appends an entry; the list's choice and text stay as they were (a list
// given its first entry would otherwise choose it).
void Append(QComboBox* list, const QString& entry) {
  const int chosen = list->currentIndex();
  const QString text = list->currentText();
  list->addItem(entry);
  list->setCurrentIndex(chosen);
  if (list->isEditable()) list->setEditText(text);
}

// A page filled with its colour.
QWidget* Page(const char* name, const QColor& background, const QColor& text) {
  auto* page = new QWidget;
  page->setObjectName(name);
  look::Paint(page, background, text);
  return page;
}

// One row "caption: box" of a formula page.
void AddFormulaRow(QGridLayout* grid, int row, QWidget* parent, const QString& caption, QLineEdit* box) {
  grid->addWidget(new QLabel(caption, parent), row, 0);
  grid->addWidget(box, row, 1);
}

// One box of the grid of black lines on the time page: its caption and its
// value box, with the lines of the sides that `widths` gives (top, right,
// bottom, left), so that neighbouring boxes draw each line once.
QFrame* TimeCell(QWidget* parent, const char* name, const char* widths, const QString& caption, QLineEdit* box,
                 bool centred = false) {
  auto* cell = new QFrame(parent);
  cell->setObjectName(name);
  cell->setStyleSheet(QStringLiteral("QFrame#%1 { border: solid black; border-width: %2; }")
                          .arg(QLatin1String(name), QLatin1String(widths)));
  auto* row = new QHBoxLayout(cell);
  if (centred) row->addStretch();
  row->addWidget(new QLabel(caption, cell));
  if (!centred) row->addStretch();
  row->addWidget(box);
  if (centred) row->addStretch();
  return cell;
}

}  // namespace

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

  sstab1_ = new QTabWidget(this);
  sstab1_->setObjectName("SSTab1");
  sstab1_->addTab(BuildLawsPage(), QStringLiteral("Leyes del Movimiento"));
  sstab1_->addTab(BuildSpaceTimePage(), QStringLiteral("Ajustes espacio-tiempo"));
  QWidget* bodies = Page("Cuerpos", look::kNavy, look::kYellow);
  bodyEditor_ = new BodyEditor(system_, bodies);
  (new QVBoxLayout(bodies))->addWidget(bodyEditor_);
  sstab1_->addTab(bodies, QStringLiteral("Cuerpos"));
  sstab1_->addTab(BuildMiscPage(), QStringLiteral("Miscelánea"));
  sstab1_->setCurrentIndex(3);

  aceptar_ = Named<QPushButton>(this, "Aceptar", QStringLiteral("&Aceptar"));
  aceptar_->setDefault(true);
  aceptar_->setMinimumSize(103, 34);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sstab1_);
  layout->addWidget(aceptar_, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The hidden boxes of the z components.
  parteZ_ = Box(this, "ParteZ", "0", 0);
  parteZi_ = Box(this, "ParteZi", "0", 0);
  parteZ_->hide();
  parteZi_->hide();

  for (QPushButton* b : findChildren<QPushButton*>())
    if (b != aceptar_) b->setAutoDefault(false);
  connect(aceptar_, &QPushButton::clicked, this, &Options::aceptarPressed);
  connect(bodyEditor_, &BodyEditor::bodyAdded, this, [this](const QString& name) {
    Append(varCuer_, name);
    Append(sistcuerpo_, name);
  });
  connect(bodyEditor_, &BodyEditor::bodyDeleted, this, [this] {
    FillBodyLists();
    varCuer_->setEditText(QString());
  });
}

QWidget* Options::BuildLawsPage() {
  QWidget* page = Page("Leyes", look::kNavy, look::kYellow);
  auto* sstab2 = new QTabWidget(page);
  sstab2->setObjectName("SSTab2");

  QWidget* general = Page("CampoGeneral", look::kNavy, look::kYellow);
  auto* tipo = new QGroupBox(QStringLiteral("Tipo de Ley"), general);
  tipo->setObjectName("TipoDeLey");
  acel_ = Named<QRadioButton>(tipo, "Acel", QStringLiteral("Aceleraciones"));
  vel_ = Named<QRadioButton>(tipo, "Vel", QStringLiteral("Velocidades"));
  tray_ = Named<QRadioButton>(tipo, "Tray", QStringLiteral("Trayectorias"));
  acel_->setChecked(true);
  auto* tipoRow = new QHBoxLayout(tipo);
  for (QRadioButton* b : {acel_, vel_, tray_}) tipoRow->addWidget(b);
  funcion_ = Wrapped(general, kInitialFuncion);
  funcion_->setObjectName("Funcion");
  parteX_ = Box(general, "ParteX", "0", 321);
  parteY_ = Box(general, "ParteY", "0", 321);
  auto* generalGrid = new QGridLayout(general);
  generalGrid->addWidget(tipo, 0, 0, 1, 2);
  generalGrid->addWidget(funcion_, 1, 0, 1, 2);
  AddFormulaRow(generalGrid, 2, general, QStringLiteral("Componente X:"), parteX_);
  AddFormulaRow(generalGrid, 3, general, QStringLiteral("Componente Y:"), parteY_);
  generalGrid->addWidget(
      Wrapped(general, QStringLiteral("Recuerde las normas fundamentales de sintaxis del intérprete MERV. Ante "
                                      "una duda o problema, no dude en consultar la ayuda pulsando F1.")),
      4, 0, 1, 2);

  QWidget* interactions = Page("Interacciones", look::kNavy, look::kOrange);
  auto* interactionsGrid = new QGridLayout(interactions);
  interactionsGrid->addWidget(
      Wrapped(interactions,
              QStringLiteral("Las constantes SIN PRIMA  son las propias del cuerpo SOBRE el que se ejerce la "
                             "interacción. Las que TIENEN PRIMA son las que pertenecen a los cuerpos que PRODUCEN "
                             "la interacción. Las componentes de 'r' , 'v' y 'a' se calculan tomando el cuerpo que "
                             "GENERA la interacción como origen de coordenadas.")),
      0, 0, 1, 2);
  // The 3D variables are named on the line right under the 2D ones.
  auto* variables = new QWidget(interactions);
  variables->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* variablesColumn = new QVBoxLayout(variables);
  variablesColumn->setSpacing(0);
  variablesColumn->setContentsMargins(0, 0, 0, 0);
  auto* funcioni = Wrapped(variables, QStringLiteral("Aceleración (t, r, rx, ry)"));
  funcioni->setObjectName("Funcioni");
  variablesColumn->addWidget(funcioni);
  variablesColumn->addWidget(Wrapped(variables, QStringLiteral("(también z, vz, az, rz si el movimiento es en 3D)")));
  interactionsGrid->addWidget(variables, 1, 0, 1, 2);
  parteXi_ = Box(interactions, "ParteXi", "0", 321);
  parteYi_ = Box(interactions, "ParteYi", "0", 321);
  AddFormulaRow(interactionsGrid, 2, interactions, QStringLiteral("Componente X:"), parteXi_);
  AddFormulaRow(interactionsGrid, 3, interactions, QStringLiteral("Componente Y:"), parteYi_);
  interactionsGrid->addWidget(
      Wrapped(interactions, QStringLiteral("Recuerde las normas fundamentales de sintaxis del intérprete MERV. "
                                           "Ante una duda o problema, no dude en consultar la ayuda")),
      4, 0, 1, 2);

  sstab2->addTab(general, QStringLiteral("Campo General"));
  sstab2->addTab(interactions, QStringLiteral("Interacciones"));
  sstab2->setCurrentIndex(0);

  auto* tercera = Named<QPushButton>(page, "TerceraDimension", QStringLiteral("Movimiento en 3D"));
  tercera->setMinimumSize(93, 31);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(sstab2);
  layout->addWidget(tercera, 0, Qt::AlignHCenter);

  for (QRadioButton* b : {acel_, vel_, tray_})
    connect(b, &QRadioButton::clicked, this, [this] { ChooseLaw(Law()); });
  for (QLineEdit* box : {parteX_, parteY_, parteXi_, parteYi_}) box->installEventFilter(this);
  connect(tercera, &QPushButton::clicked, this, &Options::OpenZComponents);
  return page;
}

QWidget* Options::BuildSpaceTimePage() {
  QWidget* page = Page("EspacioTiempo", look::kRed, Qt::black);
  auto* sstab3 = new QTabWidget(page);
  sstab3->setObjectName("SSTab3");

  QWidget* space = Page("Espacio", look::kRed, Qt::black);
  auto* spatial = new QGroupBox(QStringLiteral("Ajustes espaciales"), space);
  xmin_ = Box(spatial, "Xmin", "-1", 85);
  xmax_ = Box(spatial, "Xmax", "1", 85);
  ymin_ = Box(spatial, "Ymin", "-1", 85);
  ymax_ = Box(spatial, "Ymax", "1", 85);
  auto* spatialGrid = new QGridLayout(spatial);
  spatialGrid->addWidget(new QLabel(QStringLiteral("Mínimo valor de X:"), spatial), 0, 0);
  spatialGrid->addWidget(xmin_, 0, 1);
  spatialGrid->addWidget(new QLabel(QStringLiteral("Máximo valor de X:"), spatial), 0, 2);
  spatialGrid->addWidget(xmax_, 0, 3);
  spatialGrid->addWidget(new QLabel(QStringLiteral("Mínimo valor de Y:"), spatial), 1, 0);
  spatialGrid->addWidget(ymin_, 1, 1);
  spatialGrid->addWidget(new QLabel(QStringLiteral("Máximo valor de Y:"), spatial), 1, 2);
  spatialGrid->addWidget(ymax_, 1, 3);

  auto* frame = new QGroupBox(QStringLiteral("Sistema de Referencia"), spatial);
  inercial_ = Named<QRadioButton>(frame, "Inercial", QStringLiteral("Inercial"));
  cm_ = Named<QRadioButton>(frame, "CM", QStringLiteral("C.M."));
  option1_ = Named<QRadioButton>(frame, "Option1", QStringLiteral("Que se mueva con:"));
  inercial_->setChecked(true);
  sistcuerpo_ = new QComboBox(frame);
  sistcuerpo_->setObjectName("Sistcuerpo");
  sistcuerpo_->setMinimumWidth(118);
  sistcuerpo_->installEventFilter(this);
  auto* frameGrid = new QGridLayout(frame);
  frameGrid->addWidget(inercial_, 0, 1);
  frameGrid->addWidget(cm_, 0, 2);
  frameGrid->addWidget(option1_, 1, 0, 1, 2, Qt::AlignRight);
  frameGrid->addWidget(sistcuerpo_, 1, 2, 1, 2);
  frameGrid->addWidget(new QLabel(QStringLiteral("Las posibles paredes se moverán con el Sistema de Referencia."),
                                  frame),
                       2, 0, 1, 4);
  spatialGrid->addWidget(frame, 2, 0, 1, 4);
  (new QVBoxLayout(space))->addWidget(spatial);

  QWidget* time = Page("Tiempo", look::kRed, Qt::black);
  tmin_ = Box(time, "Tmin", "0", 55);
  tmax_ = Box(time, "Tmax", "1", 58);
  te_ = Box(time, "Te", "0,1", 55);
  lapsus_ = Box(time, "Lapsus", "0,1", 58);
  fot_ = Box(time, "Fot", "10", 37);
  durac_ = Box(time, "Durac", QString(), 97);
  durac_->setReadOnly(true);
  for (QLineEdit* box : {tmin_, tmax_, te_, lapsus_}) box->setMaximumWidth(90);
  fot_->setMaximumWidth(50);
  durac_->setMaximumWidth(120);
  durac_->installEventFilter(this);
  // Black lines frame the time boxes: a grid of four cells for the times,
  // and below its middle an open box for the frames per second.
  auto* grid = new QWidget(time);
  grid->setObjectName("TimeGrid");
  auto* timeGrid = new QGridLayout(grid);
  timeGrid->setSpacing(0);
  timeGrid->setContentsMargins(0, 0, 0, 0);
  timeGrid->addWidget(TimeCell(grid, "TimeCell1", "1px", QStringLiteral("Momento inicial (s):"), tmin_), 0, 0, 1, 2);
  timeGrid->addWidget(TimeCell(grid, "TimeCell2", "1px 1px 1px 0", QStringLiteral("Momento final (s):"), tmax_), 0,
                      2, 1, 2);
  timeGrid->addWidget(TimeCell(grid, "TimeCell3", "0 1px 1px 1px", QStringLiteral("Paso de integración (s):"), te_),
                      1, 0, 1, 2);
  timeGrid->addWidget(TimeCell(grid, "TimeCell4", "0 1px 1px 0", QStringLiteral("Lapsus de salto (s):"), lapsus_),
                      1, 2, 1, 2);
  timeGrid->addWidget(TimeCell(grid, "FotCell", "0 1px 1px 1px", QStringLiteral("Fotogramas/segundo"), fot_, true),
                      2, 1, 1, 2);
  for (int column = 0; column < 4; ++column) timeGrid->setColumnStretch(column, 1);
  auto* duracRow = new QHBoxLayout;
  duracRow->addStretch();
  duracRow->addWidget(new QLabel(QStringLiteral("Duración real de la simulación (s):"), time));
  duracRow->addWidget(durac_);
  duracRow->addStretch();
  auto* timeLayout = new QVBoxLayout(time);
  timeLayout->addWidget(grid);
  timeLayout->addLayout(duracRow);
  timeLayout->addWidget(Wrapped(
      time, QStringLiteral("Recuerde que un Lapsus pequeño puede agotar el tiempo del temporizador si las "
                           "ecuaciones son complicadas. En tal caso, aunque el movimiento de los cuerpos sigue "
                           "siendo correcto, el tiempo virtual resulta ralentizado")));

  sstab3->addTab(space, QStringLiteral("Espacio"));
  sstab3->addTab(time, QStringLiteral("Tiempo"));
  sstab3->setCurrentIndex(1);
  (new QVBoxLayout(page))->addWidget(sstab3);

  // Choosing a frame body sets the main window's frame body at once.
  connect(sistcuerpo_, &QComboBox::activated, this,
          [this](int index) { state_.Conquecuerposemueve = static_cast<std::uint8_t>(index + 1); });
  return page;
}

QWidget* Options::BuildMiscPage() {
  QWidget* page = Page("Miscelanea", look::kNavy, look::kYellow);

  auto* drawing = new QGroupBox(page);
  trayectorias_ = Named<QRadioButton>(drawing, "Trayectorias", QStringLiteral("Dibujar las trayectorias"));
  dibujarcuerpos_ = Named<QRadioButton>(drawing, "Dibujarcuerpos", QStringLiteral("Dibujar los cuerpos"));
  trayectorias_->setChecked(true);
  cmasas_ = Named<QCheckBox>(drawing, "Cmasas", QStringLiteral("Mostrar trayectoria del centro de masas"));
  fases_ = Named<QCheckBox>(drawing, "Fases", QStringLiteral("Dibujar espacio de fases"));
  auto* drawingGrid = new QGridLayout(drawing);
  drawingGrid->addWidget(trayectorias_, 0, 0, Qt::AlignHCenter);
  drawingGrid->addWidget(dibujarcuerpos_, 0, 1, Qt::AlignHCenter);
  drawingGrid->addWidget(cmasas_, 1, 0, Qt::AlignHCenter);
  drawingGrid->addWidget(fases_, 1, 1, Qt::AlignHCenter);

  auto* method = new QGroupBox(QStringLiteral("Método de integración:"), page);
  euler_ = Named<QRadioButton>(method, "Euler", QStringLiteral("Poligonal de Euler"));
  rk_ = Named<QRadioButton>(method, "RK", QStringLiteral("Runge Kutta 4 (versión de Cash-Karp)"));
  euler_->setChecked(true);
  auto* methodRow = new QHBoxLayout(method);
  methodRow->addStretch();
  methodRow->addWidget(euler_);
  methodRow->addSpacing(30);
  methodRow->addWidget(rk_);
  methodRow->addStretch();

  auto* variation = new QGroupBox(QStringLiteral("Variación de parámetros en tiempo real"), page);
  varConst_ = new QComboBox(variation);
  varConst_->setObjectName("VarConst");
  varConst_->setEditable(true);
  varConst_->setInsertPolicy(QComboBox::NoInsert);
  for (char letter = 'A'; letter <= 'W'; ++letter) varConst_->addItem(QString(QChar(letter)));
  varConst_->setEditText(QStringLiteral("A"));
  varConst_->setMinimumWidth(55);
  varCuer_ = new QComboBox(variation);
  varCuer_->setObjectName("VarCuer");
  varCuer_->setEditable(true);
  varCuer_->setInsertPolicy(QComboBox::NoInsert);
  varCuer_->setEditText(kSelectBody);
  varCuer_->setMinimumWidth(150);
  varCant_ = Box(variation, "VarCant", "0", 82);
  for (QComboBox* combo : {varConst_, varCuer_}) combo->lineEdit()->setValidator(new StorableTextValidator(combo));
  varCant_->setValidator(new StorableTextValidator(varCant_));
  auto* variationGrid = new QGridLayout(variation);
  variationGrid->addWidget(new QLabel(QStringLiteral("Variar la constante:"), variation), 0, 0, Qt::AlignCenter);
  variationGrid->addWidget(new QLabel(QStringLiteral("Del cuerpo:"), variation), 0, 1, Qt::AlignCenter);
  variationGrid->addWidget(new QLabel(QStringLiteral("La cantidad de:"), variation), 0, 2, Qt::AlignCenter);
  variationGrid->addWidget(varConst_, 1, 0, Qt::AlignCenter);
  variationGrid->addWidget(varCuer_, 1, 1, Qt::AlignCenter);
  variationGrid->addWidget(varCant_, 1, 2, Qt::AlignCenter);

  auto* walls = new QGroupBox(QStringLiteral("Paredes"), page);
  dcha_ = Named<QCheckBox>(walls, "Dcha", QStringLiteral("Izquierda"));
  izda_ = Named<QCheckBox>(walls, "Izda", QStringLiteral("Derecha"));
  aba_ = Named<QCheckBox>(walls, "Aba", QStringLiteral("Arriba"));
  ajo_ = Named<QCheckBox>(walls, "Ajo", QStringLiteral("Abajo"));
  auto* wallsRow = new QHBoxLayout(walls);
  wallsRow->addStretch();
  for (QCheckBox* b : {dcha_, izda_, aba_, ajo_}) wallsRow->addWidget(b);
  wallsRow->addStretch();

  auto* contacts = new QGroupBox(QStringLiteral("Si se producen colisiones"), page);
  tunel_ = Named<QRadioButton>(contacts, "Tunel", QStringLiteral("Producir un Efecto Tunel"));
  rebote_ = Named<QRadioButton>(contacts, "Rebote", QStringLiteral("Producir un rebote elástico"));
  ruptura_ = Named<QRadioButton>(contacts, "Ruptura", QStringLiteral("Punto de ruptura"));
  tunel_->setChecked(true);
  auto* contactsRow = new QHBoxLayout(contacts);
  for (QRadioButton* b : {tunel_, rebote_, ruptura_}) contactsRow->addWidget(b);

  auto* empty = new QGroupBox(page);
  empty->setFixedHeight(27);

  auto* layout = new QVBoxLayout(page);
  for (QWidget* w : {static_cast<QWidget*>(drawing), static_cast<QWidget*>(method),
                     static_cast<QWidget*>(variation), static_cast<QWidget*>(walls),
                     static_cast<QWidget*>(contacts), static_cast<QWidget*>(empty)})
    layout->addWidget(w);
  return page;
}

void Options::Load(const std::optional<InitialConditions>& conditions,
                   const std::optional<Expressions>& expressions) {
  OptionSettings settings;
  LoadOptions(system_, settings, conditions, expressions, state_);
  FillBodyLists();
  ShowSettings(settings);
}

void Options::FillBodyLists() {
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
  if (s.law != kAccelerations) EnableForLaw(s.law);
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
  s.frame = cm_->isChecked()        ? ReferenceFrame::CentreOfMass
            : option1_->isChecked() ? ReferenceFrame::MovingWithBody
                                    : ReferenceFrame::Inertial;
  s.frameBody = sistcuerpo_->currentIndex() + 1;
  s.Trayectorias = trayectorias_->isChecked();
  s.Cmasas = cmasas_->isChecked();
  s.Fases = fases_->isChecked();
  s.Euler = euler_->isChecked();
  s.VarConst = S(varConst_->currentText());
  s.VarCuer = S(varCuer_->currentText());
  s.VarCant = S(varCant_->text());
  s.walls = {dcha_->isChecked(), izda_->isChecked(), aba_->isChecked(), ajo_->isChecked()};
  s.contact = rebote_->isChecked()    ? ContactMode::Bounce
              : ruptura_->isChecked() ? ContactMode::BreakPoint
                                      : ContactMode::Tunnel;
  return s;
}

std::string Options::Refusal() const {
  std::string refusal = bodyEditor_->Refusal();
  return refusal.empty() ? RefusalOf(Settings()) : refusal;
}

void Options::ShowVariedBody(const std::string& text) { varCuer_->setEditText(Q(text)); }

LawType Options::Law() const { return vel_->isChecked() ? kVelocities : tray_->isChecked() ? kTrajectories : kAccelerations; }

void Options::ChooseLaw(LawType law) {
  OptionSettings s = Settings();
  ApplyLawType(s, law);
  (s.Euler ? euler_ : rk_)->setChecked(true);
  if (s.contact == ContactMode::Tunnel) tunel_->setChecked(true);
  dcha_->setChecked(s.walls.Dcha);
  izda_->setChecked(s.walls.Izda);
  aba_->setChecked(s.walls.Aba);
  ajo_->setChecked(s.walls.Ajo);
  EnableForLaw(law);
}

// What each law type offers. Disabling keeps a box's text and a button's state.
void Options::EnableForLaw(LawType law) {
  const bool acceleration = law == kAccelerations;
  funcion_->setText(law == kVelocities     ? QStringLiteral("Velocidad (x, y, t)  (También z, si el movimiento es en 3D)")
                    : law == kTrajectories ? QStringLiteral("Posición (t)")
                                           : QStringLiteral("Aceleración (x, y, vx, vy, t)  (También z, vz, si el "
                                                            "movimiento es en 3D)"));
  euler_->setEnabled(law != kTrajectories);
  rk_->setEnabled(law != kTrajectories);
  for (QWidget* w : std::initializer_list<QWidget*>{parteXi_, parteYi_, tunel_, rebote_, ruptura_, dcha_, izda_,
                                                    aba_, ajo_})
    w->setEnabled(acceleration);
}

void Options::OpenZComponents() {
  auto* dialog = new ZComponentsDialog(this, parteZ_->text(), parteZi_->text(), acel_->isChecked());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    parteZ_->setText(dialog->Text1()->text());
    parteZi_->setText(dialog->Text2()->text());
  });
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
      const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
      if (typed) {
        if (state_.Conquecuerposemueve >= 1 && state_.Conquecuerposemueve <= sistcuerpo_->count())
          sistcuerpo_->setCurrentIndex(state_.Conquecuerposemueve - 1);
        return true;
      }
    }
  }
  if (watched == durac_ && event->type() == QEvent::MouseButtonPress)
    durac_->setText(Q(RealDurationText(Settings())));
  return FixedDialog::eventFilter(watched, event);
}

}  // namespace velmora
