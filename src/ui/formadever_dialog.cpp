#include "formadever_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "files/atomic_file.h"
#include "files/view3d_settings_file.h"
#include "numeric/number_text.h"
#include "qimage_canvas.h"

namespace velmora {

namespace {

// 15 twips are one pixel.
constexpr int Px(int twips) { return (twips + 7) / 15; }

const QColor kFormBlue(0, 0, 192);
const QColor kLabelGreen(0, 255, 0);

QLabel* MakeLabel(const QString& text, QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(alignment);
  label->setWordWrap(alignment & Qt::AlignHCenter);
  return label;
}

QLineEdit* MakeBox(const QString& text, int widthTwips, QWidget* parent) {
  auto* box = new QLineEdit(text, parent);
  box->setMinimumWidth(Px(widthTwips));
  return box;
}

// A frame of yellow lines around a group of controls; `open` leaves the bottom side out.
QFrame* YellowFrame(QWidget* parent, bool open = false) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QStringLiteral("yellowFrame"));
  // A style sheet takes the framed labels out of the form's palette: they are
  // given its green again.
  const QString border = open ? QStringLiteral("border: 1px solid yellow; border-bottom: none;")
                              : QStringLiteral("border: 1px solid yellow;");
  frame->setStyleSheet(QStringLiteral("#yellowFrame { %1 } #yellowFrame QLabel { color: rgb(0, 255, 0); }").arg(border));
  return frame;
}

QFrame* YellowRule(QWidget* parent) {
  auto* rule = new QFrame(parent);
  rule->setFixedHeight(1);
  rule->setStyleSheet(QStringLiteral("background: yellow;"));
  return rule;
}

}  // namespace

// The preview of one eye's colour: a filled circle of radius 400 twips at
// (698, 458) twips on the box's background.
class EyePreview : public QWidget {
 public:
  explicit EyePreview(QWidget* parent) : QWidget(parent) { setFixedSize(Px(1455), Px(975)); }
  void Paint(Rgb background, Rgb circle) {
    background_ = background;
    circle_ = circle;
    update();
  }
  Rgb Background() const { return background_; }
  Rgb Circle() const { return circle_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(background_));
    painter.setPen(ToQColor(circle_));
    painter.setBrush(ToQColor(circle_));
    painter.drawEllipse(QPointF(698 / 15.0, 458 / 15.0), 400 / 15.0, 400 / 15.0);
  }

 private:
  Rgb background_ = kWhite;
  Rgb circle_ = kWhite;
};

FormadeverDialog::FormadeverDialog(QWidget* parent, FileChooser chooser)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), chooser_(std::move(chooser)) {
  setWindowTitle(QStringLiteral("Configuración del simulador en 3D"));
  setModal(false);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kFormBlue);
  palette.setColor(QPalette::WindowText, kLabelGreen);
  setPalette(palette);
  setAutoFillBackground(true);
  BuildControls();
  // The load: the direction starts as +x and both brightnesses at 255.
  values_.DireccX = 1;
  values_.Redes = 255;
  values_.Greenes = 255;
  rojo_->Paint(kWhite, MakeRgb(values_.Redes, 0, 0));
  verde_->Paint(kWhite, MakeRgb(0, 0, values_.Greenes));
}

