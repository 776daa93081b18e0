/*
 * A modal dialog that edits the group rows of one system. Each row has an in-use box, a name field
 * with a live length count, a quick-key combo and a lockout box. The rows are loaded once by
 * group_setup_rows into m_rows, and the widgets are a view of them. Each bulk button goes through
 * change(): it reads the widgets into m_rows, applies a domain function and writes the rows back,
 * so typed edits survive the bulk action. Ok does the same read, hands the rows to group_setup_ok
 * and closes; Cancel closes without that call. An event filter limits the keys typed into the name
 * and fill fields.
 */
#include "browser/group_setup.h"

#include "ui/group_setup_window.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyn::ui {

namespace {

// Creates a push button whose object name is set from Latin-1 text, so it can be looked up by
// name.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

GroupSetupWindow::GroupSetupWindow(Workspace& ws, int system, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_ws(ws)
    , m_system(system)
    , m_prompter(prompter)
    , m_rows(group_setup_rows(ws, system))
{
    setObjectName(QStringLiteral("groupSetupWindow"));
    setWindowTitle(QStringLiteral("Setup/Enable Groups:"));
    setModal(true);

    // Two columns of ten rows.
    auto* grid = new QGridLayout;
    for (int i = 0; i < kSetupGroups; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Row and grid column come from the index; i = 13 gives row 3 and grid column 6. So each
        // group takes grid columns 0–4 or 6–10, and column 5 is left as a gap.
        const int row = i % 10;
        const int column = (i / 10) * 6;
        m_in_use[k] = new QCheckBox(QStringLiteral("Group %1").arg(i + 1), this);
        m_in_use[k]->setObjectName(QStringLiteral("inUse%1").arg(i + 1));
        m_names[k] = new QLineEdit(this);
        m_names[k]->setObjectName(QStringLiteral("name%1").arg(i + 1));
        // Names are capped at kSetupNameMax characters, and the count label beside the field shows
        // the current length.
        m_names[k]->setMaxLength(kSetupNameMax);
        // The filter lets eventFilter drop keys before the field sees them.
        m_names[k]->installEventFilter(this);
        m_counts[k] = new QLabel(this);
        // Two digits' width plus 4 px keeps the column steady as the count changes.
        m_counts[k]->setMinimumWidth(m_counts[k]->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 4);
        // textChanged also fires on setText, so show_rows and the bulk buttons update the count as
        // well as typing does.
        connect(m_names[k], &QLineEdit::textChanged, m_counts[k],
            [label = m_counts[k]](const QString& text) { label->setText(QString::number(text.size())); });
        m_keys[k] = new QComboBox(this);
        m_keys[k]->setObjectName(QStringLiteral("key%1").arg(i + 1));
        // The combo's items follow group_key_list in order, and a row's quick_key is the index
        // into it (see read_rows and show_rows).
        for (std::string_view key : group_key_list)
            m_keys[k]->addItem(to_qstring(key));
        m_lockouts[k] = new QCheckBox(this);
        m_lockouts[k]->setObjectName(QStringLiteral("lockout%1").arg(i + 1));
        m_lockouts[k]->setToolTip(QStringLiteral("Lockout"));
        grid->addWidget(m_in_use[k], row, column);
        grid->addWidget(m_names[k], row, column + 1);
        grid->addWidget(m_counts[k], row, column + 2);
        grid->addWidget(m_keys[k], row, column + 3);
        grid->addWidget(m_lockouts[k], row, column + 4);
    }
    // Spacer width for the empty grid column between the two halves.
    grid->setColumnMinimumWidth(5, 16);

    // Wraps the given widgets in a titled group box with a horizontal row.
    auto frame = [this](const QString& title, std::initializer_list<QWidget*> widgets) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QHBoxLayout(box);
        for (QWidget* w : widgets)
            layout->addWidget(w);
        return box;
    };
    auto* select_all = button(QStringLiteral("Select All"), "selectAll", this);
    auto* deselect_all = button(QStringLiteral("DeSelect All"), "deselectAll", this);
    auto* clear_names = button(QStringLiteral("Clear All"), "clearNames", this);
    auto* defaults = button(QStringLiteral("Default"), "defaultNames", this);
    auto* center = button(QStringLiteral("Center"), "centerNames", this);
    auto* left = button(QStringLiteral("Justify Left"), "justifyLeft", this);
    m_fill_text = new QLineEdit(this);
    m_fill_text->setObjectName(QStringLiteral("easyFillText"));
    m_fill_text->setMaxLength(kSetupNameMax);
    m_fill_text->installEventFilter(this);
    m_fill_series = new QCheckBox(QStringLiteral("Fill Series"), this);
    m_fill_series->setObjectName(QStringLiteral("fillSeries"));
    auto* go = button(QStringLiteral("Go"), "easyFillGo", this);
    auto* clear_keys = button(QStringLiteral("Clear All"), "clearKeys", this);
    clear_keys->setToolTip(QStringLiteral("Reset All QKeys to 'None'"));
    auto* copy_keys = button(QStringLiteral("Copy In Name"), "copyKeysInName", this);
    copy_keys->setToolTip(QStringLiteral("This option will copy the Qkey number in the Groupname"));
    auto* cancel = button(QStringLiteral("Cancel"), "cancelButton", this);
    auto* ok_button = button(QStringLiteral("Ok"), "okButton", this);

    connect(select_all, &QPushButton::clicked, this,
        [this] { change([](auto& r) { select_all_groups(r, true); }); });
    connect(deselect_all, &QPushButton::clicked, this,
        [this] { change([](auto& r) { select_all_groups(r, false); }); });
    connect(clear_names, &QPushButton::clicked, this, [this] { change(clear_group_names); });
    connect(defaults, &QPushButton::clicked, this, [this] { change(default_group_names); });
    connect(center, &QPushButton::clicked, this, [this] { change(center_group_names); });
    connect(left, &QPushButton::clicked, this, [this] { change(justify_group_names_left); });
    // The fill text and the series flag are read when Go is clicked. change runs the function
    // before returning, so the locals outlive the capture by reference.
    connect(go, &QPushButton::clicked, this, [this] {
        const std::string text = from_qstring(m_fill_text->text());
        const bool series = m_fill_series->isChecked();
        change([&](auto& r) { easy_fill_group_names(r, text, series); });
    });
    connect(clear_keys, &QPushButton::clicked, this, [this] { change(clear_group_keys); });
    connect(copy_keys, &QPushButton::clicked, this, [this] { change(copy_keys_into_names); });
    // Cancel never calls read_rows or group_setup_ok, so edits in the widgets are dropped.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_button, &QPushButton::clicked, this, &GroupSetupWindow::ok);

    auto* frames = new QHBoxLayout;
    frames->addWidget(frame(QStringLiteral("Groups:"), { select_all, deselect_all }));
    frames->addWidget(frame(QStringLiteral("Names:"), { clear_names, defaults, center, left }));
    frames->addWidget(frame(QStringLiteral("EasyFill Name:"), { m_fill_text, m_fill_series, go }));
    frames->addWidget(frame(QStringLiteral("QuickKey:"), { clear_keys, copy_keys }));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok_button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    // Fills the widgets from the loaded rows, which also sets every count label through
    // textChanged.
    show_rows();
}

void GroupSetupWindow::read_rows()
{
    // The widget arrays are indexed by row, so m_rows must not hold more than kSetupGroups rows.
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        m_rows[k].in_use = m_in_use[k]->isChecked();
        m_rows[k].name = from_qstring(m_names[k]->text());
        m_rows[k].quick_key = m_keys[k]->currentIndex();
        m_rows[k].lockout = m_lockouts[k]->isChecked();
    }
}

