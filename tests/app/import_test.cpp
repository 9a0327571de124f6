// "Daten importieren …" through user actions: the small GTFS feed of the
// importer's tests (tests/gtfs/feeds/basic, Innsbruck Hbf - Igls -
// Patscherkofelbahn Tal) with a map of one path from the valley station up to
// a hut and a made-up height tile, imported for Tuesday 2025-06-17.
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <fstream>

#include "app/file_path.hpp"
#include "app/import_dialog.hpp"
#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

const QString kFeed = QStringLiteral(PENDLIX_GTFS_FEEDS "/basic");
const QString kBrokenFeed = QStringLiteral(PENDLIX_GTFS_FEEDS "/errors/damaged.zip");

class ImportTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A path from beside Patscherkofelbahn Tal (47.2290, 11.4150) up to the
    // hut 450 m to the south. No heights in the map: they come from the tile.
    QFile map(QStringLiteral("tal.osm"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write(
        "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6'>\n"
        "<node id='1' lat='47.2291' lon='11.4150' version='1'/>\n"
        "<node id='2' lat='47.2270' lon='11.4150' version='1'/>\n"
        "<node id='3' lat='47.2250' lon='11.4150' version='1'/>\n"
        "<node id='9' lat='47.2250' lon='11.4151' version='1'>"
        "<tag k='tourism' v='alpine_hut'/><tag k='name' v='Testhütte'/></node>\n"
        "<way id='20' version='1'><nd ref='1'/><nd ref='2'/><nd ref='3'/>"
        "<tag k='highway' v='path'/></way>\n</osm>\n");
    map.close();
    // A 3-arc-second tile whose height rises 1 m per cell (about 92.6 m)
    // southwards: the walk climbs some 49 m.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("hoehen")));
    std::ofstream tile("hoehen/N47E011.hgt", std::ios::binary);
    for (int row = 0; row < 1201; ++row) {
      const int h = 1000 + row;
      for (int col = 0; col < 1201; ++col) tile.put(static_cast<char>(h >> 8)).put(static_cast<char>(h & 0xFF));
    }
  }
  void TearDown() override {
    toolkit::SetFileDialogHook({});
    WindowTest::TearDown();
  }

  // Opens the dialog from the window's button.
  ImportDialog& OpenDialog(TForm1& f) {
    Click(f.importieren);
    auto* d = f.findChild<ImportDialog*>(QStringLiteral("ImportDialog"));
    EXPECT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    return *d;
  }
  // Picks the feed folder in the folder dialog, types the map, the tile
  // folder and the output, and sets the first day.
  void Fill(ImportDialog& d, const QString& feed) {
    toolkit::SetFileDialogHook([feed] { return feed; });
    Click(d.feedFolder);
    TypeInto(d.osmFile, QDir::current().absoluteFilePath(QStringLiteral("tal.osm")));
    TypeInto(d.demFolder, QDir::current().absoluteFilePath(QStringLiteral("hoehen")));
    d.outFile->clear();
    TypeInto(d.outFile, Out());
    d.firstDay->setDate(QDate(2025, 6, 17));
  }
  static QString Out() { return QDir::current().absoluteFilePath(QStringLiteral("innsbruck.pdx")); }
  static bool WaitForEnd(const ImportDialog& d) {
    return QTest::qWaitFor([&d] { return !d.Running(); }, 60000);
  }
  static QStringList Files() {
    return QDir::current().entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
  }
};

TEST_F(ImportTest, ImportsAFeedWithItsMapAndTileAndSearchesOnTheNewSet) {
  TForm1& f = Open();
  ImportDialog& d = OpenDialog(f);
  for (const QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
  }
  Fill(d, kFeed);
  EXPECT_EQ(d.feeds->count(), 1);
  QStringList stages;
  QList<int> percents;
  QObject::connect(d.progress, &QProgressBar::valueChanged, [&](int v) {
    if (v < 0) return;  // a new stage resets the bar
    percents.push_back(v);
    if (stages.isEmpty() || stages.back() != d.stage->text()) stages.push_back(d.stage->text());
  });
  Click(d.start);
  EXPECT_TRUE(d.Running());
  EXPECT_FALSE(d.start->isEnabled());
  EXPECT_TRUE(d.cancel->isEnabled());
  ASSERT_TRUE(WaitForEnd(d));
  EXPECT_TRUE(d.stage->text().startsWith(QStringLiteral("Fertig: "))) << d.stage->text().toStdString();
  EXPECT_EQ(d.progress->value(), 100);
  // The importer's own stages, with the fraction of each.
  for (const char* s : {"Kalender lesen", "Fahrzeiten lesen (stop_times.txt)", "Karte lesen: Wege",
                        "Wege zu den Hütten suchen", "Datensatz schreiben"}) {
    EXPECT_TRUE(stages.contains(QString::fromUtf8(s))) << s << " in " << stages.join('|').toStdString();
  }
  EXPECT_GT(percents.size(), 3);
  // Its summary, the heights from the tile.
  const QString summary = d.report->toPlainText();
  EXPECT_TRUE(summary.startsWith(QStringLiteral("Imported basic for 2025-06-17"))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("huts:          1 kept"))) << summary.toStdString();
  EXPECT_FALSE(summary.contains(QStringLiteral("without heights"))) << summary.toStdString();

  // The window shows the new set and searches it.
  EXPECT_EQ(f.DatasetFile(), PathOfQString(Out()));
  EXPECT_GE(f.huette->IndexOf(QStringLiteral("Testhütte")), 0);
  Click(d.closeButton);
  EXPECT_FALSE(d.isVisible());
  RememberOpeningText();
  f.Ortvon->SetItemIndex(f.Ortvon->IndexOf(QStringLiteral("Innsbruck Hbf")));
  f.Ortbis->SetItemIndex(f.Ortbis->IndexOf(QStringLiteral("Patscherkofelbahn Tal")));
  Click(f.Button2);
  const QStringList lines = NewResultLines();
  EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("Innsbruck Hbf ab 06:00")))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("Patscherkofelbahn Tal an 06:30")))
      << lines.join('\n').toStdString();
}

