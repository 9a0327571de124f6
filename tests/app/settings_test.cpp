// Start-up and close: the 28-byte settings file and each way it can fail.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QTest>
#include <csignal>

#include "app/window_options.hpp"
#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

TEST_F(WindowTest, FirstRunSelectsFirstItemsAndCloseWritesTheFile) {
  TForm1& f = Open();
  EXPECT_TRUE(f.alleorte->Checked());
  EXPECT_EQ(f.Ortbis->Count(), f.Ortvon->Count());
  EXPECT_EQ(f.Ortvon->ItemIndex(), 0);
  EXPECT_EQ(f.Ortbis->ItemIndex(), 0);
  EXPECT_EQ(f.huette->ItemIndex(), 0);
  EXPECT_EQ(f.Zeit->text(), QStringLiteral("00:00"));
  // The whole day, so that the first search finds the day's first connection.
  EXPECT_EQ(f.Zeitbis->text(), QStringLiteral("24:00"));
  EXPECT_TRUE(notices_.empty());
  f.Ortvon->SetItemIndex(f.Ortvon->IndexOf(QStringLiteral("Wien HauptBf")));
  f.Ortbis->SetItemIndex(f.Ortbis->IndexOf(QStringLiteral("Sölden")));
  Click(f.Button2);
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(NewResultLines().value(0).left(12), QStringLiteral("Wien HauptBf"));

  ASSERT_TRUE(CloseWindow());
  EXPECT_EQ(ReadSettings(), SettingsBytes({1952, 6, 5, 0, 2400, 0, 0}));
}

TEST_F(WindowTest, SettingsRoundTripByteForByte) {
  // Times as stored: 530 restores as "0530" in Zeit and as "530" in Zeitbis;
  // a time above 2400 is applied as it stands. Bytes after the 28th are ignored.
  const QByteArray stored = SettingsBytes({1952, 2, 5, 530, 530, 1, -77});
  WriteSettings(stored + QByteArray("trailing"));
  const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(QStringLiteral("pendlix.ini"), mode));
  TForm1& f = Open();
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Innsbruck"));
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Sölden"));
  EXPECT_EQ(f.huette->ItemIndex(), 1);
  EXPECT_EQ(f.Zeit->text(), QStringLiteral("05:30"));
  EXPECT_EQ(f.Zeit->Value(), QStringLiteral("0530"));
  EXPECT_EQ(f.Zeitbis->text(), QStringLiteral("_5:30"));
  EXPECT_EQ(f.Zeitbis->Value(), QStringLiteral("530"));
  ASSERT_TRUE(CloseWindow());
  EXPECT_EQ(ReadSettings(), stored);
  // The file written in its place keeps its permissions.
  // (Owner, group and others; the flags for the current user repeat the owner's.)
  constexpr int kOwnerGroupOther = 0x7077;
  EXPECT_EQ(QFile::permissions(QStringLiteral("pendlix.ini")).toInt() & kOwnerGroupOther,
            QFile::Permissions(mode).toInt());
}

// The start-up sequence runs as the window is shown, before it is first
// painted, and whether or not the window manager lets it become active: the
// window never shows the empty boxes of its creation.
TEST_F(WindowTest, ShownWindowHoldsTheLastChoicesBeforeItsFirstPaint) {
  WriteSettings(SettingsBytes({1952, 2, 5, 530, 1000, 1, 0}));
  form_ = std::make_unique<TForm1>(data_);
  TForm1& f = *form_;
  EXPECT_FALSE(f.alleorte->isChecked());  // created as the tables give it
  EXPECT_EQ(f.Ortbis->Count(), 0);
  f.show();  // the first paint waits for the event loop
  EXPECT_TRUE(f.alleorte->isChecked());
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Innsbruck"));
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Sölden"));
  EXPECT_EQ(f.Zeit->Value(), QStringLiteral("0530"));
  // Its later activation does not run the sequence again.
  f.Ortvon->SetItemIndex(3);
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_EQ(f.Ortvon->ItemIndex(), 3);
}

