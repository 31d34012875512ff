// The dispatcher includes every command's header, fLnxModify.h too.
#include "ln/fLnMake.h"
#include "ln/fLnxModify.h"

std::vector<tSvCmd>& fSvCmds() {
  static std::vector<tSvCmd> table = {
      {"An_Make", fLnMake},
  };
  return table;
}
