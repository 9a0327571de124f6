// "Daten importieren": a data set made from GTFS feeds, optionally with the
// huts and walks of an OpenStreetMap extract and the heights of SRTM tiles,
// by the same import as `pendlix-data import-gtfs`. The import runs in a
// worker thread; the dialog shows its stages, can stop it (nothing is
// written then) and opens the new set when it is done.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;

namespace pendlix {

struct GtfsImportJob;

// The stage names the importer reports, in the window's language; a stage
// without a German name is shown as the importer names it.
QString ImportStageText(std::string_view stage);

class ImportDialog : public QDialog {
 public:
  // `open` opens the data set file written; it may throw (the dialog then
  // shows why).
  ImportDialog(QWidget* parent, std::function<void(const std::filesystem::path&)> open);
  // Stops a running import and waits for it.
  ~ImportDialog() override;

  QListWidget* feeds;           // the GTFS feeds, zip files or folders
  QPushButton* feedFile;        // "Feed-Datei hinzufügen …"
  QPushButton* feedFolder;      // "Feed-Ordner hinzufügen …"
  QPushButton* feedRemove;      // "Entfernen"
  QLineEdit* osmFile;           // the OpenStreetMap extract; empty for none
  QPushButton* osmChoose;
  QLineEdit* demFolder;         // the folder of SRTM tiles; empty for none
  QPushButton* demChoose;
  QDateEdit* firstDay;
  QSpinBox* dayCount;
  QLineEdit* outFile;           // the data set file to write
  QPushButton* outChoose;
  QLabel* stage;                // the importer's stage
  QProgressBar* progress;       // its fraction done
  QPlainTextEdit* report;       // the importer's summary, or what went wrong
  QPushButton* start;           // "Importieren"
  QPushButton* cancel;          // "Abbrechen" while an import runs
  QPushButton* closeButton;     // "Schließen"

  // Whether an import runs.
  bool Running() const { return worker_ != nullptr; }

 protected:
  void reject() override;

 private:
  void AddFeed(const QString& path);
  void StartImport();
  void CancelImport();
  // Called in the dialog's thread once the worker has ended.
  void ImportEnded();
  void ShowProgress(const QString& stageText, int percent);
  void ShowFailure(const QString& text);
  void SetRunning(bool running);
  // The job the fields ask for, or a German message naming what is wrong.
  bool MakeJob(GtfsImportJob& job, QString& problem) const;

  std::function<void(const std::filesystem::path&)> open_;
  QThread* worker_ = nullptr;
  std::atomic<bool> cancelled_{false};
  bool closeWhenEnded_ = false;  // closed while an import ran
  // Written by the worker, read after it has ended.
  struct Outcome {
    bool ok = false;
    bool cancelled = false;
    std::string summary;  // or the importer's message
    std::filesystem::path written;
    QString imported;  // what was imported, as the failure names it
  } outcome_;
};

}  // namespace pendlix
