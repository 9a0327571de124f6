/*
 * Edits a time held in four slots, from which Render rebuilds the visible text after a change.
 * Keys and pasted digits are turned from cursor positions into slots, the slots are altered, and
 * Render shows them, records a complete number and runs OnChange. User edits set modified_ and
 * SetText clears it; on leaving the field, that flag decides whether an unfinished time is held
 * back. Code that changes the slots must call Render, or text and value drift apart.
 */
#include "app/toolkit/mask_edit.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <stdexcept>

#include "app/toolkit/platform.hpp"

namespace pendlix::toolkit {
namespace {

constexpr QChar kBlank = QLatin1Char(' ');
constexpr QChar kShownBlank = QLatin1Char('_');
constexpr int kColumn = 2;  // place of the colon in the shown text

constexpr const char* kWindowExitProperty = "pendlixWindowExit";

const QString kInvalidInput =
    QStringLiteral("Ungültiger Eingabewert. Bitte die Uhrzeit vollständig eingeben.");

}  // namespace

QString MaskDisplay(const QString& text) {
  QString shown = QStringLiteral("__:__");
  int slot = 3;
  // Text and slots are walked from the right: "530" puts 0, 3 and 5 in slots 3, 2 and 1, and slot
  // 0 keeps its "_".
  for (qsizetype i = text.size() - 1; i >= 0 && slot >= 0; --i, --slot) {
    const QChar c = text[i];
    shown[slot < kColumn ? slot : slot + 1] = c.isDigit() ? c : kShownBlank;
  }
  return shown;
}

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
  // A default QChar is the null character, not a blank, so the slots need filling before the first
  // Render.
  slots_.fill(kBlank);
  setMaxLength(5);
  // The standard menu would edit around the mask; copying works with the keys.
  setContextMenuPolicy(Qt::NoContextMenu);
  // Dropped text would go into the line edit without passing through the slots.
  setAcceptDrops(false);
  Render(0);
}

QString TMaskEdit::Value() const {
  QString value;
  for (QChar c : slots_) value += c;
  qsizetype lead = 0;
  while (lead < value.size() && value[lead] == kBlank) ++lead;
  return value.mid(lead);
}

int TMaskEdit::Number() const {
  const QString value = Value();
  // Emptiness is tested apart, because the loop below would let an empty value pass.
  bool ok = !value.isEmpty();
  for (QChar c : value) ok = ok && c.isDigit();
  if (!ok) throw std::runtime_error(kInvalidInput.toStdString());
  return value.toInt();  // at most four digits
}

bool TMaskEdit::IsComplete() const {
  // Starts at 1 because slot 0, the first hour digit, may stay blank.
  for (int i = 1; i < kPositions; ++i) {
    if (!slots_[static_cast<std::size_t>(i)].isDigit()) return false;
  }
  return true;
}

void TMaskEdit::SetText(const QString& text) {
  const QString shown = MaskDisplay(text);
  for (int i = 0; i < kPositions; ++i) {
    const QChar c = shown[i < kColumn ? i : i + 1];
    slots_[static_cast<std::size_t>(i)] = c == kShownBlank ? kBlank : c;
  }
  // An unfinished time set by the program can thus be left without a complaint; cleared before
  // Render, so OnChange already sees the new state.
  modified_ = false;
  Render(0);
}

int TMaskEdit::SlotAt(int cursor) {
  // Cursors 2 and 3, on either side of the colon, both mean slot 2; cursor 5, the end, gives 4.
  return cursor <= kColumn ? cursor : cursor - 1;
}

int TMaskEdit::CursorOfSlot(int slot) {
  return slot < kColumn ? slot : slot + 1;
}

