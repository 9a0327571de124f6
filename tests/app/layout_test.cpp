// The window as it opens: texts, places, the initial result lines, the
// hidden controls and the keyboard order.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/swap_picture.hpp"
#include "app/toolkit/date_edit.hpp"
#include "app/toolkit/mask_edit.hpp"
#include "data/date.hpp"
#include "data/geometry.hpp"
#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

TEST(MaskDisplay, ProgramTextFillsFromTheRight) {
  const std::pair<const char*, const char*> cases[] = {
      {"0000", "00:00"}, {"2400", "24:00"}, {"530", "_5:30"},
      {"0", "__:_0"},    {"", "__:__"},     {"12345", "23:45"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(toolkit::MaskDisplay(QString::fromLatin1(text)), QString::fromLatin1(shown)) << text;
  }
}

TEST(SwapPicture, IsTwentySixByTwentyFive) {
  const QImage img = SwapPicture().toImage();
  EXPECT_EQ(img.size(), QSize(26, 25));
  // Red runs down the left, blue up the right.
  EXPECT_EQ(img.pixelColor(5, 14), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(20, 10), QColor(0, 0, 255));
}

TEST_F(WindowTest, OpensWithTheFixedLayoutAndTexts) {
  TForm1& f = Open();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Pendlix"));
  EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(f.size(), QSize(1042, 952));
  EXPECT_EQ(f.Ortvon->geometry(), QRect(164, 16, 274, 34));
  EXPECT_EQ(f.huette->geometry(), QRect(210, 170, 306, 34));
  EXPECT_EQ(f.nurzur->geometry(), QRect(16, 48, 178, 34));
  EXPECT_EQ(f.msg->geometry(), QRect(0, 443, 1042, 498));
  EXPECT_EQ(f.Label5->text(), QStringLiteral("Zielort  :"));
  EXPECT_EQ(f.cnext->text(), QStringLiteral("\"nicht tgl\"-Kurs streichen"));
  EXPECT_EQ(f.Ortvon->toolTip(), QStringLiteral("<F6> Ab-Liste"));
  EXPECT_EQ(f.Zeitbis->toolTip(), QStringLiteral("Doppelklick setzt auf 24:00"));
  EXPECT_TRUE(f.anext->toolTip().isEmpty());
  EXPECT_EQ(f.Button2->font().pixelSize(), 64);
  EXPECT_TRUE(f.Button2->font().bold());
  EXPECT_EQ(f.Ortvon->maxVisibleItems(), 8);
  EXPECT_EQ(f.Ortvon->Count(), 7);
  EXPECT_EQ(f.huette->Count(), 4);

  EXPECT_EQ(f.msg->Lines(), InitialResultLines(data_, {}, toolkit::Today()));
  // The built-in set's text as it always was, while its days are not over.
  Dataset builtin = data_;
  builtin.info.validity = "10.12.24-14.12.25";
  const DayNumber inside = DayNumberOf({2025, 12, 14});
  const QStringList lines = InitialResultLines(builtin, {}, inside);
  ASSERT_EQ(lines.size(), 17);
  EXPECT_EQ(lines[0], QStringLiteral("Fahrplandaten (Auszug) gültig 10.12.24-14.12.25"));
  EXPECT_EQ(InitialResultLines(data_, {}, inside)[0],
            QStringLiteral("Fahrplandaten (Auszug)"));
  EXPECT_EQ(lines[8], QString(18, QLatin1Char(' ')) + "Wien HauptBhf ab 05:28 tgl Zug RJX368*");
  EXPECT_EQ(lines[16],
            QStringLiteral("--- Drücken Sie nun auf \"Suchen\" für die erste Ausgabe ..."));
  // A day later one line warns.
  const QStringList late = InitialResultLines(builtin, {}, inside + 1);
  ASSERT_EQ(late.size(), 18);
  EXPECT_EQ(late[1], QStringLiteral("Achtung: Dieser Fahrplan gilt nur bis 14.12.2025, heute ist "
                                    "der 15.12.2025. Bitte die Verbindungen anderweitig prüfen."));
  EXPECT_EQ(late.mid(2), lines.mid(1));

  for (QWidget* hidden :
       std::initializer_list<QWidget*>{f.OrtTest, f.OrtF1, f.test, f.Button3, f.sprache, f.logfile,
                                       f.skip, f.VM1, f.algo, f.Label7}) {
    EXPECT_FALSE(hidden->isVisible()) << hidden->metaObject()->className();
  }
}

// An imported set's opening text: after where it was opened from, one line
// per feed it was imported from, then the map data's notice.
TEST(OpeningText, ImportedSetListsItsFeedsAndTheMapNotice) {
  Dataset d;
  d.info.name = "Hütten und Wege " + std::string(kOsmCredit);
  d.info.feeds = {{"country0.zip", "14.12.25-12.12.26", "ABB, https://example.org/bahn"},
                  {"country1.zip", "14.12.25-12.12.26", ""}};
  const QStringList lines = InitialResultLines(d, "alps.pdx", DayNumberOf({2026, 3, 10}));
  qsizetype source = 0;
  while (source < lines.size() && !lines[source].startsWith(QStringLiteral("Quelle: "))) ++source;
  ASSERT_LT(source + 3, lines.size()) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(lines[source + 1],
            QStringLiteral("Fahrplan country0.zip, gültig 14.12.25-12.12.26, Quelle: ABB, https://example.org/bahn"));
  EXPECT_EQ(lines[source + 2], QStringLiteral("Fahrplan country1.zip, gültig 14.12.25-12.12.26"));
  EXPECT_EQ(lines[source + 3], QStringLiteral("Kartendaten © OpenStreetMap-Mitwirkende, ODbL"));
}

// Every visible control lies inside the window, and the result box shows at
// least `lines` lines.
void ExpectWholeLayoutInside(const TForm1& f, int lines) {
  for (const QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isVisible()) {
      EXPECT_TRUE(f.rect().contains(w->geometry())) << w->objectName().toStdString();
    }
  }
  EXPECT_GE(f.msg->viewport()->height() / f.msg->fontMetrics().lineSpacing(), lines);
}

