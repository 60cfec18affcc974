// Lists on a headless console over work copies made in a temporary
// directory (mapped as drive C:): each test creates the tables it needs
// with the catalogue's layouts, opens them in their areas and runs EDITA
// with keys from a script.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/lookup_lists.h"
#include "declaration/declaration_state.h"
#include "declaration/screen_hooks.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/db/table.h"
#include "platform/sys/clock.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "records/editrur.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "shell/shell_state.h"

namespace zel::records {

using Row = std::vector<std::pair<std::string, Value>>;

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zel_lists_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = std::filesystem::canonical(tmpl).string();
    ::setenv("ZEL_DRIVE_C", root.c_str(), 1);
    auto backend = std::make_unique<HeadlessBackend>();
    keys = backend.get();
    oldConsole_ = setConsole(std::make_unique<Console>(std::move(backend)));
    console().setSilent(true);
    oldClock_ = setClock(std::make_unique<ManualClock>(CivilTime{2009, 3, 2, 10, 0, 0}));
    resetAll();
    data::DataState& ds = data::dataState();
    ds.ARQDEF = "C:\\";
    ds.LOCARQ = "C:\\";
    ds.LOCTRAB = "C:\\";
    declaration::declarationState().CPF = "12345678909";
    declaration::screenHooks().recompute = [this](declaration::Moment m, std::string_view) {
      moments.push_back(m);
      return true;
    };
  }

  void TearDown() override {
    resetAll();
    setConsole(std::move(oldConsole_));
    setClock(std::move(oldClock_));
    ::unsetenv("ZEL_DRIVE_C");
    std::filesystem::remove_all(root);
  }

  static void resetAll() {
    data::closeAllAreas();
    data::resetDataState();
    data::resetLookupState();
    resetScreenState();
    resetMessageState();
    shell::resetShellState();
    declaration::resetDeclarationState();
    declaration::resetScreenHooks();
    resetListState();
    db::setHideDeleted(false);
  }

  // Table `number`'s layout as file `name` in `area`, with `rows`, opened
  // exclusive (shared when `shared`) and ordered on `key` when given.
  db::Table& open(int number, const std::string& area, const std::vector<Row>& rows,
                  const std::string& key = "", bool shared = false) {
    const data::TableDef* def = data::findTable(number);
    const std::string path = root + "/T" + area + ".dbf";
    EXPECT_TRUE(db::Table::create(db::posixEnv(), path, def->fields).ok());
    auto t = db::Table::open(db::posixEnv(), path, db::OpenMode::kExclusive);
    EXPECT_TRUE(t.ok());
    for (const Row& r : rows) {
      EXPECT_TRUE((*t)->appendBlank().ok());
      for (const auto& [f, v] : r) EXPECT_TRUE((*t)->put(f, v).ok()) << f;
    }
    if (!key.empty()) {
      EXPECT_TRUE((*t)->createIndex(root + "/T" + area + ".ntx", key).ok());
    }
    if (shared) {
      EXPECT_TRUE((*t)->close().ok());
      t = db::Table::open(db::posixEnv(), path, db::OpenMode::kShared);
      if (!key.empty()) {
        EXPECT_TRUE((*t)->attachIndex(root + "/T" + area + ".ntx").ok());
      }
    }
    data::selectArea(area);
    data::useInCurrentArea(std::move(*t), "T" + area);
    (void)data::areaTable(area)->goTop();
    return *data::areaTable(area);
  }

  // The live rows' values of `field`, in record order.
  static std::vector<Value> column(const std::string& area, const std::string& field) {
    db::Table& t = *data::areaTable(area);
    std::vector<Value> v;
    const bool hide = db::hideDeleted();
    for (uint32_t r = 1; r <= t.recordCount(); ++r) {
      (void)t.goTo(r);
      if (t.deleted()) continue;
      v.push_back(*t.get(field));
    }
    db::setHideDeleted(hide);
    return v;
  }
  static std::vector<double> numbers(const std::string& area, const std::string& field) {
    std::vector<double> n;
    for (const Value& v : column(area, field)) n.push_back(v.number());
    return n;
  }
  static std::vector<std::string> texts(const std::string& area, const std::string& field) {
    std::vector<std::string> n;
    for (const Value& v : column(area, field)) n.push_back(rtrim(v.text()));
    return n;
  }

  void script(std::initializer_list<int> ks) { keys->push(ks); }
  // Runs a list, then drops what the script still holds, so that a case
  // of a table starts from an empty script.
  int run(int mode) {
    const int k = EDITA(mode);
    while (keys->pending() > 0) (void)console().inkey(0);
    console().clearKeys();
    return k;
  }
  void type(std::string_view cp850) { keys->pushText(cp850); }
  static std::string screenText() {
    std::string s;
    for (int r = 0; r < 25; ++r) s += console().screen().rowText(r) + "\n";
    return s;
  }

  std::string root;
  HeadlessBackend* keys = nullptr;
  std::vector<declaration::Moment> moments;

 private:
  std::unique_ptr<Console> oldConsole_;
  std::unique_ptr<Clock> oldClock_;
};

}  // namespace zel::records
