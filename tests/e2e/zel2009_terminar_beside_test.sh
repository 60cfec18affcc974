#!/usr/bin/env bash
# Two terminals on one program directory. Terminar on 01 while 02 sits at
# its menu with the register open: "Encerrando..." shows at once, the tables
# 02 has open are left as they are (same index files) and 01 says so; 02's
# own Terminar afterwards rebuilds everything and every table checks.
# Usage: zel2009_terminar_beside_test.sh ZEL2009   (ZELDBF in the environment)
set -euo pipefail
APP=${1:?path to zel2009}
DBF=${ZELDBF:?path to zeldbf}
source "$(dirname "$0")/lib.sh"
PROG="$E2E_TMP/programa"
"$APP" --init "$PROG" >/dev/null

# A first Terminar alone makes the declaration tables (their creation boxes
# would cover the one of interest below).
e2e_session t01
e2e_start -d "$PROG" -e TERMINAL=01 -- "$APP"
e2e_wait_for 'Contribuinte com atividade no Brasil' 10
e2e_press M-t
e2e_wait_exit 10
[ -f "$PROG/ZEL609.NTX" ] || e2e_fail "declaration tables not made by the first Terminar"

for t in 01 02; do
  e2e_session "t$t"
  e2e_start -d "$PROG" -e TERMINAL=$t -- "$APP"
  e2e_wait_for "Terminal $t"
  e2e_wait_for 'Contribuinte com atividade no Brasil' 10
done
inode() { stat -c %i "$PROG/$1"; }
before="$(inode ZEL909.NTX) $(inode ZEL909B.NTX) $(inode ZEL909C.NTX)"

e2e_session t01
e2e_press M-t
e2e_wait_for 'Encerrando' 1
e2e_wait_for 'näo foram reorganizados' 5
e2e_wait_for 'ZEL909' 1
e2e_press Enter
e2e_wait_exit 5
[ "$(e2e_status)" = 0 ] || e2e_fail "terminal 01 ended with $(e2e_status)"
after="$(inode ZEL909.NTX) $(inode ZEL909B.NTX) $(inode ZEL909C.NTX)"
[ "$before" = "$after" ] || e2e_fail "register indexes replaced under terminal 02: $before -> $after"

e2e_session t02
e2e_press M-t
e2e_wait_exit 10
[ "$(e2e_status)" = 0 ] || e2e_fail "terminal 02 ended with $(e2e_status)"
"$DBF" check "$PROG/ZEL909.DBF" "$PROG/ZEL909.NTX" "$PROG/ZEL909B.NTX" "$PROG/ZEL909C.NTX" >/dev/null ||
  e2e_fail "ZEL909 after both Terminar"
for n in 1 2 3 4 5 6; do
  "$DBF" check "$PROG/ZEL${n}09.DBF" "$PROG/ZEL${n}09.NTX" >/dev/null || e2e_fail "ZEL${n}09 after Terminar"
done
echo "Terminar beside another terminal: all checks passed"
