/*
 * Runs the dialog that turns timetable feeds, with an optional map and height data, into one data
 * set file and hands that file to a callback that opens it. The constructor builds the fields; the
 * start button checks them into a job, which is moved into a worker thread that runs the import.
 * Progress comes back as calls queued to the dialog's thread, while the result goes into outcome_,
 * which ImportEnded reads once the thread has finished. Cancelling raises cancelled_, which the
 * worker notices at its next progress report, so closing the dialog during an import has to wait
 * for that too.
 */
#include "app/import_dialog.hpp"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "app/file_path.hpp"
#include "app/toolkit/platform.hpp"
#include "tools/gtfs/import_gtfs.hpp"

namespace pendlix {

namespace {

// Trimmed, so that a blank typed or pasted at either end does not become part of the file name.
std::filesystem::path PathOfField(const QLineEdit& field) {
  return PathOfQString(field.text().trimmed());
}

// The feed's name without ".zip", for the proposed data set file.
QString FeedName(const QString& feed) {
  // Only the last suffix goes: "city.bus.zip" gives "city.bus". A folder keeps its full name,
  // since a dot in it starts no file type.
  const QFileInfo info(feed);
  return info.isDir() ? info.fileName() : info.completeBaseName();
}

}  // namespace

// Looks the importer's stage name up by exact match. A name missing from the table is shown as it
// came, so a new stage in the importer still appears, just untranslated. The worker calls this, so
// it must touch no widget.
QString ImportStageText(std::string_view stage) {
  static const std::pair<std::string_view, const char*> kStages[] = {
      {"reading calendar", "Kalender lesen"},
      {"reading routes, trips and stops", "Linien, Fahrten und Haltestellen lesen"},
      {"reading stop_times.txt", "Fahrzeiten lesen (stop_times.txt)"},
      {"reading frequencies.txt", "Takte lesen (frequencies.txt)"},
      {"joining nearby stops", "Nahe Haltestellen zusammenfassen"},
      {"building courses", "Kurse bilden"},
      {"naming stations", "Stationen benennen"},
      {"writing course texts", "Kurstexte schreiben"},
      {"linking departures", "Abfahrten verknüpfen"},
      {"done", "Fahrplan eingelesen"},
      {"reading relations", "Karte lesen: Relationen"},
      {"reading ways", "Karte lesen: Wege"},
      {"reading nodes", "Karte lesen: Punkte"},
      {"snapping stations and huts", "Stationen und Hütten an die Wege legen"},
      {"building the walking network", "Wegnetz bilden"},
      {"finding walks", "Wege zu den Hütten suchen"},
      {"writing the data set", "Datensatz schreiben"},
  };
  for (const auto& [name, text] : kStages) {
    if (name == stage) return QString::fromUtf8(text);
  }
  return QString::fromUtf8(stage.data(), static_cast<qsizetype>(stage.size()));
}

// Creates the controls first, then lays them out, then connects them. The controls are children of
// the dialog, which deletes them; the layouts only arrange them.
ImportDialog::ImportDialog(QWidget* parent, std::function<void(const std::filesystem::path&)> open)
    : QDialog(parent), open_(std::move(open)) {
  setObjectName(QStringLiteral("ImportDialog"));
  setWindowTitle(QStringLiteral("Daten importieren"));
  auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. Switched off here, so that Enter goes to the one default button,
    // "Importieren".
    b->setAutoDefault(false);
    return b;
  };
  auto label = [this](const QString& text, QWidget* buddy, const char* name) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    // The letter after "&" in the label's text becomes a shortcut that moves the focus to the
    // buddy.
    l->setBuddy(buddy);
    return l;
  };

  feeds = new QListWidget(this);
  feeds->setObjectName(QStringLiteral("feeds"));
  feeds->setMinimumHeight(fontMetrics().height() * 4);
  feedFile = button(QStringLiteral("Feed-Datei hinzufügen …"), "feedFile");
  feedFolder = button(QStringLiteral("Feed-Ordner hinzufügen …"), "feedFolder");
  feedRemove = button(QStringLiteral("Entfernen"), "feedRemove");
  osmFile = new QLineEdit(this);
  osmFile->setObjectName(QStringLiteral("osmFile"));
  osmFile->setPlaceholderText(QStringLiteral("keine (dann ohne Hütten und Wege)"));
  osmChoose = button(QStringLiteral("Auswählen …"), "osmChoose");
  demFolder = new QLineEdit(this);
  demFolder->setObjectName(QStringLiteral("demFolder"));
  demFolder->setPlaceholderText(QStringLiteral("keiner (dann Höhen aus der Karte)"));
  demChoose = button(QStringLiteral("Auswählen …"), "demChoose");
  firstDay = new QDateEdit(QDate::currentDate(), this);
  firstDay->setObjectName(QStringLiteral("firstDay"));
  firstDay->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  firstDay->setCalendarPopup(true);
  dayCount = new QSpinBox(this);
  dayCount->setObjectName(QStringLiteral("dayCount"));
  dayCount->setRange(1, kMaxImportDays);
  dayCount->setValue(1);
  outFile = new QLineEdit(this);
  outFile->setObjectName(QStringLiteral("outFile"));
  outChoose = button(QStringLiteral("Auswählen …"), "outChoose");
  stage = new QLabel(QStringLiteral("Bereit"), this);
  stage->setObjectName(QStringLiteral("stage"));
  progress = new QProgressBar(this);
  progress->setObjectName(QStringLiteral("progress"));
  progress->setRange(0, 100);
  progress->setValue(0);
  progress->setFormat(QStringLiteral("%p %"));
  report = new QPlainTextEdit(this);
  report->setObjectName(QStringLiteral("report"));
  report->setReadOnly(true);
  report->setLineWrapMode(QPlainTextEdit::NoWrap);
  report->setMinimumHeight(fontMetrics().height() * 10);
  start = button(QStringLiteral("Importieren"), "start");
  start->setDefault(true);
  cancel = button(QStringLiteral("Abbrechen"), "cancel");
  cancel->setEnabled(false);
  closeButton = button(QStringLiteral("Schließen"), "closeButton");

  auto* grid = new QGridLayout;
  grid->setObjectName(QStringLiteral("fields"));
  // The row number moves on with the last cell of each row, so the order of these calls matters: a
  // cell added after the row++ lands one row further down.
  int row = 0;
  grid->addWidget(label(QStringLiteral("&Fahrpläne (GTFS, ZIP-Datei oder Ordner):"), feeds,
                        "feedsLabel"),
                  row++, 0, 1, 3);
  auto* feedButtons = new QVBoxLayout;
  feedButtons->addWidget(feedFile);
  feedButtons->addWidget(feedFolder);
  feedButtons->addWidget(feedRemove);
  feedButtons->addStretch();
  grid->addWidget(feeds, row, 0, 1, 2);
  grid->addLayout(feedButtons, row++, 2);
  grid->addWidget(label(QStringLiteral("&Karte (OpenStreetMap, freiwillig):"), osmFile, "osmLabel"),
                  row, 0);
  grid->addWidget(osmFile, row, 1);
  grid->addWidget(osmChoose, row++, 2);
  grid->addWidget(label(QStringLiteral("&Höhen (Ordner mit SRTM-Kacheln, freiwillig):"), demFolder,
                        "demLabel"),
                  row, 0);
  grid->addWidget(demFolder, row, 1);
  grid->addWidget(demChoose, row++, 2);
  auto* days = new QHBoxLayout;
  days->addWidget(firstDay);
  days->addWidget(label(QStringLiteral("&Anzahl Tage:"), dayCount, "dayCountLabel"));
  days->addWidget(dayCount);
  days->addStretch();
  grid->addWidget(label(QStringLiteral("&Erster Tag:"), firstDay, "firstDayLabel"), row, 0);
  grid->addLayout(days, row++, 1, 1, 2);
  grid->addWidget(label(QStringLiteral("&Speichern unter:"), outFile, "outLabel"), row, 0);
  grid->addWidget(outFile, row, 1);
  grid->addWidget(outChoose, row++, 2);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(start);
  buttons->addWidget(cancel);
  buttons->addWidget(closeButton);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addWidget(stage);
  all->addWidget(progress);
  // The report alone has a stretch factor, so it takes the height gained when the dialog is
  // enlarged.
  all->addWidget(report, 1);
  all->addLayout(buttons);
  resize(880, 600);

  // The lambdas below capture a copy, as they run long after this local has gone.
  const QString home = QDir::homePath();
  connect(feedFile, &QPushButton::clicked, this, [this, home] {
    AddFeed(toolkit::AskFileToOpen(
        this, QStringLiteral("GTFS-Fahrplan hinzufügen"), home,
        {QStringLiteral("GTFS-Fahrpläne (*.zip)"), QStringLiteral("Alle Dateien (*)")}));
  });
  connect(feedFolder, &QPushButton::clicked, this, [this, home] {
    AddFeed(toolkit::AskFolder(this, QStringLiteral("GTFS-Fahrplan (Ordner) hinzufügen"), home));
  });
  // Deleting an item also takes it out of its list. With no current item the pointer is null and
  // nothing happens.
  connect(feedRemove, &QPushButton::clicked, this, [this] { delete feeds->currentItem(); });
  connect(osmChoose, &QPushButton::clicked, this, [this, home] {
    const QString chosen = toolkit::AskFileToOpen(
        this, QStringLiteral("Karte wählen"), home,
        {QStringLiteral("OpenStreetMap (*.osm.pbf *.osm *.osm.gz *.osm.bz2)"),
         QStringLiteral("Alle Dateien (*)")});
    // An empty answer leaves the field as it was.
    if (!chosen.isEmpty()) osmFile->setText(chosen);
  });
  connect(demChoose, &QPushButton::clicked, this, [this, home] {
    const QString chosen = toolkit::AskFolder(this, QStringLiteral("Ordner der Höhendaten"), home);
    if (!chosen.isEmpty()) demFolder->setText(chosen);
  });
  connect(outChoose, &QPushButton::clicked, this, [this] {
    const QString chosen = toolkit::AskFileToSave(
        this, QStringLiteral("Datensatz speichern unter"), outFile->text(),
        {QStringLiteral("Fahrpläne (*.pdx)"), QStringLiteral("Alle Dateien (*)")},
        QStringLiteral("pdx"));
    if (!chosen.isEmpty()) outFile->setText(chosen);
  });
  connect(start, &QPushButton::clicked, this, [this] { StartImport(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelImport(); });
  // Goes through the overridden reject(), as Esc and the window's close button do, so a running
  // import is treated alike whichever way the dialog is closed.
  connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
}

