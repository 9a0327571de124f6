// The few services of the platform that handlers use besides the controls:
// modal message boxes, the beep, the screen cursor, and the guard that keeps an
// exception from crossing a Qt slot. Tests replace the boxes and the beep by a
// hook so that nothing modal blocks them.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace pendlix::toolkit {

enum class Notice { Information, Error, Beep };

// When set, message boxes and beeps go to the hook instead of the screen.
using NoticeHook = std::function<void(Notice, const QString&)>;
void SetNoticeHook(NoticeHook hook);

// Every text of the program is German, so Qt's own texts (context menus,
// standard buttons, dialogs, the calendar's month and day names) are German
// too, whatever the user's locale: loads Qt's German translations and makes
// German the widgets' locale. Numbers keep the user's regional format, which
// the program reads from QLocale::system(). False when the translations are
// not installed (English texts stay).
bool InstallQtTranslations();

// The locale of the program's texts and controls.
QLocale GermanLocale();

// Modal box with one OK button, title "Pendlix", in the font of the parent's
// window.
void ShowInformation(QWidget* parent, const QString& text);
// The box in which the event loop reports a failed handler.
void ShowError(QWidget* parent, const QString& text);
void Beep();

// The modal dialog that asks for a file to open, starting in `folder`;
// `filters` as QFileDialog takes them ("Name (*.ext)", the first one chosen).
// Empty when the user cancels.
QString AskFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                      const QStringList& filters);
// The modal dialog that asks where to save a file, proposing `file` (a full
// path); `suffix` is added to a name typed without one, and an existing file
// is replaced only after the dialog's question. Empty when the user cancels.
QString AskFileToSave(QWidget* parent, const QString& title, const QString& file,
                      const QStringList& filters, const QString& suffix);
// The modal dialog that asks for a folder, starting in `folder`. Empty when
// the user cancels.
QString AskFolder(QWidget* parent, const QString& title, const QString& folder);
// When set, AskFileToOpen, AskFileToSave and AskFolder return what the hook returns
// instead of showing a dialog.
using FileDialogHook = std::function<QString()>;
void SetFileDialogHook(FileDialogHook hook);

enum class Cursor { Default, HourGlass };
Cursor ScreenCursor();
void SetScreenCursor(Cursor cursor);

// Runs `handler`; an exception that escapes it is reported in the error box,
// and the event that ran it ends there. Returns false when it failed.
bool Guard(QWidget* parent, const std::function<void()>& handler);

// Conversion of a decimal text to an integer as the run time does it: leading
// blanks skipped, an optional sign, then digits only; throws std::runtime_error
// with a message that says what to type otherwise.
int StrToInt(const QString& text);

}  // namespace pendlix::toolkit
