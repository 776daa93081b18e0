#include "ui/page_painter.h"

#include "core/text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <utility>

namespace kyn::ui {

namespace {

constexpr double kTwipsPerInch = 1440.0;
/// The sheet margins of a PDF written without a printer: a printer's usual unprintable
/// border, so the origin sits where a printer's would.
constexpr double kPdfMarginMillimetres = 6.35;

QString text_of(const std::string& cp1252)
{
    return QString::fromStdString(cp1252_to_utf8(cp1252));
}

/// The width of a text column: the font's average character width in the classic sense,
/// lowercase letters and the space weighted by how often English text uses them (the
/// OS/2 table's old definition). A font's own "average" may be taken over every glyph
/// it has (Liberation Sans, which stands in for Arial here, gives a third more) and would
/// push the last columns off the paper.
double column_width(const QFontMetricsF& metrics)
{
    static constexpr std::pair<char, int> kWeights[] { { 'a', 64 }, { 'b', 14 }, { 'c', 27 }, { 'd', 35 },
        { 'e', 100 }, { 'f', 20 }, { 'g', 14 }, { 'h', 42 }, { 'i', 63 }, { 'j', 3 }, { 'k', 6 }, { 'l', 35 },
        { 'm', 20 }, { 'n', 56 }, { 'o', 56 }, { 'p', 17 }, { 'q', 4 }, { 'r', 49 }, { 's', 56 }, { 't', 71 },
        { 'u', 31 }, { 'v', 10 }, { 'w', 18 }, { 'x', 3 }, { 'y', 18 }, { 'z', 2 }, { ' ', 166 } };
    double sum = 0;
    int weights = 0;
    for (const auto& [c, weight] : kWeights) {
        sum += weight * metrics.horizontalAdvance(QChar::fromLatin1(c));
        weights += weight;
    }
    return sum / weights;
}

QFont print_font()
{
    QFont font(QString::fromLatin1(kPrintFontFamily.data(), static_cast<qsizetype>(kPrintFontFamily.size())));
    font.setPointSizeF(kPrintFontPoints);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

/// The print position on one sheet, in device units, and what it needs to know of the
/// device: the print origin, the line height, the width of a text column.
class Sheet {
public:
    Sheet(QPainter& painter, QPagedPaintDevice& device)
        : m_painter(painter)
        , m_device(device)
    {
        m_painter.setFont(print_font());
        const QFontMetricsF metrics = m_painter.fontMetrics();
        m_line = metrics.lineSpacing();
        m_ascent = metrics.ascent();
        m_cell = column_width(metrics);
        m_left = x_twips(kPrintOriginRightTwips);
        m_top = y_twips(kPrintOriginDownTwips);
        m_y = m_top;
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, x_twips(10)));
        m_painter.setPen(pen);
    }

    double x_twips(int twips) const { return twips * m_device.logicalDpiX() / kTwipsPerInch; }
    double y_twips(int twips) const { return twips * m_device.logicalDpiY() / kTwipsPerInch; }

    /// Draws one line; false when a new sheet was needed and could not be had.
    bool draw(const PrintLine& line)
    {
        switch (line.kind) {
        case PrintLine::Kind::Gap:
            m_y += y_twips(line.twips);
            return true;
        case PrintLine::Kind::Rule: {
            const double right = m_device.width() - x_twips(line.twips);
            if (right > m_left)
                m_painter.drawLine(QPointF(m_left, m_y), QPointF(right, m_y));
            return true;
        }
        case PrintLine::Kind::Text:
            break;
        }
        // A line that would run past the bottom goes on a new sheet, never off the edge.
        if (m_y > m_top && m_y + m_line > m_device.height()) {
            if (!new_sheet())
                return false;
        }
        for (const PrintText& piece : line.texts)
            m_painter.drawText(
                QPointF(m_left + (piece.column - 1) * m_cell, m_y + m_ascent), text_of(piece.text));
        m_y += m_line;
        return true;
    }

    bool new_sheet()
    {
        if (!m_device.newPage())
            return false;
        m_y = m_top;
        return true;
    }

private:
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    double m_line = 0;
    double m_ascent = 0;
    double m_cell = 0;
    double m_left = 0;
    double m_top = 0;
    double m_y = 0;
};

} // namespace

PaintOutcome paint_document(const PrintDocument& document, QPagedPaintDevice& device)
{
    const int first_group = document.pages.empty() ? 0 : document.pages.front().group;
    QPainter painter;
    if (!painter.begin(&device))
        return { false, first_group, QStringLiteral("the printer could not be opened") };
    Sheet sheet(painter, device);
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        const PrintPage& page = document.pages[p];
        if (p > 0 && !sheet.new_sheet())
            return { false, page.group, QStringLiteral("the printer refused a new page") };
        for (const PrintLine& line : page.lines)
            if (!sheet.draw(line))
                return { false, page.group, QStringLiteral("the printer refused a new page") };
    }
    if (!painter.end())
        return { false, document.pages.empty() ? 0 : document.pages.back().group,
            QStringLiteral("the print job could not be finished") };
    return {};
}

PaintOutcome write_pdf(const PrintDocument& document, const QString& path)
{
    const int first_group = document.pages.empty() ? 0 : document.pages.front().group;
    QSaveFile file(path);
    // The reason names the file: a full disk or a read-only folder is the file's, not the printer's.
    const auto failed = [&] {
        return PaintOutcome { false, first_group, path + QStringLiteral(": ") + file.errorString() };
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    {
        QPdfWriter writer(&file);
        writer.setTitle(text_of(document.title));
        writer.setCreator(QStringLiteral("KYN230E"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(
                kPdfMarginMillimetres, kPdfMarginMillimetres, kPdfMarginMillimetres, kPdfMarginMillimetres),
            QPageLayout::Millimeter));
        if (PaintOutcome painted = paint_document(document, writer); !painted) {
            file.cancelWriting();
            return painted;
        }
    }
    // The last bytes go out before the commit: QSaveFile's own flush in commit() does not
    // fail on a full disk, and an empty file would replace the old one.
    if (!file.flush()) {
        const PaintOutcome outcome = failed();
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit())
        return failed();
    return {};
}

std::string print_failure_message(const PaintOutcome& outcome)
{
    const std::string reason = outcome.reason.toStdString();
    return outcome.group > 0 ? group_print_failure(outcome.group, reason) : quick_key_print_failure(reason);
}

} // namespace kyn::ui
