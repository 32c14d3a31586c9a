/*
 * Builds and runs the 3D view settings dialog. BuildControls places every control in twips through
 * a twips::Placer, pushing columns right when captions need more room, and DrawFrames then draws
 * yellow frames that follow those shifts. Edits flow straight into `values_`: each coordinate box
 * writes its parsed number, and the two scroll bars write the eye brightnesses and repaint both
 * EyePreview widgets. Aceptar passes `values_` and the raw angle and eye-distance texts to
 * AcceptView3DSettings, while Guardar and Abrir carry the same fields to and from a .ppp file
 * chosen through the injected `chooser_`.
 */
#include "formadever_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "files/atomic_file.h"
#include "files/view3d_settings_file.h"
#include "message_windows.h"
#include "numeric/number_text.h"
#include "qimage_canvas.h"
#include "twips_layout.h"

namespace velmora {

namespace {

using twips::Px;

const QColor kFormBlue(0, 0, 192);
// The check box's style sheet repeats this green as literal text, so both must change together.
const QColor kLabelGreen(0, 255, 0);

QLabel* MakeLabel(const QString& text, QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(alignment);
  // Only horizontally centred labels, which are the two long notes, wrap; left-aligned captions
  // stay on one line.
  label->setWordWrap(alignment & Qt::AlignHCenter);
  return label;
}

// One yellow line, one pixel wide, from (left, top) to (right, bottom) in pixels.
void YellowLine(QWidget* parent, int left, int top, int right, int bottom) {
  auto* line = new QFrame(parent);
  line->setStyleSheet(QStringLiteral("background: yellow;"));
  // std::max keeps the rectangle from inverting if the ends are given in reverse; a QRect built
  // from two points includes both, so left == right gives a vertical line one pixel wide.
  line->setGeometry(QRect(QPoint(left, top), QPoint(std::max(left, right), std::max(top, bottom))));
}

}  // namespace

// The preview of one eye's colour: a filled circle of radius 400 twips at
// (698, 458) twips on the box's background.
class EyePreview : public QWidget {
 public:
  explicit EyePreview(QWidget* parent) : QWidget(parent) { setFixedSize(Px(1455), Px(975)); }
  // Stores the colours and schedules a repaint: nothing is drawn until the next paint event, but
  // Background and Circle report the new colours at once.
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
    // Twips are divided by 15 here directly: centre about (46.5, 30.5) pixels, radius about 26.7.
    // Pen and brush share the colour, so the edge matches the fill.
    painter.drawEllipse(QPointF(698 / 15.0, 458 / 15.0), 400 / 15.0, 400 / 15.0);
  }

 private:
  // Both start white; the constructor paints the real starting colours.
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
  move(Px(3270), Px(1440));
  // The load: the direction starts as +x and both brightnesses at 255.
  values_.DireccX = 1;
  values_.Redes = 255;
  values_.Greenes = 255;
  // A white background here, not the mix RepaintPreviews uses; the circles use the same channel
  // layout as RepaintPreviews.
  rojo_->Paint(kWhite, MakeRgb(values_.Redes, 0, 0));
  verde_->Paint(kWhite, MakeRgb(0, 0, values_.Greenes));
}

