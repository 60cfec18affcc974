#!/usr/bin/env bash
# Directories on a real machine. DDO2009 written as a host path (with a final
# separator) is stored in its DOS form in CONFIG and the directory lists. A
# program directory whose DOS form does not fit the 40 columns of the
# directory fields: --init warns; the start ends with status 2 and the reason
# on standard error, before anything is written; with the drive letter the
# message proposes mapped, it starts and stores the short form.
# Usage: zel2009_directories_test.sh ZEL2009   (ZELDBF in the environment)
set -euo pipefail
APP=${1:?path to zel2009}
DBF=${ZELDBF:?path to zeldbf}
source "$(dirname "$0")/lib.sh"

# The DOS form of an existing host folder on C: (the host's root).
dos_of() { printf 'C:%s' "$(realpath "$1" | tr '/' '\\' | tr '[:lower:]' '[:upper:]')"; }
# One field of the first row of a table.
field() {
  "$DBF" dump "$1" | awk -F, -v f="$2" 'NR==1{for(i=1;i<=NF;i++) if($i==f) c=i} NR==2{print $c}'
}
rows() { "$DBF" dump "$1" | tail -n +2 | wc -l; }

# DDO2009 as a host path, the current directory elsewhere.
PROG="$E2E_TMP/programa"
"$APP" --init "$PROG" 2>"$E2E_TMP/init.err" || e2e_fail "--init: $(cat "$E2E_TMP/init.err")"
[ -s "$E2E_TMP/init.err" ] && e2e_fail "--init warned: $(cat "$E2E_TMP/init.err")"
want=$(dos_of "$PROG")
e2e_start -d "$E2E_TMP" -e "DDO2009=$PROG/" -- "$APP"
e2e_wait_for 'Contribuinte com atividade no Brasil'
e2e_press M-t
e2e_wait_exit 10
[ "$(e2e_status)" = 0 ] || e2e_fail "exit status $(e2e_status)"
for f in ROTATIVID ROTADOANO DIRTRAB DIRPROV; do
  got=$(field "$PROG/CONFIG.DBF" "$f")
  [ "$got" = "$want" ] || e2e_fail "CONFIG.$f is '$got', not '$want'"
done
for t in DIRAR00 DIRET00; do
  [ "$(rows "$PROG/$t.DBF")" = 1 ] || e2e_fail "$t: $("$DBF" dump "$PROG/$t.DBF")"
  got=$(field "$PROG/$t.DBF" DIRETOR)
  [ "$got" = "$want" ] || e2e_fail "$t.DIRETOR is '$got', not '$want'"
done

# A program directory of more than 40 characters in its DOS form.
ABOVE="$E2E_TMP/documentos/contabilidade/escritorio"
LONG="$ABOVE/zel2009"
"$APP" --init "$LONG" 2>"$E2E_TMP/init.err" || e2e_fail "--init of a long directory failed"
grep -q "O diretório $(realpath "$LONG")" "$E2E_TMP/init.err" || e2e_fail "--init: $(cat "$E2E_TMP/init.err")"
grep -q 'ZEL_DRIVE_[A-Z]=' "$E2E_TMP/init.err" || e2e_fail "--init gives no advice: $(cat "$E2E_TMP/init.err")"
before=$(ls -l --time-style=full-iso "$LONG")

e2e_start -d "$LONG" -- "$APP"
e2e_wait_exit 10
[ "$(e2e_status)" = 2 ] || e2e_fail "a long program directory: exit status $(e2e_status)"
err=$(e2e_stderr)
grep -q "^zel2009: O diretório $(realpath "$LONG")\$" <<<"$err" || e2e_fail "stderr: $err"
grep -qF "$(dos_of "$LONG") nas tabelas:" <<<"$err" || e2e_fail "stderr: $err"
grep -q 'caracteres, e os campos de diretório têm 40\.' <<<"$err" || e2e_fail "stderr: $err"
advice=$(grep -o 'ZEL_DRIVE_[A-Z]=[^,]*' <<<"$err") || e2e_fail "no advice: $err"
[ "${advice#*=}" = "$(realpath "$ABOVE")" ] || e2e_fail "advice: $advice"
[ "$(ls -l --time-style=full-iso "$LONG")" = "$before" ] || e2e_fail "something was written: $(ls -l "$LONG")"

# DDO2009 naming it ends the start the same way, from any directory.
e2e_start -d "$E2E_TMP" -e "DDO2009=$LONG" -- "$APP"
e2e_wait_exit 10
[ "$(e2e_status)" = 2 ] || e2e_fail "DDO2009 long: exit status $(e2e_status)"
[ "$(ls -l --time-style=full-iso "$LONG")" = "$before" ] || e2e_fail "something was written"

# Mapped as advised, it starts there and stores the short form.
letter=${advice%%=*}
letter=${letter#ZEL_DRIVE_}
e2e_start -d "$LONG" -e "$advice" -- "$APP"
e2e_wait_for 'Contribuinte com atividade no Brasil'
e2e_press M-t
e2e_wait_exit 10
[ "$(e2e_status)" = 0 ] || e2e_fail "mapped: exit status $(e2e_status)"
got=$(field "$LONG/CONFIG.DBF" ROTATIVID)
[ "$got" = "$letter:\\ZEL2009" ] || e2e_fail "mapped: CONFIG.ROTATIVID is '$got'"
echo "zel2009 directories: all checks passed"
