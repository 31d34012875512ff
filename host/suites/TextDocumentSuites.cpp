// "AEGP Text Document Suite" 1.
#include "host/suites/Registry.h"
#include "host/suites/SuiteUtil.h"
#include "suites/TextDocument.h"

namespace host {

namespace {

A_Err GetNewText(AEGP_PluginID, AEGP_TextDocumentH textDocH, AEGP_MemHandle* utf16PH) {
  // Clears the out-parameter before the lookup, so a gone document leaves it null; the copy of the
  // document's UTF-16 text goes into a new memory handle.
  return hostCall("AEGP_GetNewText", idText(textDocH), [&]() -> A_Err {
    *out(utf16PH) = nullptr;
    const TextDocument* doc = findText(textDocH);
    need(doc != nullptr, kGone);
    *utf16PH = newMemText(doc->text);
    return A_Err_NONE;
  });
}

// Edits the text a held stream value owns; writing the value back is the
// change.
A_Err SetText(AEGP_TextDocumentH textDocH, const A_u_short* unicodePS, A_long lengthL) {
  return hostCall("AEGP_SetText", idText(textDocH) + " " + std::to_string(lengthL), [&]() -> A_Err {
    TextDocument* doc = findText(textDocH);
    need(doc != nullptr, kGone);
    // A negative length is refused; zero length may come with a null pointer and empties the text.
    need(lengthL >= 0 && (lengthL == 0 || unicodePS != nullptr), A_Err_PARAMETER);
    doc->text.assign(unicodePS, unicodePS + lengthL);
    // Styles stay one per UTF-16 unit: growing from 3 to 5 units copies the last style twice,
    // shrinking drops the tail, and a styleless document gets default styles.
    const CharStyle fill = doc->styles.empty() ? CharStyle{} : doc->styles.back();
    doc->styles.resize(doc->text.size(), fill);
    return A_Err_NONE;
  });
}

}  // namespace

void addTextDocumentSuites(SuiteList& out) {
  static const AEGP_TextDocumentSuite1 s{GetNewText, SetText};
  out.push_back(suiteEntry(s));
}

}  // namespace host