void FormadeverDialog::BuildControls() {
  twips::Placer place(this);
  // Two rows of a caption, three value boxes and a closing bracket; the
  // boxes of both rows stand in the same columns.
  const QRect positionCaption =
      place.At(MakeLabel(QStringLiteral("Posición del espectador:  Ro = ("), this), 330, 90, 2385, 255);
  const QRect directionCaption =
      place.At(MakeLabel(QStringLiteral("Dirección a la que mira:  D' = ("), this), 450, 510, 2205, 225);
  // The shift from ColumnShift, worked out from the two captions against their design right edges,
  // moves the controls placed until ShiftRight(0); DrawFrames follows it through the rectangles
  // returned.
  place.ShiftRight(twips::ColumnShift(2730, {{positionCaption, 2715}, {directionCaption, 2655}}, this));
  // Places three boxes 630 twips apart, at columns 2730, 3360 and 3990, each feeding one values_
  // field, and returns the closing bracket's rectangle, which tells how far the row reaches.
  const auto boxRow = [this, &place](int top, QLineEdit* (&boxes)[3], const char* const texts[3],
                                             double* (&targets)[3]) {
    for (int k = 0; k < 3; ++k) {
      boxes[k] = new QLineEdit(QString::fromLatin1(texts[k]), this);
      place.At(boxes[k], 2730 + 630 * k, top, 555, 315);
      // The pointer is copied into the handler because `targets` is a local array gone after
      // BuildControls, while the fields it points at live in values_ as long as the dialog.
      double* target = targets[k];
      // A text that is no number leaves the value as it was.
      connect(boxes[k], &QLineEdit::textChanged, this, [target](const QString& text) {
        // When ParseUserNumber gives no value, for example while a box is emptied during typing,
        // the last readable value is kept.
        if (const auto v = ParseUserNumber(text.toStdString())) *target = *v;
      });
    }
    return place.At(MakeLabel(QStringLiteral(")"), this), 4680, top + 30, 105, 255);
  };
  const char* const zeros[3] = {"0", "0", "0"};
  const char* const plusX[3] = {"1", "0", "0"};
  double* positions[3] = {&values_.X0, &values_.Y0, &values_.Z0};
  double* directions[3] = {&values_.DireccX, &values_.DireccY, &values_.DireccZ};
  boxRow(60, position_, zeros, positions);
  const QRect directionEnd = boxRow(480, direction_, plusX, directions);
  // Ends the caption-driven shift so the controls below are placed at their design columns.
  place.ShiftRight(0);

  ulleres_ = new QCheckBox(QStringLiteral("Usar Gafas de efecto real 3D"), this);
  ulleres_->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
  place.At(ulleres_, 1350, 990, 2415, 285);
  rojo_ = new EyePreview(this);
  verde_ = new EyePreview(this);
  place.At(rojo_, 990, 1410, 1455, 975);
  place.At(verde_, 2550, 1410, 1455, 975);
  const auto makeBar = [this] {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setRange(0, 255);
    bar->setValue(255);
    return bar;
  };
  hScroll1_ = makeBar();
  hScroll2_ = makeBar();
  place.At(MakeLabel(QStringLiteral("Rojo:"), this), 420, 2520, 465, 225);
  place.At(hScroll1_, 870, 2520, 3765, 195);
  place.At(MakeLabel(QStringLiteral("Verde:"), this), 300, 2760, 525, 195);
  place.At(hScroll2_, 870, 2760, 3765, 195);
  const QRect label10 =
      place.AtLowering(MakeLabel(QStringLiteral("Ajuste el brillo de los colores hasta que no pueda distinguir el verde con el "
                                        "ojo del celofán verde, ni el rojo con el del celofán rojo"),
                         this, Qt::AlignHCenter | Qt::AlignTop),
               120, 3060, 4785, 435);
  // Extra pixels the wrapped note took beyond its design height of 435 twips; the glasses frame's
  // bottom and the angle frame are lowered by this.
  const int glassesGrowth = label10.height() - Px(435);
  // The bar's range 0..255 keeps the cast to uint8_t within bounds.
  connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int v) {
    values_.Redes = static_cast<std::uint8_t>(v);
    RepaintPreviews();
  });
  connect(hScroll2_, &QScrollBar::valueChanged, this, [this](int v) {
    values_.Greenes = static_cast<std::uint8_t>(v);
    RepaintPreviews();
  });

  grados_ = new QLineEdit(QStringLiteral("45"), this);
  entreOjos_ = new QLineEdit(QStringLiteral("0"), this);
  const QRect angleCaption =
      place.At(MakeLabel(QStringLiteral("Ángulo máximo de visión (en grados) :"), this), 630, 3660, 2715, 225);
  const QRect eyesCaption =
      place.At(MakeLabel(QStringLiteral("Distancia del ojo izquierdo al derecho :"), this), 450, 4110, 2775, 255);
  place.ShiftRight(twips::ColumnShift(3360, {{angleCaption, 3345}, {eyesCaption, 3225}}, this));
  // Only the angle box's rectangle is kept: the frame around the angle row ends after it.
  const QRect angleEnd = place.At(grados_, 3360, 3600, 975, 285);
  place.At(entreOjos_, 3360, 4080, 975, 285);
  place.ShiftRight(0);
  place.AtLowering(MakeLabel(QStringLiteral("Recuerde que para un correcto funcionamiento del simulador 3D es "
                                        "conveniente que los archivos PPP se guarden en el mismo directorio "
                                        "que el programa principal."),
                         this, Qt::AlignHCenter | Qt::AlignTop),
               120, 4560, 4695, 735);

  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  auto* guardar = new QPushButton(QStringLiteral("Guardar Configuración"), this);
  auto* abrir = new QPushButton(QStringLiteral("Abrir Configuración"), this);
  aceptar->setDefault(true);
  place.At(aceptar, 330, 5340, 1305, 465);
  place.Next(guardar, 1740, 5340, 1305, 465);
  place.Next(abrir, 3150, 5340, 1305, 465);
  place.Fit(4995, 5910);
  // Drawn after every control is placed, so the frames use the final, shifted positions.
  DrawFrames(directionEnd, angleEnd, glassesGrowth);
  connect(aceptar, &QPushButton::clicked, this, &FormadeverDialog::Aceptar);
  connect(guardar, &QPushButton::clicked, this, &FormadeverDialog::GuardarConfiguracion);
  connect(abrir, &QPushButton::clicked, this, &FormadeverDialog::AbrirConfiguracion);
}