// The worker's code uses this dialog's members, so the dialog must outlive it. The wait lasts
// until the import next reports progress and sees the flag, or ends by itself.
ImportDialog::~ImportDialog() {
  if (worker_ != nullptr) {
    cancelled_ = true;
    worker_->wait();
    delete worker_;
  }
}

void ImportDialog::reject() {
  // A running import is stopped first; the dialog closes when it has ended.
  if (Running()) {
    // ImportEnded reads this flag and does the closing that is put off here.
    closeWhenEnded_ = true;
    CancelImport();
    return;
  }
  QDialog::reject();
}

void ImportDialog::AddFeed(const QString& path) {
  if (path.isEmpty()) return;
  // Constructing the item with the list as its parent appends it and gives the list ownership.
  auto* item = new QListWidgetItem(path, feeds);
  feeds->setCurrentItem(item);
  // A proposed place for the data set: the program's data folder, named
  // after the first feed.
  if (outFile->text().trimmed().isEmpty()) {
    // Proposed only while the field is blank, so neither a path typed by hand nor the proposal
    // made for an earlier feed is replaced. A first feed "city.zip" proposes "city.pdx".
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    outFile->setText(QDir(folder).filePath(FeedName(path) + QStringLiteral(".pdx")));
  }
}

// Checks the fields from top to bottom and stops at the first problem, with its text in `problem`.
// On false the job may be partly filled and must not be used. The file checks take `ec`, so a path
// that cannot be examined counts as missing instead of throwing.
bool ImportDialog::MakeJob(GtfsImportJob& job, QString& problem) const {
  std::error_code ec;
  if (feeds->count() == 0) {
    problem = QStringLiteral("Bitte mindestens einen Fahrplan (GTFS) hinzufügen.");
    return false;
  }
  // Each feed listed goes into the one set; the importer refuses one listed twice.
  for (int i = 0; i < feeds->count(); ++i) {
    job.feeds.push_back(PathOfQString(feeds->item(i)->text()));
    if (!std::filesystem::exists(job.feeds.back(), ec)) {
      problem = QStringLiteral("Den Fahrplan %1 gibt es nicht.").arg(ShownPath(job.feeds.back()));
      return false;
    }
  }
  if (!osmFile->text().trimmed().isEmpty()) {
    // The one map field gives a map of one file.
    job.hutsOsm = {PathOfField(*osmFile)};
    if (!std::filesystem::is_regular_file(job.hutsOsm.front(), ec)) {
      problem = QStringLiteral("Die Karte %1 gibt es nicht.").arg(ShownPath(job.hutsOsm.front()));
      return false;
    }
  }
  if (!demFolder->text().trimmed().isEmpty()) {
    // Relies on the map having been put into the job above; height data without a map is refused
    // rather than ignored.
    if (job.hutsOsm.empty()) {
      problem = QStringLiteral("Höhendaten gelten für die Wege einer Karte: bitte auch eine Karte "
                               "angeben.");
      return false;
    }
    job.hutOptions.dem = PathOfField(*demFolder);
    if (!std::filesystem::is_directory(*job.hutOptions.dem, ec)) {
      problem = QStringLiteral("Den Ordner %1 für die Höhendaten gibt es nicht.")
                    .arg(ShownPath(*job.hutOptions.dem));
      return false;
    }
  }
  if (outFile->text().trimmed().isEmpty()) {
    problem = QStringLiteral("Bitte angeben, wohin der Datensatz gespeichert wird.");
    return false;
  }
  // Made absolute before its folder is taken: a bare "city.pdx" has an empty parent path, which
  // the folder check below would reject.
  job.outBinary = AbsoluteFilePath(PathOfField(*outFile));
  const std::filesystem::path folder = job.outBinary->parent_path();
  // The program's own data folder is made on first use; any other folder
  // must be there already.
  if (ShownPath(folder) == QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) {
    // The result is not looked at, because the folder check that follows reports a folder that
    // could not be made.
    QDir().mkpath(ShownPath(folder));
  }
  if (!std::filesystem::is_directory(folder, ec)) {
    problem = QStringLiteral("Den Ordner %1 zum Speichern gibt es nicht.").arg(ShownPath(folder));
    return false;
  }
  if (std::filesystem::is_directory(*job.outBinary, ec)) {
    problem = QStringLiteral("%1 ist ein Ordner; bitte einen Dateinamen angeben.")
                  .arg(ShownPath(*job.outBinary));
    return false;
  }
  const QDate d = firstDay->date();
  // Builds a plain day count from year, month and day. No time zone is involved, so the day picked
  // cannot shift.
  job.options.date = std::chrono::sys_days{
      std::chrono::year{d.year()} / std::chrono::month{static_cast<unsigned>(d.month())} /
      std::chrono::day{static_cast<unsigned>(d.day())}};
  job.options.days = dayCount->value();
  return true;
}

