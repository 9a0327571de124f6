// The window as it opens: texts, places, the initial result lines, the
// hidden controls and the keyboard order.
#include <QApplication>
#include <QTest>

#include "app/swap_picture.hpp"
#include "app/toolkit/mask_edit.hpp"
#include "window_fixture.hpp"

namespace pendlix::testing {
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

  // Resizing moves nothing.
  f.resize(600, 500);
  EXPECT_EQ(f.Button1->geometry(), QRect(304, 368, 274, 74));

  EXPECT_EQ(f.msg->Lines(), InitialResultLines(data_.info.validity));
  const QStringList lines = InitialResultLines("10.12.24-14.12.25");
  ASSERT_EQ(lines.size(), 17);
  EXPECT_EQ(lines[0], QStringLiteral("Fahrplandaten (Auszug) gültig 10.12.24-14.12.25"));
  EXPECT_EQ(InitialResultLines("")[0], QStringLiteral("Fahrplandaten (Auszug)"));
  EXPECT_EQ(lines[8], QString(18, QLatin1Char(' ')) + "Wien HauptBhf ab 05:28 tgl Zug RJX368*");
  EXPECT_EQ(lines[16],
            QStringLiteral("--- Drücken Sie nun auf \"Suchen\" für die erste Ausgabe ..."));

  for (QWidget* hidden :
       std::initializer_list<QWidget*>{f.OrtTest, f.OrtF1, f.test, f.Button3, f.sprache, f.logfile,
                                       f.skip, f.VM1, f.algo, f.Label7}) {
    EXPECT_FALSE(hidden->isVisible()) << hidden->metaObject()->className();
  }
}

TEST_F(WindowTest, FocusStartsInTheStartBoxAndTabFollowsTheFixedOrder) {
  TForm1& f = Open();
  EXPECT_EQ(QApplication::focusWidget(), f.Ortvon);
  const QWidget* expected[] = {f.Ortbis,  f.Zeit,       f.Zeitbis,  f.Button2, f.huette,
                               f.schnell, f.uebernacht, f.anext,    f.cnext,   f.msg,
                               f.Button1, f.cvb,        f.alleorte, f.Ortvon};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
  }
}

}  // namespace
}  // namespace pendlix::testing
