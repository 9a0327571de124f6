// Opening another data set in the window, the one reopened at the next start,
// and the travel date of a data set with a calendar, through user actions.
//
// fixtures/dated is the small data set of the other window tests with a week
// of service days from Monday 2025-06-16 (name "Testtal"): every course runs
// daily except Bus 320 (Ötztal 11:00 to Sölden 11:40), which runs Monday to
// Friday only.
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/file_path.hpp"
#include "app/window_dataset.hpp"
#include "app/window_options.hpp"
#include "data/binary_form.hpp"
#include "data/builtin.hpp"
#include "data/date.hpp"
#include "data/geometry.hpp"
#include "data/text_form.hpp"
#include "search/connection.hpp"
#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

const QString kDated = QStringLiteral(PENDLIX_APP_DATED_FIXTURE);
const QString kDatedTitle = QStringLiteral("Pendlix – Testtal");
const DayNumber kMonday = DayNumberOf({2025, 6, 16});
const DayNumber kSaturday = kMonday + 5;

class DatasetTest : public WindowTest {
 protected:
  void TearDown() override {
    toolkit::SetFileDialogHook({});
    WindowTest::TearDown();
  }

  // Starts the window as the program does: `requested` stands for --data,
  // the built-in set is the fixture of the other window tests.
  TForm1& Start(const QString& requested = QString()) { return Start(PathOfQString(requested)); }
  TForm1& Start(const std::filesystem::path& requested) {
    StartDataset start = ChooseStartDataset(
        requested, LoadWindowOptions(WindowOptionsPath()).datasetFile, [this] { return data_; });
    form_ = std::make_unique<TForm1>(std::move(start.dataset), std::move(start.notice));
    form_->show();
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QCoreApplication::processEvents();  // the start notice comes after the activation
    RememberOpeningText();
    return *form_;
  }

  // The file dialog will return `file`.
  void WillChoose(const QString& file) {
    toolkit::SetFileDialogHook([file] { return file; });
  }

  // `d` in the binary form at `name` in the working directory.
  static QString WriteBinary(const Dataset& d, const QString& name) {
    const std::vector<std::uint8_t> bytes = EncodeBinary(d);
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return QFileInfo(name).absoluteFilePath();
  }

  static Dataset DatedData() { return ReadTextForm(kDated.toStdString()); }

  // `d` with stored paths: station s lies at (47 + s/100, 10), 500 m high,
  // hut k at (47 + k/100, 12), 2000 + k m high; every walk runs straight from
  // where it starts to its hut.
  static Dataset WithPaths(Dataset d) {
    WalkGeometry& g = d.geometry;
    g.stationSites.assign(d.stations.size(), GeoPoint{});
    for (std::uint32_t s = 1; s < d.stations.size(); ++s)
      g.stationSites[s] = GeoPoint::FromDegrees(47 + s / 100.0, 10);
    for (std::uint32_t k = 0; k < d.hutNames.size(); ++k) {
      g.hutSites.push_back({GeoPoint::FromDegrees(47 + k / 100.0, 12),
                            static_cast<std::int16_t>(2000 + k), HutKind::kStaffed, 0});
    }
    std::vector<std::uint32_t> root(d.hutNames.size(), kNone32);
    for (const HutEdge& e : d.hutEdges) {
      const std::uint32_t hut = d.HutOfNode(e.from);
      if (root[hut] == kNone32) {
        root[hut] = static_cast<std::uint32_t>(g.points.size());
        g.points.push_back({g.hutSites[hut].at, g.hutSites[hut].height, kNone32});
      }
      const bool toHut = d.IsHutNode(e.to);
      const HutSite start =
          toHut ? g.hutSites[d.HutOfNode(e.to)] : HutSite{g.stationSites[e.to.v], 500, {}, 0};
      g.walkPaths.push_back({static_cast<std::uint32_t>(g.points.size()), 2});
      g.points.push_back({start.at, start.height, root[hut]});
    }
    return d;
  }