TEST_F(WindowTest, StoredTimeAboveMidnightAndIndexesOutsideTheListsAreAppliedQuietly) {
  WriteSettings(SettingsBytes({0, 99, -5, 2600, 2400, 4, 0}));
  TForm1& f = Open();
  EXPECT_EQ(f.Ortvon->ItemIndex(), -1);
  EXPECT_EQ(f.Ortbis->ItemIndex(), -1);
  EXPECT_EQ(f.huette->ItemIndex(), -1);
  EXPECT_EQ(f.Zeit->text(), QStringLiteral("26:00"));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(WindowTest, ShortFileReportsAnErrorAndSkipsTheRestOfTheStartUp) {
  WriteSettings(SettingsBytes({1952, 2, 3, 530, 1000, 1}).append("abc"));  // 27 bytes
  TForm1& f = Open();
  ASSERT_EQ(Count(Notice::Error), 1);
  EXPECT_EQ(f.Ortvon->ItemIndex(), -1);
  EXPECT_EQ(f.huette->ItemIndex(), -1);
  EXPECT_EQ(f.Ortbis->ItemIndex(), 0);
  EXPECT_EQ(f.Zeit->Value(), QStringLiteral("0000"));
  EXPECT_EQ(f.Zeitbis->Value(), QStringLiteral("2400"));
  // The next close writes a complete file; the seventh value was never read.
  ASSERT_TRUE(CloseWindow());
  EXPECT_EQ(ReadSettings(), SettingsBytes({1952, -1, 0, 0, 2400, -1, 0}));
}

TEST_F(WindowTest, ADirectoryNamedLikeTheFileCountsAsNoFileAndCannotBeWritten) {
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("pendlix.ini")));
  TForm1& f = Open();
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(f.Ortvon->ItemIndex(), 0);
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(Count(Notice::Error), 1);
  EXPECT_TRUE(f.isVisible());
}

TEST_F(WindowTest, FailedWriteKeepsTheOldFileAndTheWindow) {
  const QByteArray old = SettingsBytes({1952, 1, 1, 0, 2400, 0, 5});
  WriteSettings(old);
  QFile::setPermissions(QStringLiteral("pendlix.ini"), QFile::ReadOwner);
  TForm1& f = Open();
  f.Ortvon->SetItemIndex(4);
  if (QFileInfo(QStringLiteral("pendlix.ini")).isWritable()) GTEST_SKIP() << "running as root";
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(Count(Notice::Error), 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(ReadSettings(), old);
}

TEST_F(WindowTest, FullDiskKeepsTheOldFileAndTheWindow) {
  const QByteArray old = SettingsBytes({1952, 1, 1, 0, 2400, 0, 5});
  WriteSettings(old);
  TForm1& f = Open();
  f.Ortvon->SetItemIndex(4);
  // A file size limit below 28 bytes makes every write of the file fail, as a
  // full disk would, also for root.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = saved;
  tiny.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const bool closed = CloseWindow();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(closed);
  EXPECT_EQ(Count(Notice::Error), 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(ReadSettings(), old);
  EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("pendlix.ini")});
}

// However a time field is left, the close box and "Beenden" close the window;
// a time still being typed is saved as it was when last complete.
TEST_F(WindowTest, UnfinishedTimeNeverStopsTheClose) {
  {
    TForm1& f = Open();
    Focus(f.Zeit);
    TypeInto(f.Zeit, QStringLiteral("1245"));
    Key(f.Zeit, Qt::Key_Backspace);  // "12:4_"
    ASSERT_TRUE(CloseWindow());
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(ReadSettings(), SettingsBytes({1952, 0, 0, 1245, 2400, 0, 0}));
  }
  {
    TForm1& f = Open();
    EXPECT_EQ(f.Zeit->text(), QStringLiteral("12:45"));
    Focus(f.Zeitbis);
    f.Zeitbis->selectAll();
    Key(f.Zeitbis, Qt::Key_Delete);  // "__:__"
    Click(f.Button1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(ReadSettings(), SettingsBytes({1952, 0, 0, 1245, 2400, 0, 0}));
  }
}

TEST_F(WindowTest, ClosingInHutModeStoresThePlaceInTheFullList) {
  {
    TForm1& f = Open();
    f.huette->SetItemIndex(0);  // Ackerlhütte: Innsbruck and Kufstein in reach
    Click(f.nurzur);
    ASSERT_TRUE(f.nurzur->Checked());
    ASSERT_EQ(f.Ortbis->Text(), QStringLiteral("Kufstein"));
    ASSERT_EQ(f.Ortbis->ItemIndex(), 1);
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ReadSettings().mid(8, 4), SettingsBytes({3}));
  }
  TForm1& f = Open();
  EXPECT_TRUE(f.alleorte->Checked());
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Kufstein"));
}