void FormadeverDialog::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  const auto boxRow = [this](QLayout* row, const QString& caption, QLineEdit* (&boxes)[3], const char* const texts[3],
                             double* (&targets)[3]) {
    auto* h = static_cast<QHBoxLayout*>(row);
    h->addWidget(MakeLabel(caption, this));
    for (int k = 0; k < 3; ++k) {
      boxes[k] = MakeBox(QString::fromLatin1(texts[k]), 555, this);
      h->addWidget(boxes[k]);
      double* target = targets[k];
      // A text that is no number leaves the value as it was.
      connect(boxes[k], &QLineEdit::textChanged, this, [target](const QString& text) {
        if (const auto v = ParseUserNumber(text.toStdString())) *target = *v;
      });
    }
    h->addWidget(MakeLabel(QStringLiteral(")"), this));
  };

  const char* const zeros[3] = {"0", "0", "0"};
  const char* const plusX[3] = {"1", "0", "0"};
  double* positions[3] = {&values_.X0, &values_.Y0, &values_.Z0};
  double* directions[3] = {&values_.DireccX, &values_.DireccY, &values_.DireccZ};

  auto* positionRow = new QHBoxLayout;
  boxRow(positionRow, QStringLiteral("Posición del espectador:  Ro = ("), position_, zeros, positions);
  layout->addLayout(positionRow);

  QFrame* directionFrame = YellowFrame(this);
  auto* directionRow = new QHBoxLayout(directionFrame);
  boxRow(directionRow, QStringLiteral("Dirección a la que mira:  D' = ("), direction_, plusX, directions);
  layout->addWidget(directionFrame);

  QFrame* glassesFrame = YellowFrame(this);
  auto* glasses = new QGridLayout(glassesFrame);
  ulleres_ = new QCheckBox(QStringLiteral("Usar Gafas de efecto real 3D"), this);
  ulleres_->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
  glasses->addWidget(ulleres_, 0, 0, 1, 2, Qt::AlignHCenter);
  glasses->addWidget(YellowRule(this), 1, 0, 1, 2);
  auto* previews = new QHBoxLayout;
  rojo_ = new EyePreview(this);
  verde_ = new EyePreview(this);
  previews->addStretch();
  previews->addWidget(rojo_);
  previews->addWidget(verde_);
  previews->addStretch();
  glasses->addLayout(previews, 2, 0, 1, 2);
  const auto makeBar = [this] {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setRange(0, 255);
    bar->setValue(255);
    bar->setMinimumWidth(Px(3765));
    return bar;
  };
  hScroll1_ = makeBar();
  hScroll2_ = makeBar();
  glasses->addWidget(MakeLabel(QStringLiteral("Rojo:"), this), 3, 0, Qt::AlignRight);
  glasses->addWidget(hScroll1_, 3, 1);
  glasses->addWidget(MakeLabel(QStringLiteral("Verde:"), this), 4, 0, Qt::AlignRight);
  glasses->addWidget(hScroll2_, 4, 1);
  glasses->addWidget(MakeLabel(QStringLiteral("Ajuste el brillo de los colores hasta que no pueda distinguir el verde "
                                              "con el ojo del celofán verde, ni el rojo con el del celofán rojo"),
                               this, Qt::AlignHCenter),
                     5, 0, 1, 2);
  layout->addWidget(glassesFrame);
  connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int v) {
    values_.Redes = static_cast<std::uint8_t>(v);
    RepaintPreviews();
  });
  connect(hScroll2_, &QScrollBar::valueChanged, this, [this](int v) {
    values_.Greenes = static_cast<std::uint8_t>(v);
    RepaintPreviews();
  });

  QFrame* angleFrame = YellowFrame(this, true);
  auto* angleRow = new QHBoxLayout(angleFrame);
  angleRow->addWidget(MakeLabel(QStringLiteral("Ángulo máximo de visión (en grados) :"), this));
  grados_ = MakeBox(QStringLiteral("45"), 975, this);
  angleRow->addWidget(grados_);
  layout->addWidget(angleFrame);

  auto* eyesRow = new QHBoxLayout;
  eyesRow->addWidget(MakeLabel(QStringLiteral("Distancia del ojo izquierdo al derecho :"), this));
  entreOjos_ = MakeBox(QStringLiteral("0"), 975, this);
  eyesRow->addWidget(entreOjos_);
  layout->addLayout(eyesRow);

  layout->addWidget(MakeLabel(QStringLiteral("Recuerde que para un correcto funcionamiento del simulador 3D es "
                                             "conveniente que los archivos PPP se guarden en el mismo directorio "
                                             "que el programa principal."),
                              this, Qt::AlignHCenter));

  auto* buttons = new QHBoxLayout;
  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  auto* guardar = new QPushButton(QStringLiteral("Guardar Configuración"), this);
  auto* abrir = new QPushButton(QStringLiteral("Abrir Configuración"), this);
  aceptar->setDefault(true);
  for (QPushButton* b : {aceptar, guardar, abrir}) {
    b->setMinimumSize(Px(1305), Px(465));
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(aceptar, &QPushButton::clicked, this, &FormadeverDialog::Aceptar);
  connect(guardar, &QPushButton::clicked, this, &FormadeverDialog::GuardarConfiguracion);
  connect(abrir, &QPushButton::clicked, this, &FormadeverDialog::AbrirConfiguracion);
}

