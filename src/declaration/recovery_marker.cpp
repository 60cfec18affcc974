/*
 * Stores the recovery marker as three lines: the CPF, the activity in brackets, and the data
 * directory. It reads the marker back with strict checks and decides whether F4 may reopen the
 * work copies. recoverableDeclaration refuses unless the marker parses, every work copy exists,
 * the activity matches CTIPOATV and the directory matches LOCARQ. Only then does it return the
 * marker's CPF. Each refusal carries its own message.
 */
#include "declaration/recovery_marker.h"

#include <sstream>

#include "data/data_state.h"
#include "platform/db/whole_file.h"
#include "declaration/declaration_store.h"
#include "declaration/work_copies.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "shell/shell_state.h"

namespace zel::declaration {

namespace {

std::string markerPath() {
  data::DataState& st = data::dataState();
  // There is one marker per NUSU value: NUSU "03" gives LOCTRAB + "PRA_M03.TXT", passed through
  // host().
  return st.host(st.LOCTRAB + "PRA_M" + st.NUSU + ".TXT");
}

}  // namespace

Status writeRecoveryMarker(const RecoveryMarker& m) {
  // The activity is bracketed: a blank must survive the line.
  return db::replaceWholeFile(data::dataState().files(), markerPath(),
                              m.CPF + "\n[" + m.ATV + "]\n" + m.dir + "\n");
}

std::optional<RecoveryMarker> readRecoveryMarker() {
  db::Env& env = data::dataState().files();
  const std::string path = markerPath();
  if (!env.exists(path)) return std::nullopt;
  auto text = db::readWholeFile(env, path);
  if (!text.ok()) return std::nullopt;
  std::istringstream in(*text);
  RecoveryMarker m;
  std::string atv;
  if (!std::getline(in, m.CPF) || !std::getline(in, atv) || !std::getline(in, m.dir)) return std::nullopt;
  // A marker that cannot be parsed counts as absent. The activity line must be exactly one
  // character in brackets, such as "[X]" or "[ ]", and the CPF must not be blank.
  if (atv.size() != 3 || atv.front() != '[' || atv.back() != ']' || trim(m.CPF).empty()) return std::nullopt;
  m.ATV = atv.substr(1, 1);
  return m;
}

void removeRecoveryMarker() {
  db::Env& env = data::dataState().files();
  const std::string path = markerPath();
  if (env.exists(path)) (void)env.remove(path);
}

Recoverable recoverableDeclaration() {
  Recoverable r;
  const std::optional<RecoveryMarker> m = readRecoveryMarker();
  data::DataState& st = data::dataState();
  // All six or none: a missing copy would be saved as an empty table over
  // the stored one.
  bool whole = m.has_value();
  // Checks the copies numbered 1 to kWorkCopies and stops at the first one missing.
  for (int digit = 1; whole && digit <= kWorkCopies; ++digit)
    whole = st.files().exists(st.host(workCopyFile(digit) + ".DBF"));
  if (!whole) {
    r.refusal = std::string("Impossível recuperar o último CPF."_cp);
    return r;
  }
  // Any CTIPOATV other than "X" counts as Brazil (" ").
  const std::string atv = shell::shellState().CTIPOATV == "X" ? "X" : " ";
  if (m->ATV != atv) {
    r.refusal = std::string(m->ATV == "X" ? "A última declaraçäo deste terminal é da atividade no exterior: recupere-a pela opçäo dessa atividade."_cp
                                          : "A última declaraçäo deste terminal é da atividade no Brasil: recupere-a pela opçäo dessa atividade."_cp);
    return r;
  }
  // Both directories are trimmed and upper-cased, so letter case and surrounding blanks do not
  // matter.
  if (upperTrim(m->dir) != upperTrim(st.LOCARQ)) {
    r.refusal = std::string("A última declaraçäo deste terminal é do diretório "_cp) + m->dir +
                std::string(": recupere-a com esse diretório como o atual."_cp);
    return r;
  }
  r.ok = true;
  r.CPF = m->CPF;
  return r;
}

}  // namespace zel::declaration
