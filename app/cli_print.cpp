/*
 * Writes the chosen groups' channel lists as a PDF without a display. It sets QT_QPA_PLATFORM to
 * offscreen unless the user already set it, starts a Qt GUI application, builds the print document
 * dated today in the system locale's short format, and has the page painter write the file.
 * Returns 0, or 1 with the reason on standard error.
 */
#include "cli_print.h"

#include "printing/print_layout.h"
#include "ui/page_painter.h"

#include <QDate>
#include <QGuiApplication>
#include <QLocale>

#include <cstdlib>
#include <iostream>

int print_groups_pdf(const kyn::SystemRecord& system, const kyn::EditorGrids& grids,
    const std::vector<int>& groups, const std::string& out)
{
    // The fonts need a GUI application, never a display: a PDF is all this writes.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "kyn230e-cli";
    char* argv[] = { name, nullptr };
    QGuiApplication app(argc, argv);

    const std::string date
        = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toLatin1().toStdString();
    const kyn::PrintDocument document = kyn::groups_document(system, grids, groups, date);
    const kyn::ui::PaintOutcome written = kyn::ui::write_pdf(document, QString::fromLocal8Bit(out.c_str()));
    if (!written) {
        std::cerr << "kyn230e-cli: cannot write " << out << ": " << written.reason.toStdString() << "\n";
        return 1;
    }
    return 0;
}