// Checks the inputs, resets the state of the previous run and starts the worker. After a refused
// input nothing has started and the fields stay editable.
void ImportDialog::StartImport() {
  if (Running()) return;
  GtfsImportJob job;
  QString problem;
  if (!MakeJob(job, problem)) {
    ShowFailure(problem);
    return;
  }
  // Must be cleared before the first ShowProgress and before the worker starts: left over from a
  // cancelled run, it would suppress the progress display and stop the new import at its first
  // report.
  cancelled_ = false;
  outcome_ = Outcome{};
  // Worded to follow "Der Import von" in the failure text: "city.zip" for one feed, "3 Fahrplänen"
  // for three. It has to be made here, before the job is moved into the worker.
  outcome_.imported = job.feeds.size() == 1
                         ? ShownPath(job.feeds.front().filename())
                         : QStringLiteral("%1 Fahrplänen").arg(job.feeds.size());
  report->clear();
  ShowProgress(QStringLiteral("Import beginnt"), 0);
  SetRunning(true);
  worker_ = QThread::create([this, job = std::move(job)] {
    std::string lastStage;
    int lastPercent = -1;
    // Runs in the worker: stops the import once it is cancelled, and hands
    // each new stage or percent to the dialog's thread.
    const gtfs::Progress onProgress = [&](std::string_view name, double fraction) {
      // The exception leaves through ImportGtfs and is caught below, where it marks the run as
      // cancelled rather than failed.
      if (cancelled_) throw ImportStopped{};
      // Cuts to whole percent: 0.427 gives 42, and 1.5 is held at 100. A fraction that is not
      // finite counts as 0, since converting it to int would be undefined.
      const int percent =
          std::isfinite(fraction) ? std::clamp(static_cast<int>(fraction * 100), 0, 100) : 0;
      // Importers may report far more often than the display can change; without this, each report
      // would queue another call to the dialog.
      if (name == lastStage && percent == lastPercent) return;
      lastStage = name;
      lastPercent = percent;
      // Widgets may be touched only in the dialog's thread, hence the queued call. The stage text
      // is turned into a QString here, because `name` is just a view that need not outlast this
      // report.
      QMetaObject::invokeMethod(
          this, [this, text = ImportStageText(name), percent] { ShowProgress(text, percent); },
          Qt::QueuedConnection);
    };
    std::vector<std::string> written;
    try {
      outcome_.summary = ImportGtfs(job, onProgress, written);
      outcome_.written = *job.outBinary;
      // Set last, so it stays false when the import throws; ImportEnded then takes the summary as
      // the error message.
      outcome_.ok = true;
    } catch (const ImportStopped&) {
      outcome_.cancelled = true;
    } catch (const std::exception& e) {
      outcome_.summary = e.what();
    }
  });
  worker_->setObjectName(QStringLiteral("importWorker"));
  // Connected before the start, so that even an import that fails at once is noticed. The dialog
  // lives in another thread than the one that emits the signal, so ImportEnded is queued too and
  // runs after the progress calls queued before it.
  connect(worker_, &QThread::finished, this, [this] { ImportEnded(); });
  worker_->start();
}

