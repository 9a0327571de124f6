/*
 * Finds the data set to show and turns failures into German text. At start-up one path is chosen
 * and loaded; the message of a failed load becomes the notice shown with the built-in set. An
 * empty path means "none given" on the way in and "built-in" on the way out.
 */
#include "app/window_dataset.hpp"

#include <QFileInfo>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/file_path.hpp"
#include "data/binary_form.hpp"

namespace pendlix {
namespace {

const QString kFallback = QStringLiteral("Pendlix zeigt den eingebauten Fahrplan.");

// Stored as UTF-8, which ChooseStartDataset decodes again for its notice.
std::runtime_error Refused(const QString& text) {
  return std::runtime_error(text.toStdString());
}

}  // namespace

std::filesystem::path DataArgument(std::span<char* const> arguments) {
  constexpr std::string_view kOption = "--data";
  std::filesystem::path value;
  for (std::size_t i = 1; i < arguments.size() && arguments[i] != nullptr; ++i) {
    const std::string_view word = arguments[i];
    if (word == "--") break;
    // The exact match is tested first, so a longer word is certain below and its character after
    // the option can be read.
    if (word == kOption) {
      // The next word is taken whatever it is, even "--"; without one, an earlier value stays.
      if (i + 1 < arguments.size() && arguments[i + 1] != nullptr) value = arguments[++i];
    } else if (word.starts_with(kOption) && word[kOption.size()] == '=') {
      // "--data=" gives an empty path and so cancels an earlier value.
      value = std::string(word.substr(kOption.size() + 1));
    }
  }
  return value;
}

WindowDataset LoadWindowDataset(const std::filesystem::path& file) {
  const std::filesystem::path absolute = AbsoluteFilePath(file);
  const QString shown = ShownPath(absolute);
  std::error_code ec;
  // With an error code exists() does not throw: a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(absolute, ec)) {
    throw Refused(QStringLiteral("Den Fahrplan „%1“ gibt es nicht.").arg(shown));
  }
  WindowDataset opened;
  opened.file = absolute;
  try {
    opened.data = LoadDatasetFile(absolute);
  } catch (const std::exception& e) {
    // The loader's reason is technical; the first sentence says what it means.
    throw Refused(QStringLiteral("Der Fahrplan „%1“ kann nicht geöffnet werden: Das ist keine "
                                 "lesbare Fahrplandatei (.pdx) und kein Fahrplan-Ordner in "
                                 "Textform.\n(%2)")
                      .arg(shown, QString::fromUtf8(e.what())));
  }
  return opened;
}

std::filesystem::path DatasetPathOfChosenFile(const QString& chosen) {
  const QFileInfo info(chosen);
  // "/x/stations.tsv" becomes "/x"; other files stay as chosen.
  if (info.fileName() == QLatin1String("stations.tsv")) return PathOfQString(info.absolutePath());
  return PathOfQString(chosen);
}

QString DatasetDisplayName(const Dataset& data, const std::filesystem::path& file) {
  // Tested before the name, so a built-in set that has one still gives an empty text.
  if (file.empty()) return {};
  if (!data.info.name.empty()) return QString::fromStdString(data.info.name);
  return ShownPath(file.filename());
}

StartDataset ChooseStartDataset(const std::filesystem::path& requested,
                                const std::filesystem::path& remembered,
                                const std::function<Dataset()>& builtin) {
  StartDataset start;
  const std::filesystem::path& wanted = requested.empty() ? remembered : requested;
  if (!wanted.empty()) {
    std::error_code ec;
    // Only a remembered path is checked here; a missing requested one gets LoadWindowDataset's
    // message.
    if (requested.empty() && !std::filesystem::exists(wanted, ec)) {
      start.notice = QStringLiteral("Den zuletzt geöffneten Fahrplan „%1“ gibt es nicht mehr. ")
                         .arg(ShownPath(wanted)) +
                     kFallback;
    } else {
      try {
        start.dataset = LoadWindowDataset(wanted);
        return start;
      } catch (const std::exception& e) {
        start.notice = QString::fromUtf8(e.what()) + QLatin1Char('\n') + kFallback;
      }
    }
  }
  // Reached without a path or after a failure; `file` is still empty, which marks the built-in
  // set.
  start.dataset.data = builtin();
  return start;
}

}  // namespace pendlix
