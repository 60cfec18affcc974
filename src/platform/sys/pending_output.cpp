#include "platform/sys/pending_output.h"

namespace zel {

namespace {
ShowPendingOutput g_show = nullptr;
unsigned g_busyCalls = 0;
// Busy loops call per record: the console is asked once in this many calls.
constexpr unsigned kBusyStride = 256;
}  // namespace

void setShowPendingOutput(ShowPendingOutput fn) { g_show = fn; }

void showOutputBeforeWait() {
  if (g_show) g_show(true);
}

void showOutputWhileBusy() {
  if (g_show && ++g_busyCalls % kBusyStride == 0) g_show(false);
}

}  // namespace zel
