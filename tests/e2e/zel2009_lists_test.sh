#!/usr/bin/env bash
# The declaration's lists on the real program: a new taxpayer with two
# properties (50 % and 100 %), the monthly figures taken from the cash book,
# a tractor sold on credit booked from the assets list, ten cash-book entries
# on the 50 % property; the totals of screen 2 and the result box checked
# against sums worked out by hand; saved, the program left and started
# again, and the same lists shown from the stored tables.
# Usage: zel2009_lists_test.sh ZEL2009   (ZELDBF in the environment)
set -euo pipefail
APP=${1:?path to zel2009}
DBF=${ZELDBF:?path to zeldbf}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/declaration_lib.sh"
PROG="$E2E_TMP/programa"
"$APP" --init "$PROG" >/dev/null

CPF=52998224725

# Keys one at a time, each given time to be drawn: a cell ends its edit
# and the next one starts from what the screen shows.
k() { e2e_press "$@"; sleep 0.3; }
t() { e2e_type "$1"; sleep 0.3; }
start() {
  e2e_start -d "$PROG" -e TERMINAL=01 -- "$APP"
  e2e_wait_for 'Contribuinte com atividade no Brasil' 10
}
row_has() {  # row text...: every text on that row
  local row=$1 line
  shift
  line=$(e2e_row "$row")
  for want in "$@"; do [[ "$line" == *"$want"* ]] || e2e_fail "row $row without '$want': $line"; done
}
# A cash-book entry typed on the blank row of the append mode: the date
# fills its cell, Enter ends the description and the value.
entry() {  # ddmmyyyy description value
  t "$1"; t "$2"; k Enter; t "$3"; k Enter
}

# 1. A new taxpayer: his name, then the two properties.
start
prompt
e2e_type "$CPF"
e2e_wait_for 'Esse Contribuinte näo está cadastrado'
e2e_press S
e2e_wait_for 'IDENTIFICAÇÄO'
t 'JOSE DA ROCHA'; k Enter; k Enter   # the name, the status as proposed
e2e_wait_for 'Nro.R.Fed'
# Code and condition fill their cells; share, names and area end with Enter.
t 12; t 50; k Enter; t 1; t 'FAZENDA A'; k Enter; t CAMPINAS; k Enter; t 100; k Enter; t 1234; k Enter
t 12; t 100; k Enter; t 1; t 'FAZENDA B'; k Enter; t LONDRINA; k Enter; t 200; k Enter; t 5678; k Enter
row_has 11 '50.00' 'FAZENDA A' 'CAMPINAS'
row_has 12 '100.00' 'FAZENDA B' 'LONDRINA'

# 2. Screen 2: the monthly figures come from the cash book.
k F2
e2e_wait_for 'RECEITAS E DESPESAS'
e2e_press M-a
e2e_wait_for ' L\. Caixa '

# 3. Screen 5: a tractor sold on credit, booked as a receipt of the cash book.
k F5
e2e_wait_for 'BENS DA ATIVIDADE RURAL'
t 1; k Enter
# The description's box opens with its first key and takes the rest after.
t T; e2e_type 'RATOR MF 275'; sleep 0.3; k Enter
t 08; t 80000; k Enter
t 3
e2e_wait_for 'Lanca essa Alienacao a prazo no livro caixa\?'
k S
e2e_wait_for 'Descriçäo do Rendimento'
entry 15072008 'VENDA TRATOR A PRAZO' 8000
k Escape
# The cash book's window covered the asset's row: it is the list again.
# The situation is the last column Enter goes through, so the cursor
# stands on the blank row below (highlighted whole); "Linha" is off to
# the right.
e2e_wait_for '│  1│TRATOR MF 275'
row_has 5 'TRATOR MF 275' ' 8│' '3 │'
blank_row_current() { [ "$(e2e_colour 6 2)" != "$(e2e_colour 7 2)" ]; }
for ((i = 0; i < 40; i++)); do blank_row_current && break; sleep 0.05; done
blank_row_current || e2e_fail "the blank row is not the current one"
[[ "$(e2e_row 3)" != *Linha* ]] || e2e_fail "the list panned: $(e2e_row 3)"