// Two feeds listed make one set: the summary names both, and the window
// plans from the German train to the Austrian bus.
TEST_F(ImportTest, ImportsSeveralFeedsIntoOneSet) {
  TForm1& f = Open();
  ImportDialog& d = OpenDialog(f);
  for (const char* feed : {"set-de", "set-at"}) {
    toolkit::SetFileDialogHook([feed] { return QStringLiteral(PENDLIX_GTFS_FEEDS "/") + feed; });
    Click(d.feedFolder);
  }
  EXPECT_EQ(d.feeds->count(), 2);
  d.outFile->clear();
  TypeInto(d.outFile, Out());
  d.firstDay->setDate(QDate(2025, 6, 17));
  Click(d.start);
  ASSERT_TRUE(WaitForEnd(d));
  EXPECT_TRUE(d.stage->text().startsWith(QStringLiteral("Fertig: "))) << d.stage->text().toStdString();
  const QString summary = d.report->toPlainText();
  EXPECT_TRUE(summary.startsWith(QStringLiteral("Imported 2 feeds for 2025-06-17:\n  feed set-de:")))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("  feed set-at:"))) << summary.toStdString();
  Click(d.closeButton);
  RememberOpeningText();
  f.Ortvon->SetItemIndex(f.Ortvon->IndexOf(QStringLiteral("Garmisch-Partenkirchen")));
  f.Ortbis->SetItemIndex(f.Ortbis->IndexOf(QStringLiteral("Ehrwald Ort")));
  f.Zeit->SetText(QStringLiteral("0745"));
  Click(f.Button2);
  const QString result = NewResultLines().join('\n');
  // The train of one feed, then the bus of the other.
  EXPECT_TRUE(result.contains(QStringLiteral("Garmisch-Partenkirchen ab 08:00"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("Ehrwald Zugspitzbahn ab 08:45"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("Ehrwald Ort an 08:52"))) << result.toStdString();
}

// Cancelled right after it began, the import stops at its next step: no data
// set, no temporary file, the window's set unchanged; the next import runs.
TEST_F(ImportTest, ACancelledImportLeavesNothingBehind) {
  TForm1& f = Open();
  const QStringList before = Files();
  ImportDialog& d = OpenDialog(f);
  Fill(d, kFeed);
  Click(d.start);
  ASSERT_TRUE(d.Running());
  Click(d.cancel);
  EXPECT_EQ(d.stage->text(), QStringLiteral("Wird abgebrochen …"));
  ASSERT_TRUE(WaitForEnd(d));
  EXPECT_EQ(d.stage->text(), QStringLiteral("Abgebrochen. Es wurde nichts geschrieben."));
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(f.DatasetFile().empty());
  EXPECT_TRUE(d.start->isEnabled());
  Click(d.start);
  ASSERT_TRUE(WaitForEnd(d));
  EXPECT_EQ(f.DatasetFile(), PathOfQString(Out()));
}

// What is wrong is said in German with the file named, and nothing written.
TEST_F(ImportTest, ErrorsNameTheFileAndWriteNothing) {
  TForm1& f = Open();
  const QStringList before = Files();
  ImportDialog& d = OpenDialog(f);
  const QString missing = QDir::current().absoluteFilePath(QStringLiteral("fehlt"));
  const struct {
    const char* what;
    QString feed, map;
    QString expected;
  } cases[] = {
      {"a feed that is not there", missing, QString(),
       QStringLiteral("Den Fahrplan %1 gibt es nicht.").arg(missing)},
      {"a map that is not there", kFeed, missing,
       QStringLiteral("Die Karte %1 gibt es nicht.").arg(missing)},
      {"a feed the importer refuses", kBrokenFeed, QString(),
       QStringLiteral("Der Import von damaged.zip ist nicht gelungen; es wurde nichts "
                      "geschrieben.")},
  };
  for (const auto& c : cases) {
    d.feeds->clear();
    toolkit::SetFileDialogHook([&c] { return c.feed; });
    Click(d.feedFile);
    d.osmFile->setText(c.map);
    d.demFolder->clear();
    d.outFile->setText(Out());
    d.firstDay->setDate(QDate(2025, 6, 17));
    Click(d.start);
    ASSERT_TRUE(WaitForEnd(d)) << c.what;
    EXPECT_EQ(d.stage->text(), QStringLiteral("Fehler")) << c.what;
    EXPECT_TRUE(d.report->toPlainText().startsWith(c.expected))
        << c.what << ": " << d.report->toPlainText().toStdString();
    EXPECT_EQ(Files(), before) << c.what;
  }
  // The importer's own message names the file.
  EXPECT_TRUE(d.report->toPlainText().contains(QStringLiteral("damaged.zip")))
      << d.report->toPlainText().toStdString();
  EXPECT_TRUE(f.DatasetFile().empty());
}

}  // namespace
}  // namespace pendlix::test
