/*
 * Runs a page of option rows that are stepped by clicking and stored at once. Opening the page
 * loads the stored values into assists_, captions_ and speech_. A click changes that copy, saves
 * it, then calls Say for the message and Show for the row values. Row numbers link everything: the
 * same number picks the option in OnAssistClicked and the caption in Values.
 */
#include "game/menu/assists_view.h"

#include "engine/core/game_object.h"
#include "engine/prefs/preferences.h"
#include "engine/i18n/message.h"
#include "engine/ui/text.h"
#include "game/core/narrator.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"

namespace game {

namespace {

const char* OnOff(bool on) { return on ? "On" : "Off"; }
const char* HoldOrToggle(bool toggle) { return toggle ? "Toggle" : "Hold"; }

}  // namespace

bool AssistsView::IsAssistsOn() const {
  const engine::GameObject* panel = AssistsPanel.Get();
  return panel && panel->ActiveSelf();
}

void AssistsView::OnAssistsButtonClicked() {
  PlayClick();
  assists_ = LoadAssists(Prefs(), &GameLog());
  captions_ = LoadCaptions(Prefs());
  // A key never stored reads as 0, so speech starts off.
  speech_ = Prefs().GetInt(PrefKeys::SPEECH, 0) != 0;
  SetActive(AssistsPanel, true);
  SetActive(SettingsHint, false);
  Say();
  Show();
}

const char* AssistsView::RowLabel(Row row) {
  switch (row) {
    case Row::Captions: return "Captions of sounds";
    case Row::Speech: return "Spoken menus";
    case Row::GameSpeed: return "Game speed";
    case Row::MoreTime: return "More time (+50 %)";
    case Row::AutoThrottle: return "Automatic throttle";
    case Row::Sprint: return "Sprint";
    case Row::Brake: return "Brake";
    case Row::Throttle: return "Throttle";
  }
  return "";
}

std::string AssistsView::ValueText(Row row) const {
  switch (row) {
    case Row::Captions: return OnOff(captions_);
    case Row::Speech: {
      Narrator* narrator = Narrator::Find(Rt());
      // The missing service is named only while speech is chosen; with no narrator at all the row
      // still reads On or Off.
      if (speech_ && narrator && !narrator->Voice().Available()) return "No service";
      return OnOff(speech_);
    }
    case Row::GameSpeed: return std::to_string(assists_.gameSpeed) + " %";
    case Row::MoreTime: return OnOff(assists_.moreTime);
    case Row::AutoThrottle: return OnOff(assists_.autoThrottle);
    case Row::Sprint: return HoldOrToggle(assists_.toggleSprint);
    case Row::Brake: return HoldOrToggle(assists_.toggleBrake);
    case Row::Throttle: return HoldOrToggle(assists_.toggleThrottle);
  }
  return "";
}

void AssistsView::OnAssistClicked(int row) {
  PlayClick();
  // The number is checked before it is cast to a Row; one out of range makes the click sound and
  // changes nothing.
  if (row < 0 || row >= kRows) return;
  engine::Preferences& prefs = Prefs();
  switch (Row(row)) {
    case Row::Captions:
      captions_ = !captions_;
      SaveCaptions(prefs, captions_);
      break;
    case Row::Speech:
      speech_ = !speech_;
      prefs.SetInt(PrefKeys::SPEECH, speech_ ? 1 : 0);
      prefs.Flush();
      // The stored value alone would not reach a narrator that is already running, so it is told
      // here.
      if (Narrator* narrator = Narrator::Find(Rt())) narrator->SetOn(speech_);
      break;
    case Row::GameSpeed: assists_.gameSpeed = NextGameSpeed(assists_.gameSpeed); break;
    case Row::MoreTime: assists_.moreTime = !assists_.moreTime; break;
    case Row::AutoThrottle: assists_.autoThrottle = !assists_.autoThrottle; break;
    case Row::Sprint: assists_.toggleSprint = !assists_.toggleSprint; break;
    case Row::Brake: assists_.toggleBrake = !assists_.toggleBrake; break;
    case Row::Throttle: assists_.toggleThrottle = !assists_.toggleThrottle; break;
  }
  // Captions and speech are not part of assists_ and were stored in their own cases above.
  if (Row(row) != Row::Captions && Row(row) != Row::Speech) SaveAssists(prefs, assists_);
  Say();
  Show();
}

void AssistsView::Say() {
  if (!Message) return;
  const AccessOptions* options = AccessOptions::Find(Rt());
  // With no AccessOptions, a default RunAccess stands in for the run's choices.
  const RunAccess run = options ? options->Run() : RunAccess{};
  Narrator* narrator = Narrator::Find(Rt());
  // Only one message fits, so the order is a ranking: a speech service that is missing comes
  // first, then choices from the command line, and only then the note on best times.
  if (speech_ && narrator && !narrator->Voice().Available())
    Message->SetText("No speech service is running: the menus stay silent");
  else if (run.gameSpeed || run.moreTime || run.autoThrottle || run.captions)
    Message->SetText("This run's command line adds its own choices");
  else
    Message->SetText(assists_.AnyOn() ? "With an assist on, best times are kept apart"
                                      : "Every assist is off unless chosen here");
}

void AssistsView::OnAssistsBackClicked() {
  PlayClick();
  SetActive(AssistsPanel, false);
  SetActive(SettingsHint, true);
}

bool AssistsView::TakeBackKey() {
  // False leaves the key to the caller; when the page is open, closing goes through the Back
  // handler so that the settings hint returns too.
  if (!IsAssistsOn()) return false;
  OnAssistsBackClicked();
  return true;
}

void AssistsView::Show() {
  for (int i = 0; i < kRows; ++i)
    if (engine::Text* value = Values[std::size_t(i)]) {
      // The speed goes in as a message with the number as its argument, so the pattern around it
      // can be translated; the other rows are set as plain text.
      if (Row(i) == Row::GameSpeed) value->SetMessage(engine::Tr("{1} %", std::to_string(assists_.gameSpeed)));
      else value->SetText(ValueText(Row(i)));
    }
}

}  // namespace game
