// The lists inside the declaration screens (properties, assets, debts, the
// monthly tables, the cash book, notes) are the list editor's. The screens
// reach every one of them through runList.
#pragma once

#include <functional>
#include <optional>

namespace zel::declaration {

// List-editor modes used by the declaration.
inline constexpr int kPropertiesList = 1;
inline constexpr int kAssetsList = 2;
inline constexpr int kDebtsList = 3;
inline constexpr int kMonthlyList = 4;
inline constexpr int kCashBookList = 5;
inline constexpr int kConversionTableList = 7;
inline constexpr int kNotesList = 8;

// Runs list `mode`. While SO_MOS is 0 the list is only shown. Otherwise it
// returns the key the user left it with (Esc, Tab or Shift+Tab); leaving
// a list a screen is made of sets ULTTECLA to that key and TECLAMUDA, as
// every such list does, and the screen keys bound as callbacks (F1 to F7,
// the index) run while it waits. The cash book and the conversion table
// are left back to the box that opened them.
//
// The lists run through the list editor the program installs at start-up
// (setListRunner). Without one, the list's place says that it is not
// available, a box tells the user when the list is entered, and the keys
// that leave a screen work.
int runList(int mode);

// The list editor: runs a mode and returns the key it was left with, or
// nullopt for a mode it does not run yet. An empty function takes it away
// (tests).
void setListRunner(std::function<std::optional<int>(int mode)> runner);

}  // namespace zel::declaration
