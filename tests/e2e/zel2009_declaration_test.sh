#!/usr/bin/env bash
# A declaration from the menu to the stored tables: a new taxpayer registered
# with command 11, the help of his name shown with F12, his name and values
# typed (one worked out in the calculator, Alt S), saved, the program left and
# started again with the same values on screen; the last declaration
# reopened with F4 after the program was killed in the middle of it; a
# second terminal finding the saved taxpayer in its list.
# Usage: zel2009_declaration_test.sh ZEL2009   (ZELDBF in the environment)
set -euo pipefail
APP=${1:?path to zel2009}
DBF=${ZELDBF:?path to zeldbf}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/declaration_lib.sh"
PROG="$E2E_TMP/programa"
"$APP" --init "$PROG" >/dev/null

CPF_A=52998224725    # a valid CPF
CPF_B=11144477735
SHOWN_A='529.982.247-25'

start() {  # terminal number
  e2e_session "t$1"
  e2e_start -d "$PROG" -e "TERMINAL=$1" -- "$APP"
  e2e_wait_for 'Contribuinte com atividade no Brasil' 10
}
# Waits until the screen no longer matches an extended regex.
wait_gone() {  # regex what
  local i
  for ((i = 0; i < 100; i++)); do
    e2e_screen | grep -qE -- "$1" || return 0
    sleep 0.05
  done
  e2e_fail "$2"
}
# F12 on the name field: its help text, closed with Esc.
help_on_name() {
  e2e_press F12
  e2e_wait_for 'H E L P'
  e2e_wait_for 'Nome completo do declarante'
  e2e_press Escape
  wait_gone 'H E L P' "Esc did not close the help"
  e2e_wait_for 'IDENTIFICAÇÄO'
}
# A money field: the value typed, or, starting with "=", worked out in the
# calculator (Alt S) and handed to the field with Ctrl+Enter.
money() {  # value
  if [[ "$1" == =* ]]; then
    e2e_press M-s
    e2e_wait_for '\^Enter'
    e2e_type "${1#=}"
    e2e_press_hex 0a
    wait_gone '\^Enter' "Ctrl+Enter did not close the calculator"
  else
    e2e_type "$1"
  fi
  e2e_press Enter
}
# A taxpayer found nowhere, registered; the name's help shown, the name
# typed on screen 1; lines 09 and 10 entered on screen 3; saved through the
# end dialog.
register() {  # cpf name line09 line10
  prompt
  e2e_type "$1"
  e2e_wait_for 'Esse Contribuinte näo está cadastrado'
  e2e_press S
  e2e_wait_for 'IDENTIFICAÇÄO'
  help_on_name
  e2e_type "$2"
  e2e_press Enter
  e2e_press F3
  e2e_wait_for 'RESULTADO'
  e2e_press Enter
  money "$3"
  money "$4"
  e2e_press Escape
  e2e_wait_for 'Termina  a  Declaraçäo'
  e2e_press S
  through_boxes
}

# 1. Registered, typed, saved; Alt+T at the menu ends the program.
start 01
register "$CPF_B" 'ANA BEATRIZ' 1 2
register "$CPF_A" 'JOSE DA ROCHA' '=250*4' 500   # line 09 from the calculator
e2e_press Escape
e2e_wait_for 'Contribuinte com atividade no Brasil'
e2e_press M-t
e2e_wait_exit 20
[ "$(e2e_status)" = 0 ] || e2e_fail "first run ended with $(e2e_status)"

"$DBF" dump "$PROG/ZEL909.DBF" | grep -q "^$CPF_A,,JOSE DA ROCHA," ||
  e2e_fail "register without the new taxpayer: $("$DBF" dump "$PROG/ZEL909.DBF")"
summary=$("$DBF" dump --json "$PROG/ZEL109.DBF" | grep "\"CPF\":\"$CPF_A\"") ||
  e2e_fail "no summary row for $CPF_A"
grep -q '"I5_09":1000' <<<"$summary" || e2e_fail "line 09 not stored: $summary"
grep -q '"I5_10":500' <<<"$summary" || e2e_fail "line 10 not stored: $summary"
for n in 1 2 3 4 5 6 9; do
  "$DBF" check "$PROG/ZEL${n}09.DBF" >/dev/null || e2e_fail "ZEL${n}09 does not check"
done

# 2. Started again: the same values on the screens.
start 01
prompt
e2e_type "$CPF_A"
e2e_wait_for 'JOSE DA ROCHA'
e2e_press F3
e2e_wait_for 'RESULTADO'
[[ "$(e2e_row 15)" == *"1.000,00"* ]] || e2e_fail "line 09 after the restart: $(e2e_row 15)"
[[ "$(e2e_row 16)" == *"500,00"* ]] || e2e_fail "line 10 after the restart: $(e2e_row 16)"

# 3. Killed in the middle of the declaration; F4 reopens it.
pane=$("${E2E_T[@]}" display-message -p -t t01 '#{pane_pid}')
pid=$(pgrep -P "$pane" | head -1)
[ -n "$pid" ] || e2e_fail "no program under the pane"
kill -9 "$pid"
e2e_wait_exit 5
start 01
prompt
e2e_press PPage   # the prompt on another taxpayer first
e2e_press F4
e2e_wait_for 'IDENTIFICAÇÄO' 10
[[ "$(e2e_row 3)" == *"$SHOWN_A"*"JOSE DA ROCHA"* ]] || e2e_fail "F4 reopened another declaration: $(e2e_row 3)"
e2e_press M-i
e2e_wait_for 'Encerra'
e2e_press E
e2e_wait_for 'Termina  a  Declaraçäo'
e2e_press I
e2e_wait_for 'F1 CPF F2 Nome'

# 4. Another terminal on the same directory lists the saved taxpayer.
start 02
prompt
e2e_press F2
e2e_wait_for 'Nro. de Declara'
list=$(e2e_screen)
grep -q 'JOSE DA ROCHA' <<<"$list" && grep -q 'ANA BEATRIZ' <<<"$list" ||
  e2e_fail "terminal 02's list without both taxpayers"
e2e_press Escape
for ((i = 0; i < 40; i++)); do e2e_screen | grep -q 'Nro. de Declara' || break; sleep 0.05; done
e2e_press Escape
e2e_wait_for 'Contribuinte com atividade no Brasil'
e2e_press M-t
# Terminal 01 still has the register open: it is left for another time.
e2e_wait_for 'numa próxima vez' 10
e2e_press Enter
e2e_wait_exit 20

e2e_session t01
e2e_press Escape
e2e_wait_for 'Contribuinte com atividade no Brasil'
e2e_press M-t
e2e_wait_exit 20
[ "$(e2e_status)" = 0 ] || e2e_fail "last run ended with $(e2e_status)"
"$DBF" dump "$PROG/ZEL109.DBF" | grep -c "^$CPF_A," | grep -qx 1 || e2e_fail "summary rows of $CPF_A"
echo "declaration end to end: all checks passed"
