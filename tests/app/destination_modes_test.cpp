// "alle Zielorte anzeigen" and "nur zur Hütte": the hut search on entering
// "nur zur Hütte", the return to all stations, and the walking route.
#include <QApplication>
#include <QTest>

#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

const QStringList kFoundForAckerl{QStringLiteral("Innsbruck"), QStringLiteral("Kufstein")};

class ModeTest : public WindowTest {
 protected:
  // Chooses a hut and clicks "nur zur Hütte".
  void EnterHutMode(int hut) {
    form_->huette->SetItemIndex(hut);
    Click(form_->nurzur);
  }
};

TEST_F(ModeTest, EnteringNurZurSearchesAndSelectsTheNearestStation) {
  TForm1& f = Open();
  EnterHutMode(0);
  EXPECT_TRUE(f.nurzur->Checked());
  EXPECT_EQ(f.Ortbis->Items(), kFoundForAckerl);
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Kufstein"));
  EXPECT_EQ(f.DestinationStation(), StationNo{5});
  EXPECT_EQ(toolkit::ScreenCursor(), toolkit::Cursor::Default);

  // Another choice; leaving and coming back searches again.
  f.Ortbis->SetItemIndex(0);
  Focus(f.schnell);
  Focus(f.nurzur);
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Kufstein"));
}

TEST_F(ModeTest, AllStationsKeepsTheChosenDestination) {
  TForm1& f = Open();
  EnterHutMode(0);
  f.anext->SetChecked(true);
  f.cnext->SetChecked(true);
  Click(f.alleorte);
  EXPECT_EQ(f.Ortbis->Items(), f.Ortvon->Items());
  EXPECT_EQ(f.Ortbis->ItemIndex(), 3);  // Kufstein in the full list
  EXPECT_FALSE(f.anext->Checked() || f.cnext->Checked());

  // Text that names no station: the first station becomes the destination.
  EnterHutMode(0);
  f.Ortbis->SetItemIndex(-1);
  Click(f.alleorte);
  EXPECT_EQ(f.Ortbis->ItemIndex(), 0);
}

TEST_F(ModeTest, EnteringTheHutBoxReturnsToAllStationsOnlyFromHutMode) {
  TForm1& f = Open();
  f.anext->SetChecked(true);
  Focus(f.huette);
  EXPECT_TRUE(f.anext->Checked());  // already all stations: nothing ran

  EnterHutMode(0);
  f.Ortbis->SetItemIndex(0);  // Innsbruck
  f.anext->SetChecked(true);
  Focus(f.huette);
  EXPECT_TRUE(f.alleorte->Checked());
  EXPECT_EQ(f.Ortbis->Count(), 7);
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Innsbruck"));
  EXPECT_EQ(f.Ortbis->ItemIndex(), 2);
  EXPECT_FALSE(f.anext->Checked());
  // The sorted destination list keeps the start box's order.
  EXPECT_EQ(f.Ortbis->Items(), f.Ortvon->Items());
}

TEST_F(ModeTest, NoStationFoundKeepsAllStationsAndTheSelection) {
  TForm1& f = Open();
  for (int hut : {2, 3}) {  // no edges; an edge only to a station without a name
    f.Ortbis->SetItemIndex(5);
    notices_.clear();
    EnterHutMode(hut);
    ASSERT_EQ(notices_.size(), 1u) << hut;
    EXPECT_EQ(notices_[0].second, QStringLiteral("Kein Ort gefunden!"));
    EXPECT_TRUE(f.alleorte->Checked());
    EXPECT_FALSE(f.nurzur->Checked());
    EXPECT_EQ(f.Ortbis->Count(), 7);
    EXPECT_EQ(f.Ortbis->ItemIndex(), 5);
    Focus(f.schnell);
  }
  // No hut chosen: nothing happens.
  notices_.clear();
  f.huette->SetItemIndex(-1);
  Focus(f.schnell);
  Focus(f.nurzur);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(ModeTest, KeyboardSelectionOfNurZurSearchesFirst) {
  TForm1& f = Open();
  f.huette->SetItemIndex(0);
  Focus(f.alleorte);
  Key(f.alleorte, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), f.nurzur);
  EXPECT_TRUE(f.nurzur->Checked());
  EXPECT_EQ(f.Ortbis->Items(), kFoundForAckerl);
}

