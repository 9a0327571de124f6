// Start-up and close: the 28-byte settings file and each way it can fail.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>

#include "window_fixture.hpp"

namespace pendlix::testing {
namespace {

TEST_F(WindowTest, FirstRunSelectsFirstItemsAndCloseWritesTheFile) {
  TForm1& f = Open();
  EXPECT_TRUE(f.alleorte->Checked());
  EXPECT_EQ(f.Ortbis->Count(), f.Ortvon->Count());
  EXPECT_EQ(f.Ortvon->ItemIndex(), 0);
  EXPECT_EQ(f.Ortbis->ItemIndex(), 0);
  EXPECT_EQ(f.huette->ItemIndex(), 0);
  EXPECT_EQ(f.Zeit->text(), QStringLiteral("00:00"));
  EXPECT_EQ(f.Zeitbis->text(), QStringLiteral("__:_0"));
  EXPECT_TRUE(notices_.empty());

  ASSERT_TRUE(CloseWindow());
  EXPECT_EQ(ReadSettings(), SettingsBytes({1952, 0, 0, 0, 0, 0, 0}));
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
  EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{QStringLiteral("pendlix.ini")});
}

TEST_F(WindowTest, UnfinishedTimeAtCloseStopsTheCloseUntilItIsComplete) {
  TForm1& f = Open();
  Focus(f.Zeit);
  TypeInto(f.Zeit, QStringLiteral("12"));  // minutes still missing: "12:__"
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(Count(Notice::Error), 1);
  EXPECT_TRUE(ReadSettings().isEmpty());
  TypeInto(f.Zeit, QStringLiteral("45"));
  ASSERT_TRUE(CloseWindow());
  EXPECT_EQ(ReadSettings(), SettingsBytes({1952, 0, 0, 1245, 0, 0, 0}));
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

// Choices made with another data set go to a file of their own in the user's
// configuration folder; "pendlix.ini" stays the built-in set's.
TEST_F(WindowTest, OtherDataSetsKeepTheirChoicesApart) {
  const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
  const QString config = QDir::current().absoluteFilePath(QStringLiteral("config"));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
  const SettingsStore store = SettingsStore::ForDatasetFile(QStringLiteral("tirol.pdx"));
  EXPECT_TRUE(store.Path().startsWith(config + QLatin1Char('/'))) << store.Path().toStdString();
  EXPECT_EQ(store.Path(),
            SettingsStore::ForDatasetFile(QDir::current().absoluteFilePath("tirol.pdx")).Path());
  EXPECT_NE(store.Path(), SettingsStore::ForDatasetFile(QStringLiteral("alpen.pdx")).Path());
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
  EXPECT_EQ(saved.readAll(), SettingsBytes({1952, 2, 0, 0, 0, 0, 0}));
  SettingsRecord back;
  EXPECT_TRUE(store.Load(back));
  EXPECT_EQ(back.startIndex, 2);
}

}  // namespace
}  // namespace pendlix::testing
