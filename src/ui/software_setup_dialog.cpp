// The domain first: its names must be declared before Qt's keyword macros exist.
#include "options/software_setup.h"

#include "ui/qt_text.h"
#include "ui/software_setup_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kyn::ui {

namespace {

// A folder in a sunken frame, its full path as tool tip.
QLabel* framed_folder(const QString& folder, QWidget* parent)
{
    // The label is created with `parent` as its Qt parent, so it is deleted with that widget;
    // callers keep the returned pointer only to change its text and tool tip.
    auto* label = new QLabel(folder, parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setToolTip(folder);
    label->setMinimumWidth(360);
    // The ignored horizontal size policy stops a long path from widening the dialog beyond the
    // 360-pixel minimum set above. The text is cut at the frame, and the tool tip still holds the
    // whole path.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QPushButton* browse_button(QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    // The width is the font's advance for four dots plus 16 pixels of padding, so the button stays
    // narrow whatever the style's default button width is. For example, if "...." measures 12
    // pixels, the button is 28 pixels wide.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return button;
}

} // namespace

// Every widget shows and edits `m_setup`, which starts from the options, the settings store, the
// workspace's user data folder and the UASD folder. Nothing reaches `options`, `store` or `ws`
// until `ok()` runs. The three tabs are built first, and they fill `m_boxes`, which `show_ticks`
// then walks.
SoftwareSetupDialog::SoftwareSetupDialog(SoftwareOptions& options, SettingsStore& store, Workspace& ws,
    Prompter& prompter, const std::string& uasd_folder, QWidget* parent)
    : QDialog(parent)
    , m_options(options)
    , m_store(store)
    , m_ws(ws)
    , m_prompter(prompter)
    , m_setup(options, store, ws.user_data_folder().string(), uasd_folder)
{
    setObjectName(QStringLiteral("softwareSetup"));
    setWindowTitle(to_qstring(kSoftwareSetupTitle));
    setModal(true);

    // The tab order fixes the page that opens first: the editor tab, then General, then Folders.
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(build_editor_tab(), QStringLiteral(" Customize Editor"));
    m_tabs->addTab(build_general_tab(), QStringLiteral("General"));
    m_tabs->addTab(build_folders_tab(), QStringLiteral("Folders"));

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &SoftwareSetupDialog::ok);
    // This runs once, after all tabs exist, so every option box gets its ticked and enabled state
    // from `m_setup` in one pass before the dialog is shown.
    show_ticks();
    // The fixed-size constraint makes the dialog take its layout's size hint and stops the user
    // from resizing it. It is set after all widgets are added, so the size covers every tab.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The object name carries the option's number, for example "softoption7" when `soft_option_number`
// gives 7. The map is keyed by option, so a second row for the same option would replace the
// earlier box pointer.
QCheckBox* SoftwareSetupDialog::add_option_box(const OptionRow& row, QWidget* parent)
{
    auto* box = new QCheckBox(to_qstring(row.caption), parent);
    box->setObjectName(QStringLiteral("softoption%1").arg(soft_option_number(row.option)));
    // A row that is not shown still gets a hidden box and a map entry. `show_ticks` keeps setting
    // its state from `m_setup`; callers of this method only leave it out of the layout.
    box->setVisible(row.shown);
    m_boxes[row.option] = box;
    // Each toggle goes to `m_setup` first. Then `show_ticks` redraws every box, not just this one,
    // so any box whose ticked or enabled state `m_setup` reports differently now shows it.
    connect(box, &QCheckBox::toggled, this, [this, option = row.option](bool on) {
        m_setup.set_ticked(option, on);
        show_ticks();
    });
    return box;
}

QWidget* SoftwareSetupDialog::build_editor_tab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    // The three frames appear in this fixed order. Inside each frame, its rows keep the order they
    // have in `kOptionRows`.
    for (OptionGroup group :
        { OptionGroup::FrequencyColumn, OptionGroup::NameColumn, OptionGroup::CtcssColumn }) {
        auto* frame = new QGroupBox(to_qstring(option_group_caption(group)), tab);
        auto* rows = new QVBoxLayout(frame);
        for (const OptionRow& row : kOptionRows)
            if (row.group == group) {
                QCheckBox* box = add_option_box(row, frame);
                if (row.shown)
                    rows->addWidget(box);
            }
        layout->addWidget(frame);
    }
    layout->addStretch();
    return tab;
}

