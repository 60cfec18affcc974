// The "NAO DOS" printer: the print file is handed to the helper program
// `vadovoro`, started without a shell, each argument as it stands.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/status.h"

namespace zel::printing {

// READSTREAM: the file as it will be handed over. kNotFound when it is
// missing or empty; a form feed just before the last byte becomes a blank
// (the helper ejects the last page itself).
Status prepareHelperFile(const std::string& hostPath);

// The helper's arguments: the file, 80 columns, and "pre/sel", "pre" or
// "sel" by MOSTEL (show the text first) and MOSIMP (choose the printer).
std::vector<std::string> helperArguments(const std::string& hostPath, bool showFirst,
                                         bool choosePrinter);

// Runs the helper and waits for it, on the terminal. A helper that cannot
// be started or ends with an error is a failure with the reason.
Status runHelper(const std::vector<std::string>& args);

}  // namespace zel::printing
