// The dollar converter (Alt U): a value in reais and its value in US
// dollars at the monthly rates of 2008, typed either way, and the check of
// a property's currency units per dollar.
//
// Each use starts from zero: a conversion left before never reaches a field.
#pragma once

namespace zel::declaration {

// The mask of the converter's values.
inline constexpr const char* kMoneyMask = "@Ez 999,999,999.99";

// Alt U on screen 3: converts the value of the field being read when it is
// line 04, 09 or 10 of box 5 (line 09 through the monthly conversion
// table), puts the reais into the field unless the conversion gave 0, and
// recomputes the result box. On any other field nothing happens.
void CALC_UFIR();

// The one-month form in the converter window (drawn by MTELA2(8)): reais,
// dollars and month, until Esc; returns the reais on display. Month 0 is
// January.
double MUDATEL13(int month, double value);

// One step of the converter: mode 1 the dollars of `value` reais, mode 2
// the reais of `value` dollars, each written in the converter; any mode
// writes the month's name (except on screen 3). False for a month outside
// 1 to 12.
bool ATUAVAL(int mode, double value, int month);

// The twelve-month conversion table for a value of a list: its total in
// reais when the table changed it, otherwise `value`.
double convertThroughTable(double value);

// The largest number of a country's currency units per dollar a property
// row holds (VALUSE, 9.999,99).
inline constexpr double kMaxDollarUnits = 9999.99;
// False, after telling the user, for units above kMaxDollarUnits.
bool acceptDollarUnits(double units);

}  // namespace zel::declaration
