/*
 * Tells network file systems from local ones by the statfs type number, either for a host path or
 * for an open descriptor.
 */
#include "platform/sys/file_system.h"

#include <sys/statfs.h>

#include <filesystem>

namespace zel {

bool isNetworkFsType(unsigned long magic) {
  switch (magic) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
      return true;
    default:
      return false;
  }
}

bool isOnNetworkFileSystem(const std::string& hostPath) {
  namespace fs = std::filesystem;
  fs::path p = hostPath;
  for (;;) {
    struct statfs sf {};
    if (::statfs(p.c_str(), &sf) == 0) return isNetworkFsType(static_cast<unsigned long>(sf.f_type));
    // Climbs to the parent until statfs succeeds; it gives false at the root, whose parent is
    // itself, or at a relative path with no parent.
    if (!p.has_parent_path() || p.parent_path() == p) return false;
    p = p.parent_path();
  }
}

bool isOnNetworkFileSystem(int fd) {
  struct statfs sf {};
  return ::fstatfs(fd, &sf) == 0 && isNetworkFsType(static_cast<unsigned long>(sf.f_type));
}

}  // namespace zel
