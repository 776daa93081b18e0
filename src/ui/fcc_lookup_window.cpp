/*
 * Wires the lookup dialog to settings and to fcc_lookup_go. The state index is read from settings
 * when the dialog is built and written back in done. go passes the chosen index and the frequency
 * text on. install_fcc_lookup binds F3 to a window made on the first press, which fcc_lookup_of
 * finds again as a direct child. last_selected_cell keeps a shared row that a table signal
 * updates.
 */
#include "ui/fcc_lookup_window.h"

#include "import_export/fcc_lookup.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include <memory>

namespace kyn::ui {

FccLookupWindow::FccLookupWindow(
    SettingsStore& settings, DesktopOpener& opener, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_opener(opener)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("fccLookup"));
    setWindowTitle(to_qstring(kFccLookupTitle));
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("fccState"));
    for (std::string_view code : kFccStates)
        m_state->addItem(to_qstring(code));
    m_state->setCurrentIndex(read_fcc_state(m_settings));
    m_frequency = new QLineEdit(this);
    m_frequency->setObjectName(QStringLiteral("fccFrequency"));
    m_go = new QPushButton(QStringLiteral("Go"), this);
    m_go->setObjectName(QStringLiteral("fccGo"));
    m_go->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("State:"), this), 0, 0);
    layout->addWidget(m_state, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Frequency:"), this), 1, 0);
    layout->addWidget(m_frequency, 1, 1);
    layout->addWidget(m_go, 2, 1, Qt::AlignRight);
    // The result that go returns is dropped for a button click.
    connect(m_go, &QPushButton::clicked, this, [this] { go(); });
}

void FccLookupWindow::look_up(const QString& frequency)
{
    m_frequency->setText(frequency);
    show();
    raise();
    activateWindow();
    go();
}

LookupResult FccLookupWindow::go()
{
    return fcc_lookup_go(m_state->currentIndex(), from_qstring(m_frequency->text()), m_opener, m_prompter);
}

void FccLookupWindow::done(int result)
{
    write_fcc_state(m_settings, m_state->currentIndex());
    QDialog::done(result);
}

void install_fcc_lookup(QWidget* editor, SettingsStore& settings, DesktopOpener& opener, Prompter& prompter,
    std::function<QString()> frequency, std::function<bool()> active)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F3), editor);
    key->setObjectName(QStringLiteral("fccLookupKey"));
    // Fires while focus is anywhere inside the editor, not only on the editor widget itself.
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, editor,
        [editor, &settings, &opener, &prompter, frequency = std::move(frequency),
            active = std::move(active)] {
            if (active && !active())
                return;
            // Looked up each time as the editor's direct child, so later presses reuse the window
            // the first one made.
            FccLookupWindow* window = fcc_lookup_of(editor);
            if (!window)
                window = new FccLookupWindow(settings, opener, prompter, editor);
            window->look_up(frequency());
        });
}

FccLookupWindow* fcc_lookup_of(QWidget* editor)
{
    return editor->findChild<FccLookupWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

std::function<QString()> last_selected_cell(QTableWidget* table, int column)
{
    // Shared, so the signal handler and the returned function both see the same row after this
    // call returns.
    auto row = std::make_shared<int>(-1);
    QObject::connect(
        table, &QTableWidget::currentCellChanged, table, [row, column](int current, int current_column) {
            // Only moves within `column` update the row; until one does, the current row is used.
            // A row of -1 gives an empty string.
            if (current_column == column && current >= 0)
                *row = current;
        });
    return [table, row, column] {
        const int r = *row >= 0 ? *row : table->currentRow();
        const QTableWidgetItem* item = r >= 0 ? table->item(r, column) : nullptr;
        return item ? item->text() : QString();
    };
}

} // namespace kyn::ui
