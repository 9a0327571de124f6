// pendlix-screenshot: opens the window on the built-in data set, searches one
// connection as a user would and saves the window as a PNG picture. Used by
// scripts/screenshot.sh for the picture in docs/.
//
//   pendlix-screenshot OUT.png [START DESTINATION]
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <exception>

#include "app/Unit1.hpp"
#include "data/builtin.hpp"

namespace {

// The named station, or `fallback` when the data set has no such name.
int IndexOrFallback(const pendlix::TComboBox& box, const char* name, int fallback) {
  const int i = box.IndexOf(QString::fromUtf8(name));
  return i >= 0 ? i : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: pendlix-screenshot OUT.png [START DESTINATION]\n");
    return 2;
  }
  const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
  // A fresh working directory: the user's settings file stays out of this.
  QTemporaryDir scratch;
  if (!scratch.isValid() || !QDir::setCurrent(scratch.path())) {
    std::fprintf(stderr, "pendlix-screenshot: cannot create a working directory\n");
    return 1;
  }
  try {
    pendlix::TForm1 form(pendlix::LoadBuiltinDataset());
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) QTest::qWait(500);

    const int last = form.Ortvon->Count() - 1;
    form.Ortvon->SetItemIndex(
        IndexOrFallback(*form.Ortvon, argc == 4 ? argv[2] : "Wien HauptBf", 0));
    form.Ortbis->SetItemIndex(IndexOrFallback(*form.Ortbis, argc == 4 ? argv[3] : "Sölden", last));
    form.Zeit->SetText(QStringLiteral("0000"));
    form.Zeitbis->SetText(QStringLiteral("2400"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::qWait(300);  // let the window repaint after the search
    form.msg->moveCursor(QTextCursor::End);
    if (!form.grab().save(out, "PNG")) {
      std::fprintf(stderr, "pendlix-screenshot: cannot write %s\n", qPrintable(out));
      return 1;
    }
    std::printf("%s\n", qPrintable(out));
    form.hide();  // no close: the scratch directory gets no settings file either way
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pendlix-screenshot: %s\n", e.what());
    return 1;
  }
}
