# Helpers of the declaration scenarios, sourced after lib.sh.

# Command 11 up to its taxpayer prompt.
prompt() {
  e2e_press M-b
  e2e_wait_for 'F1 CPF F2 Nome F3 Status F4 Ultima declaraçäo F7 Pastas F11 Pendências' 10
}
# The save tells that DO2009 does not have the taxpayer (its tables are not
# in the directory listed for it): Enter on each box until the prompt is back.
through_boxes() {
  local i
  for ((i = 0; i < 100; i++)); do
    e2e_screen | grep -qE 'F1 CPF F2 Nome' && return 0
    if e2e_screen | grep -qE 'localizado'; then e2e_press Enter; sleep 0.2; fi
    sleep 0.05
  done
  e2e_fail "the prompt did not come back after the save"
}
