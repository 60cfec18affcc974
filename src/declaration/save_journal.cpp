/*
 * Turns a save Journal into a line-based text file and back, and writes, reads and removes this
 * terminal's journal file. encode writes a magic line, the hex-wrapped declaration keys, the
 * commit flag, each table followed by its OLD and NEW lines, the register changes and a closing
 * END line. decode accepts only text of exactly that shape, so a file cut short or altered fails
 * to decode and readJournal reports it as Corruption.
 */
#include "declaration/save_journal.h"

#include <sstream>

#include "data/data_state.h"
#include "platform/db/whole_file.h"

namespace zel::declaration {

namespace {

// The first line of every journal; decode rejects any text whose first line differs.
constexpr const char* kMagic = "ZELJOURNAL 1";

// Texts are written as hex so that blanks and any byte survive a line.
std::string hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  // The leading '=' marks a hex text, so the result always has odd length. For example, "A" (byte
  // 0x41) becomes "=41".
  std::string out = "=";
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool unhex(const std::string& h, std::string* out) {
  // Anything without the '=' prefix, or with a half pair of digits, is refused.
  if (h.empty() || h[0] != '=' || h.size() % 2 != 1) return false;
  out->clear();
  for (size_t i = 1; i < h.size(); i += 2) {
    // Maps 'A' to 'F' to 10 to 15 and '0' to '9' to 0 to 9, matching the upper-case digits hex
    // writes.
    auto v = [](char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; };
    out->push_back(static_cast<char>(v(h[i]) * 16 + v(h[i + 1])));
  }
  return true;
}

std::string encode(const Journal& j) {
  std::ostringstream o;
  o << kMagic << "\n";
  o << "CPF " << hex(j.CPF) << "\nATV " << hex(j.ATV) << "\nDIR " << hex(j.dir) << "\n";
  o << "COMMITTED " << (j.committed ? 1 : 0) << "\n";
  for (const JournalTable& t : j.tables) {
    o << "TABLE " << t.digit << " " << t.countBefore << "\n";
    // OLD and NEW lines belong to the TABLE line above them; decode relies on that order.
    for (const auto& [recno, hash] : t.old) o << "OLD " << recno << " " << hash << "\n";
    for (uint64_t hash : t.fresh) o << "NEW " << hash << "\n";
  }
  if (j.registerAppended) o << "REGAPPEND " << j.registerHash << "\n";
  for (const JournalField& f : j.registerFields)
    o << "REGFIELD " << f.name << " " << hex(f.before) << " " << hex(f.after) << "\n";
  // decode needs this line: without it the text counts as cut short.
  o << "END\n";
  return o.str();
}

std::optional<Journal> decode(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kMagic) return std::nullopt;
  Journal j;
  bool ended = false;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string word;
    l >> word;
    std::string a, b, c;
    if (word == "CPF" || word == "ATV" || word == "DIR") {
      l >> a;
      // The three keys share one parse, and only the target string differs.
      std::string* target = word == "CPF" ? &j.CPF : word == "ATV" ? &j.ATV : &j.dir;
      if (!unhex(a, target)) return std::nullopt;
    } else if (word == "COMMITTED") {
      int v = 0;
      l >> v;
      j.committed = v == 1;
    } else if (word == "TABLE") {
      JournalTable t;
      l >> t.digit >> t.countBefore;
      j.tables.push_back(t);
    } else if (word == "OLD" && !j.tables.empty()) {
      uint32_t recno = 0;
      uint64_t hash = 0;
      l >> recno >> hash;
      j.tables.back().old.push_back({recno, hash});
    } else if (word == "NEW" && !j.tables.empty()) {
      uint64_t hash = 0;
      l >> hash;
      j.tables.back().fresh.push_back(hash);
    } else if (word == "REGAPPEND") {
      j.registerAppended = true;
      l >> j.registerHash;
    } else if (word == "REGFIELD") {
      JournalField f;
      l >> f.name >> a >> b;
      if (!unhex(a, &f.before) || !unhex(b, &f.after)) return std::nullopt;
      j.registerFields.push_back(f);
    } else if (word == "END") {
      ended = true;
      break;
    } else {
      // Unknown words, including an empty line, reject the journal rather than being skipped.
      return std::nullopt;
    }
    // Catches a missing or non-numeric value on any line except END, which breaks out before this
    // check.
    if (l.fail()) return std::nullopt;
  }
  if (!ended) return std::nullopt;
  return j;
}

}  // namespace

std::string journalFile() {
  data::DataState& st = data::dataState();
  return st.LOCTRAB + "PRA_J" + st.NUSU + ".JNL";
}

Status writeJournal(const Journal& j) {
  data::DataState& st = data::dataState();
  return db::replaceWholeFile(st.files(), st.host(journalFile()), encode(j));
}

Result<std::optional<Journal>> readJournal() {
  data::DataState& st = data::dataState();
  const std::string path = st.host(journalFile());
  // No file is not an error: it yields an engaged Result holding an empty optional.
  if (!st.files().exists(path)) return std::optional<Journal>();
  auto text = db::readWholeFile(st.files(), path);
  if (!text.ok()) return text.status();
  std::optional<Journal> j = decode(*text);
  if (!j) return Status::Corruption(journalFile() + " is not a save journal");
  return j;
}

Status removeJournal() {
  data::DataState& st = data::dataState();
  const std::string path = st.host(journalFile());
  // A journal whose work is done may stay behind (doing it again changes
  // nothing), but one more try costs little.
  Status s = Status::OK();
  // At most two attempts. The existence check inside the loop treats a file that vanished between
  // attempts as success, and the last failure is returned.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!st.files().exists(path)) return Status::OK();
    s = st.files().remove(path);
    if (s.ok()) return s;
  }
  return s;
}

}  // namespace zel::declaration
