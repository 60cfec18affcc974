/*
 * Implements Env in memory. A path map holds shared Nodes, and each MemFile opened on a path
 * points at that node under a fresh owner number. The node's mutex guards its bytes, its
 * byte-range locks and its whole-file marks. Locks and marks conflict only between different
 * owners, so two handles on one path exclude each other as separate processes would. Closing a
 * handle drops its locks and mark. Remove and rename change only the map, so open handles keep
 * their node alive.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/db/env.h"

namespace zel::db {

namespace {

// A held lock; len 0 means "to the end of all offsets", as with fcntl.
struct HeldLock {
  uint64_t owner;
  uint64_t off;
  uint64_t len;
  LockKind kind;
  // Exclusive end offset. For len 0 it is UINT64_MAX, so the lock reaches every later offset.
  uint64_t end() const { return len == 0 ? UINT64_MAX : off + len; }
};

bool overlaps(uint64_t aOff, uint64_t aEnd, uint64_t bOff, uint64_t bEnd) {
  // Ranges are half-open: [0,5) and [5,9) do not overlap, but [0,5) and [4,9) do.
  return aOff < bEnd && bOff < aEnd;
}

struct Node {
  std::mutex mu;
  std::string data;
  std::vector<HeldLock> locks;
  std::map<uint64_t, LockKind> marks;  // whole-file open marks by owner

  // Two marks clash only when they have different owners and at least one is exclusive; shared
  // marks coexist.
  bool markConflicts(uint64_t owner, LockKind kind) const {
    for (const auto& [o, k] : marks)
      if (o != owner && (kind == LockKind::kExclusive || k == LockKind::kExclusive)) return true;
    return false;
  }

  // Removes owner's locks over [off, end), splitting those that stick out.
  void release(uint64_t owner, uint64_t off, uint64_t end) {
    // Other owners' locks and non-overlapping ones are kept unchanged. Example: an owner holds
    // [10,20) and releases [12,15); what remains is [10,12) and [15,20).
    std::vector<HeldLock> kept;
    for (const HeldLock& l : locks) {
      if (l.owner != owner || !overlaps(l.off, l.end(), off, end)) {
        kept.push_back(l);
        continue;
      }
      if (l.off < off) kept.push_back({owner, l.off, off - l.off, l.kind});
      if (l.end() > end) {
        // A right piece cut from a len-0 lock keeps len 0, so it still reaches the end.
        uint64_t len = l.len == 0 ? 0 : l.end() - end;
        kept.push_back({owner, end, len, l.kind});
      }
    }
    locks.swap(kept);
  }

  bool conflicts(uint64_t owner, uint64_t off, uint64_t end, LockKind kind) const {
    for (const HeldLock& l : locks) {
      if (l.owner == owner || !overlaps(l.off, l.end(), off, end)) continue;
      // A shared request clashes only with another owner's exclusive lock. An exclusive request
      // clashes with any lock another owner holds.
      if (kind == LockKind::kExclusive || l.kind == LockKind::kExclusive) return true;
    }
    return false;
  }
};

class MemFile : public File {
 public:
  MemFile(std::shared_ptr<Node> node, uint64_t owner, bool readOnly)
      : node_(std::move(node)), owner_(owner), readOnly_(readOnly) {}
  // Closing a handle drops every range it locked and its open mark, so no lock outlives the
  // handle.
  ~MemFile() override {
    std::lock_guard g(node_->mu);
    node_->release(owner_, 0, UINT64_MAX);
    node_->marks.erase(owner_);
  }

  Status read(uint64_t off, size_t n, char* buf, size_t* got) override {
    std::lock_guard g(node_->mu);
    // Reading at or past the end gives 0 bytes and OK. Otherwise it gives what remains, at most n:
    // size 10, off 8, n 5 gives 2.
    const std::string& d = node_->data;
    *got = off >= d.size() ? 0 : std::min<uint64_t>(n, d.size() - off);
    if (*got) std::copy_n(d.data() + off, *got, buf);
    return Status::OK();
  }

  Status write(uint64_t off, std::string_view data) override {
    if (readOnly_) return Status::ReadOnly("file opened read-only");
    std::lock_guard g(node_->mu);
    std::string& d = node_->data;
    // Writing past the end zero-fills the gap. Example: size 4, with 3 bytes written at 6, becomes
    // size 9, and bytes 4 and 5 are zero.
    if (off + data.size() > d.size()) d.resize(off + data.size(), '\0');
    std::copy(data.begin(), data.end(), d.begin() + static_cast<std::ptrdiff_t>(off));
    return Status::OK();
  }

  Result<uint64_t> size() override {
    std::lock_guard g(node_->mu);
    return static_cast<uint64_t>(node_->data.size());
  }

  Status truncate(uint64_t len) override {
    if (readOnly_) return Status::ReadOnly("file opened read-only");
    std::lock_guard g(node_->mu);
    node_->data.resize(len, '\0');
    return Status::OK();
  }

  Status sync() override { return Status::OK(); }

  Status lock(uint64_t off, uint64_t len, LockKind kind) override {
    std::lock_guard g(node_->mu);
    // A len of 0 locks to the end of all offsets.
    uint64_t end = len == 0 ? UINT64_MAX : off + len;
    if (node_->conflicts(owner_, off, end, kind)) return Status::Locked("byte range is locked");
    // The owner's own overlapping ranges are cleared first, so locking again changes the kind
    // (shared to exclusive or back) instead of stacking a second entry.
    node_->release(owner_, off, end);
    node_->locks.push_back({owner_, off, len, kind});
    return Status::OK();
  }

  Status unlock(uint64_t off, uint64_t len) override {
    std::lock_guard g(node_->mu);
    node_->release(owner_, off, len == 0 ? UINT64_MAX : off + len);
    return Status::OK();
  }

  Result<bool> isLockedByOther(uint64_t off, uint64_t len, LockKind kind) override {
    std::lock_guard g(node_->mu);
    return node_->conflicts(owner_, off, len == 0 ? UINT64_MAX : off + len, kind);
  }

  Status markOpen(LockKind kind) override {
    std::lock_guard g(node_->mu);
    // A handle holds at most one mark; a second call is refused rather than treated as an upgrade.
    if (node_->marks.count(owner_)) return Status::InvalidArgument("file already marked open");
    if (node_->markConflicts(owner_, kind)) return Status::Locked("file is open elsewhere");
    node_->marks[owner_] = kind;
    return Status::OK();
  }

  Result<bool> isMarkedOpenByOther(LockKind kind) override {
    std::lock_guard g(node_->mu);
    // Only a handle without a mark of its own may ask; otherwise it gets InvalidArgument.
    if (node_->marks.count(owner_)) return Status::InvalidArgument("file holds an open mark of its own");
    return node_->markConflicts(owner_, kind);
  }

 private:
  std::shared_ptr<Node> node_;
  uint64_t owner_;
  bool readOnly_;
};

class MemEnv : public Env {
 public:
  Result<std::unique_ptr<File>> open(const std::string& path, const OpenOptions& o) override {
    std::lock_guard g(mu_);
    auto it = files_.find(path);
    // mustNotExist refuses an existing path and creates a missing one even without create.
    if (it != files_.end() && o.mustNotExist) return Status::Exists(path + " exists");
    if (it == files_.end()) {
      if (!o.create && !o.mustNotExist) return Status::NotFound(path + " not found");
      // A read-only open never creates a file.
      if (o.readOnly) return Status::NotFound(path + " not found");
      it = files_.emplace(path, std::make_shared<Node>()).first;
    } else if (o.truncate && !o.readOnly) {
      std::lock_guard ng(it->second->mu);
      it->second->data.clear();
    }
    // Each open gets a new owner, so locks taken through one handle conflict with those of any
    // other handle on the same path.
    return std::unique_ptr<File>(new MemFile(it->second, ++nextOwner_, o.readOnly));
  }

  bool exists(const std::string& path) override {
    std::lock_guard g(mu_);
    return files_.count(path) || dirs_.count(path);
  }

  bool isDirectory(const std::string& path) override {
    std::lock_guard g(mu_);
    return dirs_.count(path) > 0;
  }

  Status remove(const std::string& path) override {
    std::lock_guard g(mu_);
    // Only file names are erased; directories in dirs_ are never removed. Handles still open keep
    // the erased node and its data.
    if (!files_.erase(path)) return Status::NotFound(path + " not found");
    return Status::OK();
  }

  Status rename(const std::string& from, const std::string& to) override {
    std::lock_guard g(mu_);
    auto it = files_.find(from);
    if (it == files_.end()) return Status::NotFound(from + " not found");
    auto node = it->second;
    files_.erase(it);
    // An existing target is replaced; its old node lives on only in handles still open on it.
    files_[to] = std::move(node);
    return Status::OK();
  }

  Status createDirectory(const std::string& path) override {
    std::lock_guard g(mu_);
    // Fails if a file or a directory already has the name.
    if (files_.count(path) || !dirs_.insert(path).second) return Status::Exists(path + " exists");
    return Status::OK();
  }

  Result<std::vector<std::string>> list(const std::string& dir) override {
    std::lock_guard g(mu_);
    // Lists names directly under dir. For dir "a", "a/x" is listed as "x", but "a/x/y" and "a"
    // itself are not. An empty dir lists the top-level names.
    std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::vector<std::string> names;
    auto add = [&](const std::string& p) {
      if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0 &&
          p.find('/', prefix.size()) == std::string::npos)
        names.push_back(p.substr(prefix.size()));
    };
    for (const auto& [p, n] : files_) add(p);
    for (const auto& p : dirs_) add(p);
    return names;
  }

  // Nothing to force: memory holds every name at once.
  Status syncDirectory(const std::string&) override { return Status::OK(); }

 private:
  std::mutex mu_;
  std::map<std::string, std::shared_ptr<Node>> files_;
  std::set<std::string> dirs_;
  // Only ever incremented, so no two handles share an owner number.
  uint64_t nextOwner_ = 0;
};

}  // namespace

std::unique_ptr<Env> makeMemEnv() { return std::make_unique<MemEnv>(); }

}  // namespace zel::db
