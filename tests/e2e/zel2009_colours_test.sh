#!/usr/bin/env bash
# Menu command 25: the background colour chosen in the palette is stored in
# the terminal's CORES row and paints the screen again after a restart.
# Usage: zel2009_colours_test.sh ZEL2009   (ZELDBF in the environment)
set -euo pipefail
APP=${1:?path to zel2009}
DBF=${ZELDBF:?path to zeldbf}
source "$(dirname "$0")/lib.sh"
PROG="$E2E_TMP/programa"
"$APP" --init "$PROG"
"$DBF" check "$PROG/HELPATXT.DBF" "$PROG/HELPATXT.NTX" >/dev/null || e2e_fail "HELPATXT does not check"

e2e_start -d "$PROG" -e TERMINAL=07 -- "$APP"
e2e_wait_for 'Contribuinte com atividade no Brasil'
[ "$(e2e_colour 23 75)" = "W+/B" ] || e2e_fail "background before: $(e2e_colour 23 75)"
e2e_press Right
e2e_wait_for 'Seleciona drive e a pasta'
e2e_press c
e2e_wait_for 'Fundo Geral'
e2e_press F                       # the background: W+/B is row 1, column 15
e2e_wait_for 'Cor do texto'
e2e_press Down                    # row 2: W+/G, applied at once
for i in $(seq 1 40); do [ "$(e2e_colour 23 75)" = "W+/G" ] && break; sleep 0.05; done
[ "$(e2e_colour 23 75)" = "W+/G" ] || e2e_fail "background not repainted: $(e2e_colour 23 75)"
e2e_press Enter
e2e_wait_for 'Fundo Geral'
e2e_press Escape
for i in $(seq 1 100); do e2e_screen | grep -q 'Fundo Geral' || break; sleep 0.05; done
e2e_screen | grep -q 'Fundo Geral' && e2e_fail "the dialog did not end"
"$DBF" dump "$PROG/CORES.DBF" | grep -q '^07,.*W+/G' || e2e_fail "CORES: $("$DBF" dump "$PROG/CORES.DBF")"
e2e_press M-t
e2e_wait_exit 10
[ "$(e2e_status)" = 0 ] || e2e_fail "exit status $(e2e_status)"

e2e_start -d "$PROG" -e TERMINAL=07 -- "$APP"
e2e_wait_for 'Contribuinte com atividade no Brasil'
[ "$(e2e_colour 23 75)" = "W+/G" ] || e2e_fail "background after the restart: $(e2e_colour 23 75)"
e2e_press M-t
e2e_wait_exit 10
echo "zel2009 colours: all checks passed"
