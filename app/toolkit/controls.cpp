/*
 * Gives stock Qt widgets their handler callbacks and adjusts how they take presses, focus and
 * keys. Signals and focus events run the callbacks through Guard, which turns an exception into a
 * message before it can reach Qt's event loop. Mouse presses on the button classes ask
 * PressRefused first. A radio button also keeps a cancel flag: its OnEnter may set it, and the
 * mouse release or arrow key that brought the focus reads it before selecting.
 */
#include "app/toolkit/controls.hpp"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "app/toolkit/platform.hpp"

namespace pendlix::toolkit {

bool PressRefused(QWidget* control) {
  // The application hands the focus over before it delivers the press. The
  // window's own focus widget is asked, so that the first click into an
  // inactive window still counts.
  return (control->focusPolicy() & Qt::ClickFocus) != 0 &&
         control->window()->focusWidget() != control;
}

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // In a dialog, an auto-default button would also answer an Enter pressed in another field.
  setAutoDefault(false);
  // OnClick is looked up at the click, so it may be set or replaced after construction; while it
  // is empty, Guard does nothing.
  connect(this, &QPushButton::clicked, this, [this] { Guard(window(), OnClick); });
}

void TButton::mousePressEvent(QMouseEvent* event) {
  // Without the base call the button does not go down, so the release that follows makes no click.
  if (PressRefused(this)) return event->accept();
  QPushButton::mousePressEvent(event);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the numeric pad carries the keypad modifier, hence the mask; Ctrl+Enter still goes to
  // the base class.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    if (!event->isAutoRepeat()) click();  // holding Enter is one press
    return;
  }
  QPushButton::keyPressEvent(event);
}

TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  connect(this, &QCheckBox::toggled, this, [this](bool) { Guard(window(), OnClick); });
}

void TCheckBox::mousePressEvent(QMouseEvent* event) {
  if (PressRefused(this)) return event->accept();
  QCheckBox::mousePressEvent(event);
}

TSpinEdit::TSpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

TRadioButton::TRadioButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    // Selecting one button unchecks another, which emits toggled(false) there; the test keeps that
    // one's OnClick quiet.
    if (on) Guard(window(), OnClick);
  });
}

void TRadioButton::SetChecked(bool checked) {
  if (checked != isChecked()) setChecked(checked);
}

void TRadioButton::focusInEvent(QFocusEvent* event) {
  // Must come before OnEnter runs: cleared afterwards, it would wipe out the cancel that OnEnter
  // has just asked for.
  cancelled_ = false;
  QRadioButton::focusInEvent(event);
  // Coming back from another window or a closed popup is no entry, as the focus had not gone to
  // another control.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    Guard(window(), OnEnter);
  }
}

void TRadioButton::focusOutEvent(QFocusEvent* event) {
  cancelled_ = false;
  QRadioButton::focusOutEvent(event);
}

void TRadioButton::mousePressEvent(QMouseEvent* event) {
  if (PressRefused(this)) return event->accept();
  QRadioButton::mousePressEvent(event);
}

void TRadioButton::mouseReleaseEvent(QMouseEvent* event) {
  // The press gave this button the focus and OnEnter cancelled. Skipping the base release avoids
  // the click, so the pressed look has to be undone by hand.
  if (cancelled_) {
    cancelled_ = false;
    setDown(false);
    return event->accept();
  }
  QRadioButton::mouseReleaseEvent(event);
}

void TRadioButton::keyPressEvent(QKeyEvent* event) {
  // Arrow keys move to the neighbour in the group: first the focus (whose
  // OnEnter runs), then the selection, unless OnEnter cancelled it.
  const int key = event->key();
  if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) {
    return QRadioButton::keyPressEvent(event);
  }
  QList<TRadioButton*> group;
  // Siblings come in child order, which sets the arrow order; hidden ones are passed over. The
  // button needs a parent.
  for (QObject* o : parent()->children()) {
    if (auto* r = dynamic_cast<TRadioButton*>(o); r != nullptr && r->isVisible())
      group.push_back(r);
  }
  const qsizetype here = group.indexOf(this);
  const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
  // Adding size - 1 steps back without going negative: of three buttons, back from 0 is (0 + 2) %
  // 3 = 2, and forward from 2 is 3 % 3 = 0.
  const qsizetype next = (here + (forward ? 1 : group.size() - 1)) % group.size();
  TRadioButton* target = group[next];
  event->accept();
  if (target == this) return;
  // The focus events run inside this call, so the target's OnEnter has finished, and may have
  // cancelled or moved the focus on, before the next line looks.
  target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  if (target->hasFocus() && !target->cancelled_) target->SetChecked(true);
  target->cancelled_ = false;
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
}

void TMemo::AppendLine(const QString& line) {
  appendPlainText(line);
  ShowEnd();
}

void TMemo::AppendBlock(const QString& block) {
  QString lines = block;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  appendPlainText(lines);
  ShowEnd();
}

void TMemo::ShowEnd() {
  moveCursor(QTextCursor::End);
  ensureCursorVisible();
  // Has to come last: with wrapping off, showing the caret at the end of a long line scrolls the
  // view sideways.
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
  // The box's own menu (copy, select all ...) with ours below it; it goes when
  // it closes, as the box's own would.
  QMenu* menu = createStandardContextMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (!contextActions_.empty()) {
    menu->addSeparator();
    // addAction takes no ownership, so these actions outlive the menu and can be offered again
    // next time.
    for (QAction* a : contextActions_) menu->addAction(a);
  }
  menu->popup(event->globalPos());
}

QStringList TMemo::Lines() const {
  // An empty box gives one empty string, in step with LineCount, which counts one block for an
  // empty document.
  return toPlainText().split(QLatin1Char('\n'));
}

int TMemo::LineCount() const {
  return document()->blockCount();
}

int TMemo::TopLine() const {
  return firstVisibleBlock().blockNumber();
}

void TMemo::ShowFromLine(int line) {
  // Lines never wrap, so the scroll bar counts lines.
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(std::clamp(line, bar->minimum(), bar->maximum()));
}

void TMemo::SetLines(const QStringList& lines) {
  setPlainText(lines.join(QLatin1Char('\n')));
}

TLabel::TLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setFocusPolicy(Qt::NoFocus);
  // Keeps Qt from taking a caption with tags in it for rich text.
  setTextFormat(Qt::PlainText);
}

}  // namespace pendlix::toolkit