// "Gehzeit anzeigen" is kept in the user's configuration folder; the 28-byte
// file stays exactly as without it.
TEST_F(WindowTest, WalkTimeOptionIsRememberedBesideTheSettingsFile) {
  const QString options = WindowOptionsPath();
  ASSERT_TRUE(options.startsWith(QDir::currentPath() + QLatin1Char('/'))) << options.toStdString();
  {
    TForm1& f = Open();
    EXPECT_FALSE(f.gehzeit->Checked());
    Click(f.gehzeit);
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ReadSettings(), SettingsBytes({1952, 0, 0, 0, 2400, 0, 0}));
    EXPECT_TRUE(QFileInfo::exists(options));
  }
  {
    TForm1& f = Open();
    EXPECT_TRUE(f.gehzeit->Checked());
    Click(f.gehzeit);
    ASSERT_TRUE(CloseWindow());
  }
  TForm1& f = Open();
  EXPECT_FALSE(f.gehzeit->Checked());
}

// The options are a convenience: a file that cannot take them is reported,
// and the close goes on.
TEST_F(WindowTest, OptionsThatCannotBeWrittenAreReportedAndTheWindowCloses) {
  // A file where the configuration folder should be.
  QFile blocker(QFileInfo(WindowOptionsPath()).absolutePath());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TForm1& f = Open();
  EXPECT_FALSE(f.gehzeit->Checked());
  EXPECT_TRUE(CloseWindow());
  EXPECT_EQ(Count(Notice::Error), 1);
  EXPECT_FALSE(f.isVisible());
}

// Hostile or odd things in place of the settings file.
class SettingsFaultTest : public WindowTest {
 protected:
  static bool IsLink(const char* path) {
    struct stat st {};
    return ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
  }
  static QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static mode_t ModeOf(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? st.st_mode & 07777 : 0;
  }
};

TEST_F(SettingsFaultTest, AFifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("pendlix.ini", 0600), 0);
  TForm1& f = Open();  // would wait for a writer forever if opened blocking
  ASSERT_EQ(Count(Notice::Error), 1);
  EXPECT_TRUE(notices_.back().second.contains(QStringLiteral("keine gewöhnliche Datei")))
      << notices_.back().second.toStdString();
  EXPECT_EQ(f.Ortvon->ItemIndex(), -1);  // the rest of the start-up is skipped
  // Nor is it replaced or written into at the close.
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(Count(Notice::Error), 2);
  struct stat st {};
  ASSERT_EQ(::lstat("pendlix.ini", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SettingsFaultTest, ALinkIsReadAndWrittenThroughAndStaysALink) {
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("real")));
  const QByteArray old = SettingsBytes({1952, 2, 5, 530, 2400, 1, 9});
  {
    QFile target(QStringLiteral("real/settings.bin"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(old);
  }
  ASSERT_EQ(::chmod("real/settings.bin", 0640), 0);
  ASSERT_EQ(::symlink("real/settings.bin", "pendlix.ini"), 0);
  TForm1& f = Open();
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Innsbruck"));
  f.Ortvon->SetItemIndex(3);
  ASSERT_TRUE(CloseWindow());
  EXPECT_TRUE(IsLink("pendlix.ini"));
  EXPECT_EQ(ReadFile(QStringLiteral("real/settings.bin")),
            SettingsBytes({1952, 3, 5, 530, 2400, 1, 9}));
  EXPECT_EQ(ModeOf("real/settings.bin"), 0640u);
  EXPECT_EQ(QDir(QStringLiteral("real")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("settings.bin")});
}

TEST_F(SettingsFaultTest, ALinkToNothingYetCreatesItsTargetWithTheUmaskMode) {
  ASSERT_EQ(::symlink("made-by-close.bin", "pendlix.ini"), 0);
  const mode_t previous = ::umask(027);
  Open();
  const bool closed = CloseWindow();
  ::umask(previous);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(IsLink("pendlix.ini"));
  EXPECT_EQ(ReadFile(QStringLiteral("made-by-close.bin")).size(), 28);
  EXPECT_EQ(ModeOf("made-by-close.bin"), 0640u);
}

TEST_F(SettingsFaultTest, ALinkToADeviceIsRefusedAndANewFileTakesTheUmaskMode) {
  ASSERT_EQ(::symlink("/dev/zero", "pendlix.ini"), 0);
  Open();
  EXPECT_EQ(Count(Notice::Error), 1);  // a device is no settings file
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(Count(Notice::Error), 2);
  EXPECT_TRUE(IsLink("pendlix.ini"));
  EXPECT_EQ(ModeOf("/dev/zero"), 0666u);

  // Without the link, the first file gets the mode the umask gives, not 0666.
  ASSERT_EQ(::unlink("pendlix.ini"), 0);
  const mode_t previous = ::umask(077);
  const bool closed = CloseWindow();
  ::umask(previous);
  ASSERT_TRUE(closed);
  EXPECT_EQ(ModeOf("pendlix.ini"), 0600u);
}

TEST_F(SettingsFaultTest, TemporaryFilesOfAKilledCloseGoAtTheNextClose) {
  const char* left = ".pendlix.ini.new-a1B2c3";  // left by a killed close
  const char* busy = ".pendlix.ini.new-Busy42";  // another close writing now
  const char* other = "pendlix.ini.backup";      // the user's own
  for (const char* name : {left, busy, other}) {
    QFile f(QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const int busyFd = ::open(busy, O_RDONLY | O_CLOEXEC);
  ASSERT_GE(busyFd, 0);
  ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);
  Open();
  ASSERT_TRUE(CloseWindow());
  ::close(busyFd);
  QStringList files = QDir().entryList(QDir::Files | QDir::Hidden);
  files.sort();
  EXPECT_EQ(files, (QStringList{QString::fromLatin1(busy), QStringLiteral("pendlix.ini"),
                                QString::fromLatin1(other)}));
}

// window.conf: what stands in its place is read without waiting, reported
// once at the start, and never holds the window at the close.
class OptionsFileTest : public SettingsFaultTest {
 protected:
  void SetUp() override {
    SettingsFaultTest::SetUp();
    path_ = WindowOptionsPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path_).absolutePath()));
  }
  // Opens the window and lets the notices queued by its start be shown.
  TForm1& OpenAndSettle() {
    TForm1& f = Open();
    QCoreApplication::processEvents();
    return f;
  }
  QByteArray Path8() const { return QFile::encodeName(path_); }
  QString path_;
};