// Does not wait: the window stays responsive, and ImportEnded tidies up once the worker has
// stopped. Disabling the button shows that the request was taken.
void ImportDialog::CancelImport() {
  if (!Running()) return;
  cancelled_ = true;
  cancel->setEnabled(false);
  stage->setText(QStringLiteral("Wird abgebrochen …"));
}

void ImportDialog::ImportEnded() {
  // The finished signal comes shortly before the thread has really ended, and deleting a QThread
  // that still runs aborts the program.
  worker_->wait();
  delete worker_;
  // Cleared so that the destructor does not wait for and delete the same thread again.
  worker_ = nullptr;
  SetRunning(false);
  setWindowTitle(QStringLiteral("Daten importieren"));
  // Tests what the worker did, not cancelled_: a request that comes after the last progress report
  // stops nothing, and the finished data set is then reported and opened as usual.
  if (outcome_.cancelled) {
    stage->setText(QStringLiteral("Abgebrochen. Es wurde nichts geschrieben."));
    progress->setValue(0);
  } else if (!outcome_.ok) {
    ShowFailure(QStringLiteral("Der Import von %1 ist nicht gelungen; es wurde nichts "
                               "geschrieben.\n\nMeldung des Imports (mit Datei und Grund):\n%2")
                    .arg(outcome_.imported,
                         QString::fromStdString(outcome_.summary)));
  } else {
    progress->setValue(100);
    report->setPlainText(QString::fromStdString(outcome_.summary));
    // The file is already written at this point, so a failure to open it gets its own message and
    // leaves the import's report in place.
    try {
      open_(outcome_.written);
      stage->setText(QStringLiteral("Fertig: %1 ist geöffnet.").arg(ShownPath(outcome_.written)));
    } catch (const std::exception& e) {
      stage->setText(QStringLiteral("Geschrieben, aber nicht zu öffnen: %1")
                         .arg(QString::fromUtf8(e.what())));
    }
  }
  // The base version closes straight away; this comes last, so that a data set finished in spite
  // of the request has been opened by then.
  if (closeWhenEnded_) QDialog::reject();
}

