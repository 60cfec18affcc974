// Declaration screens on a headless console: fresh settings of every layer
// they read, keys from a script, a recorder in place of the computation, a
// key that copies the screen while a box is open, and a helper that runs
// the screen loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/areas.h"
#include "data/data_state.h"
#include "declaration/declaration_state.h"
#include "declaration/navigation.h"
#include "declaration/screen_entry.h"
#include "declaration/screen_hooks.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/sys/clock.h"
#include "platform/sys/cp850.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::declaration {

// A key no terminal sends: while bound, it copies the screen, so that a
// test sees what a modal box showed.
inline constexpr int kSnap = 0x7ff0;

struct Recomputed {
  Moment moment;
  std::string key;
  bool operator==(const Recomputed&) const = default;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<HeadlessBackend>();
    keys = backend.get();
    oldConsole_ = setConsole(std::make_unique<Console>(std::move(backend)));
    console().setSilent(true);
    oldClock_ = setClock(std::make_unique<ManualClock>(CivilTime{2009, 3, 2, 10, 0, 0}));
    resetAll();
    console().bindKey(kSnap, [this](const ReadContext&) { snaps.push_back(screenText()); });
    recordMoments();
  }

  // The recorder in place of the computation: it notes each moment and
  // refuses the livestock keys of `refused`.
  void recordMoments() {
    screenHooks().recompute = [this](Moment m, std::string_view key) {
      recomputed.push_back({m, std::string(key)});
      return refused.count(std::string(key)) == 0;
    };
  }

  // Fresh settings and an empty record for the next case of a table.
  void restart() {
    resetAll();
    recomputed.clear();
    snaps.clear();
    recordMoments();
  }

  void TearDown() override {
    resetAll();
    setConsole(std::move(oldConsole_));
    setClock(std::move(oldClock_));
  }

  static void resetAll() {
    data::closeAllAreas();
    data::resetDataState();
    resetScreenState();
    resetMessageState();
    shell::resetShellState();
    resetDeclarationState();
    resetScreenHooks();
  }

  void script(std::initializer_list<int> ks) { keys->push(ks); }
  void type(std::string_view cp850) { keys->pushText(cp850); }

  static void setAbroad(bool abroad) { shell::shellState().CTIPOATV = abroad ? "X" : " "; }

  // Marks the whole screen, so that what a window leaves alone shows.
  static void paper() { console().screen().fill(0, 0, 24, 79, '.', 0x07); }

  static std::string text(int row, int col, int len) {
    return console().screen().rowText(row).substr(static_cast<size_t>(col),
                                                  static_cast<size_t>(len));
  }
  static int attr(int row, int col) { return console().screen().at(row, col).attr; }
  static std::string screenText() {
    std::string s;
    for (int r = 0; r < 25; ++r) s += console().screen().rowText(r) + "\n";
    return s;
  }
  // Whether a text shows anywhere in a copy of the screen.
  static bool shows(const std::string& screen, std::string_view what) {
    return screen.find(what) != std::string::npos;
  }

  // Starts the declaration's screens on screen `tela` with their keys bound.
  static void openOn(int tela) {
    shell::shellState().TELA = tela;
    declarationState().TELANT = 0;
    bindScreenKeys();
  }

  // Turns of the screen loop until the end dialog is asked for (the turn
  // that ended with Esc) or `turns` ran; returns the screens entered.
  static std::vector<int> runTurns(int turns) {
    std::vector<int> entered;
    for (int i = 0; i < turns; ++i) {
      drawIfChanged();
      entered.push_back(shell::shellState().TELA);
      GTELA(shell::shellState().TELA);
      if (navigate()) break;
    }
    return entered;
  }

  std::vector<Moment> moments() const {
    std::vector<Moment> m;
    for (const Recomputed& r : recomputed) m.push_back(r.moment);
    return m;
  }

  HeadlessBackend* keys = nullptr;
  std::vector<std::string> snaps;
  std::vector<Recomputed> recomputed;
  std::set<std::string> refused;  // livestock keys the recorder refuses

 private:
  std::unique_ptr<Console> oldConsole_;
  std::unique_ptr<Clock> oldClock_;
};

}  // namespace zel::declaration
