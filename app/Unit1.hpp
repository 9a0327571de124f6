// The main window: every input of a search, the two action buttons, the swap
// button and the result box. Handlers are methods named after the control and
// the event; they see the controls only through the toolkit layer.
#pragma once

#include <QAction>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/settings.hpp"
#include "app/toolkit/combo_box.hpp"
#include "app/toolkit/controls.hpp"
#include "app/toolkit/date_edit.hpp"
#include "app/toolkit/mask_edit.hpp"
#include "app/toolkit/platform.hpp"
#include "app/toolkit/scaler.hpp"
#include "app/window_dataset.hpp"
#include "app/window_options.hpp"
#include "data/dataset.hpp"
#include "planner/planner.hpp"
#include "planner/request.hpp"
#include "search/output_sink.hpp"

namespace pendlix {

using toolkit::TBitBtn;
using toolkit::TButton;
using toolkit::TCheckBox;
using toolkit::TComboBox;
using toolkit::TDateEdit;
using toolkit::TEdit;
using toolkit::TGroupBox;
using toolkit::TLabel;
using toolkit::TMaskEdit;
using toolkit::TMemo;
using toolkit::TRadioButton;
using toolkit::TSpinEdit;
using toolkit::TStaticText;

// The result box's text when the window is created or opens a data set: for
// the built-in set (`file` empty) its advice and worked example, for an
// imported one its name, days and source; one line warns when `today` (a day
// number) lies after the set's last day.
QStringList InitialResultLines(const Dataset& data, const std::filesystem::path& file,
                               DayNumber today);

// The main window's client area on a screen whose free area is `available`
// (room for the frame included): as large as fits with the design's
// proportions, placed inside.
QRect FittedGeometry(const QRect& available);

// The client area the controls are placed in, at scale 1.
inline constexpr int kDesignWidth = 1042;
inline constexpr int kDesignHeight = 952;
// The window never gets smaller than this share of the design.
inline constexpr double kMinimumScale = 0.5;

// The right-hand panel: the texts about the program, centred in the room right
// of the inputs. It moves with the right edge when the window is wider than
// its proportions. Its free places below the texts, at scale 1, in line with
// the rows to their left:
//   the fifth option ("Gehzeit anzeigen"), in the second row of options;
inline constexpr QRect kPanelOptionSlot{640, 320, 274, 34};
//   right of the fifth option, the way back ("Ankunft"): it turns "Abfahrt
//   zwischen" into "Ankunft bis" and, in hut mode, searches from the hut.
//   Beside "Gehzeit anzeigen", the other choice a hiker makes for the hut,
//   and near the time row whose meaning it changes; the only free room of
//   the panel that takes a short text without moving anything.
inline constexpr QRect kPanelArriveSlot{924, 320, 110, 34};
//   below "Ankunft", right of the two small buttons, the reserve of the way
//   back: how long before its departure the hiker wants to be at the
//   station; the label, and the minutes under it. It belongs to the way
//   back, which "Ankunft" starts, and this column has room for both; the
//   field takes all of it, which "240 Min" and the arrows need on a laptop.
inline constexpr QRect kPanelReserveLabel{920, 364, 118, 34};
inline constexpr QRect kPanelReserveSlot{920, 408, 118, 34};
// In the row of the two action buttons, as wide as the option:
//   a small button ("Fahrplan öffnen …"), level with the foot of the action buttons.
inline constexpr QRect kPanelButtonSlot{640, 408, 274, 34};
//   above it, in the free room beside the action buttons, "Daten importieren …".
inline constexpr QRect kPanelImportSlot{640, 364, 274, 34};
inline constexpr QRect kRightPanel{600, 0, kDesignWidth - 600, 443};

// The travel day, shown only for a data set with a calendar: a column right
// of the departure window's time fields, the label above the date and its
// weekday below, clear of the panel's texts.
inline constexpr QRect kTravelDayLabel{528, 190, 160, 30};
inline constexpr QRect kTravelDayField{528, 224, 160, 34};
inline constexpr QRect kTravelDayWeekday{528, 262, 160, 30};

class TForm1 : public QWidget {
 public:
  // The window searches `dataset` through its own planner session; its saved
  // choices are kept in `settings` (by default "pendlix.ini" in the working
  // directory, the built-in data set's place).
  explicit TForm1(Dataset dataset, SettingsStore settings = SettingsStore::ForBuiltinDataset());
  // The window on a data set chosen at start-up (see ChooseStartDataset); its
  // choices are kept in the set's own settings file. `startNotice`, when not
  // empty, is shown once the window has opened.
  explicit TForm1(WindowDataset dataset, QString startNotice = QString());

