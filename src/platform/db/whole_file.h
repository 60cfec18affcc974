// Small files read and written whole through an Env: a new version is
// written under a temporary name, forced to disk and renamed into place (the
// directory forced too), so that a reader (or a process killed meanwhile)
// sees the old text or the new one, never a part.
#pragma once

#include <string>

#include "platform/db/env.h"

namespace zel::db {

Status replaceWholeFile(Env& env, const std::string& path, const std::string& text);
Result<std::string> readWholeFile(Env& env, const std::string& path);

}  // namespace zel::db
