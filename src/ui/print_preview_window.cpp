/*
 * Shows a print document in a preview that draws the same pages as the printer would, through
 * paint_document. Print opens the print dialog when at least one printer is installed. With none,
 * it writes a PDF under a free name in the outlet folder and asks the outlet's opener to show it.
 * Save as PDF lets the user pick the path. Failures reach the user through the outlet's prompter,
 * with the print system's reason where one can be found. show_preview creates the window
 * application-modal and deleted on close.
 */
#include "ui/print_preview_window.h"

#include "ui/page_painter.h"
#include "ui/qt_text.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QToolBar>
#include <QVBoxLayout>

namespace kyn::ui {

namespace {

// Time limit for lpstat, used both for the first wait and for the wait after killing it.
constexpr int kLpstatMs = 3000;

/// A file name made of a printout's title: no folder separators, nothing hidden.
QString file_name_of(const std::string& title)
{
    // Example: "  .Club/Night " is trimmed to ".Club/Night", becomes ".Club-Night", then loses the
    // leading dot: "Club-Night". A title such as "..." ends up empty and gives "Printout".
    QString name = to_qstring(title).trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Printout") : name;
}

/// `name`.pdf in `folder`, or "name (2).pdf" and on when that is taken: a printout never
/// replaces an earlier one.
QString unused_pdf_path(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".pdf"));
    // Example: if "Plan.pdf" and "Plan (2).pdf" both exist, the result is "Plan (3).pdf".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(name).arg(n));
    return path;
}

} // namespace

std::string print_date()
{
    // Today's date in the system locale's short format.
    return from_qstring(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

QString printer_failure_reason(const QString& printer)
{
    // Runs "lpstat -p <printer>" and returns what it printed on either stream, joined and
    // collapsed to single spaces. If it prints nothing or does not finish in time, a generic
    // sentence naming the printer is returned instead.
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), { QStringLiteral("-p"), printer });
    if (lpstat.waitForFinished(kLpstatMs)) {
        const QString said
            = QString::fromLocal8Bit(lpstat.readAllStandardError() + lpstat.readAllStandardOutput())
                  .simplified();
        if (!said.isEmpty())
            return said;
    } else {
        // A process that hangs is killed and waited for again, so it is not left running.
        lpstat.kill();
        lpstat.waitForFinished(kLpstatMs);
    }
    return QStringLiteral("the print system did not take the job for \"%1\"").arg(printer);
}

