// pendlix: the desktop window. Lets one copy run per user and display; a later
// start there brings the running window to the front and ends without a
// window of its own.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <exception>
#include <utility>

#include "app/Unit1.hpp"
#include "app/single_instance.hpp"
#include "app/toolkit/platform.hpp"
#include "data/builtin.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pendlix"));
  QApplication::setDesktopFileName(QStringLiteral("pendlix"));
  pendlix::toolkit::InstallQtTranslations();

  const QString socket = pendlix::InstanceSocketName();
  if (socket.isEmpty()) {
    std::fprintf(stderr,
                 "pendlix: no folder of your own for the single-instance check "
                 "(XDG_RUNTIME_DIR, or %s/pendlix-UID with mode 0700); "
                 "starting without it\n",
                 qPrintable(QDir::tempPath()));
  }
  pendlix::SingleInstance instance(socket);
  if (!instance.BecomePrimary()) return 0;

  pendlix::Dataset data;
  try {
    data = pendlix::LoadBuiltinDataset();
  } catch (const std::exception& e) {
    pendlix::toolkit::ShowError(nullptr, QString::fromUtf8(e.what()));
    return 1;
  }
  pendlix::TForm1 form(std::move(data));
  pendlix::Form1 = &form;
  instance.OnActivationRequest = [&form] { form.BringToFront(); };
  form.FitToScreen();
  form.show();
  const int status = QApplication::exec();
  pendlix::Form1 = nullptr;
  return status;
}
