#pragma once
// The print preview: every printout is shown before it goes out. "Print" goes to the
// printer the print system (CUPS) offers, chosen in Qt's print dialog; with no printer at
// all it writes a PDF into the documents folder and opens it with the desktop's viewer.
// "Save as PDF..." is always there.
#include "core/interfaces.h"
#include "printing/print_layout.h"

#include <QDialog>
#include <QPrinter>

#include <filesystem>

class QAction;
class QLabel;
class QPrintPreviewWidget;

namespace kyn::ui {

/// Where a printout goes besides a printer: the prompter for messages and the PDF file
/// chooser, the desktop opener for the PDF written when there is no printer, and the
/// folder that PDF is written into.
struct PrintOutlet {
    Prompter* prompter = nullptr;
    DesktopOpener* opener = nullptr;
    std::filesystem::path folder;
};

/// The date on a printout: today in the desktop's short format.
std::string print_date();

/// The print system's own words on why a printer failed: what `lpstat` says of it.
QString printer_failure_reason(const QString& printer);

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    PrintPreviewWindow(PrintDocument document, PrintOutlet outlet, QWidget* parent = nullptr);

    /// Shows the preview of `document` (modeless to its caller, deleted when closed).
    static PrintPreviewWindow* show_preview(PrintDocument document, PrintOutlet outlet, QWidget* parent);

    /// "Print": the print dialog and the printer, or the PDF when there is no printer.
    void print();
    /// "Save as PDF...": a file the user names.
    void save_pdf();

    // The parts a test drives.
    QPrintPreviewWidget* preview() const { return m_preview; }
    QAction* print_action() const { return m_print; }
    QAction* save_action() const { return m_save; }
    const PrintDocument& document() const { return m_document; }

private:
    void print_to_pdf_file();
    void report(const std::string& message);
    void show_page_number();

    PrintDocument m_document;
    PrintOutlet m_outlet;
    QPrinter m_printer { QPrinter::HighResolution };
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_page = nullptr;
    QAction* m_print = nullptr;
    QAction* m_save = nullptr;
};

} // namespace kyn::ui
