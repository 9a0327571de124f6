#include "app/Unit1.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLocale>
#include <QPalette>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "app/file_path.hpp"
#include "app/import_dialog.hpp"
#include "app/swap_picture.hpp"
#include "app/toolkit/control_style.hpp"
#include "app/toolkit/keys.hpp"
#include "app/window_options.hpp"
#include "data/builtin.hpp"
#include "data/date.hpp"
#include "data/geometry.hpp"
#include "data/source_lines.hpp"
#include "data/lookup.hpp"
#include "data/names.hpp"
#include "huts/walk_gpx.hpp"

namespace pendlix {

TForm1* Form1 = nullptr;

namespace {

using toolkit::ScaledRect;
using toolkit::StrToInt;

// The result box at scale 1; below it stays a margin of the same scale.
constexpr QRect kResultBox{0, 443, kDesignWidth, 498};
constexpr int kResultBoxMargin = kDesignHeight - 443 - 498;
constexpr QSize kSwapPicture{26, 25};
// Names offered when a typed place is not in the list.
constexpr std::size_t kCloseNamesOffered = 3;
// Room for the window manager's frame around the client area: it is not known
// before the window is first shown; title bars are rarely taller.
constexpr QMargins kFrameAllowance{8, 40, 8, 8};

// "MS Sans Serif" and "Arial" are rarely installed on Linux; Liberation Sans
// has the metrics of Arial, DejaVu Sans stands in where it is missing too.
void InstallFontSubstitutes() {
  const QStringList substitutes{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), substitutes);
  QFont::insertSubstitutions(QStringLiteral("Arial"), substitutes);
}

// Font sizes are character heights in pixels.
QFont PixelFont(const char* family, int pixels, bool bold) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// The font of the form and of every control without one of its own, at `scale`.
QFont WindowFont(double scale) {
  return PixelFont("MS Sans Serif", std::max(1, static_cast<int>(std::lround(22 * scale))), false);
}

// The scale at which the design fills a client area of `room`, as far as
// its proportions allow, never below the minimum.
double ScaleToFit(QSize room) {
  return std::max(kMinimumScale, std::min(static_cast<double>(room.width()) / kDesignWidth,
                                          static_cast<double>(room.height()) / kDesignHeight));
}

// The client area a window may take on a screen whose free area is `available`.
QSize RoomOn(const QRect& available) {
  return {available.width() - kFrameAllowance.left() - kFrameAllowance.right(),
          available.height() - kFrameAllowance.top() - kFrameAllowance.bottom()};
}

template <class W>
W* Place(W* w, int left, int top, int width, int height, const QString& hint = QString()) {
  w->setGeometry(left, top, width, height);
  if (!hint.isEmpty()) w->setToolTip(hint);
  return w;
}

QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList ToQStrings(const std::vector<std::string>& names) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(names.size()));
  for (const auto& n : names) list.push_back(QString::fromStdString(n));
  return list;
}

// The destination box as the hut search fills it.
class DestinationBox final : public DestinationCollector {
 public:
  explicit DestinationBox(TComboBox& box) : box_(box) {}
  void ClearAndSort() override {
    box_.ClearItems();
    box_.SetSorted(true);
  }
  void AddUnlessPresent(std::string_view name) override {
    const QString text = FromUtf8(name);
    if (box_.IndexOf(text) < 0) box_.AddItem(text);
  }

 private:
  TComboBox& box_;
};

}  // namespace

namespace {

// The last day a data set is good for: the last day of its calendar, else
// the end of a validity text "DD.MM.YY-DD.MM.YY" (the built-in set's form);
// none when neither says.
std::optional<DayNumber> LastValidDay(const Dataset& data) {
  if (!data.calendar.Empty()) {
    return data.calendar.LastDay();
  }
  const QString text = FromUtf8(data.info.validity).trimmed();
  const QString end = text.section(QLatin1Char('-'), -1).trimmed();
  QDate day = QDate::fromString(end, QStringLiteral("dd.MM.yy"));
  if (!day.isValid()) return std::nullopt;
  if (day.year() < 2000) day = day.addYears(100);  // two-digit years are this century's
  return DayNumber{static_cast<std::int32_t>(day.toJulianDay() - QDate(1970, 1, 1).toJulianDay())};
}

QString GermanDate(DayNumber day) {
  const CivilDate c = CivilDateOf(day);
  return QString::asprintf("%02u.%02u.%04d", c.day, c.month, c.year);
}

// How to use the window: the same for every data set.
QStringList UsageLines() {
  return {
      QStringLiteral("[ ] den schnellsten suchen: sucht im Zeitintervall den mit der kürzesten "
                     "Fahrzeit, ansonsten den ersten."),
      QStringLiteral("[ ] nächste Abfahrt: sucht den nächsten Kurs."),
      QStringLiteral("[ ] warten über Mitternacht: schnellere Suche falls nicht angekreuzt."),
      QStringLiteral("[ ] \"nicht tgl\"-Kurs streichen: Kurs scheint bei der nächsten Suche "
                     "nicht mehr auf."),
  };
}

QStringList CopyHintLines() {
  return {
      QStringLiteral("In diesem Fenster können Sie den Text verändern und/oder markieren und "
                     "dann mit"),
      QStringLiteral("der rechten Maustaste in die Zwischenablage zur weiteren Bearbeitung "
                     "(Drucken etc.)"),
      QStringLiteral("kopieren."),
      QStringLiteral("--- Drücken Sie nun auf \"Suchen\" für die erste Ausgabe ..."),
  };
}

}  // namespace

