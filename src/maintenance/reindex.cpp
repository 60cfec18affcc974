#include "maintenance/reindex.h"

#include <string>
#include <vector>

#include "data/areas.h"
#include "data/data_state.h"
#include "data/directories.h"
#include "data/rotirur.h"
#include "declaration/work_copies.h"
#include "helpers/paths.h"
#include "maintenance/opcrur.h"
#include "platform/sys/cp850.h"
#include "platform/sys/text.h"
#include "screen/messages.h"

namespace zel::maintenance {

namespace {

// An area no table number uses; everything else is closed meanwhile.
constexpr std::string_view kWorkArea = "99";

// The work copies' index files go, each only while its copy is held
// exclusive; their next open builds them again from the rows kept.
void dropWorkCopyIndexes() {
  data::DataState& st = data::dataState();
  for (int digit = 1; digit <= declaration::kWorkCopies; ++digit) {
    const std::string file = declaration::workCopyFile(digit);
    const std::string ntx = st.host(file + ".NTX");
    if (!st.files().exists(ntx)) continue;
    if (!st.files().exists(st.host(file + ".DBF"))) {
      (void)st.files().remove(ntx);
      continue;
    }
    data::selectArea(kWorkArea);
    if (!data::NETUSE(file, true, 1)) continue;
    (void)st.files().remove(ntx);
    data::closeArea(kWorkArea);
  }
}

// The directories of the list (table 26), in row order, as stored.
std::vector<std::string> listedDirectories() {
  std::vector<std::string> dirs;
  if (!data::ABERTURA(26)) return dirs;
  db::Table* t = data::areaTable("26");
  for (Status s = t->goTop(); s.ok() && !t->eof(); s = t->skip(1)) {
    const std::string dir = data::storedDirectory(t->text("DIRETOR"));
    if (!dir.empty()) dirs.push_back(dir);
  }
  data::closeArea("26");
  return dirs;
}

bool isDirectory(const std::string& dosDir) {
  data::DataState& st = data::dataState();
  return st.files().isDirectory(st.host(BAR_DIR(dosDir)));
}

}  // namespace

void REINDEXA() {
  const std::vector<std::string> question = {
      std::string(" Esta opçäo refará todos arquivos índices (NTX)"_cp),
      std::string("Operaçao recomendada a ser feita após uma queda"_cp),
      "da energia ou quando arquivos forem copiados de",
      "um equipamento para outro. Em rede todos outros",
      "equipamentos devem sair. Confirma? (S/N)       "};
  if (AVISOSN(question) != "S") return;
  data::DataState& st = data::dataState();
  const std::string current = trim(st.ROTATIVID);
  data::closeAllAreas();
  dropWorkCopyIndexes();
  for (const std::string& dir : listedDirectories()) {
    if (!isDirectory(dir)) continue;
    (void)REORG(dir, 4);
  }
  st.MOS_MENS = false;
  (void)data::ABERTURA(0);
  (void)data::MUDADIR(current);
  st.out().closeProgress();
}

}  // namespace zel::maintenance