  // Visible controls.
  TLabel* Label4;
  TComboBox* Ortvon;
  TBitBtn* cvb;
  TLabel* Label5;
  TComboBox* Ortbis;
  TGroupBox* was;
  TRadioButton* alleorte;
  TRadioButton* nurzur;
  TComboBox* huette;
  TLabel* Label1;
  TLabel* Label9;
  TMaskEdit* Zeit;
  TLabel* Label3;
  TMaskEdit* Zeitbis;
  TCheckBox* schnell;
  TCheckBox* anext;
  TCheckBox* uebernacht;
  TCheckBox* cnext;
  TCheckBox* gehzeit;     // "Gehzeit anzeigen", on the right-hand panel
  TCheckBox* ankunft;     // "Ankunft": arrive by the time of "Zeit", on the right-hand panel
  TLabel* LabelReserve;   // "Reserve", below it
  TSpinEdit* reserve;     // the reserve at the station on the way back, in minutes
  TLabel* LabelReisetag;  // "Reisetag", above the date
  TDateEdit* Reisetag;    // the travel date; only for a data set with a calendar
  TLabel* Wochentag;      // the travel date's weekday, below it
  TButton* oeffnen;       // "Fahrplan öffnen …", on the right-hand panel
  TButton* importieren;   // "Daten importieren …", above it
  // "Fahrplan öffnen …" with Ctrl+O anywhere in the window, also in the
  // result box's context menu.
  QAction* FahrplanOeffnen;
  // "Eingebauten Fahrplan öffnen" in the result box's context menu: back to
  // the built-in set; enabled while another set is shown.
  QAction* EingebautOeffnen;
  // "Weg als GPX speichern …" in the result box's context menu: the walk up
  // to the hut that the last search listed. Shown for a data set with the
  // walks' paths, enabled while the last search listed such a walk.
  QAction* GpxSpeichern;
  TButton* Button2;
  TButton* Button1;
  TMemo* msg = nullptr;
  TStaticText* StaticText1;
  TStaticText* StaticText2;
  TStaticText* StaticTextWeb;
  TStaticText* StaticText3;
  TStaticText* StaticText4;
  TLabel* Label6;
  // Hidden controls, never shown.
  TButton* OrtTest;
  TEdit* OrtF1;
  TButton* test;
  TButton* Button3;
  TButton* sprache;
  TCheckBox* logfile;
  TEdit* skip;
  TEdit* VM1;
  TEdit* algo;
  TLabel* Label7;

  // Window events.
  void FormCreate();
  void FormActivate();
  void FormClose();  // throws when the inputs cannot be saved; the window then stays
  void AppActivate();
  // A later start of the program asked for this window.
  void BringToFront();
  // A later start handed over `dataFile` (none: it was started without one):
  // the window comes to the front and opens it, or says why it cannot.
  void LaterStart(const std::filesystem::path& dataFile);

  // Gives the window its FittedGeometry on `available`. Without an area: on
  // the screen the window is on.
  void FitToScreen(const QRect& available);
  void FitToScreen();
  // Factor between the design and the present size of the controls.
  double Scale() const { return scale_; }
  // Adds a control to the right-hand panel (see kRightPanel); its present
  // geometry and font are its design at scale 1.
  void AddToRightPanel(QWidget* control);