PrintPreviewWindow::PrintPreviewWindow(PrintDocument document, PrintOutlet outlet, QWidget* parent)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_outlet(std::move(outlet))
{
    setObjectName(QStringLiteral("printPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    m_printer.setDocName(to_qstring(m_document.title));

    m_preview = new QPrintPreviewWidget(&m_printer, this);
    m_preview->setObjectName(QStringLiteral("previewPages"));
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // The preview draws what the printer would: a failure here shows as a blank page.
        (void)paint_document(m_document, *printer);
    });
    // Each redraw or page change updates the "Page x of y" label.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewWindow::show_page_number);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("previewTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_print = tools->addAction(tr("&Print..."), this, &PrintPreviewWindow::print);
    m_print->setObjectName(QStringLiteral("previewPrint"));
    m_print->setShortcut(QKeySequence::Print);
    m_save = tools->addAction(tr("Save as &PDF..."), this, &PrintPreviewWindow::save_pdf);
    m_save->setObjectName(QStringLiteral("previewSavePdf"));
    tools->addSeparator();
    tools->addAction(
        tr("Previous Page"), m_preview, [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("previewPageNumber"));
    tools->addWidget(m_page);
    tools->addAction(
        tr("Next Page"), m_preview, [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    tools->addSeparator();
    tools->addAction(tr("Fit Width"), m_preview, &QPrintPreviewWidget::fitToWidth);
    tools->addAction(tr("Whole Page"), m_preview, &QPrintPreviewWidget::fitInView);
    tools->addAction(tr("Zoom In"), m_preview, [this] { m_preview->zoomIn(); });
    tools->addAction(tr("Zoom Out"), m_preview, [this] { m_preview->zoomOut(); });
    tools->addSeparator();
    tools->addAction(tr("Close"), this, &QDialog::reject)->setObjectName(QStringLiteral("previewClose"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_preview, 1);
    resize(820, 900);
    // Starts the first paintRequested, which draws the pages.
    m_preview->updatePreview();
}

PrintPreviewWindow* PrintPreviewWindow::show_preview(
    PrintDocument document, PrintOutlet outlet, QWidget* parent)
{
    auto* window = new PrintPreviewWindow(std::move(document), std::move(outlet), parent);
    // The window frees itself when closed, so the returned pointer is valid only while it is open.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return window;
}

void PrintPreviewWindow::show_page_number()
{
    m_page->setText(tr(" Page %1 of %2 ").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

void PrintPreviewWindow::report(const std::string& message)
{
    if (m_outlet.prompter)
        m_outlet.prompter->message(message, "Print", Prompter::Icon::Error);
}

void PrintPreviewWindow::print()
{
    // With no printer installed, Print produces a PDF instead of an empty print dialog.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        print_to_pdf_file();
        return;
    }
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PaintOutcome printed = paint_document(m_document, m_printer);
    // A paint that succeeded still counts as failed if the printer is left in its error state; the
    // failure is put on the last page's group, and the reason is filled in below.
    if (printed && m_printer.printerState() == QPrinter::Error)
        printed = { false, m_document.pages.empty() ? 0 : m_document.pages.back().group, QString() };
    if (!printed) {
        // The print system says why, where it can: a file it could not write, a printer
        // that is stopped, missing or refusing jobs.
        if (m_printer.outputFormat() == QPrinter::PdfFormat) {
            // For PDF output, the reason comes from trying to open the output file for appending;
            // if that works, the reason stays as it was.
            QFile file(m_printer.outputFileName());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
                printed.reason = file.errorString();
        } else {
            printed.reason = printer_failure_reason(m_printer.printerName());
        }
        report(print_failure_message(printed));
        return;
    }
    // The dialog closes only after a print that succeeded.
    accept();
}

void PrintPreviewWindow::print_to_pdf_file()
{
    const QString folder = path_to_qstring(m_outlet.folder.string());
    // The result of mkpath is not checked; a folder that cannot be made shows up as write_pdf's
    // file error.
    QDir().mkpath(folder);
    const QString path = unused_pdf_path(folder, file_name_of(m_document.title));
    const PaintOutcome written = write_pdf(m_document, path);
    if (!written) {
        report(print_failure_message(written));
        return;
    }
    // The PDF is already written, so a missing or failed opener only leads to an information
    // message naming the path, and the dialog still closes.
    if (!m_outlet.opener || !m_outlet.opener->open_file(path_from_qstring(path))) {
        if (m_outlet.prompter)
            m_outlet.prompter->message("There is no printer: the printout was saved as\n"
                    + path_from_qstring(path) + "\nbut no program could be started to show it.",
                "Print", Prompter::Icon::Information);
    }
    accept();
}

void PrintPreviewWindow::save_pdf()
{
    if (!m_outlet.prompter)
        return;
    // The suggested name is not made unique here; the user's choice decides, and any replacing of
    // a file is left to the prompter.
    const QString suggested = QDir(path_to_qstring(m_outlet.folder.string()))
                                  .filePath(file_name_of(m_document.title) + QStringLiteral(".pdf"));
    const auto chosen
        = m_outlet.prompter->save_file("Save as PDF", path_from_qstring(suggested), "PDF files|*.pdf");
    if (!chosen)
        return;
    QString path = path_to_qstring(*chosen);
    // Example: "plan" becomes "plan.pdf", while "plan.v2" keeps its own suffix. The dialog stays
    // open after saving.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (const PaintOutcome written = write_pdf(m_document, path); !written)
        report(print_failure_message(written));
}

} // namespace kyn::ui
