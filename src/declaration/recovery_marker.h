// Whose work copies these are: the CPF, activity and data directory of the
// declaration last loaded on this terminal, kept in a small file beside the
// work copies (LOCTRAB + "PRA_M" + NUSU + ".TXT"), so that F4 reopens them
// only through the command and in the directory they were made for.
#pragma once

#include <optional>
#include <string>

#include "platform/sys/status.h"

namespace zel::declaration {

struct RecoveryMarker {
  std::string CPF;
  std::string ATV;  // " " Brazil, "X" abroad
  std::string dir;  // the data directory (LOCARQ)
};

// Written under a temporary name and renamed into place.
Status writeRecoveryMarker(const RecoveryMarker& m);
std::optional<RecoveryMarker> readRecoveryMarker();
// Removed while the work copies are being replaced: half-replaced copies
// are nobody's.
void removeRecoveryMarker();

}  // namespace zel::declaration