void GroupSetupWindow::show_rows()
{
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        m_in_use[k]->setChecked(m_rows[k].in_use);
        m_names[k]->setText(to_qstring(m_rows[k].name));
        m_keys[k]->setCurrentIndex(m_rows[k].quick_key);
        m_lockouts[k]->setChecked(m_rows[k].lockout);
    }
}

void GroupSetupWindow::change(const std::function<void(GroupSetupRows&)>& how)
{
    // The widgets are read first, so a bulk action starts from what the user typed rather than
    // from the last stored rows.
    read_rows();
    how(m_rows);
    show_rows();
}

void GroupSetupWindow::ok()
{
    read_rows();
    // group_setup_ok gets m_rows after the final read. show_rows then shows whatever the call left
    // in m_rows before the window is accepted.
    group_setup_ok(m_ws, m_system, m_rows, m_prompter);
    show_rows();
    accept();
}

bool GroupSetupWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on line edits are screened: the name fields and the EasyFill field, the
    // ones given this filter.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter does not close the window from a name box.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        // Keys with no text, and keys with Ctrl or Alt held, pass through. Any other key is
        // swallowed unless group_name_key_accepted takes its first character.
        const QString text = key->text();
        if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && !group_name_key_accepted(text.at(0).unicode()))
            return true;
    }
    // All other events keep Qt's normal handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace kyn::ui
