#include "app/toolkit/combo_box.hpp"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QListView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "app/toolkit/keys.hpp"
#include "app/toolkit/platform.hpp"
#include "data/names.hpp"

namespace pendlix::toolkit {
namespace {

bool NameLessQ(const QString& a, const QString& b) {
  return NameLess(a.toStdString(), b.toStdString());
}

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);  // typed text never becomes an item
  setCompleter(nullptr);                 // type-ahead is done in UserEdited
  setMaxVisibleItems(8);
  // A country's timetable has tens of thousands of names: the list must not
  // measure every item before it opens.
  if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { UserEdited(t); });
  connect(this, qOverload<int>(&QComboBox::activated), this,
          [this](int) { Guard(window(), OnChange); });
  QAbstractItemModel* items = model();
  connect(items, &QAbstractItemModel::rowsInserted, this, [this] { ForgetItemCaches(); });
  connect(items, &QAbstractItemModel::rowsRemoved, this, [this] { ForgetItemCaches(); });
  connect(items, &QAbstractItemModel::rowsMoved, this, [this] { ForgetItemCaches(); });
  connect(items, &QAbstractItemModel::modelReset, this, [this] { ForgetItemCaches(); });
  connect(items, &QAbstractItemModel::dataChanged, this, [this] { ForgetItemCaches(); });
  connect(items, &QAbstractItemModel::layoutChanged, this, [this] { ForgetItemCaches(); });
}

void TComboBox::ForgetItemCaches() {
  keysValid_ = false;
  longestWidth_ = -1;
}

int TComboBox::FirstItemBeginningWith(const std::string& typedKey) const {
  if (!keysValid_) {
    keys_.resize(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) {
      keys_[static_cast<std::size_t>(i)] = NameMatchKey(itemText(i).toStdString());
    }
    keysValid_ = true;
  }
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].starts_with(typedKey)) return static_cast<int>(i);
  }
  return -1;
}

int TComboBox::LongestItemWidth() const {
  if (longestWidth_ >= 0) return longestWidth_;
  // Measuring every name with shaping costs milliseconds per thousand names.
  // The sum of the letters' own advances is a close estimate; only the names
  // that estimate widest are measured exactly. Kerning and shaping move a
  // name by a few pixels at most, far less than the gap between the widest
  // names and the rest that the candidates cover.
  constexpr std::size_t kMeasured = 32;
  const QFontMetricsF metrics(view()->font());
  std::array<double, 256> latin1{};
  latin1.fill(-1.0);
  const auto advance = [&](QChar c) {
    const char16_t u = c.unicode();
    if (u >= latin1.size()) return metrics.horizontalAdvance(c);
    double& a = latin1[u];
    if (a < 0) a = metrics.horizontalAdvance(c);
    return a;
  };
  std::vector<std::pair<double, int>> estimated;
  estimated.reserve(static_cast<std::size_t>(count()));
  for (int i = 0; i < count(); ++i) {
    double w = 0;
    for (QChar c : itemText(i)) w += advance(c);
    estimated.emplace_back(w, i);
  }
  const std::size_t measured = std::min(kMeasured, estimated.size());
  std::partial_sort(estimated.begin(), estimated.begin() + static_cast<std::ptrdiff_t>(measured),
                    estimated.end(), std::greater<>());
  const QFontMetrics exact(view()->font());
  int widest = 0;
  for (std::size_t k = 0; k < measured; ++k) {
    widest = std::max(widest, exact.horizontalAdvance(itemText(estimated[k].second)));
  }
  longestWidth_ = widest;
  return longestWidth_;
}

void TComboBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) longestWidth_ = -1;
  QComboBox::changeEvent(event);
}

void TComboBox::showPopup() {
  QComboBox::showPopup();
  QWidget* popup = view()->window();
  if (popup == window()) return;
  // Room around the text inside the list: frame, scroll bar and the item's
  // own margins, as the list has them now.
  const int margins = popup->width() - view()->viewport()->width() +
                      2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 2);
  const int needed = LongestItemWidth() + margins;
  if (needed <= popup->width()) return;
  QRect g = popup->geometry();
  g.setWidth(needed);
  // Kept on the screen: a list that would leave it on the right moves left.
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    if (g.width() > area.width()) g.setWidth(area.width());
    if (g.right() > area.right()) g.moveRight(area.right());
    if (g.left() < area.left()) g.moveLeft(area.left());
  }
  popup->setGeometry(g);
}

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= count()) {
    SetIndexKeepingText(-1, QString());
    return;
  }
  setCurrentIndex(index);
  lineEdit()->setText(itemText(index));
  if (!hasFocus()) lineEdit()->setCursorPosition(0);  // a long name shows its beginning
}

