// "AEGP Text Document Suite" 1.
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/TextDocument.h"

namespace host {

namespace {

A_Err GetNewText(AEGP_PluginID, AEGP_TextDocumentH textDocH, AEGP_MemHandle* utf16PH) {
  return hostCall("AEGP_GetNewText", idText(textDocH), [&]() -> A_Err {
    *out(utf16PH) = nullptr;
    const TextDocument* doc = findText(textDocH);
    need(doc != nullptr, kGone);
    *utf16PH = newMemText(doc->text);
    return A_Err_NONE;
  });
}

}  // namespace

void addTextDocumentSuites(SuiteList& out) {
  static const AEGP_TextDocumentSuite1 s{GetNewText};
  out.push_back(suiteEntry(s));
}

}  // namespace host