# 4. Screen 2 again: the receipts of the cash book (the sale is there).
k F2
e2e_wait_for 'RECEITAS E DESPESAS'
k Enter
e2e_wait_for 'VENDA TRATOR A PRAZO'
k Down   # the blank row after the sale
entry 10012008 'VENDA MILHO' 1000; k Enter
entry 15022008 'VENDA SOJA' 2000; k Enter
entry 20032008 'VENDA GADO' 3000,50; k Enter
entry 05042008 'VENDA LEITE' 400; k Enter
entry 30062008 'VENDA CAFE' 1234,56; k Enter
entry 31122008 'VENDA FEIJAO' 5000
k Escape
e2e_wait_for 'TOTAIS'
row_has 24 'Alt A muda p/Só Totais'
# Again, to give the six entries the 50 % property: a typed "Nº Imov"
# ends with Enter on the next row's date.
k Enter
e2e_wait_for 'VENDA FEIJAO'
k Down
for i in 1 2 3 4 5 6; do k Right; k Right; k Right; t 1; k Enter; done
k Escape
e2e_wait_for 'TOTAIS'
# The expenses: four entries, then the property number on each.
k Right; k Enter
e2e_wait_for 'Descriçäo da Despesa ou Custeio'
entry 10022008 'ADUBO' 3000; k Enter
entry 12052008 'SEMENTES' 800; k Enter
entry 08082008 'VACINAS' 99,98; k Enter
entry 03112008 'DIESEL' 600
k Escape
e2e_wait_for 'TOTAIS'
k Enter
e2e_wait_for 'DIESEL'
for i in 1 2 3 4; do k Right; k Right; k Right; t 1; k Enter; done
k Escape
e2e_wait_for 'TOTAIS'

# Receipts: half of 1.000 + 2.000 + 3.000,50 + 400 + 1.234,56 + 5.000, and
# the sale (no property) in full: 6.317,53 + 8.000 = 14.317,53. Expenses:
# half of 3.000 + 800 + 99,98 + 600 = 2.249,99. February spent more (1.500
# against 1.000) and is marked.
row_has 19 '14.317,53' '2.249,99'
row_has 6 '500,00'
row_has 7 '1.000,00' '1.500,00' '*'
row_has 12 '8.000,00'
row_has 13 '49,99'
[[ "$(e2e_row 6)" != *'*'* ]] || e2e_fail "January marked: $(e2e_row 6)"

# 5. The result box: line 03 12.067,54; with the option for 20 % (the new
# declaration's default) line 06 and 07 2.863,51 (14.317,53 x 0,2 =
# 2.863,506), line 08 zero, line 10 of box 6 12.067,54 - 2.863,506 =
# 9.204,034.
k F3
e2e_wait_for 'RESULTADO'
row_has 5 '14.317,53'
row_has 6 '2.249,99'
row_has 7 '12.067,54'
row_has 9 '12.067,54'
row_has 10 'S' '2.863,51'
row_has 11 '2.863,51'
row_has 19 '9.204,03'

# 6. Saved through the end dialog; the program left.
k Escape
e2e_wait_for 'Termina  a  Declaraçäo'
e2e_press S
through_boxes
e2e_press Escape
e2e_wait_for 'Contribuinte com atividade no Brasil'
e2e_press M-t
e2e_wait_exit 20
[ "$(e2e_status)" = 0 ] || e2e_fail "first run ended with $(e2e_status)"

for n in 1 2 3 4 5 6 9; do
  "$DBF" check "$PROG/ZEL${n}09.DBF" >/dev/null || e2e_fail "ZEL${n}09 does not check"
done
props=$("$DBF" dump "$PROG/ZEL209.DBF" | grep "^$CPF,")
[ "$(wc -l <<<"$props")" = 2 ] || e2e_fail "properties stored: $props"
grep -q ',FAZENDA A,100.00,1234,50.00,1,CAMPINAS,12,' <<<"$props" || e2e_fail "property A: $props"
grep -q ',FAZENDA B,200.00,5678,100.00,1,LONDRINA,12,' <<<"$props" || e2e_fail "property B: $props"
asset=$("$DBF" dump --json "$PROG/ZEL309.DBF" | grep "\"CPF\":\"$CPF\"")
grep -q '"I8_1":"TRATOR MF 275' <<<"$asset" && grep -q '"I8_4":3' <<<"$asset" &&
  grep -q '"I8_2":80000' <<<"$asset" && grep -q '"CODIGO":8' <<<"$asset" ||
  e2e_fail "asset stored: $asset"
book=$("$DBF" dump --json "$PROG/ZEL509.DBF" | grep "\"CPF\":\"$CPF\"")
[ "$(wc -l <<<"$book")" = 11 ] || e2e_fail "cash-book entries stored: $book"
# Every entry dated, typed C or D; the ten on property 1, the sale on none.
[ "$(grep -c '"NROIMO":1,' <<<"$book")" = 10 ] || e2e_fail "property numbers: $book"
[ "$(grep -c '"TIPOCR":"C"' <<<"$book")" = 7 ] || e2e_fail "receipts: $book"
[ "$(grep -c '"TIPOCR":"D"' <<<"$book")" = 4 ] || e2e_fail "expenses: $book"
grep -q '"DT_LC":"20080715","DESCR":"VENDA TRATOR A PRAZO","VALOR":8000.00,"NROIMO":0,"TIPOCR":"C"' \
  <<<"$book" || e2e_fail "the sale: $book"
