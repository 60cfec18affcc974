/*
 * Maps DOS paths to host paths and back. parse trims the text, takes the drive and, for a relative
 * path on C:, puts the current directory first; hostOf then walks the components from the drive's
 * root, matching each against existing entries until one is missing. fromHost normalises a host
 * path, picks the mapped drive whose root holds it and upper-cases each component. directoryForms
 * chooses the direction by the text's first characters, and the existence and creation helpers all
 * resolve through toHost.
 */
#include "platform/sys/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/sys/cp850.h"
#include "platform/sys/file_system.h"

namespace zel::dos {
namespace {

namespace fs = std::filesystem;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

unsigned char cp850Lower(unsigned char b) {
  // Built once, on the first call, by inverting cp850Upper; bytes that cp850Upper leaves alone map
  // to themselves.
  static const auto table = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    // Every byte that upper-cases to another is the lower case of that one;
    // scanning downwards lets a-z win over accented look-alikes.
    for (int i = 255; i >= 0; --i) {
      auto up = cp850Upper(static_cast<unsigned char>(i));
      if (up != i) t[up] = static_cast<unsigned char>(i);
    }
    return t;
  }();
  return table[b];
}

std::string lowerCp850(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(cp850Lower(static_cast<unsigned char>(c)));
  return out;
}

// Splits on either separator, dropping empty pieces and ".", resolving ".."
// (never above the root).
void appendComponents(std::vector<std::string>& out, std::string_view s) {
  size_t i = 0;
  // The <= lets the piece after the last separator be seen: "A\B" gives "A" and "B", while "A\"
  // ends in an empty piece that is dropped.
  while (i <= s.size()) {
    size_t j = i;
    while (j < s.size() && !isSeparator(s[j])) ++j;
    std::string_view part = s.substr(i, j - i);
    if (part == "..") {
      // A ".." at the root is ignored, so "\..\X" yields just X.
      if (!out.empty()) out.pop_back();
    } else if (!part.empty() && part != ".") {
      out.emplace_back(part);
    }
    i = j + 1;
  }
}

bool statPath(const std::string& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

std::string joinHost(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The existing entry of `dir` that matches `component` (CP850) ignoring case.
std::optional<std::string> matchEntry(const std::string& dir, const std::string& component) {
  // An exact name is tried first with a single stat, so the directory is scanned only on a case
  // mismatch.
  std::string exact = cp850ToUtf8(component);
  struct stat st {};
  if (statPath(joinHost(dir, exact), st)) return exact;
  DIR* d = ::opendir(dir.c_str());
  // A missing or unreadable directory gives no match, so hostOf builds the rest of the path from
  // the given names.
  if (!d) return std::nullopt;
  std::string want = cp850Upper(component);
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Names are compared in CP850 upper case; among several matches the smallest host name in byte
    // order is kept, so the choice does not depend on readdir order.
    if (cp850Upper(utf8ToCp850(name)) != want) continue;
    if (!best || name < *best) best = name;
  }
  ::closedir(d);
  return best;
}

std::string normalHost(const std::string& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(fs::path(p), ec);
  // If the current directory cannot be read, the path is used as given.
  if (ec) abs = fs::path(p);
  fs::path canon = fs::weakly_canonical(abs, ec);
  // weakly_canonical resolves symlinks in the existing prefix; when it fails, only a lexical
  // normalisation is done.
  std::string s = (ec ? abs.lexically_normal() : canon.lexically_normal()).string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

struct Parsed {
  char drive = 'C';
  std::vector<std::string> components;  // CP850, from the drive's root
};

Result<Parsed> parse(std::string_view dosPath) {
  std::string_view s = trimBlanks(dosPath);
  if (s.empty()) return Status::InvalidArgument("empty path");
  Parsed p;
  // A drive is only a letter and a colon as the first two characters; otherwise the default C:
  // stays.
  bool hasDrive = s.size() >= 2 && s[1] == ':';
  if (hasDrive) {
    if (!std::isalpha(static_cast<unsigned char>(s[0])))
      return Status::InvalidArgument("bad drive in path");
    p.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    s.remove_prefix(2);
  }
  bool absolute = !s.empty() && isSeparator(s.front());
  // Only drive C: has a current directory other than its root.
  if (!absolute && p.drive == 'C') {
    std::string cur = currentDirectory();
    // substr(2) drops the two-character drive prefix of currentDirectory's result, so its
    // components come before the given ones.
    appendComponents(p.components, std::string_view(cur).substr(2));
  }
  appendComponents(p.components, s);
  return p;
}

std::string hostOf(const std::string& root, const std::vector<std::string>& comps, PathKind kind) {
  std::string host = root;
  bool existing = true;
  for (size_t i = 0; i < comps.size(); ++i) {
    const std::string& c = comps[i];
    bool last = i + 1 == comps.size();
    std::optional<std::string> found;
    // Once a component is missing, no deeper one can exist, so later components skip the directory
    // lookup.
    if (existing) found = matchEntry(host, c);
    if (found) {
      host = joinHost(host, *found);
      continue;
    }
    existing = false;
    // Example: with root "/" and nothing existing, file "C:\NEW\Data.TXT" becomes "/new/Data.TXT";
    // only the last component of a file keeps its case.
    bool keepName = last && kind == PathKind::kFile;
    host = joinHost(host, cp850ToUtf8(keepName ? c : lowerCp850(c)));
  }
  return host;
}

}  // namespace

std::optional<std::string> driveRoot(char letter) {
  // Lower-case letters are accepted and looked up under the upper-case variable name.
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (up < 'A' || up > 'Z') return std::nullopt;
  std::string var = std::string("ZEL_DRIVE_") + up;
  const char* v = std::getenv(var.c_str());
  // An empty variable counts as unset; trailing slashes are trimmed, but a lone "/" stays.
  if (v && *v) {
    std::string s = v;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  }
  // Without a variable, only C: is mapped, to the host root.
  if (up == 'C') return std::string("/");
  return std::nullopt;
}

Result<std::string> toHost(std::string_view dosPath, PathKind kind) {
  auto parsed = parse(dosPath);
  if (!parsed.ok()) return parsed.status();
  auto root = driveRoot(parsed->drive);
  if (!root) return Status::NotFound(std::string("drive ") + parsed->drive + ": is not mapped");
  return hostOf(*root, parsed->components, kind);
}

std::optional<std::string> fromHost(std::string_view hostPath) {
  std::string path = normalHost(std::string(hostPath));
  std::optional<char> bestDrive;
  std::string bestRoot;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto root = driveRoot(letter);
    if (!root) continue;
    std::string r = normalHost(*root);
    // Root "/" holds every absolute path; otherwise the path must equal the root or go on past it
    // after a slash, so "/data2" is not inside "/data".
    bool inside = r == "/" || path == r || path.starts_with(r + "/");
    if (!inside) continue;
    // The longest root wins, and C: replaces an earlier letter with an equally long root. If C:
    // and D: both map "/srv", the path gets C:.
    bool better = !bestDrive || r.size() > bestRoot.size() ||
                  (r.size() == bestRoot.size() && letter == 'C');
    if (better) {
      bestDrive = letter;
      bestRoot = r;
    }
  }
  if (!bestDrive) return std::nullopt;
  // Cutting off the root's text leaves the rest for appendComponents: "/srv/zel/dados" under root
  // "/srv" becomes "/zel/dados", which gives "D:\ZEL\DADOS" when D: is that drive.
  std::string rest = bestRoot == "/" ? path.substr(1) : path.substr(bestRoot.size());
  std::vector<std::string> comps;
  appendComponents(comps, rest);
  // The drive root comes out as "X:\"; components are joined by backslashes and upper-cased in
  // CP850.
  std::string out = std::string(1, *bestDrive) + ":\\";
  for (size_t i = 0; i < comps.size(); ++i) {
    if (i) out += '\\';
    out += cp850Upper(utf8ToCp850(comps[i]));
  }
  return out;
}

DirectoryForms directoryForms(std::string_view path) {
  const std::string_view s = trimBlanks(path);
  DirectoryForms out;
  if (s.empty()) return out;
  const bool hasDrive = s.size() >= 2 && s[1] == ':';
  // Example: "\zel/dados" becomes "C:\ZEL\DADOS" before toHost.
  if (hasDrive || s.front() == '\\') {
    std::string d = hasDrive ? std::string() : std::string("C:");
    for (char c : s) d += c == '/' ? '\\' : c;
    // The size > 3 limit in the trim below keeps the backslash of a root like "C:\".
    d = cp850Upper(d);
    while (d.size() > 3 && d.back() == '\\') d.pop_back();
    if (auto host = toHost(d, PathKind::kDirectory); host.ok()) out.host = *host;
    out.dos = d;
    return out;
  }
  std::vector<std::string> comps;
  if (s.front() != '/') {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // A relative host path is put after the host's current directory, converted to CP850 so hostOf
    // matches in one encoding; if the directory cannot be read, the path is taken from the root.
    if (!ec) appendComponents(comps, utf8ToCp850(cwd.string()));
  }
  appendComponents(comps, s);
  // Host components are resolved from "/" whatever the drive map says; fromHost then finds which
  // drive, if any, holds the result.
  out.host = hostOf("/", comps, PathKind::kDirectory);
  out.dos = fromHost(out.host);
  return out;
}

std::string currentDirectory() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec) {
    if (auto d = fromHost(cwd.string())) return *d;
  }
  // Any failure to read or map the host's current directory falls back to the root of C:.
  return "C:\\";
}

bool isNetworkDrive(std::string_view dosPath) {
  auto host = toHost(dosPath, PathKind::kDirectory);
  // isOnNetworkFileSystem climbs to the nearest existing folder, so a path not yet created can be
  // tested.
  return host.ok() && isOnNetworkFileSystem(*host);
}

bool directoryExists(std::string_view dosPath) {
  auto host = toHost(dosPath, PathKind::kDirectory);
  struct stat st {};
  return host.ok() && statPath(*host, st) && S_ISDIR(st.st_mode);
}

bool fileExists(std::string_view dosPath) {
  auto host = toHost(dosPath, PathKind::kFile);
  struct stat st {};
  return host.ok() && statPath(*host, st) && !S_ISDIR(st.st_mode);
}

bool createDirectory(std::string_view dosPath) {
  auto host = toHost(dosPath, PathKind::kDirectory);
  if (!host.ok()) return false;
  // mkdir fails when the entry exists or its parent is missing; the reason is not passed on.
  return ::mkdir(host->c_str(), 0777) == 0;
}

}  // namespace zel::dos