QStringList InitialResultLines(const Dataset& data, const std::filesystem::path& file,
                               DayNumber today) {
  QStringList lines;
  const QString validity = FromUtf8(data.info.validity);
  const std::optional<DayNumber> lastDay = LastValidDay(data);
  const QString warning = lastDay && today > *lastDay
                              ? QStringLiteral(
                                    "Achtung: Dieser Fahrplan gilt nur bis %1, heute ist der %2. "
                                    "Bitte die Verbindungen anderweitig prüfen.")
                                    .arg(GermanDate(*lastDay), GermanDate(today))
                              : QString();
  if (file.empty()) {
    // The built-in set, with its own advice and worked example.
    const QString indent(18, QLatin1Char(' '));
    const QString head = QStringLiteral("Fahrplandaten (Auszug)");
    lines << (validity.isEmpty() ? head : head + QStringLiteral(" gültig ") + validity);
    if (!warning.isEmpty()) lines << warning;
    lines << QStringLiteral("Überprüfung mit \"SCOTTY - der Routenplaner für Öffis\" empfohlen.")
          << QStringLiteral("Buslinien aktuell, Bahn nur zum Teil. * = Daten aus dem Vorjahr!")
          << UsageLines() << QStringLiteral("    Beispiel: Wien nach Sölden")
          << indent + QStringLiteral("Wien HauptBhf ab 05:28 tgl Zug RJX368*")
          << indent + QStringLiteral("Ötztal an 10:10")
          << indent + QStringLiteral("Ötztal ab 10:35 tgl Bus 320")
          << indent + QStringLiteral("Sölden an 11:40")
          << indent + QStringLiteral("Fahrzeit: 6 Std 12 Min. Alle Kurse täglich")
          << CopyHintLines();
    return lines;
  }
  // An imported set: what it is, for which days and where it comes from.
  lines << QStringLiteral("Fahrplan: ") + DatasetDisplayName(data, file);
  if (!data.calendar.Empty()) {
    lines << QStringLiteral("Fahrplandaten gültig vom %1 bis %2")
                 .arg(GermanDate(data.calendar.firstDay), GermanDate(*lastDay));
  } else if (!validity.isEmpty()) {
    lines << QStringLiteral("Fahrplandaten gültig ") + validity;
  }
  if (!warning.isEmpty()) lines << warning;
  lines << QStringLiteral("Quelle: ") + QDir::toNativeSeparators(ShownPath(file));
  for (const std::string& line : SourceLines(data)) lines << QString::fromStdString(line);
  if (data.hutNames.empty()) lines << QStringLiteral("Dieser Fahrplan kennt keine Hütten.");
  lines << UsageLines() << CopyHintLines();
  return lines;
}

TForm1::TForm1(Dataset dataset, SettingsStore settings)
    : TForm1(std::move(dataset), std::move(settings), {}, QString()) {}

TForm1::TForm1(WindowDataset dataset, QString startNotice)
    : TForm1(std::move(dataset.data), SettingsStore::ForDataset(dataset.file), dataset.file,
             std::move(startNotice)) {}

TForm1::TForm1(Dataset dataset, SettingsStore settings, std::filesystem::path file,
               QString startNotice)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      planner_(std::move(dataset), QLocale::system().decimalPoint().toStdString()),
      settingsStore_(std::move(settings)),
      datasetFile_(std::move(file)),
      startNotice_(std::move(startNotice)) {
  InstallFontSubstitutes();
  setWindowTitle(QStringLiteral("Pendlix"));
  setObjectName(QStringLiteral("Form1"));
  move(22, 58);
  resize(1042, 952);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
  setPalette(pal);
  setAutoFillBackground(true);
  // Every font loaded costs a font match and its glyphs, so the controls are
  // created at the scale the window will most likely be shown at
  // (FitToScreen's on this screen) and load only the fonts they are painted
  // with, not the design's as well.
  const QScreen* screenNow = screen();
  const double startScale =
      screenNow != nullptr ? ScaleToFit(RoomOn(screenNow->availableGeometry())) : 1.0;
  SetWindowFont(startScale);
  toolkit::ScaleControlParts(startScale);
  setMinimumSize(static_cast<int>(std::ceil(kDesignWidth * kMinimumScale)),
                 static_cast<int>(std::ceil(kDesignHeight * kMinimumScale)));
  CreateControls();
  NameControls();
  for (QObject* child : children()) {
    if (auto* w = qobject_cast<QWidget*>(child)) scaler_.Remember(w);
  }
  for (QWidget* w : was->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) scaler_.Remember(w);
  // The result box lays out its text whenever it is given it or a font: given
  // its font by the scaling, and its text after that, it does so once, in the
  // font it is shown in.
  scaler_.SetDesignFont(msg, PixelFont("MS Sans Serif", 26, false));
  scaler_.Apply(startScale);
  msg->SetLines(InitialResultLines(planner_.Data(), datasetFile_, toolkit::Today()));
  rightPanel_ = {StaticText1, StaticText2, StaticTextWeb, StaticText3, StaticText4, Label6};
  gehzeit = new TCheckBox(QStringLiteral("Gehzeit anzeigen"), this);
  gehzeit->setObjectName(QStringLiteral("gehzeit"));
  gehzeit->setGeometry(kPanelOptionSlot);
  AddToRightPanel(gehzeit);
  ankunft = new TCheckBox(QStringLiteral("Ankunft"), this);
  ankunft->setObjectName(QStringLiteral("ankunft"));
  ankunft->setGeometry(kPanelArriveSlot);
  ankunft->setToolTip(QStringLiteral(
      "Ankunft bis: die Verbindung, die am spätesten abfährt und rechtzeitig ankommt; "
      "bei »nur zur Hütte« der Rückweg von der Hütte zum Startort"));
  AddToRightPanel(ankunft);
  LabelReserve = new TLabel(QStringLiteral("Reserve"), this);
  LabelReserve->setObjectName(QStringLiteral("LabelReserve"));
  LabelReserve->setGeometry(kPanelReserveLabel);
  reserve = new TSpinEdit(0, kMaxStationReserve.v, this);
  reserve->setObjectName(QStringLiteral("reserve"));
  reserve->setGeometry(kPanelReserveSlot);
  reserve->setSuffix(QStringLiteral(" Min"));
  reserve->setValue(kDefaultStationReserve.v);
  reserve->setToolTip(QStringLiteral(
      "Rückweg: so viele Minuten vor der Abfahrt an der Haltestelle sein"));
  LabelReserve->setBuddy(reserve);
  AddToRightPanel(LabelReserve);
  AddToRightPanel(reserve);
  CreateDatasetControls();
  SetTabOrder();
  BindEvents();
  Ortvon->setFocus(Qt::OtherFocusReason);
  options_ = LoadWindowOptions(WindowOptionsPath(), &optionsProblem_);
  ShowDataset();
  FormCreate();
  built_ = true;
}