// Runs in the dialog's thread, with `percent` from 0 to 100 within the present stage; bar and
// title therefore fall back whenever a new stage begins.
void ImportDialog::ShowProgress(const QString& stageText, int percent) {
  if (cancelled_) return;  // "Wird abgebrochen …" stays
  // Each stage fills the bar from its start.
  if (stage->text() != stageText) {
    stage->setText(stageText);
    progress->reset();
  }
  progress->setValue(percent);
  // The title shows it too, in the task bar while the dialog is hidden.
  setWindowTitle(QStringLiteral("Daten importieren – %1 %").arg(percent));
}

// Serves both inputs refused before the start and imports that failed. The text replaces whatever
// the report held.
void ImportDialog::ShowFailure(const QString& text) {
  stage->setText(QStringLiteral("Fehler"));
  progress->setValue(0);
  report->setPlainText(text);
}

// Locks the inputs while an import runs. The close button is left out on purpose, since closing is
// also a way to stop the import, and so is the report.
void ImportDialog::SetRunning(bool running) {
  // The element type is spelled out because the list mixes widget classes, from which no common
  // type could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{feeds, feedFile, feedFolder, feedRemove,
                                                    osmFile, osmChoose, demFolder, demChoose,
                                                    firstDay, dayCount, outFile, outChoose, start}) {
    w->setEnabled(!running);
  }
  cancel->setEnabled(running);
}

}  // namespace pendlix