QString TComboBox::Text() const {
  return lineEdit()->text();
}

QString TComboBox::ItemText(int index) const {
  return index >= 0 && index < count() ? itemText(index) : QString();
}

int TComboBox::IndexOf(const QString& text) const {
  if (text.isEmpty()) return -1;
  const std::string wanted = text.toStdString();
  for (int i = 0; i < count(); ++i) {
    if (SameTextIgnoringCase(itemText(i).toStdString(), wanted)) return i;
  }
  return -1;
}

QStringList TComboBox::Items() const {
  QStringList items;
  items.reserve(count());
  for (int i = 0; i < count(); ++i) items.push_back(itemText(i));
  return items;
}

void TComboBox::AssignItems(const QStringList& items) {
  QStringList ordered = items;
  if (sorted_) std::stable_sort(ordered.begin(), ordered.end(), NameLessQ);
  setUpdatesEnabled(false);
  clear();
  addItems(ordered);
  SetIndexKeepingText(-1, QString());
  setUpdatesEnabled(true);
}

void TComboBox::AddItem(const QString& item) {
  const int before = currentIndex();
  const QString text = Text();
  int at = count();
  if (sorted_) {
    const QStringList items = Items();
    at = static_cast<int>(std::upper_bound(items.begin(), items.end(), item, NameLessQ) -
                          items.begin());
  }
  insertItem(at, item);
  // Inserting into an empty box would select the new item; keep the selection.
  SetIndexKeepingText(before < 0 ? -1 : (before >= at ? before + 1 : before), text);
}

void TComboBox::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    sorted_ = true;
    const QString selected = ItemText(currentIndex());
    const QString text = Text();
    QStringList items = Items();
    std::stable_sort(items.begin(), items.end(), NameLessQ);
    setUpdatesEnabled(false);
    clear();
    addItems(items);
    SetIndexKeepingText(selected.isEmpty() ? -1 : static_cast<int>(items.indexOf(selected)), text);
    setUpdatesEnabled(true);
  }
  sorted_ = sorted;
}

void TComboBox::SetIndexKeepingText(int index, const QString& text) {
  const int cursor = lineEdit()->cursorPosition();
  setCurrentIndex(index);
  if (lineEdit()->text() != text) {
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
  }
}

void TComboBox::UserEdited(const QString& text) {
  QLineEdit* edit = lineEdit();
  const bool typedAtEnd = !lastKeyDeleted_ && edit->cursorPosition() == text.size();
  QString typed = text;
  if (typedAtEnd && !shownForTyped_.isEmpty() && text.size() > shownForTyped_.size() &&
      text.startsWith(shownForTyped_)) {
    typed = typedBeforeCompletion_ + text.mid(shownForTyped_.size());
  }
  shownForTyped_.clear();
  const std::string typedKey = NameMatchKey(typed.toStdString());
  int found = -1;
  if (!typedKey.empty() && typedAtEnd) {
    found = FirstItemBeginningWith(typedKey);
  } else {
    // Deleting never completes: only a text that names an item selects it.
    found = IndexOf(text);
  }
  if (found >= 0 && typedAtEnd) {
    // Complete the text; the completed part is selected so that the next key
    // typed replaces it. The kept part is the shortest beginning of the item
    // that folds to as much as the typed text.
    const QString item = itemText(found);
    qsizetype kept = 0;
    while (kept < item.size() &&
           NameMatchKey(item.left(kept).toStdString()).size() < typedKey.size()) {
      ++kept;
    }
    typedBeforeCompletion_ = typed;
    shownForTyped_ = item.left(kept);
    setCurrentIndex(found);
    edit->setText(item);
    edit->setSelection(static_cast<int>(kept), static_cast<int>(item.size() - kept));
  } else {
    SetIndexKeepingText(found, text);
  }
  Guard(window(), OnChange);
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
  lastKeyDeleted_ = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
  const std::uint16_t original = VirtualKeyOf(*event);
  std::uint16_t key = original;
  if (OnKeyDown && !Guard(window(), [&] { OnKeyDown(key); })) return;
  if (key == kKeyTab && original != kKeyTab) {
    focusNextPrevChild(true);
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void TComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Left for another control: the beginning of a long name is what tells it.
  if (event->reason() != Qt::PopupFocusReason) lineEdit()->setCursorPosition(0);
}

void TComboBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  // Returning from another window or from the drop-down list is no entry.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    Guard(window(), OnEnter);
  }
}

}  // namespace pendlix::toolkit
