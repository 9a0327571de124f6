// An editable drop-down list whose selection index is what counts. The text
// part may show anything; the index is -1 whenever the text names no item.
// Typing completes to the first item that begins with the typed text and
// selects it; "begins with" folds letters the way the name order does, and
// every other Latin diacritic too, so "solden" finds "Sölden" and "kosice"
// finds "Košice". The open list is as wide as its longest item. Out of
// the focus the box shows the beginning of a long name.
// Handlers run only for what the user does: a selection set by the program
// runs none.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pendlix::toolkit {

class TComboBox : public QComboBox {
 public:
  explicit TComboBox(QWidget* parent);

  int ItemIndex() const { return currentIndex(); }
  // An index outside the list leaves the box with no selection and no text.
  void SetItemIndex(int index);
  QString Text() const;
  // The empty text for an index outside the list (-1 included).
  QString ItemText(int index) const;
  // Position of the item with this text, letter case disregarded; -1 for the
  // empty text and for a text that names no item.
  int IndexOf(const QString& text) const;
  int Count() const { return count(); }
  QStringList Items() const;

  // Empties the list and fills it in one update; nothing is selected after.
  void AssignItems(const QStringList& items);
  void ClearItems() { AssignItems({}); }
  // With the sorted flag on, the item goes to its place in the name order.
  void AddItem(const QString& item);

  bool Sorted() const { return sorted_; }
  // Switching the flag on puts the items in name order at once; the selected
  // item stays selected.
  void SetSorted(bool sorted);

  std::function<void()> OnChange;  // the user typed or chose an item
  std::function<void()> OnEnter;   // the input focus moved here from another control
  // Before the box handles a key; the handler may replace the code. A key
  // replaced by Tab moves the focus on instead of reaching the box.
  std::function<void(std::uint16_t& key)> OnKeyDown;

  // Opens the list; widens it beyond the box when an item needs it.
  void showPopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UserEdited(const QString& text);
  void SetIndexKeepingText(int index, const QString& text);
  // First item whose folded name begins with the folded `typed`; -1 when none.
  int FirstItemBeginningWith(const std::string& typedKey) const;
  int LongestItemWidth() const;
  void ForgetItemCaches();

  bool sorted_ = false;
  bool lastKeyDeleted_ = false;
  // What the user typed before the last completion, and the part of the item
  // that stood for it: "gros" shows as "Groß", and a further "s" typed after
  // "Groß" continues "gross", not "großs".
  QString typedBeforeCompletion_;
  QString shownForTyped_;
  // Derived from the items; rebuilt on first use after they change.
  mutable std::vector<std::string> keys_;
  mutable bool keysValid_ = false;
  mutable int longestWidth_ = -1;
};

}  // namespace pendlix::toolkit
