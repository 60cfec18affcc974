// A program directory made from the delivered reference data.
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/catalogue.h"
#include "platform/db/env.h"
#include "platform/db/table.h"
#include "platform/sys/cp850.h"
#include "screen/help_source.h"
#include "shell/zel2009.h"

#ifndef ZEL_DELIVERED_DATA_DIR
// Relative default for the delivered data. deliveredDataDir uses it when ZEL_DATA_DIR is unset or
// empty, and a build may define its own.
#define ZEL_DELIVERED_DATA_DIR "data"
#endif

namespace zel::shell {

namespace {

struct Delivered {
  int number;
  const char* csv;
};
// Each delivered table, by its catalogue number, with the CSV file in dataDir it is built from.
// findTable must know each number, because initProgramDirectory dereferences its result without a
// check.
constexpr Delivered kDelivered[] = {{21, "codabens.csv"}, {60, "tabpais.csv"}, {44, "status.csv"}};

// One line of comma-separated fields; a quoted field may hold commas and
// doubled quotes.
std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  // Quotes only switch the mode and are not kept, except a doubled quote inside quotes, which
  // gives one. For a,"b,""c""",d the fields are a, then b,"c", then d.
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cur += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last field is pushed after the loop. An empty line therefore gives one empty field, and a
  // trailing comma gives an empty last field.
  out.push_back(cur);
  return out;
}

// Creates each prefix of dir in turn, so /a/b tries /a and then /a/b. Existing components are
// accepted through EEXIST. The final stat checks that dir is really a directory, since EEXIST also
// comes back when a file holds the name.
bool makeDirectories(const std::string& dir, std::string* log) {
  std::string path;
  std::stringstream parts(dir);
  std::string part;
  // An absolute path keeps its leading slash. getline yields an empty first part for it, which the
  // loop skips, as it does for doubled slashes.
  if (!dir.empty() && dir[0] == '/') path = "/";
  while (std::getline(parts, part, '/')) {
    if (part.empty()) continue;
    path += part;
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
      *log += "cannot create " + path + "\n";
      return false;
    }
    path += '/';
  }
  struct stat sb;
  if (stat(dir.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) {
    *log += dir + " is not a directory\n";
    return false;
  }
  return true;
}

// Creates dbf with the table's fields, then appends one record per CSV data row. The first
// non-empty line is the header, and each cell goes to the field its header names; columns that
// name no field are skipped. Any failure returns at once and leaves a partial file, which the
// caller removes.
Status buildTable(db::Env& env, const data::TableDef& def, const std::string& dbf,
                  const std::string& csvPath) {
  std::ifstream in(csvPath);
  if (!in) return Status::NotFound(csvPath);
  ZEL_RETURN_IF_ERROR(db::Table::create(env, dbf, def.fields));
  auto opened = db::Table::open(env, dbf, db::OpenMode::kExclusive);
  if (!opened.ok()) return opened.status();
  db::Table& t = **opened;
  std::string line;
  std::vector<std::string> header;
  while (std::getline(in, line)) {
    // A CRLF line loses its CR. Blank lines are skipped, so blank lines before the header never
    // become the header.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells = splitCsv(line);
    if (header.empty()) {
      header = cells;
      continue;
    }
    ZEL_RETURN_IF_ERROR(t.appendBlank());
    // A short row leaves its remaining fields blank. Cells beyond the header are ignored.
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) {
      int f = t.fieldIndex(header[i]);
      if (f < 0) continue;
      bool lossless = true;
      std::string text = utf8ToCp850(cells[i], &lossless);
      // Text that code page 850 cannot hold without loss stops the whole table, so no altered text
      // is stored.
      if (!lossless) return Status::InvalidArgument(csvPath + ": text outside code page 850");
      const db::FieldDef& fd = t.fields()[static_cast<size_t>(f)];
      // Numeric fields take strtod of the text, so an empty or non-numeric cell becomes 0. Every
      // other field type is stored as text.
      Value v = fd.type == 'N' ? Value(std::strtod(text.c_str(), nullptr)) : Value(text);
      ZEL_RETURN_IF_ERROR(t.put(f, v));
    }
  }
  // Drops the last four characters, the .DBF extension, so DIR/NAME.DBF gives DIR/NAME.NTX. Only
  // the definition's first index is built.
  const std::string ntx = dbf.substr(0, dbf.size() - 4) + ".NTX";
  if (!def.indexes.empty()) ZEL_RETURN_IF_ERROR(t.createIndex(ntx, def.indexes[0].key));
  ZEL_RETURN_IF_ERROR(t.flush());
  return t.close();
}

// Case-insensitive presence test. Each listed name is upper-cased in code page 850 and compared
// with file, which callers pass in upper case. A listing error counts as absent.
bool present(db::Env& env, const std::string& dir, const std::string& file) {
  if (auto names = env.list(dir); names.ok()) {
    for (const auto& n : *names)
      if (cp850Upper(n) == file) return true;
  }
  return false;
}

