// A data directory holding a few taxpayers with declarations in tables 1 to
// 6 and the register, a work directory of its own, fresh working values
// and settings, and what the stored tables hold, for the load and save
// tests.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/areas.h"
#include "data/catalogue.h"
#include "datastore/data_fixture.h"
#include "declaration/declaration_state.h"
#include "declaration/declaration_store.h"
#include "declaration/screen_hooks.h"
#include "platform/db/table.h"
#include "platform/sys/text.h"
#include "shell/shell_state.h"

namespace zel::declaration {

inline const std::string kCpfA = "12345678909";  // Brazil and abroad
inline const std::string kCpfB = "98765432100";  // Brazil only
inline const std::string kCpfNew = "11144477735";

using Row = std::vector<std::pair<std::string, Value>>;

// Every table of a directory: its live records' bytes, sorted (the order
// rows are stored in is not what a save promises).
using Snapshot = std::map<std::string, std::vector<std::string>>;

class StoreDirs : public data::DataDirs {
 protected:
  void SetUp() override {
    DataDirs::SetUp();
    std::filesystem::create_directory(root + "/trab");
    data::DataState& st = data::dataState();
    st.NUSU = "01";
    st.LOCTRAB = "C:\\TRAB\\";
    shell::resetShellState();
    resetDeclarationState();
    resetScreenHooks();
    db::setHideDeleted(true);
    seed();
  }
  void TearDown() override {
    data::closeAllAreas();
    shell::resetShellState();
    resetDeclarationState();
    DataDirs::TearDown();
  }

  std::string trab(const std::string& name) const { return root + "/trab/" + name; }

