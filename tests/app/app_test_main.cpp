// The window tests need one QApplication for the whole process. They run on
// the offscreen platform and with German number formats (the walking route's
// decimal comma) also when started by hand or by test discovery.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/toolkit/platform.hpp"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LC_ALL", "de_AT.UTF-8");
  QApplication app(argc, argv);
  pendlix::toolkit::InstallQtTranslations();  // as the program does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
