/*
 * Turns directory paths into the stored DOS form that fits the directory fields, checks for
 * directories and creates them with the user's consent, and settles the data and work directories
 * at start-up. directoryForm is the core: typedDirectory, storedDirectory and findProgramDirectory
 * each call it and act on its dos value or its problem lines. Results land in dataState() members
 * and, through storeInConfig, in the terminal's CONFIG row in area 42, which leaves that area
 * selected. TROCA_NAO checks cells of the directory list, and directoryListWindow supplies the two
 * list windows as static data.
 */
#include "data/directories.h"

#include <algorithm>

#include "data/catalogue.h"
#include "data/data_state.h"
#include "data/directories_internal.h"
#include "helpers/paths.h"
#include "helpers/system_helpers.h"
#include "platform/sys/cp850.h"
#include "platform/sys/dos_path.h"
#include "screen/messages.h"

namespace zel::data {

namespace dirs {

// Cuts the text to 40 characters and pads it with blanks: "C:\X" becomes 40 characters, and a
// 50-character path loses its last 10.
std::string pad40(std::string_view s) {
  std::string out(s.substr(0, std::min<size_t>(s.size(), 40)));
  out.resize(40, ' ');
  return out;
}

std::string withoutBackslash(std::string_view path) {
  // A drive root keeps its backslash: "C:" alone would name the drive's
  // current directory instead.
  if (path.size() == 3 && path[1] == ':' && path[2] == '\\') return std::string(path);
  return BAR_FORA(path);
}

// Returns false when area 42 has no table, when no row matches NUSU, or when the lock fails. The
// record is unlocked after the write whether the write worked or not, and area 42 is left current.
bool storeInConfig(std::string_view field, const std::string& value) {
  DataState& st = dataState();
  db::Table* t = areaTable("42");
  if (!t) return false;
  selectArea("42");
  if (!t->seek(st.NUSU).ok() || !t->found()) return false;
  if (!REC_LOCK(5)) return false;
  bool ok = putField(*t, field, value);
  (void)t->unlockRecord(t->recno());
  return ok;
}

bool putField(db::Table& t, std::string_view field, const std::string& value) {
  Status s = t.put(field, Value(value));
  // A failed write is shown in an alert holding the status text.
  if (!s.ok()) dataState().out().alert(s.toString());
  return s.ok();
}

}  // namespace dirs

using namespace dirs;

namespace {

// The letter the advice proposes: the first one without a folder, from F:
// on, where the drives of a DOS network began.
char freeDriveLetter() {
  // Tries F to Z, then D, E, A and B, so C is never proposed. F is returned when every letter
  // already has a folder.
  for (char c : std::string_view("FGHIJKLMNOPQRSTUVWXYZDEAB"))
    if (!dos::driveRoot(c)) return c;
  return 'F';
}

// How to make the directory `host` (UTF-8) fit `width` columns: a drive
// letter for the folder above it, or for itself when its name alone would
// not fit after "F:\".
std::vector<std::string> mappingAdvice(const std::string& host, size_t width) {
  // Example at width 40 with F free: "/home/u/contas" gives parent "/home/u" and name "CONTAS".
  // Since 3 + 6 <= 40, F is mapped to "/home/u" and the advice ends in "F:\CONTAS". A name longer
  // than 37 maps F to the directory itself.
  const size_t slash = host.rfind('/');
  // A slash at position 0 ("/srv") gives "/" as the parent. No slash at all leaves the name empty,
  // which forces mapping the directory itself.
  const std::string parent = slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
  const std::string name =
      slash == std::string::npos ? std::string() : cp850Upper(utf8ToCp850(host.substr(slash + 1)));
  const std::string root = std::string(1, freeDriveLetter()) + ":\\";
  const bool above = !name.empty() && root.size() + name.size() <= width;
  std::string folder = utf8ToCp850(above ? parent : host);
  // A folder containing a blank is wrapped in single quotes in the advice line.
  if (folder.find(' ') != std::string::npos) folder = "'" + folder + "'";
  return {std::string(above ? "Mapeie uma letra de drive para a pasta acima dele, por exemplo"_cp
                            : "Mapeie uma letra de drive para ele, por exemplo"_cp),
          "ZEL_DRIVE_" + root.substr(0, 1) + "=" + folder + std::string(", que dá "_cp) + root +
              (above ? name : std::string()) + "."};
}

}  // namespace

// Computed once: the narrowest width among the listed fields. A table or field the catalogue lacks
// is skipped. w being 0 marks "none seen yet", and the result stays 0 when no field is found.
size_t directoryFieldWidth() {
  static const size_t width = [] {
    int w = 0;
    auto narrowest = [&w](int table, std::string_view field) {
      const TableDef* def = findTable(table);
      const int i = def ? def->fieldIndex(field) : -1;
      if (i < 0) return;
      const int fw = def->fields[static_cast<size_t>(i)].width;
      w = w == 0 ? fw : std::min(w, fw);
    };
    for (std::string_view f : {"ROTADOANO", "ROTATIVID", "DIRTRAB", "DIRPROV"}) narrowest(42, f);
    narrowest(26, "DIRETOR");
    narrowest(36, "DIRETOR");
    return static_cast<size_t>(w);
  }();
  return width;
}

DirectoryForm directoryForm(std::string_view path, size_t width) {
  const dos::DirectoryForms forms = dos::directoryForms(path);
  DirectoryForm out;
  out.host = forms.host;
  // The message names the host path converted to CP850 when there is one, and the trimmed input
  // otherwise.
  const std::string named = forms.host.empty() ? trim(path) : utf8ToCp850(forms.host);
  if (!forms.dos) {
    // With neither form, the result has no problem and an empty dos, so fits() is true.
    if (forms.host.empty()) return out;  // nothing given
    out.problem = {std::string("O diretório "_cp) + named,
                   std::string("näo fica na pasta de nenhum drive (C: e ZEL_DRIVE_x)."_cp)};
  } else if (forms.dos->size() > width) {
    // Example: a DOS form of 45 characters at width 40 yields lines stating 45 and 40.
    out.problem = {std::string("O diretório "_cp) + named, "seria " + *forms.dos + " nas tabelas:",
                   std::to_string(forms.dos->size()) +
                       std::string(" caracteres, e os campos de diretório têm "_cp) +
                       std::to_string(width) + "."};
    // With no host path there is no folder to map, so the user is only asked for a shorter path.
    if (forms.host.empty()) out.problem.push_back("Escreva um caminho mais curto.");
  } else {
    out.dos = *forms.dos;
    return out;
  }
  // The drive advice is added in both failure cases whenever a host path is known.
  if (!forms.host.empty())
    for (auto& line : mappingAdvice(forms.host, width)) out.problem.push_back(std::move(line));
  return out;
}

bool typedDirectory(std::string& value) {
  const std::string typed = trim(value);
  // Only text starting with "/" is converted. A DOS path or a blank is accepted unchanged.
  if (!typed.starts_with('/')) return true;
  const DirectoryForm form = directoryForm(typed);
  if (!form.fits()) {
    // On failure `value` keeps what was typed.
    AVISOSN(form.problem, 0);
    return false;
  }
  value = form.dos;
  return true;
}

std::string storedDirectory(std::string_view stored) {
  std::string v = trim(stored);
  if (!v.starts_with('/')) return v;
  DirectoryForm form = directoryForm(v);
  // No message here: a stored path without a fitting DOS form comes back trimmed, as it was.
  return form.fits() ? form.dos : v;
}

DirectoryLinks& directoryLinks() {
  static DirectoryLinks links;
  return links;
}

// Replaces every link with an empty function.
void resetDirectoryLinks() { directoryLinks() = DirectoryLinks(); }

bool CONFER_DIR(std::string_view path) {
  if (VERDIR(path)) return true;
  MENS(0, "<Dir> " + std::string(path) + std::string("näo encontrado. Assumiremos o default"_cp));
  return false;
}

bool CRI_NDIR(std::string_view path, std::string_view purpose) {
  const std::string dir = withoutBackslash(trim(path));
  if (VERDIR(dir)) return true;
  // Only the exact answer "S" lets the directory be created.
  if (AVISOSN(std::string("Diretório novo para "_cp) + std::string(purpose) + "? Cria-o ?", 2) !=
      "S")
    return false;
  if (CRIADIR(dir)) return true;
  // The parents may be missing too: each level from below the drive root down,
  // a level that exists already passed over.
  for (size_t i = 3; i < dir.size(); ++i) {
    // Starting at 3 skips the root's backslash at index 2. "C:\A\B\C" creates "C:\A", then
    // "C:\A\B", then the full path. Failures along the way are ignored, and the final VERDIR
    // decides the result.
    if (dir[i] == '\\') (void)CRIADIR(dir.substr(0, i));
  }
  (void)CRIADIR(dir);
  if (VERDIR(dir)) return true;
  AVISOSN("Problemas ao criar a pasta " + dir, 0);
  return false;
}

// A DDO2009 that is given but does not fit is returned at once with its problem and no dir. The
// current directory is tried only when DDO2009 is blank or names no existing directory.
ProgramDirectory findProgramDirectory(std::string_view dirdef) {
  ProgramDirectory out;
  if (!trim(dirdef).empty()) {
    DirectoryForm given = directoryForm(dirdef);
    if (!given.fits()) {
      out.problem = std::move(given.problem);
      return out;
    }
    out.dirdef = given.dos;
    if (VERDIR(given.dos)) {
      out.dir = given.dos;
      return out;
    }
    out.dirdefMissing = true;
  }
  DirectoryForm current = directoryForm(".");
  if (!current.fits()) out.problem = std::move(current.problem);
  else out.dir = current.dos;
  return out;
}

ProgramDirectory programDirectory(std::string_view dirdef) {
  ProgramDirectory found = findProgramDirectory(dirdef);
  // The message is shown only when the fallback to the current directory succeeded.
  if (found.dirdefMissing && found.problem.empty()) (void)CONFER_DIR(found.dirdef);
  return found;
}

// The work directory is changed only in memory here. The data directory is written to CONFIG when
// it was missing or its stored form changed, and a failed write is ignored.
void checkStartDirectories(std::string_view rotadef) {
  DataState& st = dataState();
  // Directories an earlier version stored as host paths read as DOS paths;
  // the data directory is stored so at once, the work directory at exit.
  const std::string data = storedDirectory(st.ROTATIVID);
  if (const std::string work = storedDirectory(st.DIRTRAB); work != trim(st.DIRTRAB))
    st.DIRTRAB = work;
  // The existence check uses the converted form, so a host path stored earlier is checked as its
  // DOS form.
  if (!VERDIR(data)) {
    AVISOSN(
        std::string("O diretório "_cp) + data + std::string(" näo encontrado.Assumido o atual."_cp),
        0);
    st.ROTATIVID = std::string(rotadef);
    (void)storeInConfig("ROTATIVID", st.ROTATIVID);
  } else if (data != trim(st.ROTATIVID)) {
    st.ROTATIVID = data;
    (void)storeInConfig("ROTATIVID", data);
  }
  st.ROTA = trim(st.ROTATIVID);
  // A work directory that does not exist falls back to ROTA without any message.
  if (!VERDIR(trim(st.DIRTRAB))) st.DIRTRAB = st.ROTA;
  st.LOCARQ = BAR_DIR(st.ROTA);
  st.LOCTRAB = BAR_DIR(trim(st.DIRTRAB));
  st.DIRORIG = st.LOCARQ;
}

bool TROCA_NAO(int column, std::string& value) {
  if (column == 1) {
    // S and N are accepted in either case and with surrounding blanks, since the value is
    // upper-cased and trimmed first.
    const std::string v = upperTrim(value);
    if (v == "S") {
      const bool switched = TROCASIM(1);
      // TROCASIM leaves area 42 current, so area 26 is selected again for the list.
      selectArea("26");
      // A row whose lock could not be had keeps its value.
      return switched;
    }
    if (v.empty() || v == "N") return true;
    MENS(11, "Digite (S)im ou (N)äo "_cp);
    return false;
  }
  if (column == 2) {
    if (trim(value).empty()) {
      MENS(11, "E necessário preencher o nome do diretório"_cp);
      return false;
    }
    // typedDirectory may rewrite `value` into its DOS form before the existence check runs.
    if (!typedDirectory(value)) return false;
    return CRI_NDIR(trim(value), "ZEL2009");
  }
  // Any other column is accepted unchecked.
  return true;
}

const DirectoryListWindow* directoryListWindow(int mode) {
  // Fields follow struct order: mode, table, window, top, left, bottom, right. Mode 14 shows table
  // 26 in window 4 from row 7, column 18 to row 23, column 65.
  static const DirectoryListWindow kLists[] = {
      {14,
       26,
       4,
       7,
       18,
       23,
       65,
       {std::string("Escreva a lista dos diretórios onde poderá ter"_cp),
        std::string("informaçöes para o ZEL2009 procurar.Marque com"_cp),
        std::string("a letra S na coluna SEL o diretório atual.    "_cp)},
       {{"SEL.", "SELEC", "@!"}, {std::string("Drive e diretório"_cp), "DIRETOR", "@!"}}},
      {15,
       36,
       4,
       7,
       18,
       25,
       59,
       {std::string("Escreva a lista dos diretórios do DO2009"_cp),
        "onde o ZEL2009 deve procurar para gravar", "os  dados  calculados  e  que  devem ser",
        std::string("transportados para a declaracäo         "_cp)},
       {{std::string("Drive e diretório do DO2009 "_cp), "DIRETOR", "@!"}}},
  };
  // The table has static storage, so the returned pointer stays valid for the whole run.
  for (const auto& l : kLists)
    if (l.mode == mode) return &l;
  return nullptr;
}

}  // namespace zel::data
