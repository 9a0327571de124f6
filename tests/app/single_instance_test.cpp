// A second start of the program brings the running window forward and ends
// without a window of its own and without touching the settings file.
#include "app/single_instance.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

class InstanceTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(runtime_.isValid());
    for (const char* name : kSaved) saved_.push_back(qgetenv(name));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    qputenv("DISPLAY", ":7");
    qunsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override {
    first_.reset();  // no request reaches a window being closed
    for (std::size_t i = 0; i < std::size(kSaved); ++i) {
      if (saved_[i].isNull()) {
        qunsetenv(kSaved[i]);
      } else {
        qputenv(kSaved[i], saved_[i]);
      }
    }
    WindowTest::TearDown();
  }

  // A start that opens its own window keeps running: it is ended here.
  bool StartsItsOwnWindow(const QByteArray& display) {
    QProcess other;
    other.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(PENDLIX_EXE), {});
    QElapsedTimer clock;
    clock.start();
    while (!other.waitForFinished(10) && clock.elapsed() < 3000) {
      QCoreApplication::processEvents();
    }
    const bool running = other.state() == QProcess::Running;
    other.kill();
    other.waitForFinished();
    return running;
  }

  // Starts the program as a user would, in the current directory; the event
  // loop keeps running so that the first instance can answer.
  int StartSecondCopy(const QByteArray& display = ":7", const QStringList& arguments = {}) {
    QProcess second;
    second.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(PENDLIX_EXE), arguments);
    QElapsedTimer clock;
    clock.start();
    while (!second.waitForFinished(10) && clock.elapsed() < 20000) {
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
    if (second.state() != QProcess::NotRunning) second.kill();
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
  }

  // The window of the first start, which listens for later ones as main
  // makes it do.
  TForm1& OpenAsFirstStart() {
    first_ = std::make_unique<SingleInstance>(InstanceSocketName());
    EXPECT_TRUE(first_->BecomePrimary());
    TForm1& f = Open();
    first_->OnActivationRequest = [&f](const std::filesystem::path& file) { f.LaterStart(file); };
    return f;
  }

  static constexpr const char* kSaved[] = {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY",
                                           "TMPDIR"};
  QTemporaryDir runtime_;
  std::vector<QByteArray> saved_;
  std::unique_ptr<SingleInstance> first_;
};

TEST_F(InstanceTest, SecondStartRestoresTheRunningWindowAndEnds) {
  TForm1& f = OpenAsFirstStart();
  f.showMinimized();
  ASSERT_TRUE(f.isMinimized());

  EXPECT_EQ(StartSecondCopy(), 0);
  QTRY_VERIFY_WITH_TIMEOUT(!f.isMinimized(), 5000);
  // The second start neither created nor read a settings file.
  EXPECT_FALSE(QFile::exists(QStringLiteral("pendlix.ini")));
  EXPECT_TRUE(f.DatasetFile().empty());
  EXPECT_EQ(Count(Notice::Error), 0);
}

// "pendlix --data FILE" with a window running: that window opens FILE (given
// relative to where the second start ran), or says why it cannot and keeps
// its set; either way it comes to the front.
TEST_F(InstanceTest, SecondStartWithADataSetHandsItToTheRunningWindow) {
  TForm1& f = OpenAsFirstStart();
  f.showMinimized();
  EXPECT_EQ(StartSecondCopy(":7", {QStringLiteral("--data"), QStringLiteral("nirgends.pdx")}), 0);
  QTRY_COMPARE_WITH_TIMEOUT(Count(Notice::Error), 1, 5000);
  const QString missing = QDir::current().absoluteFilePath(QStringLiteral("nirgends.pdx"));
  EXPECT_TRUE(notices_[0].second.contains(missing)) << notices_[0].second.toStdString();
  EXPECT_FALSE(f.isMinimized());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Pendlix"));

  f.showMinimized();
  const QString dated = QStringLiteral(PENDLIX_APP_DATED_FIXTURE);
  EXPECT_EQ(StartSecondCopy(":7", {QStringLiteral("--data"), dated}), 0);
  QTRY_COMPARE_WITH_TIMEOUT(f.windowTitle(), QStringLiteral("Pendlix – Testtal"), 5000);
  EXPECT_FALSE(f.isMinimized());
  EXPECT_EQ(f.DatasetFile(), std::filesystem::path(dated.toStdString()));
  EXPECT_EQ(Count(Notice::Error), 1);
}