TEST_F(OptionsFileTest, AFifoIsReportedWithoutWaitingAndLeftAlone) {
  ASSERT_EQ(::mkfifo(Path8().constData(), 0600), 0);
  OpenAndSettle();  // QSettings would wait for a writer forever
  ASSERT_EQ(Count(Notice::Error), 1);
  EXPECT_TRUE(notices_.back().second.contains(path_ + QStringLiteral(": keine gewöhnliche Datei")))
      << notices_.back().second.toStdString();
  EXPECT_TRUE(CloseWindow());  // the first close ends the program
  EXPECT_EQ(Count(Notice::Error), 2);
  struct stat st {};
  ASSERT_EQ(::lstat(Path8().constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(OptionsFileTest, GarbageIsReportedOnceAndReplacedByTheFirstClose) {
  QByteArray garbage;
  for (int i = 0; i < 600; ++i) garbage.append(static_cast<char>((i * 151 + 7) % 256));
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"random bytes", garbage},
               {"a NUL inside the text", QByteArray("[window]\nshowWalkTime=true\n\0x=1\n", 32)},
               {"too long to be ours", QByteArray(70 * 1024, 'a')},
               {"a line QSettings cannot parse",
                QByteArray("[data]\nlastFi.pdx\n\n[window]\nshowWalkTime=true\n")}};
  for (const auto& c : cases) {
    notices_.clear();
    {
      QFile f(path_);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    TForm1& f = OpenAndSettle();
    ASSERT_EQ(Count(Notice::Error), 1) << c.what;
    EXPECT_TRUE(notices_.back().second.contains(path_)) << c.what;
    EXPECT_FALSE(f.gehzeit->Checked()) << c.what;
    Click(f.gehzeit);
    EXPECT_TRUE(CloseWindow()) << c.what;
    EXPECT_EQ(Count(Notice::Error), 1) << c.what << ": " << notices_.back().second.toStdString();
    // The file now is a good one: read without a word, with the option kept.
    notices_.clear();
    TForm1& again = OpenAndSettle();
    EXPECT_TRUE(notices_.empty()) << c.what;
    EXPECT_TRUE(again.gehzeit->Checked()) << c.what;
    ASSERT_TRUE(CloseWindow());
  }
}

// The reserve comes back as stored while it is in its range; anything else
// in its place is no reserve, and the default stands.
TEST_F(OptionsFileTest, AStoredReserveOutsideItsRangeGivesTheDefault) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0}, {"240", 240}, {"241", 15}, {"-1", 15}, {"x", 15}, {"1.5", 15}, {"", 15},
      {"99999999999999999999", 15}};
  for (const auto& [stored, expected] : cases) {
    {
      QFile f(path_);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(QByteArray("[window]\nstationReserve=") + stored + "\n");
    }
    QString problem;
    EXPECT_EQ(LoadWindowOptions(path_, &problem).stationReserve, Minutes{expected}) << stored;
    EXPECT_TRUE(problem.isEmpty()) << stored;
  }
}

