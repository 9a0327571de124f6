// pendlix: the desktop window. Lets one copy run per user and display; a later
// start there brings the running window to the front, hands it its --data
// FILE to open, and ends without a window of its own.
//   pendlix [--data FILE]
// FILE is a data set (binary form, or a folder in the text form) to show in
// place of the one open at the last close. A data set that cannot be opened is
// reported in a message box, and on stderr, and the window shows the built-in
// set, as a desktop program does with a document it cannot open.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <span>
#include <utility>

#include "app/Unit1.hpp"
#include "app/single_instance.hpp"
#include "app/window_dataset.hpp"
#include "app/window_options.hpp"
#include "app/toolkit/platform.hpp"
#include "data/builtin.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pendlix"));
  QApplication::setDesktopFileName(QStringLiteral("pendlix"));
  pendlix::toolkit::InstallQtTranslations();

  QCommandLineParser arguments;
  arguments.setApplicationDescription(
      QStringLiteral("Pendlix: train and bus connections to Austrian mountain huts."));
  arguments.addHelpOption();
  const QCommandLineOption dataOption(
      QStringLiteral("data"),
      QStringLiteral("Show the data set FILE (binary form, or a folder in the text form)."),
      QStringLiteral("FILE"));
  arguments.addOption(dataOption);
  if (!arguments.parse(QCoreApplication::arguments())) {
    std::fprintf(stderr, "pendlix: %s\n", qPrintable(arguments.errorText()));
    return 2;
  }
  if (arguments.isSet(QStringLiteral("help")) || arguments.isSet(QStringLiteral("help-all"))) {
    std::fputs(qPrintable(arguments.helpText()), stdout);
    return 0;
  }
  if (!arguments.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "pendlix: unexpected argument '%s' (a data set is opened with --data FILE)\n",
                 qPrintable(arguments.positionalArguments().constFirst()));
    return 2;
  }
  // The file name as its bytes: the parser's decoded text loses those that
  // are not UTF-8.
  const std::filesystem::path requested = pendlix::DataArgument(std::span(argv, static_cast<std::size_t>(argc)));
  if (arguments.isSet(dataOption) && requested.empty()) {
    std::fprintf(stderr, "pendlix: --data needs a file\n");
    return 2;
  }

  const QString socket = pendlix::InstanceSocketName();
  if (socket.isEmpty()) {
    std::fprintf(stderr,
                 "pendlix: no folder of your own for the single-instance check "
                 "(XDG_RUNTIME_DIR, or %s/pendlix-UID with mode 0700); "
                 "starting without it\n",
                 qPrintable(QDir::tempPath()));
  }
  pendlix::SingleInstance instance(socket);
  if (!instance.BecomePrimary(requested)) return 0;

  pendlix::StartDataset start;
  try {
    const pendlix::WindowOptions options = pendlix::LoadWindowOptions(pendlix::WindowOptionsPath());
    start = pendlix::ChooseStartDataset(requested, options.datasetFile,
                                        [] { return pendlix::LoadBuiltinDataset(); });
  } catch (const std::exception& e) {
    pendlix::toolkit::ShowError(nullptr, QString::fromUtf8(e.what()));
    return 1;
  }
  if (!requested.empty() && !start.notice.isEmpty()) {
    std::fprintf(stderr, "pendlix: %s\n", qPrintable(start.notice));
  }
  pendlix::TForm1 form(std::move(start.dataset), std::move(start.notice));
  pendlix::Form1 = &form;
  instance.OnActivationRequest = [&form](const std::filesystem::path& dataFile) {
    form.LaterStart(dataFile);
  };
  form.FitToScreen();
  form.show();
  const int status = QApplication::exec();
  pendlix::Form1 = nullptr;
  return status;
}
