// A stand-in for another xBase program working on the same files at the
// same time, written from its conventions (FORMATS.md, section 4) with plain
// system calls and none of the engine's code:
//   - an open is marked with flock on the table file, shared or exclusive,
//     never waiting: a refusal means "in use";
//   - the append lock (DBF 1,000,000,000) and record r's lock
//     (1,000,000,000 + r) are classic POSIX locks; a shared append finds
//     the new record's number from the file size and leaves out the end
//     mark;
//   - a memo is placed under an exclusive lock on byte 0 of the DBT: the
//     next free block read from the header, the text written there with
//     0x1A 0x1A, the header moved past it.
// Meant for child processes: failures come back as values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zel::db::test {

class OtherEngineTable {
 public:
  enum class Opened { kOk, kInUse, kFailed };
  // Opens the table `path` (and its memo file when `memoPath` is not
  // empty), shared or exclusive.
  static Opened open(const std::string& path, const std::string& memoPath, bool exclusive,
                     std::unique_ptr<OtherEngineTable>* out);
  ~OtherEngineTable();
  OtherEngineTable(const OtherEngineTable&) = delete;
  OtherEngineTable& operator=(const OtherEngineTable&) = delete;

  // Tries once; false when another program holds the record.
  bool lockRecord(uint32_t recno);
  void unlockRecord(uint32_t recno);
  // Places `text` as a new memo; its first block, 0 on failure.
  uint32_t writeMemo(const std::string& text);
  // Appends `record` (deletion byte and fields) and leaves it locked; its
  // number, 0 on failure.
  uint32_t append(const std::string& record);

 private:
  OtherEngineTable(int dbf, int dbt) : dbf_(dbf), dbt_(dbt) {}
  int dbf_;
  int dbt_;
};

// A memo field's bytes pointing at `block`.
std::string memoPointer(uint32_t block);

}  // namespace zel::db::test