void TMaskEdit::Render(int cursor) {
  QString shown = QStringLiteral("__:__");
  for (int i = 0; i < kPositions; ++i) {
    const QChar c = slots_[static_cast<std::size_t>(i)];
    shown[CursorOfSlot(i)] = c == kBlank ? kShownBlank : c;
  }
  const bool changed = shown != text();
  setText(shown);
  // Set before OnChange runs, so the handler can read it. An incomplete value leaves the older
  // number standing.
  if (IsComplete()) lastComplete_ = Value().toInt();
  // setText moves the cursor to the end, so it is placed afterwards.
  setCursorPosition(cursor);
  if (changed) Guard(window(), OnChange);
}

void TMaskEdit::ClearSelected() {
  // Both ends are mapped to slots, so selecting just the colon (2 to 3) gives 2 and 2 and clears
  // nothing.
  const int from = SlotAt(selectionStart());
  const int to = SlotAt(selectionStart() + static_cast<int>(selectedText().size()));
  for (int i = from; i < to && i < kPositions; ++i) slots_[static_cast<std::size_t>(i)] = kBlank;
}

void TMaskEdit::Put(QChar c) {
  int slot = SlotAt(hasSelectedText() ? selectionStart() : cursorPosition());
  if (hasSelectedText()) ClearSelected();
  // Only the first hour digit may be left blank by typing a blank.
  if (slot >= kPositions || (c == kBlank && slot != 0)) {
    Beep();
    return;
  }
  slots_[static_cast<std::size_t>(slot)] = c;
  modified_ = true;
  ++slot;
  // After the second hour digit the cursor jumps over the colon: slot 2 is cursor 3.
  Render(slot >= kPositions ? 5 : CursorOfSlot(slot));
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const int cursor = cursorPosition();
  if (event->matches(QKeySequence::Paste)) {
    // Pasting works like typing from the cursor on: "12:45" at the start puts 1, 2, 4 and 5, each
    // with its own Render.
    for (QChar c : QApplication::clipboard()->text()) {
      if (c.isDigit()) Put(c);
    }
    return;
  }
  if (event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Delete ||
      event->key() == Qt::Key_Backspace) {
    if (event->matches(QKeySequence::Cut)) copy();
    if (hasSelectedText()) {
      const int start = selectionStart();
      ClearSelected();
      modified_ = true;
      Render(start);
    } else if (event->key() == Qt::Key_Backspace && cursor > 0) {
      const int slot = SlotAt(cursor) - (cursor == kColumn + 1 ? 2 : 1);
      if (slot >= 0) {
        slots_[static_cast<std::size_t>(slot)] = kBlank;
        modified_ = true;
        Render(CursorOfSlot(slot));
      }
    } else if (event->key() == Qt::Key_Delete && SlotAt(cursor) < kPositions) {
      // The slot is blanked in place; digits to its right do not move up.
      slots_[static_cast<std::size_t>(SlotAt(cursor))] = kBlank;
      modified_ = true;
      Render(cursor);
    }
    return;
  }
  if (typed.size() == 1 && (typed[0].isDigit() || typed[0] == kBlank) &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    Put(typed[0]);
    return;
  }
  // The line edit's own history would bring back text the slots know nothing of.
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) return;
  if (typed.size() == 1 && typed[0].isPrint() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    Beep();  // the mask takes digits only
    return;
  }
  QLineEdit::keyPressEvent(event);  // cursor movement, selection, copy
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Only a move to another control of the window leaves the field.
  const Qt::FocusReason r = event->reason();
  if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return;
  // The focus has already moved on when the field hears of it.
  const QWidget* next = QApplication::focusWidget();
  // Returns ahead of OnExit too, so moving to such a control runs neither the check nor the
  // handler.
  if (next != nullptr && next->property(kWindowExitProperty).toBool()) return;
  if (modified_ && !IsComplete()) {
    Beep();
    ShowError(window(), kInvalidInput);
    // Taken back after the message has closed; OnExit is skipped, as the field has not been left.
    setFocus(Qt::OtherFocusReason);
    return;
  }
  Guard(window(), OnExit);
}

void MarkAsWindowExit(QWidget* control) {
  control->setProperty(kWindowExitProperty, true);
}

void TMaskEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  Guard(window(), OnDblClick);
}

}  // namespace pendlix::toolkit
