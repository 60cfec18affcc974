// The declaration commands driven through the whole program: a program
// directory made by a first start (its data directory is the program
// directory), taxpayers written straight into its register, and readers of
// the stored tables.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../shell/shell_fixture.h"
#include "helpers/cpf.h"
#include "platform/db/env.h"
#include "platform/db/table.h"
#include "platform/sys/text.h"

namespace zel::declaration {

using Row = std::map<std::string, std::string>;
using shell::kProbe;
using shell::kSnap;
using shell::shellState;

class SessionTest : public shell::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    script({key::kAltT});
    ASSERT_EQ(run(), 0);
    // The DO2009 list names a directory that does not exist: every save
    // then ends with one alert, that the taxpayer was not found there.
    auto list = db::Table::open(db::posixEnv(), prog("DIRET00.DBF"), db::OpenMode::kExclusive, false);
    ASSERT_TRUE(list.ok()) << list.status();
    for (Status s = (*list)->goTop(); s.ok() && !(*list)->eof(); s = (*list)->skip(1))
      ASSERT_TRUE((*list)->put("DIRETOR", Value(std::string("C:\\NAOHA"))).ok());
    ASSERT_TRUE((*list)->flush().ok());
  }

  // A valid CPF from nine digits.
  static std::string cpf(const std::string& base) { return base + cpfCheckDigits(base); }

  // Appends a row to a table of `dir`, keeping the named indexes right.
  static void append(const std::string& dir, const std::string& table,
                     const std::vector<std::string>& indexes,
                     const std::vector<std::pair<std::string, Value>>& values) {
    auto t = db::Table::open(db::posixEnv(), dir + "/" + table, db::OpenMode::kShared, false);
    ASSERT_TRUE(t.ok()) << table << ": " << t.status();
    for (const std::string& i : indexes) ASSERT_TRUE((*t)->attachIndex(dir + "/" + i).ok()) << i;
    ASSERT_TRUE((*t)->appendBlank().ok());
    for (const auto& [field, v] : values) ASSERT_TRUE((*t)->put(field, v).ok()) << field;
    ASSERT_TRUE((*t)->flush().ok());
  }

  void addTaxpayer(const std::string& dir, const std::string& cpfText, const std::string& name) {
    append(dir, "ZEL909.DBF", {"ZEL909.NTX", "ZEL909B.NTX", "ZEL909C.NTX"},
           {{"CPF", Value(cpfText)}, {"NOMECONTR", Value(name)}, {"ESTATUS", Value(2)},
            {"SO_TOTAL", Value(true)}});
  }
  void addTaxpayer(const std::string& cpfText, const std::string& name) {
    addTaxpayer(root + "/prog", cpfText, name);
  }

  // The live rows of a table, each field trimmed.
  static std::vector<Row> rows(const std::string& path) {
    std::vector<Row> out;
    auto t = db::Table::open(db::posixEnv(), path, db::OpenMode::kShared, true);
    if (!t.ok()) return out;
    for (Status s = (*t)->goTop(); s.ok() && !(*t)->eof(); s = (*t)->skip(1)) {
      if ((*t)->deleted()) continue;
      Row r;
      for (const std::string& f : (*t)->fieldNames()) r[f] = trim((*t)->text(f));
      out.push_back(std::move(r));
    }
    return out;
  }
  std::vector<Row> rowsOf(const std::string& table) const { return rows(prog(table)); }
  std::string nameOf(const std::string& cpfText) const {
    for (const Row& r : rowsOf("ZEL909.DBF"))
      if (r.at("CPF") == cpfText) return r.at("NOMECONTR");
    return "<none>";
  }

  // A row of a copy of the screen.
  static std::string line(const std::string& snap, int row) {
    return snap.substr(static_cast<size_t>(row) * 81, 80);
  }
  // The CPF as the box shows it.
  static std::string shown(const std::string& c) {
    return c.substr(0, 3) + "." + c.substr(3, 3) + "." + c.substr(6, 3) + "-" + c.substr(9, 2);
  }

  // Keys that end the open declaration through the index: its last entry
  // and the answer (S, N or I). A save is followed by the hand-over's alert.
  void endWith(int answer) {
    script({key::kAltI, 'E', answer});
    if (answer == 'S') script({key::kEnter});
  }

  // Keys typed once the program waits for them, hours of its clock later. A
  // bound key run inside a form queues every key typed ahead of it, and the
  // next box a save opens clears the queue: keys meant for after a save
  // must not be typed ahead.
  void later(std::initializer_list<int> ks) {
    const long long due = clock().monotonicMs() + 12LL * 3600 * 1000;
    for (int k : ks) keys->pushAt(due, k);
  }

  ManualClock& manualClock() { return dynamic_cast<ManualClock&>(clock()); }
};

}  // namespace zel::declaration
