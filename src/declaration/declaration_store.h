// Loading and saving the open declaration: the working values of
// declarationState() and the terminal's work copies (areas 11 to 16) on one
// side, the register (area "9") and the stored tables ZEL109 to ZEL609 of
// the current data directory on the other.
//
// A save never loses a declaration: the rows it replaces are named in the
// terminal's journal before the first change, the new rows are appended
// before the old ones are deleted, and the journal is removed after the
// last write. An interrupted save is completed or undone, from its journal,
// the next time the declaration command starts on that terminal.
#pragma once

#include <string>

namespace zel::declaration {

enum class StoreOutcome {
  kDone,
  kGaveUp,  // the user gave up a wait with Esc; nothing was changed
  kFailed,  // a write failed; nothing was lost, and the user was told
};

// Clears the working values for a new taxpayer; ESTATUS, CONV and
// ATV_EXTER keep theirs.
void LIMPVAR();

// Loads the declaration of declarationState().CPF and CTIPOATV. `found`:
// the taxpayer is in the register (looked up by CPF, whatever order
// controls; a CPF not there starts as a new taxpayer). With LRECUPERA set
// the work copies are opened as they are (F4). On kDone the declaration is
// open (declarationState().open) and the register area is selected; on
// kGaveUp or kFailed (told to the user) nothing was changed. A save this
// terminal left unfinished is finished first.
StoreOutcome INIC_VAR(bool found);

// Saves the open declaration: `final` when it is being closed (the work
// copies are closed afterwards), otherwise an intermediate save (they stay
// open on the rows they were on). Then runs the hand-over to DO2009, which
// receives only what was stored. On kFailed or kGaveUp the user has been
// told (not saved, and why), the work copies are kept and the declaration
// stays open.
StoreOutcome SALVATUDO(bool final);

// Intermediate save (Alt W, the timed save, the lists): does nothing when
// TEMP_SAL is 98 or more; restores the area and row current before.
void SAL_DEC();

// The timed save is due: TEMP_SAL between 1 and 97 and at least that many
// whole minutes since SEM_SALV (across midnight).
bool timedSaveDue();

// Closes the work copies without saving (they stay on disk for F4); the
// declaration is no longer open, so no timed save follows.
void closeWithoutSaving();

// What F4 would reopen: the CPF, activity and data directory stored beside
// this terminal's work copies. `refusal` says why they cannot be reopened
// by this command (another activity, another directory, none at all: "Impossível
// recuperar o último CPF."). Changes nothing: the caller sets CPF and
// LRECUPERA and loads.
struct Recoverable {
  bool ok = false;
  std::string CPF;
  std::string refusal;
};
Recoverable recoverableDeclaration();

// Completes or undoes a save this terminal left unfinished. Run when the
// declaration command starts; kDone when there was nothing to do. A failure
// is told to the user; the journal then stays for the next try.
StoreOutcome finishInterruptedSave();

// The working-time clock: VETEMPO brings TEMGAST up to date (and writes it
// on the top bar when `show`); toggleClock is Alt T: a pause banks the
// running time into TEM_USO, a resume starts a new interval.
double VETEMPO(bool show);
void toggleClock();

}  // namespace zel::declaration
