/*
 * Points the process-wide state a window test touches (current directory, XDG_CONFIG_HOME, notice
 * hook) at test values in SetUp and puts it back in TearDown. Open builds the window from the data
 * that SetUp read and marks where its opening text ends. The other helpers send it input through
 * QTest and read back new result lines, counted notices or the bytes of pendlix.ini.
 */
#include "window_fixture.hpp"

#include <QDir>
#include <QFile>
#include <QTest>

#include "data/text_form.hpp"

namespace pendlix::test {

void WindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  previousDir_ = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  // Options that one test leaves never reach another test or the user's own.
  hadConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  // An unset and an empty variable both read as an empty array here, so hadConfigHome_ has to tell
  // them apart for TearDown.
  previousConfigHome_ = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
  data_ = ReadTextForm(PENDLIX_APP_FIXTURE);
  toolkit::SetNoticeHook(
      [this](Notice kind, const QString& text) { notices_.emplace_back(kind, text); });
}

void WindowTest::TearDown() {
  // The window goes first, while the hook, the directory and the variable it was opened with still
  // stand.
  form_.reset();
  toolkit::SetNoticeHook({});
  QDir::setCurrent(previousDir_);
  if (hadConfigHome_) {
    qputenv("XDG_CONFIG_HOME", previousConfigHome_);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
}

TForm1& WindowTest::Open() {
  form_ = std::make_unique<TForm1>(data_);
  form_->show();
  form_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  RememberOpeningText();
  return *form_;
}

void WindowTest::RememberOpeningText() {
  openingLines_ = static_cast<int>(form_->msg->Lines().size());
}

bool WindowTest::CloseWindow() {
  return form_->close();
}

QByteArray WindowTest::SettingsBytes(std::initializer_list<std::int32_t> values) {
  QByteArray bytes;
  for (std::int32_t v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first on any host: 258 gives 02 01 00 00, and -1 gives four FF bytes.
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((u >> (8 * i)) & 0xFFu));
  }
  return bytes;
}

void WindowTest::WriteSettings(const QByteArray& bytes) {
  QFile f(QStringLiteral("pendlix.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray WindowTest::ReadSettings() {
  QFile f(QStringLiteral("pendlix.ini"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QStringList WindowTest::NewResultLines() const {
  // Empty when nothing was added, because mid() from the end of the list yields no lines.
  return form_->msg->Lines().mid(openingLines_);
}

int WindowTest::Count(Notice kind) const {
  int n = 0;
  for (const auto& [k, text] : notices_) n += k == kind ? 1 : 0;
  return n;
}

void WindowTest::Click(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton);
}

void WindowTest::Focus(QWidget* w) {
  w->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
}

void WindowTest::TypeInto(QWidget* w, const QString& text) {
  QTest::keyClicks(w, text);
}

void WindowTest::Key(QWidget* w, Qt::Key key) {
  QTest::keyClick(w, key);
}

}  // namespace pendlix::test
