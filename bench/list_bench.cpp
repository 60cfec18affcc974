// The cash book of 3,000 entries in the list editor, on the headless
// console: entering it (type filter and month sums), a burst of forty Down
// keys queued at once, paging through it, and a reorder with Alt O. Each
// run is keystroke to screen: the keys are queued, the list runs until the
// screen is stable and Esc leaves. The counters say how many screens were
// presented per run, so a burst shows whether it drew once per key.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "data/areas.h"
#include "data/catalogue.h"
#include "data/data_state.h"
#include "declaration/declaration_state.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/db/table.h"
#include "platform/sys/clock.h"
#include "platform/sys/date.h"
#include "records/editrur.h"
#include "screen/console.h"
#include "shell/shell_state.h"

namespace zel::bench {
namespace {

// Row count of the cash book. With it, (i * 7919) % kEntries takes each value 0..2999 exactly
// once, because 7919 shares no factor with 3000.
constexpr int kEntries = 3000;

// Shared fixture: a temporary directory as drive C, a silent headless console, a fixed clock, and
// table 5 filled with entries and left open in area 15 for the list editor.
struct CashBook {
  std::string root;
  // Not owned: the Console took the backend. run() uses this pointer to queue keys and to read the
  // backend's count of presented screens.
  HeadlessBackend* keys = nullptr;

  CashBook() {
    char tmpl[] = "/tmp/zel_list_bench_XXXXXX";
    // mkdtemp fills in the XXXXXX. Without a directory there is nothing to measure, so the program
    // ends.
    if (!::mkdtemp(tmpl)) std::exit(1);
    root = tmpl;
    ::setenv("ZEL_DRIVE_C", root.c_str(), 1);
    auto backend = std::make_unique<HeadlessBackend>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
    keys = backend.get();
    (void)setConsole(std::make_unique<Console>(std::move(backend)));
    console().setSilent(true);
    (void)setClock(std::make_unique<ManualClock>(CivilTime{2009, 3, 2, 10, 0, 0}));
    data::DataState& ds = data::dataState();
    // All three paths name C:\, which the ZEL_DRIVE_C setting above points at the temporary
    // directory.
    ds.ARQDEF = ds.LOCARQ = ds.LOCTRAB = "C:\\";
    // The same CPF as every row written below.
    declaration::declarationState().CPF = "12345678909";
    const std::string path = root + "/PRA_5.dbf";
    if (!db::Table::create(db::posixEnv(), path, data::findTable(5)->fields).ok()) std::exit(1);
    auto t = db::Table::open(db::posixEnv(), path, db::OpenMode::kExclusive);
    if (!t.ok()) std::exit(1);
    char text[48];
    // Dates spread over 2008 (i = 13 gives month 2, day 14), and days stop at 28 so every month
    // accepts them. VALOR for i = 200 is 7400 % 5000 + 0.5 = 2400.5. One row in four (750 of 3000)
    // has type C and the rest have D.
    for (int i = 0; i < kEntries; ++i) {
      (void)(*t)->appendBlank();
      // i = 1 gives 7919 % 3000 = 1919, so "LANCAMENTO 01919"; i = 2 gives 838. The descriptions
      // are therefore not in row order.
      std::snprintf(text, sizeof text, "LANCAMENTO %05d", (i * 7919) % kEntries);
      (void)(*t)->put("CPF", Value("12345678909"));
      (void)(*t)->put("DT_LC", Value(*Date::fromYmd(2008, 1 + i % 12, 1 + i % 28)));
      (void)(*t)->put("DESCR", Value(text));
      (void)(*t)->put("VALOR", Value(static_cast<double>((i * 37) % 5000) + 0.5));
      (void)(*t)->put("TIPOCR", Value(i % 4 == 0 ? "C" : "D"));
    }
    data::selectArea("15");
    // The open table is moved into area 15 under the alias PRA_5, and *t is not used after this.
    data::useInCurrentArea(std::move(*t), "PRA_5");
  }
  ~CashBook() {
    // Areas are closed before the directory is removed, so the table file is closed when it is
    // deleted.
    data::closeAllAreas();
    std::filesystem::remove_all(root);
  }

  // Each iteration queues the script and then Esc, so the editor ends once the script is used up.
  // Only screens presented during that call are added.
  void run(benchmark::State& state, std::initializer_list<int> script) {
    int presents = 0;
    for (auto _ : state) {
      const int before = keys->presents;
      keys->push(script);
      keys->push(key::kEsc);
      (void)records::EDITA(5);
      presents += keys->presents - before;
    }
    // kAvgIterations divides the total by the iteration count: 80 presents over 2 iterations
    // report 40.
    state.counters["presents"] = benchmark::Counter(presents, benchmark::Counter::kAvgIterations);
  }
};

CashBook& book() {
  // Built on the first call, before any timed loop starts, and shared by every benchmark here. It
  // is destroyed at program exit.
  static CashBook b;
  return b;
}

// Only Esc is queued, so the run measures opening the list and leaving it.
void BM_EnterAndLeave(benchmark::State& state) { book().run(state, {}); }

void BM_FortyDownsAtOnce(benchmark::State& state) {
  book().run(state, {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                     key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                     key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                     key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                     key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                     key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                     key::kDown, key::kDown, key::kDown, key::kDown});
}

void BM_TwentyPagesDown(benchmark::State& state) {
  book().run(state, {key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn,
                     key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn,
                     key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn,
                     key::kPgDn, key::kPgDn});
}

void BM_ToTheLastEntryAndBack(benchmark::State& state) {
  book().run(state, {key::kCtrlPgDn, key::kCtrlPgUp});
}

void BM_ReorderByDescription(benchmark::State& state) {
  book().run(state, {key::kRight, key::kAltO});
}

void BM_ReorderByDateThenValue(benchmark::State& state) {
  book().run(state, {key::kAltO, key::kRight, key::kRight, key::kAltEquals});
}

// Times are reported in milliseconds.
BENCHMARK(BM_EnterAndLeave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FortyDownsAtOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyPagesDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToTheLastEntryAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderByDescription)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderByDateThenValue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel::bench
