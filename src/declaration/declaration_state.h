// The working values of the open declaration: the taxpayer's register row
// and the declaration's summary row field by field, the values derived from
// them and from the work copies, and the control values of the session.
//
// The screens, the field entry, the computation, the save, the print run
// and the hand-over all read and write these. Members keep the names of the
// table fields they come from (the register ZEL909 and the summary ZEL109).
// A test starts from fresh ones with resetDeclarationState().
//
// The global settings the declaration reads (the activity CTIPOATV, the
// save mode COMO_SAL/TEMP_SAL, the dollar NVALDOLAR, SEMHORA, TELA ...) are
// the shell's (shell/shell_state.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zel::declaration {

inline constexpr int kMonths = 12;

// Livestock columns 1..5 and species, as in the field names I7_<col><sp>.
inline constexpr int kHerdColumns = 5;
inline constexpr std::array<std::string_view, 6> kHerdSpecies = {"A", "B", "C", "S", "V1", "V2"};

// The monthly US dollar rates of 2008 (reais per dollar).
inline constexpr std::array<double, kMonths> kDollar2008 = {
    1.745, 1.7541, 1.6947, 1.6822, 1.6601, 1.6368, 1.591, 1.6389, 1.8125, 2.1551, 2.28, 2.2616};

// The width of a monthly-table cell ("@Ez 999,999,999.99").
inline constexpr size_t kMonthCellWidth = 14;

struct DeclarationState {
  // ---- register row (ZEL909)
  std::string CPF = std::string(11, ' ');
  std::string NOMECONTR = std::string(47, ' ');
  int ESTATUS = 2;
  std::string IMPRE = " ";
  std::string DIRDOVU = std::string(40, ' ');
  bool SO_TOTAL = true;
  double TRIB_BR = 0, NTRIB_BR = 0, PREJU_BR = 0, DIVAD_BR = 0, DIVPG_BR = 0;
  double TRIB_EX = 0, NTRIB_EX = 0, PREJU_EX = 0, DIVAD_EX = 0, DIVPG_EX = 0;
  int CONV = 0;
  std::string ATV_EXTER;

  // ---- summary row (ZEL109)
  // The monthly table: [month][0] receipts, [month][1] expenses, each the
  // text of "@Ez 999,999,999.99" (blank for zero).
  std::array<std::array<std::string, 2>, kMonths> REND_RURAL = blankMonths();
  double I4_01 = 0, I4_02 = 0, I4_03 = 0, I4_04 = 0, I4_05 = 0, I4_06 = 0, I4_07 = 0;
  double I5_08 = 0, I5_09 = 0, I5_10 = 0;
  double I6_10 = 0;
  std::string OPTA = "S";
  std::string OPTA_ANT = "S";
  // I7_<column><species>: [column - 1][index in kHerdSpecies].
  std::array<std::array<double, kHerdSpecies.size()>, kHerdColumns> I7{};
  std::string I7_V1 = std::string(22, ' ');
  std::string I7_V2 = std::string(22, ' ');
  double TEM_USO = 0;
  double TAM_USO = 0;

  // ---- derived from the work copies
  double NTOTUS = 0, NTOT20US = 0, NTOT20RS = 0;  // properties abroad
  std::array<double, kMonths> TRECRUR{}, TDESRUR{};  // cash book by month
  std::array<char, kMonths> MES_NEG = blankMarks();  // '*' or ' '
  double TOT_DIV2 = 0, TOT_DIV3 = 0, TOT_DIV4 = 0;   // debt columns I9_2..I9_4

  // ---- dollar converter
  double QCR = 0, QCR1 = 0, QUS = 0, QUF = 0;
  // The twelve-month conversion table: rows 0..11 the months, row 12 the
  // totals; columns the label, reais and dollars (cells as REND_RURAL's).
  std::array<std::array<std::string, 3>, kMonths + 1> CALC_MENS = freshConversionTable();

  // ---- control of the open declaration
  bool open = false;  // working values loaded and not yet closed
  int NT = 0;         // screen whose fields are being read
  std::string INI = "N";  // end dialog: N keep editing, S save, I ignore changes
  std::string SEM_SALV;   // hh:mm:ss of the last save or of the load
  long long INI_DECLA = 0, FIM_DECLA = 0;  // seconds since midnight
  double TEMGAST = 0;     // working time on display, seconds
  double bankedSinceHandover = 0;  // working time banked since the last hand-over, seconds
  std::string TAM_CALC;   // the progress bar

  // ---- screens and navigation
  int TELANT = 0;  // screen drawn before TELA (shell settings); 0 when none

 private:
  static std::array<std::array<std::string, 2>, kMonths> blankMonths() {
    std::array<std::array<std::string, 2>, kMonths> m;
    for (auto& row : m) row = {std::string(kMonthCellWidth, ' '), std::string(kMonthCellWidth, ' ')};
    return m;
  }
  static std::array<std::array<std::string, 3>, kMonths + 1> freshConversionTable();
  static std::array<char, kMonths> blankMarks() {
    std::array<char, kMonths> m;
    m.fill(' ');
    return m;
  }
};

DeclarationState& declarationState();
// Fresh working values (a new taxpayer, and tests).
void resetDeclarationState();

// Field name of a livestock count ("I7_3V1"): column 1..5, species index.
std::string herdField(int column, size_t species);

}  // namespace zel::declaration
