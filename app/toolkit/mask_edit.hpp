// The time field: an edit with the mask "!90:00;0;_". Four digit positions
// around a fixed colon; the first hour digit may stay blank, the other three
// are required; unfilled positions show "_". The value is the digits without
// the colon and without leading blank positions ("05:30" -> "0530",
// "_5:30" -> "530"); a blank inside stays a blank, so an unfinished value is no
// number. Typing overwrites; the field never checks hours or minutes.
#pragma once

#include <QLineEdit>
#include <array>
#include <functional>
#include <optional>

namespace pendlix::toolkit {

class TMaskEdit : public QLineEdit {
 public:
  explicit TMaskEdit(QWidget* parent);

  QString Value() const;
  // The value as a number; throws std::runtime_error asking for the whole
  // time when a required position is still blank.
  int Number() const;
  // Fills the positions from the right: "530" shows 5:30 with the first hour
  // digit blank, "0" fills only the last minute digit. Of a longer text the
  // last four characters count. Runs OnChange when the shown text changes.
  void SetText(const QString& text);
  // Every required position holds a digit.
  bool IsComplete() const;
  // The number the field held when it was last complete (by typing or by the
  // program); none before it ever was. What a close saves while the user is
  // still in the middle of a time.
  std::optional<int> LastCompleteNumber() const { return lastComplete_; }

  std::function<void()> OnChange;    // the shown text changed, by the user or the program
  std::function<void()> OnExit;      // the focus left and the completeness check passed
  std::function<void()> OnDblClick;  // after the field's own handling of the double click

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  static constexpr int kPositions = 4;
  static int SlotAt(int cursor);  // digit position at or after a cursor position, 4 = end
  static int CursorOfSlot(int slot);
  void Render(int cursor);
  void ClearSelected();
  void Put(QChar c);

  std::array<QChar, kPositions> slots_;  // digits or blanks
  bool modified_ = false;                // edited by the user since the program set the text
  std::optional<int> lastComplete_;
};

// Marks `control` as one that ends the window (its "Beenden" button): moving
// the focus there never stops at an unfinished time, so the window can always
// be closed.
void MarkAsWindowExit(QWidget* control);

// The text shown for the positions: "05:30", "_5:30", "__:_0".
QString MaskDisplay(const QString& text);

}  // namespace pendlix::toolkit
