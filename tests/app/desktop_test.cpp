// How the window behaves as a desktop program: results scrolled into view,
// Enter on buttons, Qt's own texts in German, message boxes in the window's
// font, open lists wide enough, type-ahead without umlauts, plain messages.
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>

#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

class DesktopTest : public WindowTest {
 protected:
  void Select(TComboBox* box, const char* name) {
    box->SetItemIndex(box->IndexOf(QString::fromUtf8(name)));
  }
  // The end of the result box lies inside its visible part.
  static bool LastLineInView(const TMemo& memo) {
    QTextCursor end(memo.document());
    end.movePosition(QTextCursor::End);
    return memo.viewport()->rect().contains(memo.cursorRect(end));
  }
  // Runs `inspect` on the popup or modal window that `action` opens, then
  // closes it with `closeKey`, as the user would.
  static void WhileOpen(const std::function<void()>& action,
                        const std::function<void(QWidget*)>& inspect, Qt::Key closeKey) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* open = QApplication::activePopupWidget();
      if (open == nullptr) open = QApplication::activeModalWidget();
      if (open == nullptr || seen) return;
      seen = true;
      inspect(open);
      QTest::keyClick(open, closeKey);
    });
    poll.start();
    action();
    QTRY_VERIFY_WITH_TIMEOUT(seen, 5000);
  }
};

TEST_F(DesktopTest, NewestResultLinesAreInViewAfterEverySearchAndBoard) {
  TForm1& f = Open();
  ASSERT_FALSE(LastLineInView(*f.msg));  // the introduction fills more than the box
  Select(f.Ortvon, "Wien HauptBf");
  Select(f.Ortbis, "Sölden");
  f.Zeitbis->SetText(QStringLiteral("2400"));
  for (int i = 0; i < 3; ++i) {
    f.msg->verticalScrollBar()->setValue(0);  // the user scrolled back up
    Click(f.Button2);
    EXPECT_EQ(f.msg->Lines().back(), QStringLiteral("------"));
    EXPECT_TRUE(LastLineInView(*f.msg)) << "search " << i;
  }
  f.msg->verticalScrollBar()->setValue(0);
  Focus(f.Ortvon);
  Key(f.Ortvon, Qt::Key_F6);
  EXPECT_TRUE(LastLineInView(*f.msg)) << "board";
}

// A board, and a block taller than the box, are read from their first line:
// it stands at the top of the view, not scrolled past.
TEST_F(DesktopTest, ABoardAndATallBlockShowTheirFirstLineAtTheTop) {
  TForm1& f = Open();
  QFont huge = f.msg->font();
  huge.setPixelSize(200);  // two lines in view
  f.msg->setFont(huge);
  QApplication::processEvents();
  Select(f.Ortvon, "Wien HauptBf");
  Select(f.Ortbis, "Sölden");
  f.Zeitbis->SetText(QStringLiteral("2400"));
  Focus(f.Ortvon);
  int first = f.msg->LineCount();
  Key(f.Ortvon, Qt::Key_F6);
  ASSERT_GT(f.msg->LineCount(), first + 2);
  EXPECT_EQ(f.msg->Lines()[first], QStringLiteral("Wien HauptBf, ab"));
  EXPECT_EQ(f.msg->TopLine(), first) << "board";
  first = f.msg->LineCount();
  Click(f.Button2);
  ASSERT_GT(f.msg->LineCount(), first + 2);
  EXPECT_EQ(f.msg->TopLine(), first) << "search";
}

TEST_F(DesktopTest, EnterPressesTheFocusedButton) {
  TForm1& f = Open();
  Select(f.Ortvon, "Wien HauptBf");
  Select(f.Ortbis, "Sölden");
  f.Zeitbis->SetText(QStringLiteral("2400"));
  Focus(f.Button2);
  Key(f.Button2, Qt::Key_Return);
  ASSERT_FALSE(NewResultLines().isEmpty());
  EXPECT_EQ(NewResultLines().back(), QStringLiteral("------"));

  Focus(f.cvb);
  Key(f.cvb, Qt::Key_Enter);  // the key pad's Enter
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Sölden"));
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Wien HauptBf"));

  Focus(f.Button1);
  Key(f.Button1, Qt::Key_Return);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(ReadSettings().size(), 28);
}

