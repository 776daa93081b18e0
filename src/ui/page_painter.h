#pragma once
// Draws a print document on a printer or a PDF: text columns are character cells of the
// print font as the device itself measures it, so the columns line up on paper and in a
// PDF alike. QtGui only: the command line prints with it too.
#include "printing/print_layout.h"

#include <QString>

class QPagedPaintDevice;

namespace kyn::ui {

/// How a print went: nothing to report, or the group (0 for the overview) whose pages
/// failed and the print system's reason.
struct PaintOutcome {
    bool ok = true;
    int group = 0;
    QString reason;

    explicit operator bool() const { return ok; }
};

/// Draws every page of `document` on `device`, one sheet per page (a page too long for
/// the sheet goes on over the next). The device must not be painted on yet.
[[nodiscard]] PaintOutcome paint_document(const PrintDocument& document, QPagedPaintDevice& device);

/// Writes `document` as a PDF to `path`, whole or not at all: the file appears only when
/// every page was written.
[[nodiscard]] PaintOutcome write_pdf(const PrintDocument& document, const QString& path);

/// The failure message the user sees: the group's or the overview's text with the reason.
std::string print_failure_message(const PaintOutcome& outcome);

} // namespace kyn::ui