  // Taxpayer A: a declaration in Brazil with rows in every table and one
  // abroad with a summary and a property; taxpayer B: Brazil. The register
  // holds both.
  void seed() {
    auto fields = [](int n) { return data::findTable(n)->fields; };
    makeTable(dados("ZEL109.DBF"), fields(1),
              {{{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I3_01OR", Value(1000.0)},
                {"I3_01OD", Value(400.0)}, {"I5_10", Value(7.5)}, {"I7_1B", Value(12.0)},
                {"OPTA", Value("N")}, {"OPTA_ANT", Value("N")}, {"TEM_USO", Value(600.0)}},
               {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value("X")}, {"I5_10", Value(3.0)}},
               {{"CPF", Value(kCpfB)}, {"ATV_EXTER", Value(" ")}, {"I5_10", Value(9.0)}}});
    makeTable(dados("ZEL209.DBF"), fields(2),
              {{{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I2_01", Value("FAZENDA A1")}, {"I2_04", Value(100.0)}},
               {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I2_01", Value("FAZENDA A2")}, {"I2_04", Value(50.0)}},
               {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value("X")}, {"I2_01", Value("ESTANCIA")}},
               {{"CPF", Value(kCpfB)}, {"ATV_EXTER", Value(" ")}, {"I2_01", Value("SITIO B")}}});
    makeTable(dados("ZEL309.DBF"), fields(3),
              {{{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I8_0", Value(1.0)}, {"I8_1", Value("TRATOR")}, {"I8_2", Value(50000.0)}},
               {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I8_0", Value(2.0)}, {"I8_1", Value("GALPAO")}, {"I8_2", Value(20000.0)}}});
    makeTable(dados("ZEL409.DBF"), fields(4),
              {{{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"I9_0", Value(1.0)}, {"I9_1", Value("BANCO")},
                {"I9_3", Value(800.0)}, {"I9_4", Value(200.0)}}});
    makeTable(dados("ZEL509.DBF"), fields(5),
              {{{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"DT_LC", Value(*Date::fromYmd(2008, 3, 1))},
                {"DESCR", Value("VENDA")}, {"VALOR", Value(300.0)}, {"TIPOCR", Value("C")}}});
    makeTable(dados("ZEL609.DBF"), fields(6),
              {{{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"OBSERV", Value("PRIMEIRA NOTA")}},
               {{"CPF", Value(kCpfA)}, {"ATV_EXTER", Value(" ")}, {"OBSERV", Value("SEGUNDA NOTA")}},
               {{"CPF", Value(kCpfB)}, {"ATV_EXTER", Value(" ")}, {"OBSERV", Value("NOTA DE B")}}});
    makeTable(dados("ZEL909.DBF"), fields(9),
              {{{"CPF", Value(kCpfB)}, {"NOMECONTR", Value("BENTO")}, {"ESTATUS", Value(3)},
                {"SO_TOTAL", Value(true)}},
               {{"CPF", Value(kCpfA)}, {"NOMECONTR", Value("ANTONIO")}, {"ESTATUS", Value(4)},
                {"SO_TOTAL", Value(true)},
                {"TRIB_EX", Value(111.0)}, {"PREJU_EX", Value(22.0)}, {"IMPRE", Value("S")},
                {"DIRDOVU", Value(std::string(kDirdovuUnchanged))}}});
    ASSERT_TRUE(data::ABERTURA(9));
    for (int n = 1; n <= 6; ++n) {
      ASSERT_TRUE(data::ABERTURA(n));
      data::closeArea(std::to_string(n));
    }
    data::selectArea("9");
  }

  // What the hand-over writes into DIRDOVU when no DO2009 directory holds
  // the taxpayer, as the 40-wide field keeps it: with it stored already a
  // save's register row does not change after the hand-over.
  static constexpr std::string_view kDirdovuUnchanged = "Os dados nao foram transferidos para o V";

  // Opens the declaration of CPF in the activity (" " or "X").
  StoreOutcome load(const std::string& cpf, const std::string& atv, bool found = true) {
    shell::shellState().CTIPOATV = atv;
    declarationState().CPF = cpf;
    return INIC_VAR(found);
  }

  db::Table& copy(int digit) {
    db::Table* t = data::areaTable(std::to_string(10 + digit));
    EXPECT_NE(t, nullptr) << "work copy " << digit << " is not open";
    return *t;
  }
  void appendTo(db::Table& t, const Row& row) {
    ASSERT_TRUE(t.appendBlank().ok());
    for (const auto& [f, v] : row) ASSERT_TRUE(t.put(f, v).ok()) << f;
  }

  // Live rows of a stored table (host file name), each as field -> trimmed text.
  std::vector<std::map<std::string, std::string>> stored(const std::string& file) {
    std::vector<std::map<std::string, std::string>> out;
    auto t = openHost(dados(file));
    if (!t) return out;
    for (uint32_t r = 1; r <= t->recordCount(); ++r) {
      if (!t->goTo(r).ok() || t->deleted()) continue;
      std::map<std::string, std::string> row;
      for (const auto& f : t->fields()) row[f.name] = trim(t->text(f.name));
      out.push_back(row);
    }
    return out;
  }
  // The rows of one declaration in a stored table.
  std::vector<std::map<std::string, std::string>> declarationRows(const std::string& file,
                                                                 const std::string& cpf,
                                                                 const std::string& atv) {
    auto rows = stored(file);
    std::erase_if(rows, [&](auto& r) { return r["CPF"] != cpf || (r["ATV_EXTER"].empty() ? " " : r["ATV_EXTER"]) != atv; });
    return rows;
  }

  Snapshot snapshot() {
    Snapshot s;
    for (const char* file : {"ZEL109.DBF", "ZEL209.DBF", "ZEL309.DBF", "ZEL409.DBF", "ZEL509.DBF",
                             "ZEL609.DBF", "ZEL909.DBF"}) {
      auto t = openHost(dados(file));
      if (!t) continue;
      std::vector<std::string>& rows = s[file];
      for (uint32_t r = 1; r <= t->recordCount(); ++r)
        if (t->goTo(r).ok() && !t->deleted()) rows.emplace_back(t->recordBytes().substr(1));
      std::sort(rows.begin(), rows.end());
    }
    return s;
  }
};

}  // namespace zel::declaration
