// Lookup lists: the pop-up lists of the values a form field may take (the
// taxpayers of the register, the data directories, the asset codes, the
// countries, the status codes), opened over the table a field draws from.
//
// Which list serves which field, and the columns each shows, are data
// (lookupListFor); one mechanism runs them. In a list the user moves, jumps
// by typing a letter or digit (taxpayer lists), changes the order with F1,
// F2 and F3, looks at a taxpayer's notes with F7, and with Enter hands the
// chosen value back: into the form field being read, into COD, or, for the
// taxpayer prompt, as the current taxpayer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/value.h"

namespace zel::data {

struct LookupState {
  // The field the list serves: the form's current field unless NAO_HLP.
  std::string QUALHLP;
  // The caller set QUALHLP itself.
  bool NAO_HLP = false;
  // 1 while a list is open: a second request is ignored.
  int PROG = 0;
  // The value chosen in the list (a number for codes, a text otherwise).
  Value COD;
};
LookupState& lookupState();
void resetLookupState();  // tests

// What the lists do to the layers above: the taxpayer's SO_TOTAL, showing
// the taxpayer chosen (the CPF box or the declaration's first page), and
// the notes viewer over the notes open in area "16". CPF and NOMECONTR go
// through directoryLinks(). A link left empty does nothing, except the
// notes viewer, whose absence is told.
struct LookupLinks {
  std::function<void(bool)> setSoTotal;
  std::function<void()> showTaxpayer;
  std::function<void()> showNotes;
};
LookupLinks& lookupLinks();
void resetLookupLinks();  // tests

// One column of a list: heading (CP850), the expression evaluated on each
// row (a field name, SUBSTR(...), or VE_STAT(ESTATUS,3)) and its mask.
struct LookupColumn {
  std::string heading;
  std::string_view expression;
  std::string_view mask;
};

// How Enter hands the chosen row back.
enum class LookupHand {
  kIntoField,  // the field being read receives the value (and COD)
  kCode,       // COD only: the caller stores it
  kTaxpayer,   // the current taxpayer becomes the row's
};

struct LookupList {
  std::vector<std::string_view> fields;  // the fields it serves
  std::string_view area;                 // the table's area
  int top = 0, left = 0, bottom = 0, right = 0;
  std::vector<LookupColumn> columns;
  std::string_view value;  // the row's field Enter hands back
  LookupHand hand = LookupHand::kIntoField;
  // Taxpayer lists: the count footing, typed jumps and the notes view.
  bool taxpayers = false;
  // Esc sets COD to this when not empty (the country list's three blanks).
  std::string_view codOnEsc;
};

// The list serving `field` (upper case); nullptr when none does.
const LookupList* lookupListFor(std::string_view field);

// Opens the list for QUALHLP (taken from the form's current field unless
// NAO_HLP) over its table's area, which must be open, and restores the
// area current before. Nothing happens for a field without a list, while
// another list is open, or when the area is empty.
void GERAL();
// The register in name order (GERAL1) or status order (GERAL4) from its
// first row, the list, then the register back in CPF order.
void GERAL1();
void GERAL4();
// For code fields: COD := 0, the list for the QUALHLP the caller set (its
// table selected by the caller), and COD, which Enter or Esc set.
Value GERAL2();

// The notes of the taxpayer on the register's current row, copied from the
// notes table into a scratch work copy of this terminal (never the work
// copy a declaration can be recovered from) and shown through the notes
// viewer in area "16". Nothing happens when area "16" holds a declaration's
// notes.
void MOS_PEND();

// The scratch work copy of the notes view: LOCTRAB + this + NUSU.
inline constexpr std::string_view kNotesViewFile = "PEN_6";

}  // namespace zel::data