void TForm1::CreateDatasetControls() {
  LabelReisetag = new TLabel(QStringLiteral("Reisetag"), this);
  LabelReisetag->setObjectName(QStringLiteral("LabelReisetag"));
  LabelReisetag->setGeometry(kTravelDayLabel);
  Reisetag = new TDateEdit(this);
  Reisetag->setObjectName(QStringLiteral("Reisetag"));
  Reisetag->setGeometry(kTravelDayField);
  Reisetag->setToolTip(QStringLiteral("Suchen, nächste Abfahrt und <F6> gelten für diesen Tag"));
  LabelReisetag->setBuddy(Reisetag);
  Wochentag = new TLabel(QString(), this);
  Wochentag->setObjectName(QStringLiteral("Wochentag"));
  Wochentag->setGeometry(kTravelDayWeekday);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelReisetag, Reisetag, Wochentag}) {
    scaler_.Remember(w);
  }
  oeffnen = new TButton(QStringLiteral("Fahrplan öffnen …"), this);
  oeffnen->setObjectName(QStringLiteral("oeffnen"));
  oeffnen->setGeometry(kPanelButtonSlot);
  oeffnen->setToolTip(QStringLiteral("Einen anderen Fahrplan öffnen (Strg+O)"));
  AddToRightPanel(oeffnen);
  importieren = new TButton(QStringLiteral("Daten importieren …"), this);
  importieren->setObjectName(QStringLiteral("importieren"));
  importieren->setGeometry(kPanelImportSlot);
  importieren->setToolTip(
      QStringLiteral("Einen Datensatz aus GTFS-Fahrplänen und einer Karte erstellen"));
  AddToRightPanel(importieren);
  FahrplanOeffnen = new QAction(QStringLiteral("Fahrplan öffnen …"), this);
  FahrplanOeffnen->setObjectName(QStringLiteral("FahrplanOeffnen"));
  FahrplanOeffnen->setShortcut(QKeySequence::Open);
  FahrplanOeffnen->setShortcutContext(Qt::WindowShortcut);
  addAction(FahrplanOeffnen);
  msg->AddContextAction(FahrplanOeffnen);
  EingebautOeffnen = new QAction(QStringLiteral("Eingebauten Fahrplan öffnen"), this);
  EingebautOeffnen->setObjectName(QStringLiteral("EingebautOeffnen"));
  msg->AddContextAction(EingebautOeffnen);
  GpxSpeichern = new QAction(QStringLiteral("Weg als GPX speichern …"), this);
  GpxSpeichern->setObjectName(QStringLiteral("GpxSpeichern"));
  GpxSpeichern->setEnabled(false);
  msg->AddContextAction(GpxSpeichern);
}