TEST_F(DesktopTest, QtsOwnTextsAreGermanWhateverTheLocale) {
  // The program sets this up at start; here once more under an English default.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_TRUE(toolkit::InstallQtTranslations());
  EXPECT_EQ(QLocale().language(), QLocale::German);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  TForm1& f = Open();
  // A click on the field's arrow pops the calendar up.
  QTest::mouseClick(f.Reisetag, Qt::LeftButton, {},
                    QPoint(f.Reisetag->width() - 4, f.Reisetag->height() / 2));
  QCalendarWidget* calendar = f.Reisetag->calendarWidget();
  EXPECT_TRUE(calendar->isVisible());
  EXPECT_EQ(calendar->locale().language(), QLocale::German);
  EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
  calendar->window()->close();
  QStringList texts;
  WhileOpen(
      [&] {
        QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(20, 20),
                                f.msg->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(f.msg->viewport(), &press);
      },
      [&](QWidget* menu) {
        // "&Kopieren\tStrg+C": the text without its accelerator and shortcut.
        for (QAction* a : menu->actions()) {
          texts << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
      },
      Qt::Key_Escape);
  EXPECT_TRUE(texts.contains(QStringLiteral("Kopieren"))) << texts.join(", ").toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Alles auswählen"))) << texts.join(", ").toStdString();
}

TEST_F(DesktopTest, MessageBoxesUseTheWindowsFontAndPlainGerman) {
  TForm1& f = Open();
  f.FitToScreen(QRect(0, 0, 1280, 800));  // a scale other than 1
  toolkit::SetNoticeHook({});             // real boxes from here on
  QString text;
  int pixels = 0;
  WhileOpen(
      [&] {
        Focus(f.Zeit);
        TypeInto(f.Zeit, QStringLiteral("12"));  // minutes still missing
        Key(f.Zeit, Qt::Key_Tab);
      },
      [&](QWidget* box) {
        text = static_cast<QMessageBox*>(box)->text();
        pixels = box->font().pixelSize();
      },
      Qt::Key_Return);
  EXPECT_EQ(text, QStringLiteral("Ungültiger Eingabewert. Bitte die Uhrzeit vollständig eingeben."));
  EXPECT_EQ(pixels, f.font().pixelSize());
  EXPECT_LT(pixels, 22);
  EXPECT_TRUE(f.isVisible());
}

TEST_F(DesktopTest, OpenListIsAsWideAsItsLongestItem) {
  TForm1& f = Open();
  const QString longName = QStringLiteral("Hütte über dem langen Tal am Ende des Sees");
  f.huette->AssignItems({QStringLiteral("Alm"), longName});
  Focus(f.huette);
  int listWidth = 0;
  int textWidth = 0;
  WhileOpen([&] { Key(f.huette, Qt::Key_F4); },
            [&](QWidget* popup) {
              listWidth = f.huette->view()->viewport()->width();
              textWidth = f.huette->view()->fontMetrics().horizontalAdvance(longName);
              EXPECT_GT(popup->width(), f.huette->width());
            },
            Qt::Key_Escape);
  EXPECT_GE(listWidth, textWidth);
}

TEST_F(DesktopTest, TypeAheadFoldsUmlautsSharpSAndCase) {
  TForm1& f = Open();
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"solden", "Sölden"}, {"OTZ", "Ötztal"}, {"wien h", "Wien HauptBf"}, {"SÖL", "Sölden"}};
  for (const auto& c : cases) {
    Focus(f.Ortbis);
    f.Ortbis->lineEdit()->clear();
    TypeInto(f.Ortbis, QString::fromUtf8(c.typed));
    EXPECT_EQ(f.Ortbis->Text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(f.Ortbis->ItemIndex(), f.Ortbis->IndexOf(QString::fromUtf8(c.shown))) << c.typed;
  }
  // "ss" typed for "ß": the completion shows the name, typing goes on.
  f.huette->AssignItems({QStringLiteral("Grosser Priel"), QStringLiteral("Großglockner")});
  Focus(f.huette);
  f.huette->lineEdit()->clear();
  TypeInto(f.huette, QStringLiteral("grossg"));
  EXPECT_EQ(f.huette->Text(), QStringLiteral("Großglockner"));
  EXPECT_EQ(f.huette->ItemIndex(), 1);
  EXPECT_EQ(f.huette->lineEdit()->selectedText(), QStringLiteral("lockner"));
}

TEST_F(DesktopTest, TypeAheadFoldsEveryLatinDiacritic) {
  TForm1& f = Open();
  const QStringList names{QStringLiteral("Brașov"), QStringLiteral("Cañar"),
                          QStringLiteral("Košice"), QStringLiteral("Łódź"),
                          QStringLiteral("Świnoujście Centrum")};
  f.huette->AssignItems(names);
  const struct {
    const char* typed;
    int item;
  } cases[] = {{"kosice", 2}, {"LODZ", 3}, {"brasov", 0}, {"canar", 1}, {"swinoujscie", 4}};
  for (const auto& c : cases) {
    Focus(f.huette);
    f.huette->lineEdit()->clear();
    TypeInto(f.huette, QString::fromUtf8(c.typed));
    EXPECT_EQ(f.huette->ItemIndex(), c.item) << c.typed;
    EXPECT_EQ(f.huette->Text(), names[c.item]) << c.typed;
  }
  // Left for another control, a long name shows its beginning.
  Focus(f.Ortvon);
  EXPECT_EQ(f.huette->lineEdit()->cursorPosition(), 0);
}

TEST_F(DesktopTest, AnUnknownTypedPlaceIsNamedWithTheClosestNames) {
  TForm1& f = Open();
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"Wien HauptBh", "Unbekannter Ort „Wien HauptBh“. Ähnliche Namen: Wien HauptBf"},
      // Nothing within a few typing errors: still the three nearest.
      {"Wienerwald", "Unbekannter Ort „Wienerwald“. Ähnliche Namen: Abtenau, Innsbruck, Ötztal"},
  };
  for (const auto& c : cases) {
    notices_.clear();
    Focus(f.Ortvon);
    f.Ortvon->lineEdit()->clear();
    TypeInto(f.Ortvon, QString::fromUtf8(c.typed));
    ASSERT_EQ(f.Ortvon->ItemIndex(), -1) << c.typed;
    Click(f.Button2);
    ASSERT_EQ(Count(Notice::Information), 1) << c.typed;
    EXPECT_EQ(notices_[0].second, QString::fromUtf8(c.message));
    EXPECT_TRUE(NewResultLines().isEmpty()) << c.typed;
  }
}

}  // namespace
}  // namespace pendlix::test
