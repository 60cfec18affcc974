/*
 * Tests waits::untilDoneOrEsc on a manual clock, with keys due at set times. A Locked attempt is
 * retried once a second, and the message offering Esc appears once the offer delay has passed.
 * Only after that does Esc give up, returning Locked; any other failure is returned at once.
 */
#include "data/wait_offering_esc.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/data_state.h"
#include "datastore/timed_keys_ui.h"

namespace zel::data {
namespace {

// The offer delay in milliseconds, so keys can be timed relative to it.
constexpr long long kOffer = 1000LL * waits::kOfferEscAfterSeconds;

TEST(WaitOfferingEsc, RetriesUntilDoneOrGivenUpAfterTheOffer) {
  struct Case {
    const char* name;
    int freeAt;  // try on which the attempt succeeds; 0 never
    std::deque<std::pair<long long, int>> keys;
    bool ok;
    int tries;
    long long ms;
    bool offered;
  };
  // An Esc due at 0 arrives before the offer and is spent without ending the wait; the one at
  // kOffer + 200 ends it. In the last case, x only shortens one pause, so the Esc at kOffer + 1700
  // ends the wait one try later.
  const Case cases[] = {
      {"free at once: nothing shown", 1, {}, true, 1, 0, false},
      {"free on the third try", 3, {}, true, 3, 2000, false},
      {"free after the offer", 6, {}, true, 6, 5000, true},
      {"Esc before the offer is spent", 0, {{0, 27}, {kOffer + 200, 27}}, false, 5, kOffer + 200,
       true},
      {"another key after the offer only shortens a pause", 0,
       {{kOffer + 100, 'x'}, {kOffer + 1700, 27}}, false, 6, kOffer + 1700, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetDataState();
    TimedKeysUi ui;
    ui.timed = c.keys;
    dataState().ui = &ui;
    auto clk = std::make_unique<ManualClock>();
    ManualClock* manual = clk.get();
    auto old = setClock(std::move(clk));
    int tries = 0;
    Status s = waits::untilDoneOrEsc(
        [&] {
          ++tries;
          return c.freeAt != 0 && tries >= c.freeAt ? Status::OK() : Status::Locked("held");
        },
        "Esperando");
    EXPECT_EQ(s.ok(), c.ok);
    EXPECT_EQ(s.isLocked(), !c.ok);
    EXPECT_EQ(tries, c.tries);
    EXPECT_EQ(manual->monotonicMs(), c.ms);
    EXPECT_EQ(ui.lines("message-centred: Esperando (Esc desiste)").size(), c.offered ? 1u : 0u);
    if (c.tries > 1) {
      EXPECT_EQ(ui.log.back(), "clear-message");
    } else {
      EXPECT_TRUE(ui.log.empty());
    }
    setClock(std::move(old));
    resetDataState();
  }
}

TEST(WaitOfferingEsc, AnotherFailureEndsItAtOnce) {
  resetDataState();
  RecordingDataUi ui;
  dataState().ui = &ui;
  auto old = setClock(std::make_unique<ManualClock>());
  int tries = 0;
  Status s = waits::untilDoneOrEsc(
      [&] { return ++tries == 1 ? Status::Locked("held") : Status::NotFound("gone"); }, "W");
  EXPECT_TRUE(s.isNotFound());
  EXPECT_EQ(tries, 2);
  setClock(std::move(old));
  resetDataState();
}

}  // namespace
}  // namespace zel::data