void TForm1::CreateControls() {
  const QFont labelBold = PixelFont("MS Sans Serif", 32, true);
  const QFont labelRegular = PixelFont("MS Sans Serif", 32, false);
  const QString stationHint = QStringLiteral("<F6> Ab-Liste");

  Label4 = Place(new TLabel(QStringLiteral("Startort:"), this), 16, 16, 125, 37);
  Label4->setFont(labelBold);
  Ortvon = Place(new TComboBox(this), 164, 16, 274, 34, stationHint);
  Ortvon->AssignItems(ToQStrings(planner_.Data().stationNames));
  cvb = Place(new TBitBtn(this), 448, 32, 66, 66, QStringLiteral("Tausche Start-Ziel"));
  cvb->setIcon(QIcon(SwapPicture()));
  cvb->setIconSize(QSize(26, 25));
  Label5 = Place(new TLabel(QStringLiteral("Zielort  :"), this), 16, 80, 127, 37);
  Label5->setFont(labelBold);
  Ortbis = Place(new TComboBox(this), 160, 80, 274, 34, stationHint);

  was = Place(new TGroupBox(this), 16, 122, 498, 88);
  alleorte =
      Place(new TRadioButton(QStringLiteral("alle Zielorte anzeigen"), was), 16, 16, 306, 34);
  nurzur = Place(new TRadioButton(QStringLiteral("nur zur Hütte"), was), 16, 48, 178, 34);
  // Lies over the lower right of the group, so it is created after it.
  huette = Place(new TComboBox(this), 210, 170, 306, 34);
  huette->AssignItems(ToQStrings(planner_.Data().hutNames));

  Label1 = Place(new TLabel(QStringLiteral("Abfahrt"), this), 16, 224, 113, 37);
  Label1->setFont(labelBold);
  Label9 = Place(new TLabel(QStringLiteral("zwischen"), this), 160, 224, 131, 37);
  Label9->setFont(labelRegular);
  Zeit =
      Place(new TMaskEdit(this), 304, 224, 66, 34, QStringLiteral("Doppelklick setzt auf 00:00"));
  Zeit->SetText(QStringLiteral("0000"));
  Label3 = Place(new TLabel(QStringLiteral("und"), this), 384, 224, 54, 37);
  Label3->setFont(labelRegular);
  Zeitbis =
      Place(new TMaskEdit(this), 448, 224, 66, 34, QStringLiteral("Doppelklick setzt auf 24:00"));
  Zeitbis->SetText(QStringLiteral("2400"));

  schnell = Place(new TCheckBox(QStringLiteral("den schnellsten suchen"), this), 16, 272, 274, 34,
                  QStringLiteral("... statt dem ersten!"));
  anext = Place(new TCheckBox(QStringLiteral("nächste Abfahrt"), this), 304, 272, 210, 34);
  uebernacht = Place(new TCheckBox(QStringLiteral("warten über Mitternacht"), this), 16, 320, 290,
                     34, QStringLiteral("Suche wird exakter, dauert aber länger!"));
  cnext = Place(new TCheckBox(QStringLiteral("\"nicht tgl\"-Kurs streichen"), this), 304, 320, 274,
                34, QStringLiteral("bei der nächsten Suche scheint dieser dann nicht auf!"));

  Button2 = Place(new TButton(QStringLiteral("Suchen"), this), 16, 368, 258, 74);
  Button2->setFont(PixelFont("Arial", 64, true));
  QPalette red = Button2->palette();
  red.setColor(QPalette::ButtonText, Qt::red);
  Button2->setPalette(red);
  Button1 = Place(new TButton(QStringLiteral("Beenden"), this), 304, 368, 274, 74);
  Button1->setFont(PixelFont("Arial", 64, false));
  toolkit::MarkAsWindowExit(Button1);

  msg = Place(new TMemo(this), 0, 443, 1042, 498,
              QStringLiteral("Mit der rechten Maustaste können Sie in die Zwischenablage "
                             "kopieren!"));

  StaticText1 = Place(new TStaticText(QStringLiteral("Routenplaner zu"), this), 704, 16, 208, 34);
  StaticText1->setFont(PixelFont("Arial", 26, true));
  StaticText2 = Place(new TStaticText(QStringLiteral("Pendlix Alpin"), this), 640, 56, 349, 49);
  StaticText2->setFont(PixelFont("Arial", 38, true));
  StaticTextWeb =
      Place(new TStaticText(QStringLiteral("pendlix.example"), this), 702, 120, 198, 34);
  StaticTextWeb->setFont(PixelFont("Arial", 26, true));
  StaticText3 = Place(new TStaticText(QStringLiteral("Info zu Österreichs Bergwelt"), this), 660,
                      172, 294, 30);
  StaticText3->setFont(PixelFont("Arial", 22, true));
  StaticText4 =
      Place(new TStaticText(QStringLiteral("info@pendlix.example"), this), 702, 220, 199, 30);
  StaticText4->setFont(PixelFont("Arial", 22, true));
  for (TStaticText* t : {StaticTextWeb, StaticText4}) {
    QPalette p = t->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    t->setPalette(p);
  }
  Label6 = Place(new TLabel(QStringLiteral("Version 2025.08.13."), this), 711, 262, 197, 26);
  Label6->setFont(PixelFont("Arial", 22, true));
  Label6->setAttribute(Qt::WA_TranslucentBackground);

  // Hidden controls: created, never shown.
  OrtTest = Place(new TButton(QStringLiteral("Ort"), this), 528, 176, 66, 50);
  OrtTest->setFont(PixelFont("Arial", 26, false));
  OrtF1 = Place(new TEdit(QStringLiteral("60"), this), 544, 224, 50, 34);
  test = Place(new TButton(QStringLiteral("VM"), this), 528, 80, 82, 50);
  test->setFont(PixelFont("Arial", 26, false));
  Button3 = Place(new TButton(QStringLiteral("Hilfe"), this), 528, 32, 82, 42);
  Button3->setFont(PixelFont("Arial", 64, false));
  sprache = Place(new TButton(QStringLiteral("English"), this), 528, 0, 82, 34);
  sprache->setFont(PixelFont("MS Sans Serif", 22, true));
  logfile = Place(new TCheckBox(QStringLiteral("log-file, skip"), this), 528, 96, 162, 34);
  skip = Place(new TEdit(QStringLiteral("0"), this), 576, 16, 66, 34);
  VM1 = Place(new TEdit(QStringLiteral("60"), this), 544, 128, 50, 34);
  algo = Place(new TEdit(QStringLiteral("2"), this), 592, 144, 34, 34);
  Label7 = Place(new TLabel(QStringLiteral("Algo"), this), 848, 640, 65, 37);
  Label7->setFont(labelRegular);
  for (QWidget* w : std::initializer_list<QWidget*>{OrtTest, OrtF1, test, Button3, sprache, logfile,
                                                    skip, VM1, algo, Label7}) {
    w->hide();
  }
}

void TForm1::WidenLabelsToText() {
  // Labels, static texts, check boxes, radio buttons and number fields size
  // themselves to their text: the given width is a minimum, so that the
  // substitute fonts (whose widths do not scale evenly with their size) never
  // cut a text off. One that would then reach past the window's edge moves
  // back inside.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
        !qobject_cast<QSpinBox*>(w)) {
      continue;
    }
    if (qobject_cast<QPushButton*>(w)) continue;  // buttons keep the design's size
    const int needed = w->sizeHint().width();
    if (needed <= w->width()) continue;
    w->resize(needed, w->height());
    const int room = w->parentWidget()->width() - (w->x() + needed);
    if (room < 0) w->move(std::max(0, w->x() + room), w->y());
  }
}

