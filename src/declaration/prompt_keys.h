// The keys of the taxpayer prompt of a declaration command, as one table:
// the key, its words in the legend on the message line and what it does.
#pragma once

#include <string>

namespace zel::declaration {

// The legend: "F1 CPF F2 Nome ...".
std::string promptLegend();

// Binds the prompt's keys as callbacks, and takes them away.
void bindPromptKeys();
void unbindPromptKeys();

}  // namespace zel::declaration