  // Clicks `entry` in the result box's context menu.
  void ClickContextMenuEntry(const QString& entry) {
    TMemo* memo = form_->msg;
    bool clicked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || clicked) return;
      clicked = true;
      for (QAction* a : menu->actions()) {
        if (a->text().startsWith(entry) && a->isEnabled()) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
          return;
        }
      }
      ADD_FAILURE() << "no enabled \"" << entry.toStdString() << "\" in the context menu";
      menu->close();
    });
    poll.start();
    QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(20, 20),
                            memo->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(memo->viewport(), &press);
    QTRY_VERIFY_WITH_TIMEOUT(clicked, 5000);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
  }

  void ExpectDatedSetShown(const QString& file) {
    TForm1& f = *form_;
    EXPECT_EQ(f.windowTitle(), kDatedTitle);
    EXPECT_EQ(f.DatasetFile(), PathOfQString(QFileInfo(file).absoluteFilePath()));
    EXPECT_EQ(f.Ortvon->Count(), 7);
    EXPECT_EQ(f.Ortbis->Items(), f.Ortvon->Items());
    EXPECT_EQ(f.huette->Count(), 4);
    EXPECT_TRUE(f.alleorte->Checked());
    EXPECT_TRUE(f.Reisetag->isVisible());
  }

  void DoubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); }
  void Select(TComboBox* box, const char* name) {
    box->SetItemIndex(box->IndexOf(QString::fromUtf8(name)));
  }
  // Steps the travel date with the arrow keys, as a user does.
  void StepDays(int days) {
    Focus(form_->Reisetag);
    for (int i = 0; i < std::abs(days); ++i) Key(form_->Reisetag, days > 0 ? Qt::Key_Up : Qt::Key_Down);
  }
};

TEST_F(DatasetTest, OpensADataSetByButtonShortcutAndContextMenu) {
  const QString binary = WriteBinary(DatedData(), QStringLiteral("testtal.pdx"));
  struct Way {
    const char* name;
    QString chosen;  // what the file dialog returns
    QString opened;  // the data set file
  };
  const Way ways[] = {
      {"button, text form chosen by its stations.tsv", kDated + QStringLiteral("/stations.tsv"),
       kDated},
      {"Ctrl+O, binary form", binary, binary},
      {"context menu, binary form", binary, binary},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    TForm1& f = Open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pendlix"));
    WillChoose(way.chosen);
    if (way.name[0] == 'b') {
      Click(f.oeffnen);
    } else if (way.name[0] == 'C') {
      QTest::keyClick(f.Ortvon, Qt::Key_O, Qt::ControlModifier);
    } else {
      ClickContextMenuEntry(QStringLiteral("Fahrplan öffnen …"));
    }
    ExpectDatedSetShown(way.opened);
    // The opening text of the new set, with its validity, in view at the end.
    EXPECT_EQ(NewResultLines(),
              InitialResultLines(ReadTextForm(kDated.toStdString()),
                                 PathOfQString(QFileInfo(way.opened).absoluteFilePath()),
                                 toolkit::Today()));
    EXPECT_TRUE(notices_.empty());
    form_.reset();
  }
}

TEST_F(DatasetTest, EverySetKeepsItsOwnChoicesAndPendlixIniStaysTheBuiltInSets) {
  const QString binary = WriteBinary(DatedData(), QStringLiteral("testtal.pdx"));
  TForm1& f = Open();
  Select(f.Ortvon, "Kufstein");
  DoubleClick(f.Zeitbis);  // 24:00
  WillChoose(binary);
  Click(f.oeffnen);
  const QByteArray builtin = ReadSettings();
  EXPECT_EQ(builtin, SettingsBytes({1952, 3, 0, 0, 2400, 0, 0}));
  // First opened: the first items, the time window kept.
  EXPECT_EQ(f.Ortvon->ItemIndex(), 0);
  EXPECT_EQ(f.Zeitbis->Value(), QStringLiteral("2400"));
  Select(f.Ortvon, "Sölden");
  Select(f.Ortbis, "Innsbruck");

  WillChoose(kDated + QStringLiteral("/stations.tsv"));
  Click(f.oeffnen);
  EXPECT_EQ(f.Ortvon->ItemIndex(), 0);
  Select(f.Ortvon, "Abtenau");
  WillChoose(binary);
  Click(f.oeffnen);
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Sölden"));
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Innsbruck"));
  ASSERT_TRUE(CloseWindow());
  // Only the built-in set writes "pendlix.ini", 28 bytes as ever.
  EXPECT_EQ(ReadSettings(), builtin);
  QFile own(SettingsStore::ForDatasetFile(PathOfQString(binary)).Path());
  ASSERT_TRUE(own.open(QIODevice::ReadOnly));
  EXPECT_EQ(own.readAll().size(), 28);
}

