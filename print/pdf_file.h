// Printing into a PDF file that replaces its target only when it is whole.
#pragma once

#include "platform/pdf_check.h"
#include "platform/printer.h"
#include "platform/qt_printer.h"

#include <functional>
#include <string>
#include <string_view>

namespace qvr::print {

using ui::PdfIsWhole;

// Runs job on a PDF printer (which it may give a title) that writes into a new temporary file beside
// path; job returns whether it printed (it begins and ends the document).
// The file is renamed over path only when the job printed, every page was
// taken, the painter ended and the file is whole; otherwise the old file
// stays and nothing else is left. A read-only file is refused, as Save
// refuses one; temporaries that killed prints of the file left are removed.
// A device or a pipe is never replaced: the PDF is printed into a scratch
// file and, once whole, written into it. Returns an empty string, or why not.
[[nodiscard]] std::string PrintIntoPdfFile(const std::string& path, ui::Paper paper,
                                           const std::function<bool(ui::QtPrinter&)>& job);

}  // namespace qvr::print
