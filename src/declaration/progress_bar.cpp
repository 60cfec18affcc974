/*
 * Keeps the progress bar as a string in the declaration state (TAM_CALC). Each MOSTRADOR call
 * lengthens it, and the whole bar is written again on row 20, at column 29 for the taxpayer box or
 * 35 for the save box. startSaveProgress empties the bar before a save and shows the saving
 * notice. endSaveProgress closes windows 8 and 10 and shows the cursor again.
 */
#include "declaration/progress_bar.h"

#include <string>

#include "declaration/declaration_state.h"
#include "platform/console/console.h"
#include "platform/sys/cp850.h"
#include "screen/console.h"
#include "screen/messages.h"

namespace zel::declaration {

namespace {

constexpr int kBarRow = 20;
constexpr int kTaxpayerBoxColumn = 29;
constexpr int kSaveBoxColumn = 35;
constexpr int kSaveBoxTop = 19;
constexpr int kSaveBoxLines = 2;
constexpr int kSaveBoxWindow = 8;
constexpr int kMessageWindow = 10;
constexpr int kSavingTextRow = 20;
constexpr int kSavingTextColumn = 5;
constexpr char kBarCell = '\xB0';  // "░" in code page 850

std::string savingText() { return std::string("Salvando as informaçöes"_cp); }

}  // namespace

void emptyProgressBar() { declarationState().TAM_CALC.clear(); }

void startSaveProgress(bool final) {
  emptyProgressBar();
  if (final) {
    console().sayKeepAttr(kSavingTextRow, kSavingTextColumn, savingText());
    return;
  }
  (void)MENS(13, savingText() + std::string(49, ' '), kSaveBoxTop, kSaveBoxColumn, kSaveBoxLines, "",
             kSaveBoxWindow);
}

void MOSTRADOR(int n, BarPlace where) {
  std::string& bar = declarationState().TAM_CALC;
  // The bar only grows until it is emptied. For example, three calls with n = 5 leave 15 cells,
  // and a call with n = 0 just redraws it.
  bar.append(static_cast<size_t>(n), kBarCell);
  const int column = where == BarPlace::kTaxpayerBox ? kTaxpayerBoxColumn : kSaveBoxColumn;
  Console& con = console();
  con.sayKeepAttr(kBarRow, column, bar);
  con.flush();
}

void endSaveProgress() {
  FECHAJAN(kSaveBoxWindow);
  FECHAJAN(kMessageWindow);
  (void)MENS();
  console().showCursor(true);
}

}  // namespace zel::declaration
