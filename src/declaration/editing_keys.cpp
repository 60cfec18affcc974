#include "declaration/editing_keys.h"

#include <utility>

#include "declaration/declaration_state.h"
#include "declaration/declaration_store.h"
#include "declaration/navigation.h"
#include "declaration/screen_hooks.h"
#include "declaration/screen_keys.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

// TEMP_SAL from 98 on: saved only at the end, Alt W does nothing.
constexpr int kOnlyAtTheEnd = 98;

struct SessionKey {
  int key;
  void (*action)();
  bool (*wanted)();  // nullptr: always bound
};

const SessionKey kSessionKeys[] = {
    {key::kF12, [] { showHelp(3); }, nullptr},
    {key::kAltS, runCalculator, nullptr},
    {key::kAltT, toggleClock, nullptr},
    {key::kAltW, SAL_DEC, [] { return shell::shellState().TEMP_SAL < kOnlyAtTheEnd; }},
};

// A key pressed while no declaration is open (a box left over the prompt)
// must not save or move anything.
Console::KeyHandler whileOpen(Console::KeyHandler h) {
  return [h = std::move(h)](const ReadContext& c) {
    if (declarationState().open) h(c);
  };
}

}  // namespace

void bindEditingKeys() {
  Console& con = console();
  bindScreenKeys();
  for (int k : kScreenKeys)
    if (con.isBound(k)) con.bindKey(k, whileOpen(con.binding(k)));
  for (const SessionKey& s : kSessionKeys) {
    if (s.wanted && !s.wanted()) continue;
    con.bindKey(s.key, whileOpen([action = s.action](const ReadContext&) { action(); }));
  }
}

void unbindEditingKeys() {
  unbindScreenKeys();
  for (const SessionKey& s : kSessionKeys) console().unbindKey(s.key);
}

}  // namespace zel::declaration
