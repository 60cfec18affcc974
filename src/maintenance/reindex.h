// The reindex command: every data directory of the list reorganised, the
// program directory's tables packed.
#pragma once

namespace zel::maintenance {

// Asks first; on "Sim" closes every table, removes the index files of this
// terminal's work copies (the copies stay, so that the last declaration can
// still be recovered whole), reorganises every existing directory of the
// list (REORG mode 4; a row naming a missing directory is passed over
// silently), then reopens the reference set and the register of the data
// directory in force before.
void REINDEXA();

}  // namespace zel::maintenance
