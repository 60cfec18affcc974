/*
 * Replaces a small file by writing a sibling temp file, syncing it and renaming it durably over
 * the target, and reads a file back in one read sized from its current length.
 */
#include "platform/db/whole_file.h"

namespace zel::db {

Status replaceWholeFile(Env& env, const std::string& path, const std::string& text) {
  const std::string temp = path + ".TMP";
  OpenOptions o;
  o.create = true;
  o.truncate = true;
  auto f = env.open(temp, o);
  if (!f.ok()) return f.status();
  Status s = (*f)->write(0, text);
  if (s.ok()) s = (*f)->sync();
  // Releases the temp file's handle before the rename.
  f->reset();
  if (s.ok()) s = renameDurably(env, temp, path);
  // On any failure the temp file is removed and the target is left untouched; the removal's own
  // status is ignored, so the first error is returned.
  if (!s.ok()) (void)env.remove(temp);
  return s;
}

Result<std::string> readWholeFile(Env& env, const std::string& path) {
  OpenOptions o;
  o.readOnly = true;
  auto f = env.open(path, o);
  if (!f.ok()) return f.status();
  auto size = (*f)->size();
  if (!size.ok()) return size.status();
  std::string text(static_cast<size_t>(*size), '\0');
  size_t got = 0;
  Status s = (*f)->read(0, text.size(), text.data(), &got);
  if (!s.ok()) return s;
  text.resize(got);
  return text;
}

}  // namespace zel::db