TEST_F(WindowTest, FitsTheScreenKeepingItsProportions) {
  TForm1& f = Open();
  struct Case {
    QRect screen;
    double minScale, maxScale;
  };
  const Case cases[] = {
      {QRect(0, 0, 1280, 800), 0.7, 0.8},      // a laptop: smaller
      {QRect(0, 0, 1280, 1024), 0.99, 1.05},   // the screen of the design
      {QRect(0, 0, 2560, 1440), 1.35, 1.5},    // a large screen: larger
      {QRect(100, 0, 3840, 2160), 2.1, 2.3},   // beside another screen
  };
  for (const Case& c : cases) {
    f.FitToScreen(c.screen);
    const double s = f.Scale();
    EXPECT_GE(s, c.minScale) << c.screen.height();
    EXPECT_LE(s, c.maxScale) << c.screen.height();
    EXPECT_TRUE(c.screen.contains(f.geometry())) << c.screen.height();
    EXPECT_LE(f.geometry().bottom() + 8, c.screen.bottom()) << "room for the frame";
    EXPECT_NEAR(static_cast<double>(f.width()) / f.height(),
                static_cast<double>(kDesignWidth) / kDesignHeight, 0.005);
    // The whole form scaled alike: places, sizes and fonts.
    EXPECT_EQ(f.Ortvon->geometry(), toolkit::ScaledRect(QRect(164, 16, 274, 34), s));
    EXPECT_EQ(f.nurzur->geometry(), toolkit::ScaledRect(QRect(16, 48, 178, 34), s));
    EXPECT_EQ(f.Button2->font().pixelSize(), std::lround(64 * s));
    EXPECT_EQ(f.msg->font().pixelSize(), std::lround(26 * s));
    EXPECT_EQ(f.font().pixelSize(), std::lround(22 * s));
    ExpectWholeLayoutInside(f, 14);
  }
}

