/*
 * Implements the Prompter interface with modal QMessageBox boxes and static QFileDialog calls, all
 * parented to m_parent. Domain icons become Qt icons, an empty title becomes the edition's name,
 * and the button pressed is mapped back to the domain's answer types. File choosers get their
 * filters through qt_file_filter. An empty path from a chooser means the user canceled, and it is
 * returned as nullopt.
 */
#include "ui/qt_prompter.h"

#include "core/edition.h"
#include "ui/qt_text.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace kyn::ui {

namespace {

QMessageBox::Icon qt_icon(Prompter::Icon icon)
{
    // Any icon value not listed, Information included, gives the information icon.
    switch (icon) {
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Error:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}

// A box without a title of its own carries the application's name, as message boxes do.
QString box_title(const std::string& title)
{
    // An empty title is replaced with edition::name.
    return title.empty() ? QString::fromLatin1(edition::name) : to_qstring(title);
}

} // namespace

QString qt_file_filter(const std::string& filter)
{
    const QStringList parts = to_qstring(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs of caption and patterns, and an odd last part is dropped. For
    // example, "Text|*.txt|All|*.*" gives "Text (*.txt);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            // "*.*" only matches names with a dot, so it is turned into "*" to match every file.
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

void QtPrompter::message(const std::string& text, const std::string& title, Icon icon)
{
    QMessageBox box(qt_icon(icon), box_title(title), to_qstring(text), QMessageBox::Ok, m_parent);
    box.exec();
}

Prompter::Answer QtPrompter::question(
    const std::string& text, const std::string& title, Icon icon, bool with_cancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (with_cancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(qt_icon(icon), box_title(title), to_qstring(text), buttons, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape answers Cancel when a Cancel button exists, otherwise No.
    box.setEscapeButton(with_cancel ? QMessageBox::Cancel : QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Any other result of exec is mapped to Cancel, or to No when there is no Cancel button.
        return with_cancel ? Answer::Cancel : Answer::No;
    }
}

Prompter::Answer QtPrompter::ok_cancel(const std::string& text, const std::string& title, Icon icon)
{
    QMessageBox box(
        qt_icon(icon), box_title(title), to_qstring(text), QMessageBox::Ok | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

Prompter::EachAnswer QtPrompter::question_each(const std::string& text, const std::string& title, Icon icon)
{
    QMessageBox box(qt_icon(icon), box_title(title), to_qstring(text),
        QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No, m_parent);
    // No is both the default and the escape button, so Enter or Escape never answers Yes to All.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return EachAnswer::Yes;
    case QMessageBox::YesToAll:
        return EachAnswer::YesToAll;
    default:
        return EachAnswer::No;
    }
}

std::optional<std::string> QtPrompter::open_file(
    const std::string& title, const std::string& folder, const std::string& filter)
{
    // Only existing files can be chosen; the read-only box does not exist here.
    const QString path = QFileDialog::getOpenFileName(
        m_parent, to_qstring(title), path_to_qstring(folder), qt_file_filter(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path_from_qstring(path);
}

std::optional<std::string> QtPrompter::save_file(
    const std::string& title, const std::string& folder, const std::string& filter)
{
    // QFileDialog asks before overwriting unless told otherwise.
    const QString path = QFileDialog::getSaveFileName(
        m_parent, to_qstring(title), path_to_qstring(folder), qt_file_filter(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path_from_qstring(path);
}

std::optional<std::string> QtPrompter::choose_folder(const std::string& title, const std::string& folder)
{
    const QString path
        = QFileDialog::getExistingDirectory(m_parent, to_qstring(title), path_to_qstring(folder));
    if (path.isEmpty())
        return std::nullopt;
    return path_from_qstring(path);
}

} // namespace kyn::ui