Rgb FormadeverDialog::RojoBackground() const { return rojo_->Background(); }
Rgb FormadeverDialog::RojoCircle() const { return rojo_->Circle(); }

void FormadeverDialog::RepaintPreviews() {
  const Rgb mix = MakeRgb(values_.Redes, 0, values_.Greenes);
  verde_->Paint(mix, MakeRgb(0, 0, values_.Greenes));
  rojo_->Paint(mix, MakeRgb(values_.Redes, 0, 0));
}

void FormadeverDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

void FormadeverDialog::Aceptar() {
  AcceptView3DSettings(values_, entreOjos_->text().toStdString(), ulleres_->isChecked(), grados_->text().toStdString());
  hide();
  emit settingsAccepted();
}

FileChoice FormadeverDialog::PerspectiveChoice(bool save) const {
  FileChoice choice;
  choice.save = save;
  choice.title = QStringLiteral("Guardar Perspectiva...");  // both commands show this title
  choice.filter = QStringLiteral("Perspectiva (*.ppp)");
  choice.defaultSuffix = QStringLiteral("ppp");
  choice.folder = ProgramFolder();
  choice.fileName = perspectiveName_;
  return choice;
}

PerspectiveSettings FormadeverDialog::CurrentPerspective() const {
  PerspectiveSettings s;
  std::string* texts[] = {&s.PosicionX, &s.PosicionY, &s.PosicionZ, &s.MirandoX, &s.MirandoY, &s.MirandoZ};
  QLineEdit* const boxes[] = {position_[0], position_[1], position_[2], direction_[0], direction_[1], direction_[2]};
  for (int k = 0; k < 6; ++k) *texts[k] = boxes[k]->text().toStdString();
  s.Ulleres = ulleres_->isChecked();
  s.Redes = values_.Redes;
  s.Greenes = values_.Greenes;
  s.Grados = grados_->text().toStdString();
  s.EntreOjos = entreOjos_->text().toStdString();
  return s;
}

void FormadeverDialog::GuardarConfiguracion() {
  const QString chosen = chooser_(this, PerspectiveChoice(true));
  if (chosen.isEmpty()) return;
  perspectiveName_ = chosen;
  // A text that cannot be stored, or a failed write, ends the command silently.
  if (const auto text = WritePerspectiveFile(CurrentPerspective())) WriteFileAtomic(ToPath(chosen), *text);
}

void FormadeverDialog::AbrirConfiguracion() {
  const QString chosen = chooser_(this, PerspectiveChoice(false));
  if (chosen.isEmpty()) return;
  perspectiveName_ = chosen;
  const auto text = ReadWholeFile(ToPath(chosen));
  if (!text) return;
  // Only a whole file is applied; the values take effect at the next acceptance.
  if (const auto settings = ReadPerspectiveFile(*text)) ApplyPerspective(*settings);
}

void FormadeverDialog::ApplyPerspective(const PerspectiveSettings& s) {
  const std::string* texts[] = {&s.PosicionX, &s.PosicionY, &s.PosicionZ, &s.MirandoX, &s.MirandoY, &s.MirandoZ};
  QLineEdit* const boxes[] = {position_[0], position_[1], position_[2], direction_[0], direction_[1], direction_[2]};
  for (int k = 0; k < 6; ++k) boxes[k]->setText(QString::fromStdString(*texts[k]));
  values_.Redes = s.Redes;
  values_.Greenes = s.Greenes;
  grados_->setText(QString::fromStdString(s.Grados));
  entreOjos_->setText(QString::fromStdString(s.EntreOjos));
  hScroll1_->setValue(s.Redes);
  hScroll2_->setValue(s.Greenes);
  ulleres_->setChecked(s.Ulleres);
  RepaintPreviews();
}

}  // namespace velmora