// On a laptop, a common desktop screen and a 4K screen no text is cut: every
// label, check box and radio button is as wide as its text needs and inside
// the window, and the calendar's columns hold the day names. The parts the
// style draws in pixels (indicators, arrows, scroll bars) grow with the
// texts beyond the design's size.
TEST_F(WindowTest, NoTextIsCutAndControlPartsScaleWithTheTexts) {
  TForm1& f = Open();
  f.FitToScreen(QRect(0, 0, 1280, 1024));  // the design's size
  const int indicator = f.style()->pixelMetric(QStyle::PM_IndicatorWidth);
  const int scrollBar = f.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  QCalendarWidget* calendar = f.Reisetag->Calendar();
  for (const QRect& screen :
       {QRect(0, 0, 1280, 800), QRect(0, 0, 1920, 1080), QRect(0, 0, 3840, 2160)}) {
    f.FitToScreen(screen);
    const double s = f.Scale();
    for (QWidget* w : f.findChildren<QWidget*>()) {
      if (!w->isVisible() || qobject_cast<QPushButton*>(w)) continue;
      if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) &&
          !qobject_cast<QAbstractSpinBox*>(w)) {
        continue;
      }
      const std::string name = w->objectName().toStdString() + " at " +
                               std::to_string(screen.width());
      EXPECT_GE(w->width(), w->sizeHint().width()) << name;
      EXPECT_TRUE(f.rect().contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size()))) << name;
    }
    calendar->resize(calendar->sizeHint());
    calendar->show();
    QCoreApplication::processEvents();
    const auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    const QFontMetrics metrics(days->font());
    for (int column = 0; column < 7; ++column) {
      const QString name = days->model()->index(0, column).data().toString();
      EXPECT_GT(days->columnWidth(column), metrics.horizontalAdvance(name))
          << name.toStdString() << " at " << screen.width();
    }
    calendar->hide();
    const double grown = std::max(1.0, s);
    EXPECT_NEAR(f.style()->pixelMetric(QStyle::PM_IndicatorWidth), indicator * grown, 1.0);
    EXPECT_NEAR(f.msg->verticalScrollBar()->width(), scrollBar * grown, 2.0) << screen.width();
  }
}

TEST_F(WindowTest, ResizingScalesTheFormOrGrowsTheResultBox) {
  TForm1& f = Open();
  // Taller than the proportions: the inputs stay, the result box grows down
  // to the margin.
  f.resize(kDesignWidth, 1300);
  EXPECT_DOUBLE_EQ(f.Scale(), 1.0);
  EXPECT_EQ(f.Button1->geometry(), QRect(304, 368, 274, 74));
  EXPECT_EQ(f.msg->geometry(), QRect(0, 443, kDesignWidth, 1300 - 443 - 11));
  // Wider: the result box takes the width, the panel of texts stays centred
  // beside the inputs.
  f.resize(1600, kDesignHeight);
  EXPECT_EQ(f.msg->geometry(), QRect(0, 443, 1600, 498));
  EXPECT_EQ(f.StaticText2->x(), 640 + (1600 - kDesignWidth) / 2);
  EXPECT_EQ(f.Label4->pos(), QPoint(16, 16));
  // Smaller in both: everything shrinks alike and still fits; the result
  // box keeps many lines.
  f.resize(700, 700);
  EXPECT_NEAR(f.Scale(), 700.0 / kDesignWidth, 1e-9);
  ExpectWholeLayoutInside(f, 14);
  // Never below half the design.
  f.resize(200, 150);
  EXPECT_GE(f.width(), kDesignWidth / 2);
  ExpectWholeLayoutInside(f, 10);
  EXPECT_DOUBLE_EQ(f.Scale(), kMinimumScale);
}