TEST_F(ModeTest, F6InHutModeShowsTheBoardOfTheChosenStation) {
  TForm1& f = Open();
  f.Zeitbis->SetText(QStringLiteral("2400"));
  EnterHutMode(0);
  f.Ortbis->SetItemIndex(0);  // Innsbruck, position 2 of the full list
  Focus(f.Ortbis);
  QTest::keyClick(f.Ortbis, Qt::Key_F6);
  const QString board = NewResultLines().join('\n');
  EXPECT_TRUE(board.contains(QStringLiteral("Innsbruck"))) << board.toStdString();
  EXPECT_FALSE(board.contains(QStringLiteral("Wien"))) << board.toStdString();
}

TEST_F(ModeTest, SearchInHutModeListsTheWalkWithTheLocaleSeparator) {
  TForm1& f = Open();
  f.Ortvon->SetItemIndex(f.Ortvon->IndexOf(QStringLiteral("Wien HauptBf")));
  f.Zeitbis->SetText(QStringLiteral("2400"));
  EnterHutMode(0);
  f.Ortbis->SetItemIndex(0);  // Innsbruck: one leg through Gaudeamushütte, then Ackerlhütte
  Click(f.Button2);
  const QStringList lines = NewResultLines();
  ASSERT_GE(lines.size(), 4);
  // The tests run under LC_ALL=de_AT: the decimal comma.
  EXPECT_EQ(lines.mid(lines.size() - 4),
            (QStringList{QStringLiteral("Gaudeamushütte, 3,5 km"),
                         QStringLiteral("Ackerlhütte, 2 km, 300 hm auf , 100 hm ab "),
                         QStringLiteral("Gehstrecke: 5,5 km , 300 hm auf , 100 hm ab "),
                         QStringLiteral("------")}));
}

// "Gehzeit anzeigen": the walking time follows the walk's totals; the arrival
// is the arrival at the station plus the walk. Off, the walk is as before.
TEST_F(ModeTest, WalkingTimeFollowsTheWalkOnlyWithTheOption) {
  TForm1& f = Open();
  EXPECT_FALSE(f.gehzeit->Checked());
  f.Ortvon->SetItemIndex(f.Ortvon->IndexOf(QStringLiteral("Wien HauptBf")));
  f.Zeitbis->SetText(QStringLiteral("2400"));
  EnterHutMode(0);
  f.Ortbis->SetItemIndex(0);
  Click(f.gehzeit);
  ASSERT_TRUE(f.gehzeit->Checked());
  Click(f.Button2);
  QStringList lines = NewResultLines();
  ASSERT_GE(lines.size(), 6);
  EXPECT_TRUE(lines.contains(QStringLiteral("Innsbruck an 10:00"))) << lines.join(QLatin1Char('|')).toStdString();
  // 5,5 km: 82.5 min; 300 m up, 100 m down: 60 + 12 min; 82.5 + 36 = 118.5.
  EXPECT_EQ(lines.mid(lines.size() - 3),
            (QStringList{QStringLiteral("Gehstrecke: 5,5 km , 300 hm auf , 100 hm ab "),
                         QStringLiteral("Gehzeit: ca. 2 Std 0 Min, Ankunft ca. 12:00"),
                         QStringLiteral("------")}));

  Click(f.gehzeit);
  Click(f.Button2);
  lines = NewResultLines();
  EXPECT_EQ(lines.mid(lines.size() - 2),
            (QStringList{QStringLiteral("Gehstrecke: 5,5 km , 300 hm auf , 100 hm ab "),
                         QStringLiteral("------")}));
}

}  // namespace
}  // namespace pendlix::test