QWidget* SoftwareSetupDialog::build_general_tab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    for (const OptionRow& row : kOptionRows)
        if (row.group == OptionGroup::General) {
            QCheckBox* box = add_option_box(row, tab);
            if (row.shown)
                layout->addWidget(box);
        }
    // The load-last box is not in `m_boxes`, so `show_ticks` never touches it. Its state is read
    // from `m_setup` once here, and each toggle is passed straight back.
    m_load_last = new QCheckBox(to_qstring(kLoadLastCaption), tab);
    m_load_last->setObjectName(QStringLiteral("loadLast"));
    m_load_last->setChecked(m_setup.load_last());
    connect(m_load_last, &QCheckBox::toggled, this, [this](bool on) { m_setup.set_load_last(on); });
    layout->addWidget(m_load_last);
    layout->addStretch();
    return tab;
}

QWidget* SoftwareSetupDialog::build_folders_tab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);

    layout->addWidget(new QLabel(to_qstring(kDefaultPathCaption), tab));
    m_folder = framed_folder(path_to_qstring(m_setup.data_folder()), tab);
    m_folder->setObjectName(QStringLiteral("defaultPathLabel"));
    auto* browse = browse_button(tab);
    browse->setObjectName(QStringLiteral("defaultPathButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    // The label changes only when `browse_data_folder` reports a new choice; a cancelled folder
    // prompt leaves the shown path as it was.
    connect(browse, &QPushButton::clicked, this, [this] {
        if (m_setup.browse_data_folder(m_prompter)) {
            const QString folder = path_to_qstring(m_setup.data_folder());
            m_folder->setText(folder);
            m_folder->setToolTip(folder);
        }
    });

    // The UASD database folder is not offered in this edition.
    auto* uasd = new QWidget(tab);
    uasd->setObjectName(QStringLiteral("uasdRow"));
    auto* uasd_layout = new QHBoxLayout(uasd);
    uasd_layout->addWidget(new QLabel(to_qstring(kUasdPathCaption), uasd));
    // The hidden row is still filled with `m_setup`'s UASD folder, but its browse button is not
    // connected to anything.
    uasd_layout->addWidget(framed_folder(path_to_qstring(m_setup.uasd_folder()), uasd), 1);
    uasd_layout->addWidget(browse_button(uasd));
    uasd->hide();
    layout->addWidget(uasd);
    layout->addStretch();
    return tab;
}

// This returns nullptr for an option that no row of `kOptionRows` produced a box for, so callers
// must check the result.
QCheckBox* SoftwareSetupDialog::option_box(SoftOption option) const
{
    const auto it = m_boxes.find(option);
    return it == m_boxes.end() ? nullptr : it->second;
}

void SoftwareSetupDialog::show_ticks()
{
    for (const auto& [option, box] : m_boxes) {
        // The blocker stops `setChecked` from emitting `toggled`. That signal would call
        // `set_ticked` and `show_ticks` again from inside this loop. Signals come back when the
        // blocker goes out of scope at the end of each iteration.
        const QSignalBlocker block(box);
        box->setChecked(m_setup.ticked(option));
        box->setEnabled(m_setup.enabled(option));
    }
}

// `m_setup.ok` writes into the options, settings store and workspace, and only then does `accept`
// close the dialog. Cancel calls `reject` alone, so nothing held in `m_setup` is written.
void SoftwareSetupDialog::ok()
{
    m_setup.ok(m_options, m_store, m_ws);
    accept();
}

// Ok only accepts the dialog. Any new folder was handed to `m_choice` when it was browsed, so no
// commit step follows on Ok.
DefaultPathDialog::DefaultPathDialog(Workspace& ws, SettingsStore& store, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_choice(ws, store)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("defaultPathDialog"));
    setWindowTitle(to_qstring(kDefaultPathTitle));
    setModal(true);
    m_folder = framed_folder(path_to_qstring(m_choice.folder()), this);
    m_folder->setObjectName(QStringLiteral("defaultPathLabel"));
    auto* browse = browse_button(this);
    browse->setObjectName(QStringLiteral("defaultPathButton"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(to_qstring(kDefaultPathCaption), this));
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, [this] {
        if (m_choice.browse(m_prompter)) {
            const QString folder = path_to_qstring(m_choice.folder());
            m_folder->setText(folder);
            m_folder->setToolTip(folder);
        }
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kyn::ui
