// The columns of every list mode: heading, the field a cell of the column
// edits (which also names its help text), the picture, and how many
// characters of the field the column shows when fewer than the field holds.
#pragma once

#include <string_view>
#include <vector>

namespace zel::records {

struct ListColumn {
  std::string_view heading;
  std::string_view field;
  std::string_view picture;
  int shown = 0;  // 0: the field through its picture
};

// Which layout of a mode: most modes have one; the properties (1) and the
// assets (2) differ for the activity abroad.
enum class Activity { kAny, kBrazil, kAbroad };

struct ListMode {
  int mode;
  Activity activity;
  std::vector<ListColumn> columns;
};

// Modes 1, 2, 3, 5, 8, 13, 14, 15, 16, 17, 19, 21 and 33. Headings that
// change with the list's use (the cash book's description, the mark column
// of mode 19) hold their first form.
const std::vector<ListMode>& listModes();

// The columns of a mode for an activity (kAny where the mode has one layout);
// empty for a mode without columns.
std::vector<ListColumn> columnsOf(int mode, Activity activity = Activity::kAny);

}  // namespace zel::records
