// pendlix: the desktop window. Lets one copy run per user; a later start
// brings the running window to the front and ends without a window of its own.
#include <QApplication>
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

  pendlix::SingleInstance instance(pendlix::InstanceSocketName());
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
  form.show();
  const int status = QApplication::exec();
  pendlix::Form1 = nullptr;
  return status;
}