void TForm1::NameControls() {
  const std::pair<QWidget*, const char*> named[] = {
      {Label4, "Label4"},       {Ortvon, "Ortvon"},         {cvb, "cvb"},
      {Label5, "Label5"},       {Ortbis, "Ortbis"},         {was, "was"},
      {alleorte, "alleorte"},   {nurzur, "nurzur"},         {huette, "huette"},
      {Label1, "Label1"},       {Label9, "Label9"},         {Zeit, "Zeit"},
      {Label3, "Label3"},       {Zeitbis, "Zeitbis"},       {schnell, "schnell"},
      {anext, "anext"},         {uebernacht, "uebernacht"}, {cnext, "cnext"},
      {Button2, "Button2"},     {Button1, "Button1"},       {msg, "msg"},
      {StaticText1, "StaticText1"}, {StaticText2, "StaticText2"},
      {StaticTextWeb, "StaticTextWeb"}, {StaticText3, "StaticText3"},
      {StaticText4, "StaticText4"}, {Label6, "Label6"},     {OrtTest, "OrtTest"},
      {OrtF1, "OrtF1"},         {test, "test"},             {Button3, "Button3"},
      {sprache, "sprache"},     {logfile, "logfile"},       {skip, "skip"},
      {VM1, "VM1"},             {algo, "algo"},             {Label7, "Label7"},
  };
  for (const auto& [w, name] : named) w->setObjectName(QLatin1String(name));
}

// ---- Size and scale ---------------------------------------------------------

QRect FittedGeometry(const QRect& available) {
  const double s = ScaleToFit(RoomOn(available));
  const QSize size(static_cast<int>(std::lround(kDesignWidth * s)),
                   static_cast<int>(std::lround(kDesignHeight * s)));
  // The design's place on the screen, scaled, moved in where the frame
  // would leave the area.
  const QSize frame = size + QSize(kFrameAllowance.left() + kFrameAllowance.right(),
                                  kFrameAllowance.top() + kFrameAllowance.bottom());
  QPoint at = available.topLeft() + QPoint(static_cast<int>(std::lround(22 * s)),
                                           static_cast<int>(std::lround(58 * s)));
  at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - frame.width())));
  at.setY(std::max(available.top(), std::min(at.y(), available.bottom() + 1 - frame.height())));
  return {at, size};
}

void TForm1::FitToScreen(const QRect& available) {
  const QRect fitted = FittedGeometry(available);
  resize(fitted.size());
  move(fitted.topLeft());
  Relayout();
}

void TForm1::FitToScreen() {
  if (const QScreen* s = screen()) FitToScreen(s->availableGeometry());
}

void TForm1::AddToRightPanel(QWidget* control) {
  scaler_.Remember(control);
  rightPanel_.push_back(control);
  Relayout();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  // The resize events of a window being shown come before it is visible.
  Relayout();
  // The start-up sequence belongs to the window's first activation, which is
  // its first showing. Run here, before the first paint, the window opens
  // with the choices of the last run instead of changing them in view, and a
  // window manager that holds back the activation of a new window (focus
  // stealing prevention) does not hold back the start-up as well. Message
  // boxes and other programs give the activation back later without it.
  if (!activated_) {
    activated_ = true;
    toolkit::Guard(this, [this] { FormActivate(); });
  }
}

void TForm1::SetWindowFont(double scale) {
  const QFont font = WindowFont(scale);
  // A line edit lays out its first text in the application's font before it
  // takes its own, and windows of their own, such as the file dialog, keep
  // the application's. The form's font as the application's loads no font
  // besides and keeps those windows in the program's font.
  if (QApplication::font() != font) QApplication::setFont(font);
  // Controls without a font of their own and message boxes take it from here.
  setFont(font);
}

void TForm1::Relayout() {
  // A layout sets the font of every control and measures every label's text
  // in it, which loads the fonts of that size. So it waits until the window
  // is built and shown (showEvent), and is done for the size it is shown at,
  // not for each size set on the way there.
  if (!built_ || !isVisible()) return;
  const double s = ScaleToFit(size());
  scale_ = s;
  SetWindowFont(s);
  toolkit::ScaleControlParts(s);
  scaler_.Apply(s);
  WidenLabelsToText();
  // A window wider than its proportions: the panel stays centred in the room
  // beside the inputs.
  const int dx = (width() - static_cast<int>(std::lround(kDesignWidth * s))) / 2;
  for (QWidget* w : rightPanel_) w->move(w->x() + dx, w->y());
  // A window taller than its proportions: the result box takes the height.
  const QRect box = ScaledRect(kResultBox, s);
  const int margin = static_cast<int>(std::lround(kResultBoxMargin * s));
  msg->setGeometry(0, box.top(), width(), std::max(box.height(), height() - box.top() - margin));
  const QSize picture(static_cast<int>(std::lround(kSwapPicture.width() * s)),
                      static_cast<int>(std::lround(kSwapPicture.height() * s)));
  if (cvb->iconSize() != picture) {
    cvb->setIconSize(picture);
    cvb->setIcon(QIcon(SwapPicture().scaled(picture, Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation)));
  }
}

void TForm1::SetTabOrder() {
  const QWidget* order[] = {Ortvon,  Ortbis,     Zeit,  Zeitbis,  Reisetag, Button2, huette,
                            schnell, uebernacht, anext, cnext,    gehzeit,  ankunft, reserve,
                            importieren, oeffnen, msg,   Button1, cvb,      alleorte, nurzur};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
  }
}

