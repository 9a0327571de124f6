// The simple controls of the window: buttons, check boxes, radio buttons, the
// result box and the display texts, with the events the handlers count on.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <functional>
#include <vector>

namespace pendlix::toolkit {

// A press on a control that should have taken the focus with it, but did not
// because the field being left refused to let it go, is no click.
bool PressRefused(QWidget* control);

// Enter presses the button that has the focus, as Space does.
class TButton : public QPushButton {
 public:
  TButton(const QString& caption, QWidget* parent);
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// A button that shows a picture only.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(QWidget* parent) : TButton(QString(), parent) {}
};

class TCheckBox : public QCheckBox {
 public:
  TCheckBox(const QString& caption, QWidget* parent);
  bool Checked() const { return isChecked(); }
  // Runs OnClick when the state changes, as a click by the user does.
  void SetChecked(bool checked) { setChecked(checked); }
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// One of the radio buttons of a group: selecting one clears the others.
class TRadioButton : public QRadioButton {
 public:
  TRadioButton(const QString& caption, QWidget* parent);
  bool Checked() const { return isChecked(); }
  // Selecting by program runs OnClick only when the selection changes.
  void SetChecked(bool checked);
  // Drops the click or arrow key that is moving the focus here, so that it
  // does not select this button after an OnEnter that decided otherwise.
  void CancelSelectionInProgress() { cancelled_ = true; }

  std::function<void()> OnClick;  // this button became selected
  std::function<void()> OnEnter;  // the input focus moved here from another control

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool cancelled_ = false;
};

// The multi-line result box. The program only appends whole lines; as in a
// memo, the caret then stands at the end and the newest lines are in view.
class TMemo : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent);
  void AppendLine(const QString& line);
  // Appends lines separated by CR LF as one addition.
  void AppendBlock(const QString& block);
  QStringList Lines() const;
  void SetLines(const QStringList& lines);
  int LineCount() const;
  // The line (counted from 0) at the top of the view.
  int TopLine() const;
  // Scrolls so that `line` is the top line of the view, as far as the box
  // scrolls (near the end the last line stays at the bottom).
  void ShowFromLine(int line);
  // Offers `action` in the context menu, below the menu's own entries.
  void AddContextAction(QAction* action) { contextActions_.push_back(action); }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowEnd();
  std::vector<QAction*> contextActions_;
};

class TEdit : public QLineEdit {
 public:
  TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}
  QString Text() const { return text(); }
};

// A whole number in a range, typed or stepped with the arrows; what the
// range does not hold cannot be typed in, and an unfinished text (empty)
// goes back to the last value when the field is left.
class TSpinEdit : public QSpinBox {
 public:
  TSpinEdit(int minimum, int maximum, QWidget* parent);
  int Value() const { return value(); }
  void SetValue(int v) { setValue(v); }
};

// Labels and static texts take no focus and handle no event.
class TLabel : public QLabel {
 public:
  TLabel(const QString& caption, QWidget* parent);
};
using TStaticText = TLabel;

class TGroupBox : public QGroupBox {
 public:
  explicit TGroupBox(QWidget* parent) : QGroupBox(parent) {}
};

}  // namespace pendlix::toolkit
