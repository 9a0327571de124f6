/*
 * Puts messages, beeps, file choices, the wait cursor and Qt's translations behind free functions.
 * Two process-wide hooks can stand in for the user: while one is set, notices or file choices go
 * to it and no dialog opens. Guard ties event handlers to the same path by reporting their
 * exceptions through ShowError.
 */
#include "app/toolkit/platform.hpp"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace pendlix::toolkit {
namespace {

NoticeHook& Hook() {
  // Built at the first call and returned by reference, so the setter and the notices share one
  // object whatever the start-up order.
  static NoticeHook hook;
  return hook;
}

FileDialogHook& FileHook() {
  static FileDialogHook hook;
  return hook;
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QStringLiteral("Pendlix"), text, QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("messageBox"));
  if (parent != nullptr) box.setFont(parent->window()->font());
  // Blocks the caller but runs an event loop of its own, so other events can be handled before
  // this returns.
  box.exec();
}

}  // namespace

QLocale GermanLocale() {
  return QLocale(QLocale::German, QLocale::Austria);
}

bool InstallQtTranslations() {
  QLocale::setDefault(GermanLocale());
  // Until release() the pointer owns the translator and frees it if loading fails; after that its
  // parent qApp does. The application object must exist by now.
  auto translator = std::make_unique<QTranslator>(qApp);
  if (!translator->load(GermanLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  return QCoreApplication::installTranslator(translator.release());
}

void SetNoticeHook(NoticeHook hook) {
  Hook() = std::move(hook);
}

void ShowInformation(QWidget* parent, const QString& text) {
  if (Hook()) return Hook()(Notice::Information, text);
  ShowBox(parent, QMessageBox::Information, text);
}

void ShowError(QWidget* parent, const QString& text) {
  if (Hook()) return Hook()(Notice::Error, text);
  ShowBox(parent, QMessageBox::Critical, text);
}

void Beep() {
  if (Hook()) return Hook()(Notice::Beep, QString());
  QApplication::beep();
}

QString AskFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                      const QStringList& filters) {
  // The hook gets none of the arguments; its answer is returned as it is.
  if (FileHook()) return FileHook()();
  return QFileDialog::getOpenFileName(parent, title, folder, filters.join(QStringLiteral(";;")));
}

QString AskFileToSave(QWidget* parent, const QString& title, const QString& file,
                      const QStringList& filters, const QString& suffix) {
  if (FileHook()) return FileHook()();
  // Splits the proposal into the folder to open and the name to fill in; a relative path counts
  // from the current directory.
  const QFileInfo proposed(file);
  QFileDialog dialog(parent, title, proposed.absolutePath(), filters.join(QStringLiteral(";;")));
  dialog.setObjectName(QStringLiteral("saveDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(proposed.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().front();
}

QString AskFolder(QWidget* parent, const QString& title, const QString& folder) {
  if (FileHook()) return FileHook()();
  return QFileDialog::getExistingDirectory(parent, title, folder);
}

void SetFileDialogHook(FileDialogHook hook) {
  FileHook() = std::move(hook);
}

Cursor ScreenCursor() {
  const QCursor* c = QGuiApplication::overrideCursor();
  // An override of another shape counts as Default.
  return c != nullptr && c->shape() == Qt::WaitCursor ? Cursor::HourGlass : Cursor::Default;
}

void SetScreenCursor(Cursor cursor) {
  // The override cursors form a stack; keep at most one of ours on it.
  while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  // The stack is empty here, so asking for the hourglass twice still leaves one entry.
  if (cursor == Cursor::HourGlass) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

bool Guard(QWidget* parent, const std::function<void()>& handler) {
  // A missing handler counts as success; false means that one threw and the user was told.
  if (!handler) return true;
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    // Messages made with toStdString are UTF-8, so umlauts survive the way back.
    ShowError(parent, QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(parent, QStringLiteral("Unbekannter Fehler"));
  }
  return false;
}

int StrToInt(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  bool ok = false;
  const QString rest = text.mid(i);
  int value = 0;
  // QString::toInt would accept blanks around the number; the run time does not.
  if (!rest.isEmpty() && !rest.back().isSpace() && !rest.contains(QLatin1Char(' '))) {
    // Base 10 reads "010" as ten; a number too large for int clears ok and ends in the same
    // exception.
    value = rest.toInt(&ok, 10);
  }
  if (!ok) {
    throw std::runtime_error(
        QStringLiteral("„%1“ ist keine ganze Zahl. Bitte nur Ziffern eingeben.").arg(text).toStdString());
  }
  return value;
}

}  // namespace pendlix::toolkit