void TForm1::BindEvents() {
  Button2->OnClick = [this] { runClick(); };
  ankunft->OnClick = [this] { ankunftClick(); };
  Button1->OnClick = [this] { Button1Click(); };
  cvb->OnClick = [this] { cvbClick(); };
  Ortvon->OnKeyDown = [this](std::uint16_t& key) { OrtvonKeyDown(key); };
  Ortbis->OnKeyDown = [this](std::uint16_t& key) { OrtbisKeyDown(key); };
  const auto change = [this] { ZeitChange(); };
  Ortvon->OnChange = change;
  Ortbis->OnChange = change;
  Zeit->OnChange = change;
  Zeitbis->OnChange = change;
  Reisetag->OnChange = [this] {
    ShowWeekday();
    ZeitChange();  // "nächste Abfahrt" continues on the day it was shown for
  };
  schnell->OnClick = change;
  uebernacht->OnClick = change;
  Zeit->OnDblClick = [this] { ZeitDblClick(); };
  Zeit->OnExit = [this] { ZeitExit(); };
  Zeitbis->OnDblClick = [this] { ZeitbisDblClick(); };
  Zeitbis->OnExit = [this] { ZeitbisExit(); };
  alleorte->OnClick = [this] { alleorteClick(); };
  nurzur->OnEnter = [this] { nurzurClick(); };
  huette->OnEnter = [this] { huetteEnter(); };
  OrtTest->OnClick = [this] { OrtTestClick(); };
  test->OnClick = [this] { testClick(); };
  Button3->OnClick = [this] { Button3Click(); };
  sprache->OnClick = [this] { spracheClick(); };
  oeffnen->OnClick = [this] { oeffnenClick(); };
  importieren->OnClick = [this] { importierenClick(); };
  QObject::connect(FahrplanOeffnen, &QAction::triggered, this,
                   [this] { toolkit::Guard(this, [this] { oeffnenClick(); }); });
  QObject::connect(EingebautOeffnen, &QAction::triggered, this,
                   [this] { toolkit::Guard(this, [this] { OpenBuiltinDataset(); }); });
  QObject::connect(GpxSpeichern, &QAction::triggered, this,
                   [this] { toolkit::Guard(this, [this] { GpxSpeichernClick(); }); });
}

// ---- Window events -------------------------------------------------------

void TForm1::FormCreate() {
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive) AppActivate();
                   });
}

void TForm1::FormActivate() {
  if (!startNotice_.isEmpty()) {
    // Shown once the window is up, after this handler.
    QMetaObject::invokeMethod(
        this, [this, text = std::exchange(startNotice_, QString())] {
          toolkit::ShowInformation(this, text);
        },
        Qt::QueuedConnection);
  }
  if (!optionsProblem_.isEmpty()) {
    // Said once; the close writes a good file in its place.
    QMetaObject::invokeMethod(
        this,
        [this, text = std::exchange(optionsProblem_, QString())] {
          toolkit::ShowError(this, text);
        },
        Qt::QueuedConnection);
  }
  planner_.InitialiseSearchTables();
  alleorte->SetChecked(true);
  RestoreChoices();
  gehzeit->SetChecked(options_.showWalkTime);
  reserve->SetValue(options_.stationReserve.v);
}

void TForm1::RestoreChoices() {
  settingsStore_.Load(settings_);
  Ortvon->SetItemIndex(settings_.startIndex);
  Ortbis->SetItemIndex(settings_.destinationIndex);
  Zeit->SetText(QString::asprintf("%.4d", settings_.fromTime));
  Zeitbis->SetText(QString::number(settings_.toTime));
  huette->SetItemIndex(settings_.hutIndex);
}

void TForm1::FormClose() {
  SaveChoices();
  options_.showWalkTime = gehzeit->Checked();
  options_.stationReserve = Minutes{reserve->Value()};
  options_.datasetFile = datasetFile_;
  if (!planner_.Data().calendar.Empty()) options_.travelDay = Reisetag->Day();
  // The window's options are a convenience: a file that cannot take them is
  // reported, but it never keeps the window open.
  toolkit::Guard(this, [this] { SaveWindowOptions(options_, WindowOptionsPath()); });
}

void TForm1::SaveChoices() {
  settings_.marker = kSettingsMarker;
  settings_.startIndex = Ortvon->ItemIndex();
  alleorte->SetChecked(true);
  settings_.destinationIndex = Ortbis->ItemIndex();
  // A time the user is still typing is no choice yet: the last complete one
  // is kept, so that the window closes whatever the fields hold.
  settings_.fromTime = Zeit->LastCompleteNumber().value_or(settings_.fromTime);
  settings_.toTime = Zeitbis->LastCompleteNumber().value_or(settings_.toTime);
  settings_.hutIndex = huette->ItemIndex();
  settingsStore_.Save(settings_);
}

void TForm1::ShowDataset() {
  const Dataset& shown = planner_.Data();
  const QString name = DatasetDisplayName(shown, datasetFile_);
  setWindowTitle(name.isEmpty() ? QStringLiteral("Pendlix") : QStringLiteral("Pendlix – ") + name);
  const CourseCalendar& calendar = shown.calendar;
  EingebautOeffnen->setEnabled(!datasetFile_.empty());
  GpxSpeichern->setVisible(HasWalkGeometry(shown));
  GpxSpeichern->setEnabled(planner_.LastWalk() != nullptr);
  // Without huts there is nothing to walk to.
  const bool huts = !shown.hutNames.empty();
  for (QWidget* w : std::initializer_list<QWidget*>{nurzur, huette, gehzeit}) w->setEnabled(huts);
  const bool dated = !calendar.Empty();
  LabelReisetag->setVisible(dated);
  Reisetag->setVisible(dated);
  Wochentag->setVisible(dated);
  if (!dated) return;
  const DayNumber first = calendar.firstDay;
  const DayNumber last = calendar.LastDay();
  const auto inside = [&](DayNumber day) { return day >= first && day <= last; };
  // The day chosen last while it is still to come, else today, else the first
  // day the data set knows. A day gone by is no plan any more; when the data
  // lie wholly in the past, the day chosen last among them still is.
  const DayNumber today = toolkit::Today();
  const std::optional<DayNumber> chosen = options_.travelDay;
  DayNumber day = first;
  if (inside(today)) {
    day = chosen && inside(*chosen) && *chosen >= today ? *chosen : today;
  } else if (chosen && inside(*chosen)) {
    day = *chosen;
  }
  Reisetag->SetDayRange(first, last);
  Reisetag->SetDay(day);
  ShowWeekday();
}

void TForm1::ShowWeekday() {
  Wochentag->setText(FromUtf8(GermanWeekdayName(Reisetag->Day())));
}