  // Input handlers.
  void runClick();
  // "Ankunft" ticked or not: the time row reads "Ankunft bis" or "Abfahrt
  // zwischen ... und"; the window end and the two options that choose among
  // departures ("den schnellsten suchen", "nächste Abfahrt") rest meanwhile.
  void ankunftClick();
  void Button1Click();
  void cvbClick();
  void ZeitExit();
  void ZeitbisExit();
  void ZeitDblClick();
  void ZeitbisDblClick();
  void ZeitChange();
  void OrtvonKeyDown(std::uint16_t& key);
  void OrtbisKeyDown(std::uint16_t& key);
  void OrtTestClick();
  // "Fahrplan öffnen …": asks for a data set file and opens it.
  void oeffnenClick();
  // "Daten importieren …": the import dialog (app/import_dialog.hpp), which
  // opens the set it made.
  void importierenClick();
  void GpxSpeichernClick();
  // Opens the data set at `file` (a binary file or a text-form folder) in
  // place of the present one, whose choices are saved first. Throws, with
  // nothing changed, when the file cannot be opened or the choices cannot be
  // saved.
  void OpenDatasetFile(const std::filesystem::path& file);
  // Opens the built-in data set in place of the present one, likewise.
  void OpenBuiltinDataset();
  void testClick() {}
  void Button3Click() {}
  void spracheClick() {}
  // Destination list modes and the hut search.
  void alleorteClick();
  void huetteEnter();
  void nurzurClick();

  // The inputs of a search or board as the controls hold them now.
  SearchRequest Request() const;
  // The station the destination box stands for, 0 when none.
  StationNo DestinationStation() const;
  // The file of the data set shown; empty for the built-in set.
  const std::filesystem::path& DatasetFile() const { return datasetFile_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Both public constructors: `file` is empty for the built-in set.
  TForm1(Dataset dataset, SettingsStore settings, std::filesystem::path file,
         QString startNotice);
  void CreateControls();
  // The travel date, the button and the action that open a data set.
  void CreateDatasetControls();
  void NameControls();
  // The font of the form, and of the application, at `scale`.
  void SetWindowFont(double scale);
  // Scales the controls to the client size: the factor that lets the design
  // fit; the result box takes all the height below the inputs, the
  // right-hand panel the width beside them.
  void Relayout();
  bool built_ = false;  // every control created; Relayout waits for it
  void WidenLabelsToText();
  void BindEvents();
  void SetTabOrder();
  void SetTimeExitRule(TMaskEdit* field);
  // A name typed into `box` that is none of its items: "Unbekannter Ort …"
  // with the closest names; false then.
  bool ReportUnknownName(const TComboBox& box);
  // After a search or board that may have added lines from `firstNew` on:
  // the first of them goes to the top of the view when `fromTheTop` or when
  // they do not fit.
  void ShowNewLines(int firstNew, bool fromTheTop);
  // A key in a station box: F6 shows the box station's departures, any
  // other key only sets the window of the time fields there.
  void StationBoxKey(StationBox box, std::uint16_t key);
  // Steps of the start-up and close sequences that opening another data set
  // repeats: the choices read from and written to the data set's settings file.
  void RestoreChoices();
  void SaveChoices();
  // The title and the date field for the data set shown.
  void ShowDataset();
  void ShowWeekday();

  // The result box, the message boxes and the hourglass as the planner's sink.
  class ResultSink final : public OutputSink {
   public:
    explicit ResultSink(TForm1& form) : form_(form) {}
    void Line(std::string_view text) override;
    void Block(std::string_view block) override;  // one addition to the box
    void Message(std::string_view text) override;
    void BeginBusy() override;
    void EndBusy() override;

   private:
    TForm1& form_;
    toolkit::Cursor savedCursor_ = toolkit::Cursor::Default;
  };

  Planner planner_;
  ResultSink sink_{*this};
  SettingsRecord settings_;
  SettingsStore settingsStore_;
  std::filesystem::path datasetFile_;  // empty: the built-in set
  // Shows `next` in place of the present set, whose choices are saved first.
  void SwitchDataset(WindowDataset next);
  QString startNotice_;
  // What was wrong with window.conf at the start; reported once.
  QString optionsProblem_;
  WindowOptions options_;
  toolkit::Cursor savedCursor_ = toolkit::Cursor::Default;
  toolkit::DesignScaler scaler_;
  std::vector<QWidget*> rightPanel_;
  double scale_ = 1.0;
  bool activated_ = false;  // the start-up sequence has run
};

// The one window of the program while it runs.
extern TForm1* Form1;

}  // namespace pendlix