TEST_F(WindowTest, PanelControlsSitInTheirSlots) {
  TForm1& f = Open();
  EXPECT_TRUE(kRightPanel.contains(kPanelOptionSlot));
  EXPECT_TRUE(kRightPanel.contains(kPanelButtonSlot));
  EXPECT_TRUE(kRightPanel.contains(kPanelArriveSlot));
  EXPECT_TRUE(kRightPanel.contains(kPanelImportSlot));
  EXPECT_FALSE(kPanelArriveSlot.intersects(kPanelOptionSlot));
  EXPECT_FALSE(kPanelImportSlot.intersects(kPanelOptionSlot));
  EXPECT_FALSE(kPanelImportSlot.intersects(kPanelButtonSlot));
  for (const QRect& slot : {kPanelReserveLabel, kPanelReserveSlot}) {
    EXPECT_TRUE(kRightPanel.contains(slot));
    for (const QRect& other :
         {kPanelOptionSlot, kPanelButtonSlot, kPanelArriveSlot, kPanelImportSlot}) {
      EXPECT_FALSE(slot.intersects(other));
    }
  }
  EXPECT_FALSE(kPanelReserveLabel.intersects(kPanelReserveSlot));
  EXPECT_EQ(f.reserve->objectName(), QStringLiteral("reserve"));
  EXPECT_EQ(f.reserve->geometry(), kPanelReserveSlot);
  EXPECT_EQ(f.LabelReserve->geometry(), kPanelReserveLabel);
  EXPECT_EQ(f.LabelReserve->buddy(), f.reserve);
  EXPECT_EQ(f.ankunft->objectName(), QStringLiteral("ankunft"));
  EXPECT_EQ(f.ankunft->geometry(), kPanelArriveSlot);
  // Its text fits its slot.
  EXPECT_LE(f.ankunft->sizeHint().width(), kPanelArriveSlot.width());
  EXPECT_EQ(f.gehzeit->text(), QStringLiteral("Gehzeit anzeigen"));
  EXPECT_EQ(f.gehzeit->objectName(), QStringLiteral("gehzeit"));
  EXPECT_EQ(f.gehzeit->geometry(), kPanelOptionSlot);
  EXPECT_EQ(f.oeffnen->text(), QStringLiteral("Fahrplan öffnen …"));
  EXPECT_EQ(f.oeffnen->geometry(), kPanelButtonSlot);
  EXPECT_EQ(f.importieren->text(), QStringLiteral("Daten importieren …"));
  EXPECT_EQ(f.importieren->geometry(), kPanelImportSlot);
  EXPECT_LE(f.importieren->sizeHint().width(), kPanelImportSlot.width());
  // Without a calendar the travel day stays hidden.
  EXPECT_FALSE(f.Reisetag->isVisible());
  EXPECT_FALSE(f.LabelReisetag->isVisible());
  EXPECT_FALSE(f.Wochentag->isVisible());
  const QRect panelSlots[] = {kPanelOptionSlot, kPanelButtonSlot, kPanelArriveSlot,
                              kPanelImportSlot, kPanelReserveLabel, kPanelReserveSlot};
  for (const QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->isVisible()) continue;
    for (const QRect& slot : panelSlots) {
      if (w != f.gehzeit && w != f.oeffnen && w != f.ankunft && w != f.importieren &&
          w != f.reserve && w != f.LabelReserve) {
        EXPECT_FALSE(w->geometry().intersects(slot)) << w->objectName().toStdString();
      }
    }
  }
  // They move with the panel.
  f.resize(1600, kDesignHeight);
  EXPECT_EQ(f.gehzeit->geometry(), kPanelOptionSlot.translated((1600 - kDesignWidth) / 2, 0));
  EXPECT_EQ(f.oeffnen->geometry(), kPanelButtonSlot.translated((1600 - kDesignWidth) / 2, 0));
  EXPECT_EQ(f.importieren->geometry(), kPanelImportSlot.translated((1600 - kDesignWidth) / 2, 0));
  EXPECT_EQ(f.reserve->geometry(), kPanelReserveSlot.translated((1600 - kDesignWidth) / 2, 0));
  f.resize(kDesignWidth / 2 + 10, kDesignHeight / 2 + 10);
  EXPECT_TRUE(f.rect().contains(f.gehzeit->geometry()));
  EXPECT_TRUE(f.rect().contains(f.oeffnen->geometry()));
}

TEST_F(WindowTest, FocusStartsInTheStartBoxAndTabFollowsTheFixedOrder) {
  TForm1& f = Open();
  EXPECT_EQ(QApplication::focusWidget(), f.Ortvon);
  const QWidget* expected[] = {f.Ortbis,     f.Zeit,    f.Zeitbis, f.Button2,  f.huette,  f.schnell,
                               f.uebernacht, f.anext,   f.cnext,   f.gehzeit,  f.ankunft, f.reserve,
                               f.importieren, f.oeffnen, f.msg,    f.Button1,  f.cvb,     f.alleorte,
                               f.Ortvon};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
  }
}

}  // namespace
}  // namespace pendlix::test
