/*
 * A dialog that copies, moves or swaps one entry for another, in one of two modes fixed at
 * construction: channel lines (with a Current Group or All Groups scope) or whole groups (with an
 * Include Group Tag box). Both lists are filled by fill() from the channel_list or group_list
 * callback, which also keeps the matching vector, so a list row is an index into that vector.
 * Apply hands the two chosen entries and the operation to on_channels or on_groups and then
 * refills the lists. Ok and Cancel only close the dialog: nothing is changed without Apply.
 */
#include "ui/memory_edit_window.h"

#include "ui/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kyn::ui {

MemoryEditWindow::MemoryEditWindow(Mode mode, QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
{
    setObjectName(mode == Mode::Channels ? QStringLiteral("editMemoryData") : QStringLiteral("editGroups"));
    setWindowTitle(mode == Mode::Channels ? tr("Edit Memory Data") : tr("Edit Groups"));

    m_from = new QListWidget(this);
    m_from->setObjectName(QStringLiteral("fromList"));
    m_to = new QListWidget(this);
    m_to->setObjectName(QStringLiteral("toList"));
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(tr("From"), this), 0, 0);
    lists->addWidget(new QLabel(tr("To"), this), 0, 1);
    lists->addWidget(m_from, 1, 0);
    lists->addWidget(m_to, 1, 1);

    auto* op_box = new QGroupBox(this);
    auto* op_row = new QHBoxLayout(op_box);
    m_copy = new QRadioButton(tr("Copy"), op_box);
    m_move = new QRadioButton(tr("Move"), op_box);
    m_swap = new QRadioButton(tr("Swap"), op_box);
    // Copy is the default operation, and each toggle only re-runs chosen(), which decides whether
    // Apply is enabled.
    m_copy->setChecked(true);
    for (QRadioButton* b : { m_copy, m_move, m_swap }) {
        // The object name is "op" followed by the button's shown text, e.g. "opCopy".
        b->setObjectName(QStringLiteral("op") + b->text());
        op_row->addWidget(b);
        connect(b, &QRadioButton::toggled, this, &MemoryEditWindow::chosen);
    }

    auto* options = new QHBoxLayout;
    options->addWidget(op_box);
    if (mode == Mode::Channels) {
        auto* scope_box = new QGroupBox(this);
        auto* scope_row = new QHBoxLayout(scope_box);
        m_current = new QRadioButton(tr("Current Group"), scope_box);
        m_current->setObjectName(QStringLiteral("channelsCurrentGroup"));
        m_all = new QRadioButton(tr("All Groups"), scope_box);
        m_all->setObjectName(QStringLiteral("channelsAllGroups"));
        m_current->setChecked(true);
        scope_row->addWidget(m_current);
        scope_row->addWidget(m_all);
        options->addWidget(scope_box);
        // Switching scope changes what every row means, so both selections are cleared first;
        // otherwise fill() would restore the old row numbers on the new list. Clearing emits
        // currentRowChanged, which disables Apply through chosen(). The slot runs on both check
        // and uncheck, so going back to Current Group refills too.
        connect(m_all, &QRadioButton::toggled, this, [this] {
            m_from->setCurrentRow(-1);
            m_to->setCurrentRow(-1);
            fill();
        });
    } else {
        // In this mode m_current and m_all stay null and only m_with_name exists; in Channels mode
        // it is the reverse.
        m_with_name = new QCheckBox(tr("Include Group Tag"), this);
        m_with_name->setObjectName(QStringLiteral("includeGroupTag"));
        options->addWidget(m_with_name);
    }

    m_apply = new QPushButton(tr("&Apply"), this);
    m_apply->setObjectName(QStringLiteral("memoryApply"));
    // Apply stays disabled until both lists have a selected row.
    m_apply->setEnabled(false);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("memoryCancel"));
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("memoryOk"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(options);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(m_from, &QListWidget::currentRowChanged, this, &MemoryEditWindow::chosen);
    connect(m_to, &QListWidget::currentRowChanged, this, &MemoryEditWindow::chosen);
    connect(m_apply, &QPushButton::clicked, this, &MemoryEditWindow::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QRadioButton* MemoryEditWindow::operation(MemoryOp op) const
{
    return op == MemoryOp::Copy ? m_copy : op == MemoryOp::Move ? m_move : m_swap;
}

void MemoryEditWindow::fill()
{
    // The rows are read before the lists are cleared so they can be put back afterwards.
    const int from = m_from->currentRow();
    const int to = m_to->currentRow();
    QStringList texts;
    if (m_mode == Mode::Channels) {
        // A missing callback gives an empty list. m_all is checked for null before it is read.
        m_channels = channel_list ? channel_list(m_all && m_all->isChecked()) : std::vector<ChannelChoice> {};
        for (const auto& c : m_channels)
            texts << to_qstring(c.text);
    } else {
        m_groups = group_list ? group_list() : std::vector<GroupChoice> {};
        for (const auto& g : m_groups)
            texts << to_qstring(g.text);
    }
    for (QListWidget* list : { m_from, m_to }) {
        // Signals are blocked while the lists are rebuilt and their rows restored, so chosen()
        // does not run here; apply() checks the rows again itself.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(texts);
    }
    const QSignalBlocker quiet_from(m_from);
    const QSignalBlocker quiet_to(m_to);
    // A row that no longer exists is dropped. For example, row 5 with only 4 entries becomes -1
    // (no selection), and a -1 row stays -1.
    m_from->setCurrentRow(from < m_from->count() ? from : -1);
    m_to->setCurrentRow(to < m_to->count() ? to : -1);
}

void MemoryEditWindow::chosen()
{
    m_apply->setEnabled(m_from->currentRow() >= 0 && m_to->currentRow() >= 0);
}

void MemoryEditWindow::apply()
{
    const int from = m_from->currentRow();
    const int to = m_to->currentRow();
    if (from < 0 || to < 0)
        return;
    const MemoryOp op = m_move->isChecked() ? MemoryOp::Move
        : m_swap->isChecked()               ? MemoryOp::Swap
                                            : MemoryOp::Copy;
    if (m_mode == Mode::Channels) {
        // Both rows must fall within the vector built by the last fill(); the rows and the vector
        // indices match because the texts were added in vector order.
        if (on_channels && static_cast<std::size_t>(std::max(from, to)) < m_channels.size())
            on_channels(
                m_channels[static_cast<std::size_t>(from)], m_channels[static_cast<std::size_t>(to)], op);
    } else if (on_groups && static_cast<std::size_t>(std::max(from, to)) < m_groups.size()) {
        // The callback receives the groups' own numbers, not the list rows.
        on_groups(m_groups[static_cast<std::size_t>(from)].group,
            m_groups[static_cast<std::size_t>(to)].group, op, m_with_name->isChecked());
    }
    // Refilling shows the result of the change while keeping both selections.
    fill();
}

} // namespace kyn::ui
