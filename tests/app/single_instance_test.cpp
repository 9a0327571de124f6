// A second start of the program brings the running window forward and ends
// without a window of its own and without touching the settings file.
#include "app/single_instance.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

class InstanceTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(runtime_.isValid());
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
  }
  void TearDown() override {
    qputenv("XDG_RUNTIME_DIR", previousRuntime_);
    WindowTest::TearDown();
  }

  // Starts the program as a user would, in the current directory; the event
  // loop keeps running so that the first instance can answer.
  int StartSecondCopy() {
    QProcess second;
    second.setWorkingDirectory(QDir::currentPath());
    second.start(QStringLiteral(PENDLIX_EXE), {});
    QElapsedTimer clock;
    clock.start();
    while (!second.waitForFinished(10) && clock.elapsed() < 20000) {
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
    if (second.state() != QProcess::NotRunning) second.kill();
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }

  QTemporaryDir runtime_;
  QByteArray previousRuntime_;
};

TEST_F(InstanceTest, SecondStartRestoresTheRunningWindowAndEnds) {
  SingleInstance first(InstanceSocketName());
  ASSERT_TRUE(first.BecomePrimary());
  TForm1& f = Open();
  first.OnActivationRequest = [&f] { f.BringToFront(); };
  f.showMinimized();
  ASSERT_TRUE(f.isMinimized());

  EXPECT_EQ(StartSecondCopy(), 0);
  QTRY_VERIFY_WITH_TIMEOUT(!f.isMinimized(), 5000);
  // The second start neither created nor read a settings file.
  EXPECT_FALSE(QFile::exists(QStringLiteral("pendlix.ini")));
}

TEST_F(InstanceTest, ASocketLeftByACrashedRunDoesNotBlockTheStart) {
  QFile stale(InstanceSocketName());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  SingleInstance first(InstanceSocketName());
  EXPECT_TRUE(first.BecomePrimary());
  int requests = 0;
  first.OnActivationRequest = [&requests] { ++requests; };
  SingleInstance second(InstanceSocketName());
  EXPECT_FALSE(second.BecomePrimary());
  QTRY_COMPARE_WITH_TIMEOUT(requests, 1, 5000);
}

}  // namespace
}  // namespace pendlix::test
