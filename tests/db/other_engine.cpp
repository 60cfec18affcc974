/*
 * Works on the engine's table and memo files with raw system calls only. open takes a non-blocking
 * flock on the table and, when asked, opens the memo file; it hands out an object only when every
 * step succeeded, closing what it opened otherwise. Appends serialize on a POSIX lock at kLockBase
 * and then lock the new record at kLockBase + r, which outlives the append lock. Memo placement
 * serializes on byte 0 of the memo file. The destructor closes both descriptors.
 */
#include "other_engine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zel::db::test {
namespace {

constexpr off_t kLockBase = 1'000'000'000;
constexpr off_t kBlock = 512;

// Retries only calls interrupted by a signal. Without wait, a conflicting lock fails at once.
bool posixLock(int fd, short type, off_t off, off_t len, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = off;
  fl.l_len = len;
  while (fcntl(fd, wait ? F_SETLKW : F_SETLK, &fl) != 0)
    if (errno != EINTR) return false;
  return true;
}

uint32_t le32(const unsigned char* b) {
  return b[0] | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

std::string asLe32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

bool writeAll(int fd, const std::string& bytes, off_t at) {
  return pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
}

}  // namespace

std::string memoPointer(uint32_t block) {
  std::string n = std::to_string(block);
  return std::string(10 - n.size(), ' ') + n;
}

OtherEngineTable::Opened OtherEngineTable::open(const std::string& path, const std::string& memoPath,
                                                bool exclusive, std::unique_ptr<OtherEngineTable>* out) {
  int dbf = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (dbf < 0) return Opened::kFailed;
  if (flock(dbf, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    int err = errno;
    close(dbf);
    return err == EWOULDBLOCK ? Opened::kInUse : Opened::kFailed;
  }
  int dbt = -1;
  if (!memoPath.empty() && (dbt = ::open(memoPath.c_str(), O_RDWR | O_CLOEXEC)) < 0) {
    close(dbf);
    return Opened::kFailed;
  }
  out->reset(new OtherEngineTable(dbf, dbt));
  return Opened::kOk;
}

OtherEngineTable::~OtherEngineTable() {
  if (dbt_ >= 0) close(dbt_);
  close(dbf_);
}

bool OtherEngineTable::lockRecord(uint32_t recno) { return posixLock(dbf_, F_WRLCK, kLockBase + recno, 1, false); }

void OtherEngineTable::unlockRecord(uint32_t recno) { posixLock(dbf_, F_UNLCK, kLockBase + recno, 1, false); }

uint32_t OtherEngineTable::writeMemo(const std::string& text) {
  if (dbt_ < 0 || !posixLock(dbt_, F_WRLCK, 0, 1, true)) return 0;
  uint32_t block = 0;
  unsigned char head[4];
  if (pread(dbt_, head, 4, 0) == 4) {
    // A zero header is read as next free block 1, since block 0 would overwrite the header.
    uint32_t next = le32(head) ? le32(head) : 1;
    std::string data = text + "\x1A\x1A";
    // Blocks round up. For example, 600 bytes of text plus the two marks is 602 bytes, which takes
    // 2 blocks, so next 5 becomes 7.
    uint32_t after = next + static_cast<uint32_t>((data.size() + kBlock - 1) / kBlock);
    if (writeAll(dbt_, data, off_t{next} * kBlock) && writeAll(dbt_, asLe32(after), 0)) block = next;
  }
  posixLock(dbt_, F_UNLCK, 0, 1, false);
  return block;
}

uint32_t OtherEngineTable::append(const std::string& record) {
  if (!posixLock(dbf_, F_WRLCK, kLockBase, 1, true)) return 0;
  uint32_t recno = 0;
  unsigned char head[12];
  struct stat st {};
  if (pread(dbf_, head, sizeof head, 0) == sizeof head && fstat(dbf_, &st) == 0) {
    // The header length is in bytes 8–9 and the record length in bytes 10–11, both little-endian.
    off_t headerLength = head[8] | head[9] << 8, recordLength = head[10] | head[11] << 8;
    // With header 98, record 32 and size 195, (195 - 98) / 32 + 1 = 4. A trailing byte past the
    // last record is dropped by the integer division.
    auto r = static_cast<uint32_t>((st.st_size - headerLength) / recordLength + 1);
    if (static_cast<off_t>(record.size()) == recordLength && lockRecord(r) &&
        writeAll(dbf_, record, headerLength + off_t{r - 1} * recordLength) && writeAll(dbf_, asLe32(r), 4))
      recno = r;
  }
  // Releases only the append lock; record r stays locked for the caller.
  posixLock(dbf_, F_UNLCK, kLockBase, 1, false);
  return recno;
}

}  // namespace zel::db::test