TEST_F(OptionsFileTest, ALinkIsWrittenThroughWithoutAFalseError) {
  ASSERT_TRUE(QDir().mkdir(QStringLiteral("kept")));
  {
    QFile target(QStringLiteral("kept/window.conf"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("[window]\nshowWalkTime=true\n[other]\nkey=kept\n");
  }
  const QByteArray target = QFile::encodeName(QDir::current().absoluteFilePath("kept/window.conf"));
  ASSERT_EQ(::symlink(target.constData(), Path8().constData()), 0);
  TForm1& f = OpenAndSettle();
  EXPECT_TRUE(f.gehzeit->Checked());
  Click(f.gehzeit);
  EXPECT_TRUE(CloseWindow());
  EXPECT_TRUE(notices_.empty()) << notices_.back().second.toStdString();
  EXPECT_TRUE(IsLink(Path8().constData()));
  const QByteArray written = ReadFile(QStringLiteral("kept/window.conf"));
  EXPECT_TRUE(written.contains("showWalkTime=false")) << written.toStdString();
  EXPECT_TRUE(written.contains("key=kept")) << written.toStdString();
  EXPECT_EQ(QDir(QStringLiteral("kept")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("window.conf")});
}

// Every key of an INI text as QSettings reads it, from a file of a new name
// (QSettings caches what it parsed of a name).
QVariantMap IniEntries(const QByteArray& text) {
  QTemporaryFile copy;
  if (!copy.open() || copy.write(text) != text.size() || !copy.flush()) return {};
  copy.close();
  const QSettings store(copy.fileName(), QSettings::IniFormat);
  QVariantMap entries;
  for (const QString& key : store.allKeys()) entries.insert(key, store.value(key));
  return entries;
}

// The close writes only what the next start reads back to the same values:
// an old key QSettings would write in a form that does not come back is
// dropped and the others kept as they were; the data set's path comes back
// whatever its bytes.
TEST_F(OptionsFileTest, TheCloseWritesOnlyWhatReadsBackTheSame) {
  const struct {
    const char* what;
    QByteArray old;
    std::string datasetFile;
    QStringList kept;  // of the old keys
  } cases[] = {
      {"plain keys of another version", "[other]\nkey=kept\nlist=a, b\n", "/daten/tirol.pdx",
       {"other/key", "other/list"}},
      {"escaped control characters and NUL", "[other]\nesc=a\\x1b\nnul=a\\0\n", "/daten/t.pdx",
       {"other/esc", "other/nul"}},
      {"@-forms", "[other]\nbytes=@ByteArray(\\x7f\\0)\nrect=@Rect(1 2 3 4)\nat=@@x\n", "",
       {"other/at", "other/bytes", "other/rect"}},
      // QSettings writes DEL raw, which the start refuses as not text.
      {"an escaped DEL", "Ile=/0a7\\x7f-", "/daten/tirol.pdx", {}},
      {"an escaped DEL in a list beside a good key", "[other]\nkey=kept\nlist=x, \\x7f\n", "",
       {"other/key"}},
      {"a lone surrogate", "[other]\nkey=kept\nhalf=\\xd800\n", "", {"other/key"}},
      {"an escaped DEL in a key", "[other]\n%7F=1\n", "", {"other/\x7f"}},
      // Written as two-byte escapes, the text grows beyond what the start reads.
      {"raw tabs", "[other]\nkey=kept\ntabs=a" + QByteArray(40000, '\t') + "b\n", "",
       {"other/key"}},
      {"a path with DEL", "", "/daten/a\x7f.pdx", {}},
      {"a path with control characters", "", "/daten/a\tb\x01.pdx", {}},
      {"a path that is not UTF-8", "", "/daten/\xe4\xff.pdx", {}},
  };
  const QStringList ours{"data/lastFile", "window/showWalkTime", "window/travelDay",
                         "window/stationReserve"};
  for (const auto& c : cases) {
    {
      QFile f(path_);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.old);
    }
    const QVariantMap before = IniEntries(c.old);
    WindowOptions options;
    options.showWalkTime = true;
    options.datasetFile = c.datasetFile;
    options.travelDay = DayNumber{20255};
    options.stationReserve = Minutes{0};
    ASSERT_NO_THROW(SaveWindowOptions(options, path_)) << c.what;
    QString problem;
    const WindowOptions back = LoadWindowOptions(path_, &problem);
    EXPECT_TRUE(problem.isEmpty()) << c.what << ": " << problem.toStdString();
    EXPECT_TRUE(back.showWalkTime) << c.what;
    EXPECT_EQ(back.datasetFile, options.datasetFile) << c.what;
    EXPECT_EQ(back.travelDay, options.travelDay) << c.what;
    EXPECT_EQ(back.stationReserve, options.stationReserve) << c.what;
    QVariantMap after = IniEntries(ReadFile(path_));
    for (const QString& key : ours) after.remove(key);
    QVariantMap expected;
    for (const QString& key : c.kept) expected.insert(key, before.value(key));
    EXPECT_EQ(after, expected) << c.what << ": kept " << after.keys().join(' ').toStdString();
  }
}

// The settings files of other data sets were always written whole: anything
// else there is reported with its full path, none of its values is taken,
// and the close writes a good file in its place.
TEST_F(WindowTest, ABadSettingsFileOfADataSetIsReportedAndReplaced) {
  QByteArray noise;
  for (int i = 0; i < 28; ++i) noise.append(static_cast<char>((i * 97 + 13) % 256));
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"28 bytes of noise", noise},
      {"a megabyte of noise", noise.repeated(37450)},
      {"the right size without the marker", SettingsBytes({1951, 2, 0, 1234, 1300, 0, 0})},
      {"the marker and a byte more", SettingsBytes({1952, 2, 0, 1234, 1300, 0, 0}) + "x"},
      {"27 bytes", SettingsBytes({1952, 2, 0, 1234, 1300, 0, 0}).left(27)},
  };
  const SettingsStore store = SettingsStore::ForDatasetFile("tirol.pdx");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(store.Path()).absolutePath()));
  for (const auto& c : cases) {
    notices_.clear();
    {
      QFile f(store.Path());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    form_ = std::make_unique<TForm1>(data_, store);
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    ASSERT_EQ(Count(Notice::Error), 1) << c.what;
    EXPECT_TRUE(notices_.back().second.contains(store.Path()))
        << notices_.back().second.toStdString();
    EXPECT_EQ(form_->Zeit->Value(), QStringLiteral("0000")) << c.what;
    EXPECT_EQ(form_->Zeitbis->Value(), QStringLiteral("2400")) << c.what;
    ASSERT_TRUE(CloseWindow()) << c.what;
    QFile saved(store.Path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().left(4), SettingsBytes({1952})) << c.what;
    EXPECT_EQ(saved.size(), 28) << c.what;
  }
}

