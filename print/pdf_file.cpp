// PDF files through a temporary file: the job printed, the file checked by its own cross-references, renamed.
#include "print/pdf_file.h"

#include "model/file_io.h"

#include <optional>

namespace qvr::print {

namespace {

// A PDF of many pages with its fonts is a few megabytes; far beyond is no
// file of ours.
constexpr std::size_t MaxPdfBytes = std::size_t{1} << 30;

}  // namespace

std::string PrintIntoPdfFile(const std::string& path, ui::Paper paper,
                             const std::function<bool(ui::QtPrinter&)>& job) {
    if (IsReadOnlyFile(path)) return ReadOnlyMessage(path);
    // A pipe or a device (a printer's spool, /dev/stdout) takes the PDF as it
    // is written; a regular file is replaced once the PDF is whole.
    FileReplacement file(path, NonRegularTarget::WriteThrough);
    if (!file.Created()) return file.Message();
    std::optional<FileReplacement> scratch;
    std::string printed = file.TemporaryPath();
    if (printed.empty()) {
        // The printer writes a named file, and a stream must get the PDF
        // whole or not at all: it is printed into a scratch file first.
        scratch.emplace(ScratchFolder() + "/qvr2000-print.pdf");
        if (!scratch->Created()) return scratch->Message();
        printed = scratch->TemporaryPath();
    } else {
        // What killed prints of this file left.
        RemoveStaleTemporariesOf(file.TargetPath());
    }
    {
        ui::QtPrinter printer(printed, paper);
        if (!job(printer)) {
            file.Fail("could not be printed");
            return "the PDF file could not be written completely (is the disk full?)";
        }
    }
    const FileRead written = ReadFileBounded(printed, MaxPdfBytes);
    if (!written.ok || !PdfIsWhole(written.bytes)) {
        file.Fail("is not whole");
        return "the PDF file could not be written completely (is the disk full?)";
    }
    if (scratch) (void)file.Write(written.bytes);
    const WriteResult committed = file.Commit();
    return committed.ok ? std::string() : committed.message;
}

}  // namespace qvr::print