// Every section of the help sources (data/help/*.txt, in name order).
Result<std::vector<HelpEntry>> readHelpSources(const std::string& helpDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // The error_code form keeps a missing helpDir from throwing; it shows up as ec being set and
  // gives NotFound. Only .txt files count, and they are sorted so sections come in file-name
  // order.
  for (const auto& e : fs::directory_iterator(helpDir, ec))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  if (ec || files.empty()) return Status::NotFound(helpDir + ": no help texts");
  std::sort(files.begin(), files.end());
  std::vector<HelpEntry> all;
  std::vector<std::string> errors;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> fileErrors;
    // Parsing goes on through every file. Each file's errors are collected with its file name in
    // front.
    for (HelpEntry& e : parseHelpSource(text.str(), &fileErrors)) all.push_back(std::move(e));
    for (const std::string& e : fileErrors) errors.push_back(f.filename().string() + " " + e);
  }
  std::vector<std::string> names;
  for (const HelpEntry& e : all) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  // The names are sorted only for this check; all keeps file order. adjacent_find reports the
  // first name that appears twice, and only the first error of all is returned.
  if (auto d = std::adjacent_find(names.begin(), names.end()); d != names.end())
    errors.push_back("key " + *d + " in two files");
  if (!errors.empty()) return Status::InvalidArgument(errors.front());
  return all;
}

// HELPATXT with its memo file and index, written under a scratch name and
// renamed into place once complete; a table that is there is kept.
Status buildHelpTable(db::Env& env, const std::string& dir, const std::string& helpDir) {
  // If either the table or its memo is present, nothing is built, even when the other file is
  // missing.
  if (present(env, dir, "HELPATXT.DBF") || present(env, dir, "HELPATXT.DBT")) return Status::OK();
  auto entries = readHelpSources(helpDir);
  if (!entries.ok()) return entries.status();
  // Catalogue number 45 supplies the help table's fields, which include NOME and TEXTO, and its
  // first index key.
  const data::TableDef* def = data::findTable(45);
  const std::string scratch = dir + "/HELPNEW_";
  // Scratch files left from an earlier run are removed so that create starts from nothing. Removal
  // errors are ignored because the files may not exist.
  for (const char* ext : {".DBF", ".DBT", ".NTX"}) (void)env.remove(scratch + ext);
  // The lambda lets ZEL_RETURN_IF_ERROR leave the build early while the rename and cleanup below
  // still run.
  Status s = [&]() -> Status {
    ZEL_RETURN_IF_ERROR(db::Table::create(env, scratch + ".DBF", def->fields));
    auto opened = db::Table::open(env, scratch + ".DBF", db::OpenMode::kExclusive);
    if (!opened.ok()) return opened.status();
    db::Table& t = **opened;
    for (const HelpEntry& e : *entries) {
      ZEL_RETURN_IF_ERROR(t.appendBlank());
      ZEL_RETURN_IF_ERROR(t.put("NOME", Value(e.name)));
      ZEL_RETURN_IF_ERROR(t.put("TEXTO", Value(e.text)));
    }
    ZEL_RETURN_IF_ERROR(t.createIndex(scratch + ".NTX", def->indexes[0].key));
    ZEL_RETURN_IF_ERROR(t.flush());
    return t.close();
  }();
  // The table file goes last: the help opens only once it and its memo are there.
  for (const char* ext : {".NTX", ".DBT", ".DBF"}) {
    // A failure stops the renames. Files already renamed stay under HELPATXT, and the scratch ones
    // are removed below.
    if (!s.ok()) break;
    s = env.rename(scratch + ext, dir + "/HELPATXT" + ext);
  }
  if (!s.ok()) {
    for (const char* ext : {".DBF", ".DBT", ".NTX"}) (void)env.remove(scratch + ext);
  }
  return s;
}

}  // namespace

// ZEL_DATA_DIR, when set and not empty, overrides the compiled default.
std::string deliveredDataDir() {
  const char* env = std::getenv("ZEL_DATA_DIR");
  return env && *env ? std::string(env) : std::string(ZEL_DELIVERED_DATA_DIR);
}

// Builds each missing delivered table and then the help table. A failure in one is logged as one
// line and does not stop the others. Returns false if the directory cannot be made or any build
// fails.
bool initProgramDirectory(const std::string& dir, const std::string& dataDir, std::string* log) {
  if (!makeDirectories(dir, log)) return false;
  db::Env& env = db::posixEnv();
  bool ok = true;
  for (const Delivered& d : kDelivered) {
    const data::TableDef* def = data::findTable(d.number);
    // dbf is the full path; the presence test below looks only for the bare name within dir.
    const std::string dbf = dir + "/" + std::string(def->file) + ".DBF";
    // A table that is there may hold the office's own changes.
    if (present(env, dir, std::string(def->file) + ".DBF")) continue;
    Status s = buildTable(env, *def, dbf, dataDir + "/" + d.csv);
    if (!s.ok()) {
      *log += std::string(def->file) + ": " + s.toString() + "\n";
      (void)env.remove(dbf);
      ok = false;
    }
  }
  if (Status s = buildHelpTable(env, dir, dataDir + "/help"); !s.ok()) {
    *log += "HELPATXT: " + s.toString() + "\n";
    ok = false;
  }
  return ok;
}

}  // namespace zel::shell