// A file name whose bytes are not UTF-8 (here one byte 0xFF) is opened from
// the command line as its bytes, shown with U+FFFD in its place, reopened at
// the next start from window.conf, and keeps a settings file of its own apart
// from a name that differs from it only in such a byte.
TEST_F(DatasetTest, FileNameThatIsNotUtf8) {
  const std::string name = "fahr\xffplan.pdx";
  {
    const std::vector<std::uint8_t> bytes = EncodeBinary(DatedData());
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const std::filesystem::path file = std::filesystem::current_path() / name;
  std::string program = "pendlix", option = "--data", value = file.native();
  char* const argv[] = {program.data(), option.data(), value.data(), nullptr};
  ASSERT_EQ(DataArgument(argv).native(), file.native());

  for (const bool restart : {false, true}) {
    TForm1& f = restart ? Start() : Start(DataArgument(argv));
    EXPECT_EQ(f.DatasetFile().native(), file.native()) << restart;
    EXPECT_EQ(f.windowTitle(), kDatedTitle) << restart;
    EXPECT_TRUE(f.msg->Lines().contains(QStringLiteral("Quelle: ") + QDir::currentPath() +
                                        QStringLiteral("/fahr\uFFFDplan.pdx")))
        << f.msg->Lines().join('\n').toStdString();
    EXPECT_TRUE(notices_.empty()) << restart;
    ASSERT_TRUE(CloseWindow());
  }
  EXPECT_TRUE(QFileInfo::exists(SettingsStore::ForDatasetFile(file).Path()));
  EXPECT_NE(SettingsStore::ForDatasetFile(file).Path(),
            SettingsStore::ForDatasetFile(std::filesystem::current_path() / "fahr\xfeplan.pdx").Path());
}

// --data FILE and --data=FILE, the last one counting, none after "--".
TEST(CommandLine, DataArgumentKeepsTheBytes) {
  const struct {
    std::vector<std::string> args;
    std::string value;
  } cases[] = {
      {{"--data", "a.pdx"}, "a.pdx"},
      {{"--data=b\xfe.pdx"}, "b\xfe.pdx"},
      {{"--data", "a.pdx", "--data=/x/\xff"}, "/x/\xff"},
      {{"--data", "-"}, "-"},
      {{"--", "--data", "a.pdx"}, ""},
      {{"--database=a.pdx"}, ""},
      {{"--data"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words{"pendlix"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    EXPECT_EQ(DataArgument(argv).native(), c.value) << words.size();
  }
}

TEST_F(DatasetTest, BackToTheBuiltInSetThroughTheContextMenu) {
  const QString binary = WriteBinary(DatedData(), QStringLiteral("testtal.pdx"));
  TForm1& f = Open();
  EXPECT_FALSE(f.EingebautOeffnen->isEnabled()) << "the built-in set is shown already";
  Select(f.Ortvon, "Kufstein");
  const int kufstein = f.Ortvon->ItemIndex();
  WillChoose(binary);
  Click(f.oeffnen);
  ExpectDatedSetShown(binary);
  EXPECT_TRUE(f.EingebautOeffnen->isEnabled());

  ClickContextMenuEntry(QStringLiteral("Eingebauten Fahrplan öffnen"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Pendlix"));
  EXPECT_TRUE(f.DatasetFile().empty());
  EXPECT_EQ(f.Ortvon->Count(), static_cast<int>(LoadBuiltinDataset().stationNames.size()));
  EXPECT_EQ(f.Ortvon->ItemIndex(), kufstein) << "the built-in set's choices from pendlix.ini";
  EXPECT_FALSE(f.Reisetag->isVisible());
  EXPECT_FALSE(f.EingebautOeffnen->isEnabled());
  ASSERT_TRUE(CloseWindow());
  // The built-in set was the one open at the close.
  Start();
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Pendlix"));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(DatasetTest, AFileThatIsNoDataSetChangesNothing) {
  QFile junk(QStringLiteral("junk.pdx"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("PDX but not really");
  junk.close();
  struct Case {
    QString file;
    QString says;
  };
  const Case cases[] = {
      {QFileInfo(junk).absoluteFilePath(), QStringLiteral("kann nicht geöffnet werden")},
      {QDir::current().absoluteFilePath(QStringLiteral("nirgends.pdx")),
       QStringLiteral("gibt es nicht")},
  };
  TForm1& f = Open();
  const QStringList lines = f.msg->Lines();
  for (const Case& c : cases) {
    notices_.clear();
    WillChoose(c.file);
    QTest::keyClick(f.Ortvon, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].first, Notice::Error);
    EXPECT_TRUE(notices_[0].second.contains(c.file)) << notices_[0].second.toStdString();
    EXPECT_TRUE(notices_[0].second.contains(c.says)) << notices_[0].second.toStdString();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pendlix"));
    EXPECT_EQ(f.msg->Lines(), lines);
    EXPECT_TRUE(f.DatasetFile().empty());
    EXPECT_TRUE(ReadSettings().isEmpty()) << "nothing saved for a set that was not left";
  }
  // A cancelled dialog does nothing at all.
  notices_.clear();
  WillChoose(QString());
  Click(f.oeffnen);
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(f.msg->Lines(), lines);
}

TEST_F(DatasetTest, CommandLineSetAndTheSetOfTheLastCloseOpenAtStart) {
  const QString binary = WriteBinary(DatedData(), QStringLiteral("testtal.pdx"));
  QFile junk(QStringLiteral("junk.pdx"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("junk");
  junk.close();

  // pendlix --data FILE
  Start(binary);
  ExpectDatedSetShown(binary);
  EXPECT_TRUE(notices_.empty());
  ASSERT_TRUE(CloseWindow());
  // Reopened at the next start without --data.
  Start();
  ExpectDatedSetShown(binary);
  EXPECT_TRUE(notices_.empty());
  ASSERT_TRUE(CloseWindow());

  // A bad --data: said why, the built-in set shown.
  Start(QFileInfo(junk).absoluteFilePath());
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Pendlix"));
  EXPECT_FALSE(form_->Reisetag->isVisible());
  ASSERT_EQ(Count(Notice::Information), 1);
  EXPECT_TRUE(notices_[0].second.contains(QStringLiteral("kann nicht geöffnet werden")));
  EXPECT_TRUE(notices_[0].second.contains(QStringLiteral("eingebauten Fahrplan")));
  EXPECT_EQ(form_->Ortvon->Items().size(), static_cast<qsizetype>(data_.stationNames.size()));
  ASSERT_TRUE(CloseWindow());
  notices_.clear();
  // The built-in set was the one open at the close.
  Start();
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Pendlix"));
  EXPECT_TRUE(notices_.empty());

  // The set of the last close has gone: the built-in set, with a message.
  WillChoose(binary);
  Click(form_->oeffnen);
  ASSERT_TRUE(CloseWindow());
  ASSERT_TRUE(QFile::remove(binary));
  Start();
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Pendlix"));
  ASSERT_EQ(Count(Notice::Information), 1);
  EXPECT_EQ(notices_[0].second,
            QStringLiteral("Den zuletzt geöffneten Fahrplan „%1“ gibt es nicht mehr. Pendlix "
                           "zeigt den eingebauten Fahrplan.")
                .arg(binary));
}

TEST_F(DatasetTest, TravelDateIsUsedBySearchAndBoardAndRemembered) {
  TForm1& f = Start(kDated);
  ASSERT_TRUE(f.Reisetag->isVisible());
  EXPECT_EQ(f.LabelReisetag->text(), QStringLiteral("Reisetag"));
  EXPECT_EQ(f.Reisetag->FirstDay(), kMonday);
  EXPECT_EQ(f.Reisetag->LastDay(), kMonday + 6);
  // Today lies after the imported week: its first day.
  EXPECT_EQ(f.Reisetag->text(), QStringLiteral("16.06.2025"));
  EXPECT_EQ(f.Wochentag->text(), QStringLiteral("Montag"));
  EXPECT_EQ(f.Request().date, kMonday);

  Select(f.Ortvon, "Wien HauptBf");
  Select(f.Ortbis, "Sölden");
  DoubleClick(f.Zeitbis);
  Click(f.Button2);
  // Every block names its day first.
  const QStringList monday{QStringLiteral("Reisetag: Montag, 16.06.2025"),
                           QStringLiteral("Wien HauptBf ab 06:00 Zug RJ1"),
                           QStringLiteral("Ötztal an 10:40"),
                           QStringLiteral("Ötztal ab 11:00 Bus 320"),
                           QStringLiteral("Sölden an 11:40"),
                           QStringLiteral("Fahrzeit: 5 Std 40 Min. Alle Kurse täglich"),
                           QStringLiteral("------")};
  EXPECT_EQ(NewResultLines(), monday);

  // Saturday: Bus 320 does not run, so no connection and no board entry.
  f.anext->SetChecked(true);
  StepDays(5);
  EXPECT_EQ(f.Reisetag->text(), QStringLiteral("21.06.2025"));
  EXPECT_EQ(f.Wochentag->text(), QStringLiteral("Samstag"));
  EXPECT_FALSE(f.anext->Checked()) << "another day is another search";
  Click(f.Button2);
  ASSERT_EQ(Count(Notice::Information), 1);
  EXPECT_EQ(notices_[0].second, QString::fromUtf8(kNoConnectionMessage.data()));
  EXPECT_EQ(NewResultLines(), monday);

  Select(f.Ortvon, "Ötztal");
  Key(f.Ortvon, Qt::Key_F6);
  StepDays(-5);
  Key(f.Ortvon, Qt::Key_F6);
  EXPECT_EQ(
      NewResultLines().mid(monday.size()),
      (QStringList{QStringLiteral("Reisetag: Samstag, 21.06.2025"), QStringLiteral("Ötztal, ab"),
                   QStringLiteral("------"), QStringLiteral("Reisetag: Montag, 16.06.2025"),
                   QStringLiteral("Ötztal, ab"),
                   QStringLiteral("11:00 nach Sölden (11:40) Bus 320"), QStringLiteral("------")}));

  // Remembered beside the window options; the set's settings file keeps its 28 bytes.
  StepDays(2);
  ASSERT_TRUE(CloseWindow());
  EXPECT_EQ(QSettings(WindowOptionsPath(), QSettings::IniFormat).value("window/travelDay"),
            QStringLiteral("2025-06-18"));
  QFile own(SettingsStore::ForDatasetFile(PathOfQString(kDated)).Path());
  ASSERT_TRUE(own.open(QIODevice::ReadOnly));
  EXPECT_EQ(own.readAll().size(), 28);
  Start();
  EXPECT_EQ(form_->Reisetag->text(), QStringLiteral("18.06.2025"));
}

TEST_F(DatasetTest, ATypedDayThatIsNoneOfTheTimetableIsRefusedInPlainGerman) {
  TForm1& f = Start(kDated);
  StepDays(2);
  ASSERT_EQ(f.Reisetag->text(), QStringLiteral("18.06.2025"));
  struct Case {
    const char* typed;
    Qt::Key leaveWith;
    const char* message;
  };
  const Case cases[] = {
      {"31.02.2025", Qt::Key_Tab,
       "„31.02.2025“ ist kein gültiges Datum. Bitte als TT.MM.JJJJ eingeben. "
       "Der Reisetag bleibt der 18.06.2025."},
      {"01.01.2030", Qt::Key_Return,
       "Der 01.01.2030 liegt außerhalb des Fahrplans: er gilt vom 16.06.2025 bis 22.06.2025. "
       "Der Reisetag bleibt der 18.06.2025."},
  };
  for (const Case& c : cases) {
    notices_.clear();
    Focus(f.Reisetag);
    QTest::keyClick(f.Reisetag, Qt::Key_A, Qt::ControlModifier);
    TypeInto(f.Reisetag, QString::fromUtf8(c.typed));
    Key(f.Reisetag, c.leaveWith);
    ASSERT_EQ(Count(Notice::Information), 1) << c.typed << " shows " << f.Reisetag->text().toStdString();
    EXPECT_EQ(notices_[0].second, QString::fromUtf8(c.message));
    EXPECT_EQ(f.Reisetag->text(), QStringLiteral("18.06.2025"));
    EXPECT_EQ(f.Reisetag->Day(), kMonday + 2);
  }
  // A good day is taken as typed; days outside cannot be picked in the calendar.
  notices_.clear();
  Focus(f.Reisetag);
  QTest::keyClick(f.Reisetag, Qt::Key_A, Qt::ControlModifier);
  TypeInto(f.Reisetag, QStringLiteral("20.06.2025"));
  Key(f.Reisetag, Qt::Key_Tab);
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(f.Reisetag->Day(), kMonday + 4);
  EXPECT_EQ(f.Wochentag->text(), QStringLiteral("Freitag"));
  // A click on the field's arrow pops the calendar up.
  QTest::mouseClick(f.Reisetag, Qt::LeftButton, {},
                    QPoint(f.Reisetag->width() - 4, f.Reisetag->height() / 2));
  QCalendarWidget* calendar = f.Reisetag->calendarWidget();
  ASSERT_TRUE(calendar->isVisible());
  calendar->setSelectedDate(QDate(2025, 6, 23));
  EXPECT_EQ(calendar->selectedDate(), QDate(2025, 6, 22));
  EXPECT_NE(calendar->dateTextFormat(QDate(2025, 6, 15)).foreground(),
            calendar->dateTextFormat(QDate(2025, 6, 16)).foreground());
  calendar->window()->close();
}

// An imported set opens with what it is, its days and its source, without
// the built-in set's advice and example; a warning once its days are over.
TEST_F(DatasetTest, OpeningTextTellsTheImportedSetAndWhenItsDaysAreOver) {
  const QString file = WriteBinary(DatedData(), QStringLiteral("testtal.pdx"));
  Start(file);
  const QStringList lines = form_->msg->Lines();
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("Fahrplan: Testtal"));
  EXPECT_EQ(lines[1], QStringLiteral("Fahrplandaten gültig vom 16.06.2025 bis 22.06.2025"));
  // The fixture's week lies in the past.
  EXPECT_TRUE(
      lines[2].startsWith(QStringLiteral("Achtung: Dieser Fahrplan gilt nur bis 22.06.2025, "
                                         "heute ist der ")))
      << lines[2].toStdString();
  EXPECT_EQ(lines[3], QStringLiteral("Quelle: ") + QFileInfo(file).absoluteFilePath());
  for (const QString& line : lines) {
    EXPECT_FALSE(line.contains(QStringLiteral("SCOTTY")) ||
                 line.contains(QStringLiteral("Beispiel")))
        << line.toStdString();
  }
  EXPECT_TRUE(form_->nurzur->isEnabled());

  // Days still to come: no warning. No huts: the hut controls are off.
  Dataset later = DatedData();
  later.calendar.firstDay = toolkit::Today();
  later.hutNames.clear();
  later.hutEdges.clear();
  Start(WriteBinary(later, QStringLiteral("spaeter.pdx")));
  for (const QString& line : form_->msg->Lines()) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("Achtung"))) << line.toStdString();
  }
  EXPECT_FALSE(form_->nurzur->isEnabled());
  EXPECT_FALSE(form_->huette->isEnabled());
  EXPECT_FALSE(form_->gehzeit->isEnabled());
  EXPECT_TRUE(form_->alleorte->isEnabled());
}

TEST_F(DatasetTest, TravelDateStartsTodayWhenTheDataCoverToday) {
  Dataset around = DatedData();
  around.calendar.firstDay = toolkit::Today() - 3;
  const QString file = WriteBinary(around, QStringLiteral("heute.pdx"));
  TForm1& f = Start(file);
  EXPECT_EQ(f.Reisetag->Day(), toolkit::Today());
  EXPECT_EQ(f.Request().date, toolkit::Today());
  // A day remembered outside this set's days does not count, nor one gone
  // by; one still to come does.
  struct Case {
    DayNumber remembered;
    DayNumber shown;
  };
  const DayNumber today = toolkit::Today();
  for (const Case& c : {Case{*ParseIsoDate("2025-06-18"), today}, Case{today - 1, today},
                        Case{today + 2, today + 2}}) {
    ASSERT_TRUE(CloseWindow());
    {
      QSettings options(WindowOptionsPath(), QSettings::IniFormat);
      options.setValue("window/travelDay", QString::fromStdString(FormatIsoDate(c.remembered)));
    }
    Start();
    EXPECT_EQ(form_->Reisetag->Day(), c.shown) << FormatIsoDate(c.remembered);
  }
}

TEST_F(DatasetTest, WithoutACalendarThereIsNoTravelDate) {
  TForm1& f = Open();
  EXPECT_FALSE(f.Reisetag->isVisible());
  EXPECT_FALSE(f.LabelReisetag->isVisible());
  EXPECT_FALSE(f.Request().date.has_value());
  // Tab never stops at the hidden field.
  Focus(f.Zeitbis);
  Key(f.Zeitbis, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.Button2);
}

// Command-line mistakes end the program before any window, with status 2.
TEST(CommandLine, UsageErrorsEndWithStatusTwo) {
  const QStringList cases[] = {{QStringLiteral("--data")},
                               {QStringLiteral("--data=")},
                               {QStringLiteral("tirol.pdx")},
                               {QStringLiteral("--unknown")}};
  for (const QStringList& args : cases) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PENDLIX_EXE), args);
    ASSERT_TRUE(program.waitForFinished(20000)) << args.join(' ').toStdString();
    EXPECT_EQ(program.exitCode(), 2) << args.join(' ').toStdString();
    EXPECT_TRUE(program.readAllStandardError().contains("pendlix: ")) << args.join(' ').toStdString();
  }
}

// On a set with the walks' paths the result box's context menu offers the
// walk that a search in hut mode listed as GPX, through the save dialog; not
// before such a search, not after one without a walk, and not at all on a set
// without paths.
TEST_F(DatasetTest, WalkListedInHutModeIsSavedAsGpx) {
  TForm1& f = Start();
  EXPECT_FALSE(f.GpxSpeichern->isVisible()) << "the set has no paths";
  WillChoose(WriteBinary(WithPaths(DatedData()), QStringLiteral("wege.pdx")));
  Click(f.oeffnen);
  EXPECT_TRUE(f.GpxSpeichern->isVisible());
  EXPECT_FALSE(f.GpxSpeichern->isEnabled()) << "no walk listed yet";

  f.Ortvon->SetItemIndex(f.Ortvon->IndexOf(QStringLiteral("Wien HauptBf")));
  f.Zeitbis->SetText(QStringLiteral("2400"));
  f.huette->SetItemIndex(0);  // Ackerlhütte
  Click(f.nurzur);
  f.Ortbis->SetItemIndex(0);  // Innsbruck: through Gaudeamushütte up to Ackerlhütte
  Click(f.Button2);
  ASSERT_TRUE(NewResultLines().contains(QStringLiteral("Gaudeamushütte, 3,5 km")));
  ASSERT_TRUE(f.GpxSpeichern->isEnabled());

  const QString file = QDir::current().absoluteFilePath(QStringLiteral("weg.gpx"));
  WillChoose(file);
  ClickContextMenuEntry(QStringLiteral("Weg als GPX speichern"));
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  const StationNo innsbruck = f.DestinationStation();
  const auto lat = [](double degrees) { return QString::number(degrees, 'f', 7); };
  // Innsbruck, then the two huts, the one between the legs once.
  const QStringList track{
      QStringLiteral("<trkpt lat=\"%1\" lon=\"10.0000000\"><ele>500.0</ele></trkpt>")
          .arg(lat(47 + innsbruck.v / 100.0)),
      QStringLiteral("<trkpt lat=\"47.0100000\" lon=\"12.0000000\"><ele>2001.0</ele></trkpt>"),
      QStringLiteral("<trkpt lat=\"47.0000000\" lon=\"12.0000000\"><ele>2000.0</ele></trkpt>")};
  EXPECT_EQ(text.count(QStringLiteral("<trkpt")), 3) << text.toStdString();
  qsizetype at = 0;
  for (const QString& point : track) {
    at = text.indexOf(point, at);
    EXPECT_GE(at, 0) << point.toStdString() << "\n" << text.toStdString();
  }
  EXPECT_TRUE(text.contains(QStringLiteral("<name>Innsbruck – Ackerlhütte</name>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<ele>2001.0</ele><name>Gaudeamushütte</name></wpt>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<ele>2000.0</ele><name>Ackerlhütte</name></wpt>")));

  Click(f.alleorte);
  f.Ortbis->SetItemIndex(f.Ortbis->IndexOf(QStringLiteral("Kufstein")));
  Click(f.Button2);
  EXPECT_FALSE(f.GpxSpeichern->isEnabled()) << "the last search listed no walk";
}

}  // namespace
}  // namespace pendlix::test
