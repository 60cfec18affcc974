// The open output of a print run. Bytes reach a port or a file as they are
// written, so a long run prints while it goes on; the system's printer gets
// them as one raw job once the run is finished. An abandoned run sends
// nothing more (and nothing at all to the system's printer).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/sys/status.h"
#include "printing/print_route.h"

namespace zel::printing {

class PrintOutput {
 public:
  virtual ~PrintOutput() = default;
  virtual Status write(std::string_view bytes) = 0;
  // The run is complete: a port is closed, a file flushed (it stays locked
  // until the output is destroyed, after any hand-over), the system's
  // printer gets the job.
  virtual Status finish() = 0;
  // The run was given up: close without sending what is held back.
  virtual void abandon() = 0;
  // Host path of the file written (files and the helper's file); empty
  // for ports and the system's printer.
  virtual std::string hostPath() const { return {}; }
};

// Opens the route's file or device. A print file is created or emptied
// only once this terminal holds it exclusively: another terminal printing
// into the same name gets kLocked and its file is left alone.
Result<std::unique_ptr<PrintOutput>> openOutput(const Route& route);

}  // namespace zel::printing
