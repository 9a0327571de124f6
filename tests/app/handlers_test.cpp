// The input handlers, driven through user actions on the real window.
#include <QApplication>
#include <QTest>
#include <QTime>

#include "window_fixture.hpp"

namespace pendlix::test {
namespace {

class HandlerTest : public WindowTest {
 protected:
  void TickBoth() {
    form_->anext->SetChecked(true);
    form_->cnext->SetChecked(true);
  }
  bool BothTicked() const { return form_->anext->Checked() && form_->cnext->Checked(); }
  bool NoneTicked() const { return !form_->anext->Checked() && !form_->cnext->Checked(); }
  void Select(TComboBox* box, const char* name) {
    box->SetItemIndex(box->IndexOf(QString::fromUtf8(name)));
  }
};

TEST_F(HandlerTest, ChangeEventsClearNextDepartureAndStrike) {
  TForm1& f = Open();
  f.Zeit->SetText(QStringLiteral("1200"));
  TickBoth();
  ASSERT_TRUE(BothTicked());  // ticking these two runs nothing

  QTest::mouseDClick(f.Zeit, Qt::LeftButton);
  EXPECT_EQ(f.Zeit->Value(), QStringLiteral("0000"));
  EXPECT_TRUE(NoneTicked());

  // The same text again is no change.
  f.Zeitbis->SetText(QStringLiteral("2400"));
  TickBoth();
  QTest::mouseDClick(f.Zeit, Qt::LeftButton);
  EXPECT_TRUE(BothTicked());
  QTest::mouseDClick(f.Zeitbis, Qt::LeftButton);
  EXPECT_EQ(f.Zeitbis->Value(), QStringLiteral("2400"));
  EXPECT_TRUE(BothTicked());

  Click(f.schnell);
  EXPECT_TRUE(NoneTicked());
  TickBoth();
  Click(f.uebernacht);
  EXPECT_TRUE(NoneTicked());

  // A selection set by the program runs nothing; the user's typing does.
  TickBoth();
  f.Ortvon->SetItemIndex(3);
  f.Ortbis->SetItemIndex(2);
  EXPECT_TRUE(BothTicked());
  Focus(f.Ortbis);
  TypeInto(f.Ortbis, QStringLiteral("W"));
  EXPECT_TRUE(NoneTicked());
  // Choosing the next item with the arrow key is a change by the user.
  TickBoth();
  Focus(f.Ortvon);
  Key(f.Ortvon, Qt::Key_Down);
  EXPECT_EQ(f.Ortvon->ItemIndex(), 4);
  EXPECT_TRUE(NoneTicked());
}

TEST_F(HandlerTest, TypeAheadSelectsTheFirstItemBeginningWithTheText) {
  TForm1& f = Open();
  Focus(f.Ortvon);
  f.Ortvon->lineEdit()->clear();
  QTest::sendKeyEvent(QTest::Click, f.Ortvon, Qt::Key_unknown, QStringLiteral("ö"), Qt::NoModifier);
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Ötztal"));
  EXPECT_EQ(f.Ortvon->ItemIndex(), 4);
  f.Ortvon->lineEdit()->clear();
  TypeInto(f.Ortvon, QStringLiteral("bA"));
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Bad Ischl"));
  EXPECT_EQ(f.Ortvon->ItemIndex(), 1);
  // Text that names no item: no selection, and the text stays as typed.
  f.Ortvon->lineEdit()->clear();
  TypeInto(f.Ortvon, QStringLiteral("Graz"));
  EXPECT_EQ(f.Ortvon->ItemIndex(), -1);
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Graz"));
  // Deleting does not complete again.
  f.Ortvon->lineEdit()->clear();
  TypeInto(f.Ortvon, QStringLiteral("Kuf"));
  ASSERT_EQ(f.Ortvon->ItemIndex(), 3);
  Key(f.Ortvon, Qt::Key_Backspace);
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Kuf"));
  EXPECT_EQ(f.Ortvon->ItemIndex(), -1);
}

TEST_F(HandlerTest, LeavingATimeFieldAppliesTheExitRules) {
  struct Case {
    TMaskEdit* TForm1::*field;
    const char* typed;
    const char* zeit;
    const char* zeitbis;
  };
  const Case cases[] = {
      {&TForm1::Zeit, "2401", "00:00", "24:00"},    {&TForm1::Zeit, "2400", "24:00", "23:00"},
      {&TForm1::Zeit, "0075", "00:75", "23:00"},    {&TForm1::Zeit, " 530", "_5:30", "23:00"},
      {&TForm1::Zeitbis, "2500", "00:00", "24:00"},
  };
  TForm1& f = Open();
  for (const Case& c : cases) {
    f.Zeit->SetText(QStringLiteral("1000"));
    f.Zeitbis->SetText(QStringLiteral("2300"));
    TMaskEdit* field = f.*(c.field);
    Focus(field);
    TypeInto(field, QString::fromLatin1(c.typed));
    Focus(f.schnell);
    EXPECT_EQ(f.Zeit->text(), QString::fromLatin1(c.zeit)) << c.typed;
    EXPECT_EQ(f.Zeitbis->text(), QString::fromLatin1(c.zeitbis)) << c.typed;
  }
  EXPECT_EQ(f.Zeit->Value(), QStringLiteral("0000"));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(HandlerTest, LeavingAnUnfinishedTimeBeepsAndKeepsTheFocus) {
  TForm1& f = Open();
  Focus(f.Zeitbis);
  TypeInto(f.Zeitbis, QStringLiteral("23"));
  Key(f.Zeitbis, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.Zeitbis);
  EXPECT_EQ(Count(Notice::Beep), 1);
  EXPECT_EQ(Count(Notice::Error), 1);
  // A click on "Suchen" cannot take the focus away either, and does not search.
  Click(f.Button2);
  EXPECT_EQ(QApplication::focusWidget(), f.Zeitbis);
  EXPECT_TRUE(NewResultLines().isEmpty());
  TypeInto(f.Zeitbis, QStringLiteral("15"));
  Key(f.Zeitbis, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.Button2);
  EXPECT_EQ(f.Zeitbis->Value(), QStringLiteral("2315"));
}

TEST_F(HandlerTest, SwapExchangesStartAndDestination) {
  TForm1& f = Open();
  Select(f.Ortvon, "Wien HauptBf");
  Select(f.Ortbis, "Sölden");
  TickBoth();
  Click(f.cvb);
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Sölden"));
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Wien HauptBf"));
  EXPECT_TRUE(NoneTicked());
  Click(f.cvb);
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Wien HauptBf"));
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Sölden"));

  // Nothing chosen as destination: the start box ends empty.
  f.Ortbis->SetItemIndex(-1);
  Click(f.cvb);
  EXPECT_EQ(f.Ortvon->ItemIndex(), -1);
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Wien HauptBf"));
  // Nothing chosen as start: the destination box ends empty.
  Click(f.cvb);
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Wien HauptBf"));
  EXPECT_EQ(f.Ortbis->ItemIndex(), -1);
}

TEST_F(HandlerTest, SwapInHutModeReturnsToAllStations) {
  TForm1& f = Open();
  Select(f.Ortvon, "Wien HauptBf");
  f.huette->SetItemIndex(0);
  Click(f.nurzur);
  ASSERT_TRUE(f.nurzur->Checked());
  Select(f.Ortbis, "Innsbruck");  // index 0 of the short list
  Click(f.cvb);
  EXPECT_TRUE(f.alleorte->Checked());
  EXPECT_EQ(f.Ortbis->Count(), 7);
  EXPECT_EQ(f.Ortvon->Text(), QStringLiteral("Innsbruck"));
  EXPECT_EQ(f.Ortbis->Text(), QStringLiteral("Wien HauptBf"));
}

TEST_F(HandlerTest, EnterInTheStartBoxMovesOnAndOtherKeysReachTheBoard) {
  TForm1& f = Open();
  f.Ortvon->SetItemIndex(-1);
  Focus(f.Ortvon);
  QTest::keyClick(f.Ortvon, Qt::Key_F6);
  EXPECT_TRUE(NewResultLines().isEmpty());  // no start station: nothing

  Select(f.Ortvon, "Wien HauptBf");
  Focus(f.Ortvon);
  QTest::keyClick(f.Ortvon, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.Ortbis);
  EXPECT_TRUE(NewResultLines().isEmpty());

  Focus(f.Ortvon);
  QTest::keyClick(f.Ortvon, Qt::Key_F6);
  const QStringList board = NewResultLines();
  ASSERT_FALSE(board.isEmpty());
  EXPECT_TRUE(board.join('\n').contains(QStringLiteral("Wien HauptBf")))
      << board.join('\n').toStdString();

  // Letters go to the board too, which writes nothing for them.
  Focus(f.Ortbis);
  QTest::keyClick(f.Ortbis, Qt::Key_K);
  EXPECT_EQ(NewResultLines(), board);
}

TEST_F(HandlerTest, SearchAppendsAConnectionClosedByTheSeparator) {
  TForm1& f = Open();
  Select(f.Ortvon, "Wien HauptBf");
  Select(f.Ortbis, "Sölden");
  f.Zeitbis->SetText(QStringLiteral("2400"));
  Click(f.Button2);
  const QStringList lines = NewResultLines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Wien HauptBf ab 06:00")))
      << lines.front().toStdString();
  EXPECT_EQ(lines.back(), QStringLiteral("------"));
  EXPECT_EQ(toolkit::ScreenCursor(), toolkit::Cursor::Default);

  // Input errors come as message boxes and append nothing.
  Select(f.Ortbis, "Wien HauptBf");
  Click(f.Button2);
  ASSERT_EQ(Count(Notice::Information), 1);
  EXPECT_EQ(notices_.back().second, QStringLiteral("Ungültige Eingabe: Startort=Zielort!"));
  EXPECT_EQ(NewResultLines(), lines);
}

// Collects what a planner of its own prints, to compare with the window.
class Lines final : public OutputSink {
 public:
  QStringList lines;
  void Line(std::string_view text) override { lines << QString::fromUtf8(text); }
  void Message(std::string_view text) override { lines << "! " + QString::fromUtf8(text); }
};

// The first hut and home of the small data set with a way back arriving by
// 18:00 (the request in `back`), and its lines; none when there is none.
Lines FirstWayBack(const Dataset& data, SearchRequest& back) {
  Planner planner(data);
  back.arriveBy = Clock{1800};
  Lines way;
  for (int hut = 0; hut < static_cast<int>(data.hutNames.size()); ++hut) {
    for (int home = 0; home < static_cast<int>(data.stationNames.size()); ++home) {
      back.hut = hut;
      back.start = home;
      way.lines.clear();
      planner.ReturnFromHut(back, std::nullopt, way);
      if (way.lines.size() >= 3) return way;
    }
  }
  return Lines();
}

TEST_F(HandlerTest, AnkunftTurnsTheTimeRowAndSearchesTheWayBack) {
  TForm1& f = Open();
  Click(f.ankunft);
  EXPECT_EQ(f.Label1->text(), QStringLiteral("Ankunft"));
  EXPECT_EQ(f.Label9->text(), QStringLiteral("bis"));
  for (const QWidget* w : {static_cast<QWidget*>(f.Zeitbis), static_cast<QWidget*>(f.schnell),
                           static_cast<QWidget*>(f.anext)}) {
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  }
  // The latest connection arriving by the time of "Zeit": the lines the
  // command line prints for the same request.
  Select(f.Ortvon, "Wien HauptBf");
  Select(f.Ortbis, "Sölden");
  f.Zeit->SetText(QStringLiteral("1800"));
  Click(f.Button2);
  Planner planner(data_);
  Lines expected;
  SearchRequest r;
  r.start = f.Ortvon->ItemIndex();
  r.destination = f.Ortbis->ItemIndex();
  r.arriveBy = Clock{1800};
  planner.Search(r, expected);
  ASSERT_GE(expected.lines.size(), 3);
  EXPECT_EQ(NewResultLines(), expected.lines);

  // In hut mode: the way back from the hut to the start box's station.
  SearchRequest back;
  const Lines way = FirstWayBack(data_, back);
  ASSERT_FALSE(way.lines.isEmpty()) << "the data set has no way back from a hut";
  ASSERT_TRUE(way.lines.front().startsWith(QStringLiteral("Abmarsch spätestens ")));
  const int before = static_cast<int>(NewResultLines().size());
  f.Ortvon->SetItemIndex(back.start);
  Click(f.nurzur);
  f.huette->SetItemIndex(back.hut);
  Click(f.Button2);
  EXPECT_EQ(NewResultLines().mid(before), way.lines);

  Click(f.ankunft);
  EXPECT_EQ(f.Label1->text(), QStringLiteral("Abfahrt"));
  EXPECT_EQ(f.Label9->text(), QStringLiteral("zwischen"));
  EXPECT_TRUE(f.Zeitbis->isEnabled());
}

// The reserve typed into its field: the way back's first line names it (not
// when it is 0) and the set-off moves earlier by exactly its minutes; the
// field takes no more than its range, and the next start shows it again.
TEST_F(HandlerTest, ReserveFieldMovesTheSetOffOfTheWayBack) {
  SearchRequest back;
  ASSERT_FALSE(FirstWayBack(data_, back).lines.isEmpty());
  TForm1& f = Open();
  EXPECT_EQ(f.reserve->Value(), kDefaultStationReserve.v);
  f.Ortvon->SetItemIndex(back.start);
  Click(f.nurzur);
  f.huette->SetItemIndex(back.hut);
  f.Zeit->SetText(QStringLiteral("1800"));
  Click(f.ankunft);
  // The first line of the way back with `typed` in the field.
  const auto firstLine = [&](const char* typed) {
    Focus(f.reserve);
    QTest::keyClick(f.reserve, Qt::Key_A, Qt::ControlModifier);
    TypeInto(f.reserve, QString::fromLatin1(typed));
    const int before = static_cast<int>(NewResultLines().size());
    Click(f.Button2);
    return NewResultLines().value(before);
  };
  const QString none = firstLine("0");
  const QString prefix = QStringLiteral("Abmarsch spätestens ");
  ASSERT_TRUE(none.startsWith(prefix)) << none.toStdString();
  const QTime latest = QTime::fromString(none.mid(prefix.size()), QStringLiteral("HH:mm"));
  ASSERT_TRUE(latest.isValid() && latest >= QTime(0, 25)) << none.toStdString();
  EXPECT_EQ(firstLine("25"), prefix + latest.addSecs(-25 * 60).toString(QStringLiteral("HH:mm")) +
                                 QStringLiteral(" (25 Min Reserve an der Haltestelle)"));
  // Beyond the range the last digit is refused; a sign cannot be typed.
  firstLine("300");
  EXPECT_EQ(f.reserve->Value(), 30);
  firstLine("-2");
  EXPECT_EQ(f.reserve->Value(), 2);
  firstLine("25");
  ASSERT_TRUE(CloseWindow());
  EXPECT_EQ(Open().reserve->Value(), 25);
}

TEST_F(HandlerTest, HiddenTestButtonNamesAStation) {
  TForm1& f = Open();
  f.OrtF1->setText(QStringLiteral("1"));
  f.OrtTest->click();
  f.OrtF1->setText(QStringLiteral("65535"));
  f.OrtTest->click();
  f.OrtF1->setText(QStringLiteral("x"));
  f.OrtTest->click();
  EXPECT_EQ(NewResultLines(),
            (QStringList{QStringLiteral("1 Wien HauptBf"), QStringLiteral("65535 Kein Ort")}));
  EXPECT_EQ(Count(Notice::Error), 1);
}

TEST_F(HandlerTest, BeendenClosesAndSaves) {
  TForm1& f = Open();
  Click(f.Button1);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(ReadSettings().size(), 28);
}

}  // namespace
}  // namespace pendlix::test