// The yellow lines around the direction row, the glasses group (with a rule
// under the check box) and the angle row. A row whose controls were pushed
// right is framed as far as they reach; the lines below the glasses' texts
// are lowered by `lower` pixels, as the controls were.
void FormadeverDialog::DrawFrames(const QRect& directionEnd, const QRect& angleEnd, int lower) {
  const auto box = [this](int left, int top, int right, int bottom, bool withBottom) {
    YellowLine(this, left, top, right, top);
    YellowLine(this, left, top, left, bottom);
    YellowLine(this, right, top, right, bottom);
    if (withBottom) YellowLine(this, left, bottom, right, bottom);
  };
  const auto reach = [](const QRect& end, int designedEnd, int designedLine) {
    // Right edge of a frame: the designed line position, moved right by as much as the row's last
    // control ends past its designed end. If the direction bracket ends 10 pixels past Px(4785),
    // the line moves from Px(4800) to Px(4800) + 10; a control that did not move leaves it at
    // Px(4800).
    return std::max(Px(designedLine), end.x() + end.width() + Px(designedLine) - Px(designedEnd));
  };
  box(Px(210), Px(420), reach(directionEnd, 4785, 4800), Px(840), true);
  // The angle frame starts on this bottom line and draws none of its own.
  box(Px(90), Px(930), Px(4920), Px(3540) + lower, true);
  // The rule under the check box is not lowered: it stands above the note that grew.
  YellowLine(this, Px(90), Px(1350), Px(4920), Px(1350));
  box(Px(390), Px(3540) + lower, reach(angleEnd, 4335, 4620), Px(3990) + lower, false);
}

Rgb FormadeverDialog::RojoBackground() const { return rojo_->Background(); }
Rgb FormadeverDialog::RojoCircle() const { return rojo_->Circle(); }