summary=$("$DBF" dump --json "$PROG/ZEL109.DBF" | grep "\"CPF\":\"$CPF\"")
grep -q '"SO_TOTAL":false' <<<"$summary" || e2e_fail "the cash-book setting: $summary"

# 7. Started again: the same lists from the stored tables.
start
prompt
e2e_type "$CPF"
e2e_wait_for 'JOSE DA ROCHA'
e2e_wait_for 'FAZENDA B'
row_has 11 '50.00' 'FAZENDA A' 'CAMPINAS'
row_has 12 '100.00' 'FAZENDA B' 'LONDRINA'
k F5
e2e_wait_for 'BENS DA ATIVIDADE RURAL'
row_has 5 'TRATOR MF 275' '3 │'
k F2
e2e_wait_for ' L\. Caixa '
row_has 19 '14.317,53' '2.249,99'
k Enter
e2e_wait_for 'VENDA FEIJAO'
book=$(e2e_screen)
for d in 'VENDA TRATOR A PRAZO' 'VENDA MILHO' 'VENDA SOJA' 'VENDA GADO' 'VENDA LEITE' 'VENDA CAFE'; do
  grep -q "$d" <<<"$book" || e2e_fail "cash book after the restart without $d"
done
grep -q 'ADUBO' <<<"$book" && e2e_fail "an expense among the receipts"
# Inside the list: Alt+T pauses the clock and resumes it; Alt+W saves, and
# the list goes on on the row it was on (the third in date order,
# "VENDA GADO").
k Down; k Down
k M-t
[[ "$(e2e_row 0)" == *' Off'* ]] || e2e_fail "Alt+T in the list: $(e2e_row 0)"
k M-t
[[ "$(e2e_row 0)" == *' On' ]] || e2e_fail "Alt+T again in the list: $(e2e_row 0)"
e2e_press M-w
# Each box of the hand-over answered; the last message stays on the line.
for ((i = 0; i < 100; i++)); do
  screen=$(e2e_screen)
  if grep -q 'localizado' <<<"$screen"; then e2e_press Enter; sleep 0.2; continue; fi
  grep -q 'Os dados nao foram transferidos' <<<"$screen" && break
  sleep 0.05
done
e2e_wait_for 'VENDA FEIJAO'
k Right; k Right; k Right; t 2; k Enter
# "Nº Imov" does not fit beside the other columns: the last column is
# panned into view to read it.
k C-End
line=$(e2e_screen | grep 'VENDA GADO')
[[ "$line" == *'│ 2 '* ]] || e2e_fail "after Alt+W the edit went elsewhere: $(e2e_screen)"
k Escape
e2e_wait_for 'TOTAIS'
# VENDA GADO now counts in full: 1.500,25 more receipts; line 06 20 % of
# 15.817,78 = 3.163,556; line 10 of box 6 13.567,79 - 3.163,556.
row_has 19 '15.817,78' '2.249,99'
k F3
e2e_wait_for 'RESULTADO'
row_has 5 '15.817,78'
row_has 7 '13.567,79'
row_has 10 '3.163,56'
row_has 19 '10.404,23'
k Escape
e2e_wait_for 'Termina  a  Declaraçäo'
e2e_press I
e2e_wait_for 'F1 CPF F2 Nome'
e2e_press Escape
e2e_wait_for 'Contribuinte com atividade no Brasil'
e2e_press M-t
e2e_wait_exit 20
[ "$(e2e_status)" = 0 ] || e2e_fail "second run ended with $(e2e_status)"
# The save inside the list wrote the declaration once more, whole; the
# edit after it was dropped with Ignore.
book=$("$DBF" dump --json "$PROG/ZEL509.DBF" | grep "\"CPF\":\"$CPF\"")
[ "$(wc -l <<<"$book")" = 11 ] || e2e_fail "cash-book entries after Alt+W: $book"
[ "$(grep -c '"NROIMO":1,' <<<"$book")" = 10 ] || e2e_fail "property numbers after Ignore: $book"
for n in 1 2 3 4 5 6 9; do
  "$DBF" check "$PROG/ZEL${n}09.DBF" >/dev/null || e2e_fail "ZEL${n}09 does not check after Alt+W"
done
echo "lists end to end: all checks passed"
