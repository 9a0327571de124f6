// The main window: every input of a search, the two action buttons, the swap
// button and the result box. Handlers are methods named after the control and
// the event; they see the controls only through the toolkit layer.
#pragma once

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/settings.hpp"
#include "app/toolkit/combo_box.hpp"
#include "app/toolkit/controls.hpp"
#include "app/toolkit/mask_edit.hpp"
#include "app/toolkit/platform.hpp"
#include "app/toolkit/scaler.hpp"
#include "data/dataset.hpp"
#include "huts/hut_search.hpp"
#include "search/front_end.hpp"
#include "search/search_state.hpp"

namespace pendlix {

using toolkit::TBitBtn;
using toolkit::TButton;
using toolkit::TCheckBox;
using toolkit::TComboBox;
using toolkit::TEdit;
using toolkit::TGroupBox;
using toolkit::TLabel;
using toolkit::TMaskEdit;
using toolkit::TMemo;
using toolkit::TRadioButton;
using toolkit::TStaticText;

// The result box's text when the window is created.
QStringList InitialResultLines();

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
//   a small button ("Fahrplan öffnen …"), in the row of the two action buttons.
inline constexpr QRect kPanelButtonSlot{640, 384, 240, 42};
inline constexpr QRect kRightPanel{600, 0, kDesignWidth - 600, 443};

class TForm1 : public QWidget, public ConnectionFrontEnd {
 public:
  // `dataset` must outlive the window; the searches keep their work words in it.
  // The settings file is `settingsPath`, relative to the working directory.
  explicit TForm1(Dataset& dataset, QString settingsPath = QString::fromLatin1(kSettingsFileName));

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
  TCheckBox* gehzeit;  // "Gehzeit anzeigen", on the right-hand panel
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

  // Sizes the window as large as fits `available` (a screen's free area,
  // room for the frame included) with the design's proportions, and places it
  // inside. Without an area: the screen the window is on.
  void FitToScreen(const QRect& available);
  void FitToScreen();
  // Factor between the design and the present size of the controls.
  double Scale() const { return scale_; }
  // Adds a control to the right-hand panel (see kRightPanel); its present
  // geometry and font are its design at scale 1.
  void AddToRightPanel(QWidget* control);

  // Input handlers.
  void runClick();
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
  void testClick() {}
  void Button3Click() {}
  void spracheClick() {}
  // Destination list modes and the hut search.
  void alleorteClick();
  void huetteEnter();
  void nurzurClick();

  // ConnectionFrontEnd.
  int StartSelection() const override;
  bool HasDestination() const override;
  StationNo DestinationStation() const override;
  std::uint16_t FromValue() const override;
  std::uint16_t ToValue() const override;
  bool Fastest() const override;
  bool Overnight() const override;
  bool NextDeparture() const override;
  bool StrikeNonDaily() const override;
  bool HutModeWithHut() const override;
  void AppendResultLine(std::string_view line) override;
  void AppendResultBlock(std::string_view block) override;
  void ShowInformation(std::string_view message) override;
  void BeginBusy() override;
  void EndBusy() override;
  void AppendWalkingRoute(StationNo destination) override;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void NameControls();
  // Scales the controls to the client size: the factor that lets the design
  // fit; the result box takes all the height below the inputs, the
  // right-hand panel the width beside them.
  void Relayout();
  void WidenLabelsToText();
  void BindEvents();
  void SetTabOrder();
  void SetTimeExitRule(TMaskEdit* field);

  Dataset& data_;
  SearchState search_;
  HutSearch huts_;
  SettingsRecord settings_;
  QString settingsPath_;
  toolkit::Cursor savedCursor_ = toolkit::Cursor::Default;
  toolkit::DesignScaler scaler_;
  std::vector<QWidget*> rightPanel_;
  double scale_ = 1.0;
  bool activated_ = false;  // the window has been the active window once
};

// The one window of the program while it runs.
extern TForm1* Form1;

}  // namespace pendlix