TEST_F(InstanceTest, ASocketLeftByACrashedRunDoesNotBlockTheStart) {
  QFile stale(InstanceSocketName());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  SingleInstance first(InstanceSocketName());
  EXPECT_TRUE(first.BecomePrimary());
  int requests = 0;
  first.OnActivationRequest = [&requests](const std::filesystem::path&) { ++requests; };
  SingleInstance second(InstanceSocketName());
  EXPECT_FALSE(second.BecomePrimary());
  QTRY_COMPARE_WITH_TIMEOUT(requests, 1, 5000);
}

TEST_F(InstanceTest, OneInstancePerDisplay) {
  SingleInstance first(InstanceSocketName());
  ASSERT_TRUE(first.BecomePrimary());
  int requests = 0;
  first.OnActivationRequest = [&requests](const std::filesystem::path&) { ++requests; };
  // The same display under another spelling gives way.
  EXPECT_EQ(StartSecondCopy(":7.0"), 0);
  QTRY_COMPARE_WITH_TIMEOUT(requests, 1, 5000);
  // Another display opens a window of its own there.
  EXPECT_TRUE(StartsItsOwnWindow(":8"));
  QTest::qWait(100);
  EXPECT_EQ(requests, 1);
}

TEST_F(InstanceTest, WithoutARuntimeFolderTheSocketGoesIntoAPrivateFolder) {
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
  qputenv("TMPDIR", QFile::encodeName(shared.path()));
  qunsetenv("XDG_RUNTIME_DIR");
  const QString own = shared.path() + QStringLiteral("/pendlix-%1").arg(::geteuid());
  EXPECT_EQ(InstanceFolder(), own);
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(InstanceSocketName().startsWith(own + QLatin1Char('/')));

  // A runtime folder that others may enter is not used either.
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
  EXPECT_EQ(InstanceFolder(), own);
}

TEST_F(InstanceTest, AFolderOthersCanWriteIntoIsNotUsedAndTheStartOpensAWindow) {
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  qputenv("TMPDIR", QFile::encodeName(shared.path()));
  qunsetenv("XDG_RUNTIME_DIR");
  // Someone made our folder first, open to all, and listens in it where our
  // socket would be.
  const QString own = shared.path() + QStringLiteral("/pendlix-%1").arg(::geteuid());
  ASSERT_TRUE(QDir().mkdir(own));
  ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
  EXPECT_TRUE(InstanceSocketName().isEmpty());
  QLocalServer squatter;
  ASSERT_TRUE(squatter.listen(own + QStringLiteral("/pendlix-TForm1-_7")));
  EXPECT_TRUE(StartsItsOwnWindow(":7"));
}

TEST_F(InstanceTest, PeerUserIdIsChecked) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(PeerIsSameUser(pair[0]));
  ::close(pair[0]);
  ::close(pair[1]);
  if (::geteuid() != 0) GTEST_SKIP() << "another user id needs root";

  // A process of another user connects: it is not taken for ours.
  QTemporaryDir open;
  ASSERT_TRUE(open.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(open.path() + QStringLiteral("/s"));
  ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::chmod(path.constData(), 0777), 0);
  ASSERT_EQ(::listen(server, 1), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const int c = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = ::setuid(65534) == 0 &&
                    ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::_exit(ok ? 0 : 1);
  }
  const int accepted = ::accept(server, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  EXPECT_FALSE(PeerIsSameUser(accepted));
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ::close(accepted);
  ::close(server);
}

}  // namespace
}  // namespace pendlix::test
