// Which kind of file system holds a file: a network one (NFS, SMB/CIFS)
// changes how locks behave, and the drive checks tell the user about it.
#pragma once

#include <string>

namespace zel {

// Whether a statfs magic number names NFS or SMB/CIFS.
bool isNetworkFsType(unsigned long magic);
// The same for the file system holding a host path (its nearest existing
// folder when the path does not exist yet); false when none can be asked.
bool isOnNetworkFileSystem(const std::string& hostPath);
// The same for an open descriptor; false when the system cannot tell.
bool isOnNetworkFileSystem(int fd);

}  // namespace zel
