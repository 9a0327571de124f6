// A window on the small fixture data set, opened in a fresh working directory
// (the settings file is relative) that is also the user's configuration
// folder (XDG_CONFIG_HOME, for the window options), with message boxes and
// beeps recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "app/Unit1.hpp"
#include "app/toolkit/platform.hpp"
#include "data/dataset.hpp"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace pendlix::test {

using toolkit::Notice;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window, shows it and waits for its first activation.
  TForm1& Open();
  // Closes the window as the close box does; true when it closed.
  bool CloseWindow();

  static QByteArray SettingsBytes(std::initializer_list<std::int32_t> values);
  static void WriteSettings(const QByteArray& bytes);
  static QByteArray ReadSettings();  // empty when there is no file

  // Result lines appended after the opening text.
  QStringList NewResultLines() const;
  // The opening text is what the result box holds now (after a start).
  void RememberOpeningText();
  int Count(Notice kind) const;

  // User actions.
  void Click(QWidget* w);
  void Focus(QWidget* w);  // as a Tab or click would move the focus
  void TypeInto(QWidget* w, const QString& text);
  void Key(QWidget* w, Qt::Key key);

  Dataset data_;
  std::unique_ptr<TForm1> form_;
  std::vector<std::pair<Notice, QString>> notices_;
  int openingLines_ = 0;

 private:
  QTemporaryDir dir_;
  QString previousDir_;
  QByteArray previousConfigHome_;
  bool hadConfigHome_ = false;
};

}  // namespace pendlix::test