// Choices made with another data set go to a file of their own in the user's
// configuration folder; "pendlix.ini" stays the built-in set's.
TEST_F(WindowTest, OtherDataSetsKeepTheirChoicesApart) {
  const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
  const QString config = QDir::current().absoluteFilePath(QStringLiteral("config"));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
  const SettingsStore store = SettingsStore::ForDatasetFile("tirol.pdx");
  EXPECT_TRUE(store.Path().startsWith(config + QLatin1Char('/'))) << store.Path().toStdString();
  EXPECT_EQ(store.Path(),
            SettingsStore::ForDatasetFile(QDir::current().absoluteFilePath("tirol.pdx").toStdString()).Path());
  EXPECT_NE(store.Path(), SettingsStore::ForDatasetFile("alpen.pdx").Path());
  // The name files written before keep: the hash of the path's UTF-8.
  EXPECT_EQ(QFileInfo(SettingsStore::ForDatasetFile("/daten/./tirol.pdx").Path()).fileName(),
            QStringLiteral("pendlix-a99508192b9c184e.ini"));
  EXPECT_EQ(SettingsStore::ForBuiltinDataset().Path(), QStringLiteral("pendlix.ini"));

  form_ = std::make_unique<TForm1>(data_, store);
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  form_->Ortvon->SetItemIndex(2);
  ASSERT_TRUE(CloseWindow());
  qputenv("XDG_CONFIG_HOME", previousConfig);

  EXPECT_TRUE(ReadSettings().isEmpty());
  QFile saved(store.Path());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));  // the folder was created on the way
  EXPECT_EQ(saved.readAll(), SettingsBytes({1952, 2, 0, 0, 2400, 0, 0}));
  SettingsRecord back;
  EXPECT_TRUE(store.Load(back));
  EXPECT_EQ(back.startIndex, 2);
}

}  // namespace
}  // namespace pendlix::test
