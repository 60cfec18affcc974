// While a declaration command runs, the lists, the name search and the
// directory routines reach the taxpayer of the command (CPF, NOMECONTR,
// SO_TOTAL of the working values) and the recovery flag; the program's
// current taxpayer takes the command's last one when it ends.
#pragma once

#include "data/directories.h"
#include "data/lookup_lists.h"

namespace zel::declaration {

class SessionLinks {
 public:
  SessionLinks();
  ~SessionLinks();
  SessionLinks(const SessionLinks&) = delete;
  SessionLinks& operator=(const SessionLinks&) = delete;

 private:
  data::DirectoryLinks directory_;
  data::LookupLinks lookup_;
};

}  // namespace zel::declaration
