// The progress of a load or a save: a bar of "░" that grows as the tables
// are read or written, in the taxpayer's box (the load, the closing save)
// or on the second line of a box of its own (an intermediate save).
#pragma once

namespace zel::declaration {

enum class BarPlace { kTaxpayerBox = 1, kSaveBox = 2 };

// Empties the bar.
void emptyProgressBar();

// Empties the bar and says that the declaration is being saved: in the
// taxpayer's box when it is being closed, otherwise in the save box, which
// it opens.
void startSaveProgress(bool final);

// Appends n cells to the bar and writes the whole bar, sent to the
// terminal at once: the user sees it grow while the work goes on.
void MOSTRADOR(int n, BarPlace where);

// Closes the save box and any message box, clears the message line and
// shows the cursor.
void endSaveProgress();

}  // namespace zel::declaration