void FormadeverDialog::RepaintPreviews() {
  // Both previews share the mixed background. With Redes 200 and Greenes 100, the background is
  // MakeRgb(200, 0, 100), the red circle is (200, 0, 0) and the other is (0, 0, 100).
  const Rgb mix = MakeRgb(values_.Redes, 0, values_.Greenes);
  verde_->Paint(mix, MakeRgb(0, 0, values_.Greenes));
  rojo_->Paint(mix, MakeRgb(values_.Redes, 0, 0));
}

void FormadeverDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

void FormadeverDialog::Aceptar() {
  // Position and direction reach AcceptView3DSettings through values_, kept current by the boxes,
  // while eye distance and angle go as raw text.
  AcceptView3DSettings(values_, entreOjos_->text().toStdString(), ulleres_->isChecked(), grados_->text().toStdString());
  // Hidden, not closed, so the same widgets and values_ serve the next showing; the signal comes
  // last, when the values are taken and the dialog is already hidden.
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
  // Starts as "Defecto", with no folder, so the dialog opens in the program folder. Once a full
  // path has been chosen, its own folder is used instead.
  choice.fileName = perspectiveName_;
  return choice;
}

PerspectiveSettings FormadeverDialog::CurrentPerspective() const {
  PerspectiveSettings s;
  std::string* texts[] = {&s.PosicionX, &s.PosicionY, &s.PosicionZ, &s.MirandoX, &s.MirandoY, &s.MirandoZ};
  QLineEdit* const boxes[] = {position_[0], position_[1], position_[2], direction_[0], direction_[1], direction_[2]};
  // Texts are saved as typed, not as parsed values, so a box text that could not be parsed is
  // written and comes back unchanged.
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
  // Remembered before writing, so even a failed save proposes the same file next time.
  perspectiveName_ = chosen;
  const bool saved = FileWorkSucceeds([&] {
    const auto text = WritePerspectiveFile(CurrentPerspective());
    return text && WriteFileAtomic(ToPath(chosen), *text);
  });
  // A text that cannot be stored or a failed write is said, so that the user
  // does not count on a view that was never kept. The dialog stays as it was.
  if (!saved) ShowError(this, QStringLiteral("La Perspectiva no se ha guardado."), false, nullptr);
}

void FormadeverDialog::AbrirConfiguracion() {
  const QString chosen = chooser_(this, PerspectiveChoice(false));
  if (chosen.isEmpty()) return;
  perspectiveName_ = chosen;
  // Only a whole file is applied; the values take effect at the next acceptance.
  std::optional<PerspectiveSettings> settings;
  FileWorkSucceeds([&] {
    const auto text = ReadWholeFile(ToPath(chosen));
    settings = text ? ReadPerspectiveFile(*text) : std::nullopt;
    return settings.has_value();
  });
  // A file that cannot be read or parsed leaves every control as it was and shows no message,
  // unlike a failed save.
  if (settings) ApplyPerspective(*settings);
}

void FormadeverDialog::ApplyPerspective(const PerspectiveSettings& s) {
  const std::string* texts[] = {&s.PosicionX, &s.PosicionY, &s.PosicionZ, &s.MirandoX, &s.MirandoY, &s.MirandoZ};
  QLineEdit* const boxes[] = {position_[0], position_[1], position_[2], direction_[0], direction_[1], direction_[2]};
  // setText emits textChanged, so each box's handler refreshes its values_ field from the loaded
  // text.
  for (int k = 0; k < 6; ++k) boxes[k]->setText(QString::fromStdString(*texts[k]));
  values_.Redes = s.Redes;
  values_.Greenes = s.Greenes;
  grados_->setText(QString::fromStdString(s.Grados));
  entreOjos_->setText(QString::fromStdString(s.EntreOjos));
  hScroll1_->setValue(s.Redes);
  hScroll2_->setValue(s.Greenes);
  ulleres_->setChecked(s.Ulleres);
  // Called even when neither bar moved: setValue emits valueChanged only on a change, and this
  // keeps the previews matching the loaded colours.
  RepaintPreviews();
}

}  // namespace velmora
