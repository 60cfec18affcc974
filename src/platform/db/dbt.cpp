/*
 * Reads and writes memo text in 512-byte blocks through a File, block 0's first four bytes holding
 * the next free block. Public read and write handle their trivial cases, then run the unlocked
 * worker under underLock, which in shared use takes the memo lock range and retries a refusal; the
 * write worker calls the read worker to size the memo it may replace. create and zap reset a file
 * to a lone header block.
 */
#include "platform/db/dbt.h"

#include "platform/db/dbf.h"
#include "platform/db/lock_ranges.h"
#include "platform/sys/clock.h"

namespace zel::db {

namespace {

std::string headerBlock(uint32_t nextFree) {
  std::string h(kMemoBlockSize, '\0');
  // Little-endian: nextFree 1 gives bytes 01 00 00 00, and the other 508 bytes stay zero.
  for (int i = 0; i < 4; ++i) h[static_cast<size_t>(i)] = static_cast<char>((nextFree >> (8 * i)) & 0xFF);
  return h;
}

// Rounds up: 512 bytes need 1 block, 513 need 2, 0 need none.
uint64_t blocksFor(uint64_t bytes) { return (bytes + kMemoBlockSize - 1) / kMemoBlockSize; }

constexpr long long kMemoLockWaitMs = 1000;

}  // namespace

template <class F>
auto MemoFile::underLock(LockKind kind, F&& body) -> decltype(body()) {
  if (!shared_) return body();
  const long long deadline = clock().monotonicMs() + kMemoLockWaitMs;
  Status s = file_->lock(locks::kMemoOffset, locks::kMemoLength, kind);
  // A refused lock is retried every millisecond until a second has passed; any other failure of
  // lock is returned as it is.
  while (s.isLocked() && clock().monotonicMs() < deadline) {
    clock().sleepMs(1);
    s = file_->lock(locks::kMemoOffset, locks::kMemoLength, kind);
  }
  if (s.isLocked()) return Status::Locked(path_ + ": another workstation is writing a memo");
  ZEL_RETURN_IF_ERROR(s);
  auto r = body();
  (void)file_->unlock(locks::kMemoOffset, locks::kMemoLength);
  return r;
}

Status MemoFile::create(Env& env, const std::string& path) {
  OpenOptions o;
  o.create = true;
  o.truncate = true;
  auto f = env.open(path, o);
  if (!f.ok()) return f.status();
  ZEL_RETURN_IF_ERROR((*f)->write(0, headerBlock(1)));
  return Status::OK();
}

Result<std::unique_ptr<MemoFile>> MemoFile::open(Env& env, const std::string& path, bool shared,
                                                 bool readOnly) {
  OpenOptions o;
  o.readOnly = readOnly;
  auto f = env.open(path, o);
  if (!f.ok()) return f.status();
  auto size = (*f)->size();
  if (!size.ok()) return size.status();
  // Four bytes are enough to read the header's next-free field.
  if (*size < 4) return Status::Corruption(path + ": memo file header cut short");
  return std::unique_ptr<MemoFile>(new MemoFile(std::move(f).value(), path, shared));
}

Result<std::string> MemoFile::read(uint32_t block) {
  if (block == 0) return std::string();
  return underLock(LockKind::kShared, [&] { return readUnlocked(block); });
}

Result<std::string> MemoFile::readUnlocked(uint32_t block) {
  auto size = file_->size();
  if (!size.ok()) return size.status();
  uint64_t off = static_cast<uint64_t>(block) * kMemoBlockSize;
  if (off >= *size)
    return Status::Corruption(path_ + ": memo block " + std::to_string(block) +
                              " lies beyond the end of the file");
  std::string text;
  char buf[kMemoBlockSize];
  while (off < *size) {
    size_t got = 0;
    ZEL_RETURN_IF_ERROR(file_->read(off, sizeof buf, buf, &got));
    if (got == 0) break;
    std::string_view chunk(buf, got);
    // Only the first 0x1A ends the text; with none, the text runs to the end of the file.
    size_t end = chunk.find(kEndOfFile);
    if (end != std::string_view::npos) {
      text.append(chunk.substr(0, end));
      return text;
    }
    text.append(chunk);
    off += got;
  }
  return text;
}

Result<uint32_t> MemoFile::write(std::string_view text, uint32_t oldBlock) {
  if (text.find(kEndOfFile) != std::string_view::npos)
    return Status::InvalidArgument("a memo text cannot hold the byte 0x1A");
  if (text.empty()) return 0u;
  return underLock(LockKind::kExclusive, [&] { return writeUnlocked(text, oldBlock); });
}

Result<uint32_t> MemoFile::writeUnlocked(std::string_view text, uint32_t oldBlock) {
  std::string data(text);
  data += "\x1A\x1A";
  // A 1022-byte text plus its two 0x1A bytes is 1024 bytes, 2 blocks; 1023 bytes would need 3.
  uint64_t need = blocksFor(data.size());
  if (oldBlock != 0) {
    auto old = readUnlocked(oldBlock);
    // An unreadable old memo is simply not reused.
    if (old.ok() && need <= blocksFor(old->size() + 1)) {
      ZEL_RETURN_IF_ERROR(file_->write(static_cast<uint64_t>(oldBlock) * kMemoBlockSize, data));
      return oldBlock;
    }
  }
  char head[4];
  ZEL_RETURN_IF_ERROR(readExact(*file_, 0, 4, head, path_ + " header"));
  uint64_t headerNext = 0;
  for (int i = 3; i >= 0; --i) headerNext = headerNext << 8 | static_cast<uint8_t>(head[i]);
  auto size = file_->size();
  if (!size.ok()) return size.status();
  // The end of the file is always free; a header pointing a little past
  // it (another writer's convention) is respected, an absurd one is not.
  uint64_t next = std::max<uint64_t>(1, blocksFor(*size));
  // With a 1300-byte file next is 3; a header saying 5 is taken, one saying 2000 is ignored.
  if (headerNext > next && headerNext <= next + 1024) next = headerNext;
  if (next + need > UINT32_MAX) return Status::IOError(path_ + ": memo file is full");
  // Blocks first, then the header: a crash leaves at worst unused blocks.
  ZEL_RETURN_IF_ERROR(file_->write(next * kMemoBlockSize, data));
  // Only the first four bytes of block 0 are rewritten.
  ZEL_RETURN_IF_ERROR(file_->write(0, headerBlock(static_cast<uint32_t>(next + need)).substr(0, 4)));
  return static_cast<uint32_t>(next);
}

Status MemoFile::zap() {
  // Header first: a failure in between leaves a file that still opens.
  ZEL_RETURN_IF_ERROR(file_->write(0, headerBlock(1)));
  return file_->truncate(kMemoBlockSize);
}

}  // namespace zel::db