void TForm1::AppActivate() {
  if (isMinimized()) showNormal();
}

void TForm1::BringToFront() {
  AppActivate();
  raise();
  activateWindow();
}

void TForm1::LaterStart(const std::filesystem::path& dataFile) {
  BringToFront();
  if (dataFile.empty()) return;
  // As "Fahrplan öffnen …" opens it: a set that cannot be opened is reported
  // and the present one stays.
  toolkit::Guard(this, [this, &dataFile] { OpenDatasetFile(dataFile); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (toolkit::Guard(this, [this] { FormClose(); })) {
    event->accept();
  } else {
    event->ignore();  // the inputs could not be saved: the window stays open
  }
}

// ---- Input handlers --------------------------------------------------------

void TForm1::runClick() {
  for (TComboBox* box : {Ortvon, Ortbis}) {
    if (!ReportUnknownName(*box)) return;
  }
  const int firstNew = msg->LineCount();
  planner_.Submit(Request(), sink_);
  GpxSpeichern->setEnabled(planner_.LastWalk() != nullptr);
  ShowNewLines(firstNew, false);
}

void TForm1::ShowNewLines(int firstNew, bool fromTheTop) {
  if (msg->LineCount() <= firstNew) return;  // nothing was added
  // The box shows its end after every addition; a block taller than the view
  // is read from its first line on.
  if (fromTheTop || msg->TopLine() > firstNew) msg->ShowFromLine(firstNew);
}

bool TForm1::ReportUnknownName(const TComboBox& box) {
  const QString typed = box.Text().trimmed();
  if (box.ItemIndex() >= 0 || typed.isEmpty()) return true;  // the search checks the rest
  std::vector<std::string> names;
  for (const QString& item : box.Items()) names.push_back(item.toStdString());
  QStringList close;
  // Nothing close: still the nearest few, so the user sees how names are spelt.
  for (std::size_t i :
       ClosestNames(names, typed.toStdString(), kCloseNamesOffered, kCloseNamesOffered)) {
    close << FromUtf8(names[i]);
  }
  QString text = QStringLiteral("Unbekannter Ort „%1“.").arg(typed);
  if (!close.isEmpty())
    text += QStringLiteral(" Ähnliche Namen: ") + close.join(QStringLiteral(", "));
  toolkit::ShowInformation(this, text);
  return false;
}

void TForm1::ankunftClick() {
  const bool arrive = ankunft->Checked();
  Label1->setText(arrive ? QStringLiteral("Ankunft") : QStringLiteral("Abfahrt"));
  Label9->setText(arrive ? QStringLiteral("bis") : QStringLiteral("zwischen"));
  for (QWidget* w : std::initializer_list<QWidget*>{Label3, Zeitbis, schnell, anext}) {
    w->setEnabled(!arrive);
  }
}

void TForm1::Button1Click() {
  close();
}

void TForm1::cvbClick() {
  const int start = Ortvon->ItemIndex();
  const QString destination = Ortbis->ItemText(Ortbis->ItemIndex());
  Ortvon->SetItemIndex(Ortvon->IndexOf(destination));
  alleorte->SetChecked(true);  // the destination box holds the start box's list from here on
  Ortbis->SetItemIndex(start);
  anext->SetChecked(false);
  cnext->SetChecked(false);
}

void TForm1::SetTimeExitRule(TMaskEdit* field) {
  // Hours and minutes get no test of their own; only a time past 24:00 resets
  // the whole window.
  if (field->Number() > 2400) {
    Zeit->SetText(QStringLiteral("0000"));
    Zeitbis->SetText(QStringLiteral("2400"));
  }
}

void TForm1::ZeitExit() {
  SetTimeExitRule(Zeit);
}

void TForm1::ZeitbisExit() {
  SetTimeExitRule(Zeitbis);
}

void TForm1::ZeitDblClick() {
  Zeit->SetText(QStringLiteral("0000"));
}

void TForm1::ZeitbisDblClick() {
  Zeitbis->SetText(QStringLiteral("2400"));
}

void TForm1::ZeitChange() {
  anext->SetChecked(false);
  cnext->SetChecked(false);
}

void TForm1::OrtvonKeyDown(std::uint16_t& key) {
  if (key == toolkit::kKeyEnter) {
    key = toolkit::kKeyTab;
    return;
  }
  StationBoxKey(StationBox::Start, key);
}

void TForm1::OrtbisKeyDown(std::uint16_t& key) {
  StationBoxKey(StationBox::Destination, key);
}

void TForm1::StationBoxKey(StationBox box, std::uint16_t key) {
  if (key != toolkit::kKeyF6) {
    planner_.StationBoxKeyPressed(Request(), box);
    return;
  }
  const int firstNew = msg->LineCount();
  planner_.DepartureBoard(Request(), box, sink_);
  ShowNewLines(firstNew, true);  // a board is read from its heading on
}

void TForm1::oeffnenClick() {
  const QString folder =
      datasetFile_.empty() ? QDir::homePath() : ShownPath(datasetFile_.parent_path());
  const QString chosen = toolkit::AskFileToOpen(
      this, QStringLiteral("Fahrplan öffnen"), folder,
      {QStringLiteral("Fahrpläne (*.pdx stations.tsv)"), QStringLiteral("Alle Dateien (*)")});
  if (chosen.isEmpty()) return;
  OpenDatasetFile(DatasetPathOfChosenFile(chosen));
}

void TForm1::importierenClick() {
  auto* dialog =
      new ImportDialog(this, [this](const std::filesystem::path& file) { OpenDatasetFile(file); });
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

void TForm1::GpxSpeichernClick() {
  const GpxWalk* walk = planner_.LastWalk();
  if (walk == nullptr) return;
  // The walk's name as the proposed file name, without the characters that
  // some file systems refuse.
  QString name = FromUtf8(walk->name);
  for (QChar& c : name) {
    if (QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  }
  const QString chosen = toolkit::AskFileToSave(
      this, QStringLiteral("Weg als GPX speichern"), QDir::home().filePath(name + QStringLiteral(".gpx")),
      {QStringLiteral("GPX-Tracks (*.gpx)"), QStringLiteral("Alle Dateien (*)")}, QStringLiteral("gpx"));
  if (chosen.isEmpty()) return;
  WriteGpxFile(std::filesystem::path(chosen.toStdString()), *walk);
}

void TForm1::OpenDatasetFile(const std::filesystem::path& file) {
  SwitchDataset(LoadWindowDataset(file));
}

void TForm1::OpenBuiltinDataset() {
  SwitchDataset(WindowDataset{LoadBuiltinDataset(), {}});
}

void TForm1::SwitchDataset(WindowDataset next) {
  SaveChoices();  // the choices made with the set being left; this selects "alle Zielorte anzeigen"
  const std::int32_t fromTime = settings_.fromTime;
  const std::int32_t toTime = settings_.toTime;
  planner_.Open(std::move(next.data));
  datasetFile_ = next.file;
  settingsStore_ = SettingsStore::ForDataset(datasetFile_);
  Ortvon->AssignItems(ToQStrings(planner_.Data().stationNames));
  huette->AssignItems(ToQStrings(planner_.Data().hutNames));
  alleorteClick();  // the destination box gets the new station list
  ShowDataset();
  msg->AppendBlock(InitialResultLines(planner_.Data(), datasetFile_, toolkit::Today())
                       .join(QStringLiteral("\r\n")));
  // A set opened for the first time starts at the first items of its lists
  // and keeps the time window.
  settings_ = SettingsRecord{};
  settings_.fromTime = fromTime;
  settings_.toTime = toTime;
  RestoreChoices();
}

void TForm1::OrtTestClick() {
  const int n = StrToInt(OrtF1->Text());
  // Numbers outside the station table name no place, like 0xFFFF.
  const Dataset& dataset = planner_.Data();
  const bool inTable = n >= 0 && static_cast<std::size_t>(n) < dataset.stations.size();
  const StationNo station = inTable ? StationNo{static_cast<std::uint32_t>(n)} : kStationOutsideTable;
  msg->AppendLine(OrtF1->Text() + QLatin1Char(' ') +
                  QString::fromStdString(StationName(dataset, station)));
}

// ---- Destination list modes ----------------------------------------------

void TForm1::alleorteClick() {
  anext->SetChecked(false);
  cnext->SetChecked(false);
  const int selected = Ortbis->ItemIndex();
  const int i = selected >= 0 ? Ortvon->IndexOf(Ortbis->ItemText(selected)) : 0;
  Ortbis->AssignItems(Ortvon->Items());
  Ortbis->SetItemIndex(i);
}

void TForm1::huetteEnter() {
  if (!alleorte->Checked()) alleorte->SetChecked(true);
}

void TForm1::nurzurClick() {
  const int hut = huette->ItemIndex();
  if (hut < 0) return;
  const int remembered = Ortbis->ItemIndex();
  const toolkit::Cursor cursor = toolkit::ScreenCursor();
  toolkit::SetScreenCursor(toolkit::Cursor::HourGlass);
  // When nothing is found, the planner's message is shown before the box goes back.
  const HutReach& reach = planner_.FindHutStations(hut, sink_);
  DestinationBox box(*Ortbis);
  FillDestinations(planner_.Data(), reach, box);
  if (reach.Found()) {
    Ortbis->SetItemIndex(
        Ortbis->IndexOf(QString::fromStdString(StationName(planner_.Data(), reach.nearest))));
  } else {
    alleorte->SetChecked(true);
    Ortbis->SetItemIndex(remembered);
    // All stations stay: the click that brought the focus here selects nothing.
    nurzur->CancelSelectionInProgress();
  }
  toolkit::SetScreenCursor(cursor);
}

// ---- What the searches read and write ----------------------------------------

SearchRequest TForm1::Request() const {
  SearchRequest r;
  r.start = Ortvon->ItemIndex();
  r.destination = Ortbis->ItemIndex();
  r.hutMode = nurzur->Checked();
  r.hut = huette->ItemIndex();
  if (r.hutMode) r.destinationName = Ortbis->ItemText(Ortbis->ItemIndex()).toStdString();
  r.from = Clock{static_cast<std::uint16_t>(StrToInt(Zeit->Value()))};
  r.to = Clock{static_cast<std::uint16_t>(StrToInt(Zeitbis->Value()))};
  r.fastest = schnell->Checked();
  r.overnight = uebernacht->Checked();
  r.nextDeparture = anext->Checked();
  r.strikeNonDaily = cnext->Checked();
  r.walkTime = gehzeit->Checked();
  if (!planner_.Data().calendar.Empty()) r.date = Reisetag->Day();
  if (ankunft->Checked()) r.arriveBy = r.from;
  r.stationReserve = Minutes{reserve->Value()};
  return r;
}

StationNo TForm1::DestinationStation() const {
  return planner_.DestinationStation(Request());
}

void TForm1::ResultSink::Line(std::string_view text) {
  form_.msg->AppendLine(FromUtf8(text));
}

void TForm1::ResultSink::Block(std::string_view block) {
  form_.msg->AppendBlock(FromUtf8(block));
}

void TForm1::ResultSink::Message(std::string_view text) {
  toolkit::ShowInformation(&form_, FromUtf8(text));
}

void TForm1::ResultSink::BeginBusy() {
  savedCursor_ = toolkit::ScreenCursor();
  toolkit::SetScreenCursor(toolkit::Cursor::HourGlass);
}

void TForm1::ResultSink::EndBusy() {
  toolkit::SetScreenCursor(savedCursor_);
}

}  // namespace pendlix
