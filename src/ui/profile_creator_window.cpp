// The domain first: its names must be declared before Qt's keyword macros exist.
#include "browser/profile_creator.h"
#include "core/system_file.h"

#include "ui/named_button.h"
#include "ui/profile_creator_window.h"
#include "ui/qt_text.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QStorageInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace kyn::ui {

namespace {

// kPathRole keeps each folder node's full path apart from its shown text, since drive nodes show
// "Home (...)" or a volume name. kFilledRole marks a node whose subfolders are already listed, so
// fill_children lists each folder only once.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

// Mounted volumes a user keeps files on: removable media and other mounts, not the
// kernel's own file systems.
bool user_volume(const QStorageInfo& volume)
{
    // Volumes that are not mounted or not ready are dropped before their root path is looked at.
    if (!volume.isValid() || !volume.isReady())
        return false;
    // Only roots under /media/, /mnt/ or /run/media/ count. For example, /run/media/user/stick
    // passes, while /proc or /sys do not.
    const QString root = volume.rootPath();
    return root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/"))
        || root.startsWith(QLatin1String("/run/media/"));
}

QLabel* caption(const QString& text, QWidget* parent)
{
    // The font is copied from the label, made bold and set back, because QLabel::font returns a
    // copy.
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A list with its caption and count above it and its buttons below.
QVBoxLayout* list_column(
    QLabel* title, QLabel* count, QWidget* list, std::initializer_list<QPushButton*> buttons)
{
    // The stretch pushes title and count to the left. The list gets stretch factor 1, so it takes
    // the column's spare height. The returned layout has no parent until the caller adds it to
    // one.
    auto* head = new QHBoxLayout;
    head->addWidget(title);
    head->addWidget(count);
    head->addStretch();
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addStretch();
    auto* column = new QVBoxLayout;
    column->addLayout(head);
    column->addWidget(list, 1);
    column->addLayout(row);
    return column;
}

} // namespace

// --- the two lists --------------------------------------------------------------------

SystemFilesList::SystemFilesList(QWidget* parent)
    : QTreeWidget(parent)
{
    // The object names let the widgets be found with findChild.
    setObjectName(QStringLiteral("systemFiles"));
    setColumnCount(2);
    setHeaderLabels({ QStringLiteral("Name"), QString() });
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // "Name" takes nearly the whole width; the second column stays empty.
    header()->setStretchLastSection(false);
    // Stretching of the last section is turned off so that column 0 takes the free width and
    // column 1 stays at a fixed 12 pixels.
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    header()->resizeSection(1, 12);
}

QStringList SystemFilesList::mimeTypes() const
{
    // Only the list's own format is offered, and dropped_system_files reads that format first.
    return { QString::fromLatin1(kSystemFilesMime) };
}

QMimeData* SystemFilesList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // In the list's order, whatever order the files were picked in.
    QList<int> rows;
    // Rows are collected as top-level indices with duplicates skipped, then sorted. Picking rows
    // 5, 2 and 3 drags the paths of rows 2, 3 and 5.
    for (QTreeWidgetItem* item : items)
        if (!rows.contains(indexOfTopLevelItem(item)))
            rows << indexOfTopLevelItem(item);
    std::sort(rows.begin(), rows.end());
    QStringList paths;
    for (const int row : rows)
        paths << QDir(folder).filePath(topLevelItem(row)->text(0));
    auto* mime = new QMimeData;
    // The paths are joined with '\n' and encoded with QFile::encodeName; dropped_system_files
    // splits them on '\n' again.
    mime->setData(QString::fromLatin1(kSystemFilesMime), QFile::encodeName(paths.join(QLatin1Char('\n'))));
    return mime;
}

ProfileEntriesList::ProfileEntriesList(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("profileCreated"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    // Both the widget and its viewport must accept drops, because the events arrive at the
    // viewport. With DropOnly, items cannot be dragged out or reordered.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

std::vector<std::string> dropped_system_files(const QMimeData* mime)
{
    std::vector<std::string> paths;
    // A null mime data gives an empty list, and the drag is then ignored.
    if (!mime)
        return paths;
    // Paths in the list's own format are taken as they are, without an extension check, and only
    // empty lines are skipped. For example, "a/x.mem\n\nb/y.mem" gives two paths.
    if (mime->hasFormat(QString::fromLatin1(kSystemFilesMime))) {
        const QByteArray data = mime->data(QString::fromLatin1(kSystemFilesMime));
        for (const QByteArray& line : data.split('\n'))
            if (!line.isEmpty())
                paths.push_back(line.toStdString());
        return paths;
    }
    // File manager drops come as URLs. Only local files with a ".mem" extension are kept, checked
    // by has_mem_extension.
    for (const QUrl& url : mime->urls()) {
        const std::string path = path_from_qstring(url.toLocalFile());
        if (url.isLocalFile() && has_mem_extension(path))
            paths.push_back(path);
    }
    return paths;
}

void ProfileEntriesList::dragEnterEvent(QDragEnterEvent* event)
{
    // Enter uses the same test as move. If the enter event is ignored, Qt sends no later move or
    // drop events to this widget.
    dragMoveEvent(event);
}

void ProfileEntriesList::dragMoveEvent(QDragMoveEvent* event)
{
    // A drag without usable paths is ignored, so the cursor shows that it cannot be dropped here.
    if (dropped_system_files(event->mimeData()).empty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void ProfileEntriesList::dropEvent(QDropEvent* event)
{
    // The paths are parsed again from the drop itself. A drop with none is ignored and on_drop is
    // not called.
    const auto paths = dropped_system_files(event->mimeData());
    if (paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // on_drop may be unset; the drop is still accepted then.
    if (on_drop)
        on_drop(paths);
}

// --- the window -----------------------------------------------------------------------

ProfileCreatorWindow::ProfileCreatorWindow(
    Prompter& prompter, const std::filesystem::path& user_data_folder, QWidget* parent)
    : QDialog(parent)
    , m_creator(prompter, user_data_folder, user_data_folder.string())
{
    setObjectName(QStringLiteral("profileCreator"));
    setWindowTitle(QStringLiteral("Profile Creator:"));
    // The dialog is modal: while it is open, input to the other windows is blocked.
    setModal(true);

    auto* heading = caption(QStringLiteral("Combine system files into a profile:"), this);
    heading->setObjectName(QStringLiteral("heading"));
    auto* hint = new QLabel(QStringLiteral("Use Mouse 'Drag and Drop' to build a new profile."), this);
    hint->setObjectName(QStringLiteral("hint"));

    m_folders = new QTreeWidget(this);
    m_folders->setObjectName(QStringLiteral("folderTree"));
    m_folders->setHeaderHidden(true);
    m_folders->setMinimumWidth(220);

    m_files = new SystemFilesList(this);
    m_files_count = new QLabel(this);
    m_files_count->setObjectName(QStringLiteral("systemFilesCount"));
    auto* add = named_button(QStringLiteral("Add"), "addButton", this);
    // The button text shows kCreatedProfileEntries as the largest number of files Import All
    // takes.
    auto* import_all = named_button(
        QStringLiteral("Import All (max.%1)").arg(kCreatedProfileEntries), "importAllButton", this);

    m_entries = new ProfileEntriesList(this);
    m_entries_count = new QLabel(this);
    m_entries_count->setObjectName(QStringLiteral("profileCreatedCount"));
    auto* remove = named_button(QStringLiteral("Remove Selected files"), "removeButton", this);
    auto* clear_all = named_button(QStringLiteral("Clear All"), "clearAllButton", this);
    auto* clean_up = named_button(QStringLiteral("Clean Up"), "cleanUpButton", this);
    clean_up->setToolTip(QStringLiteral("Verify And Remove Files from profile that do not exist anymore"));
    auto* open_existing = named_button(QStringLiteral("Open Existing Profile"), "openExistingButton", this);
    auto* save = named_button(QStringLiteral("Save Profile"), "saveButton", this);
    auto* close = named_button(QStringLiteral("Close"), "closeButton", this);

    auto* lists = new QHBoxLayout;
    // Stretch factors 2, 2 and 3 share the width among the folder tree, the files list and the
    // profile list.
    lists->addWidget(m_folders, 2);
    lists->addLayout(list_column(caption(QStringLiteral("System Files:"), this), m_files_count, m_files,
                         { add, import_all }),
        2);
    lists->addLayout(list_column(caption(QStringLiteral("Profile Created:"), this), m_entries_count,
                         m_entries, { remove, clear_all, clean_up }),
        3);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(open_existing);
    bottom->addWidget(save);
    bottom->addStretch();
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(hint);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    resize(960, 560);

    // Subfolders are listed only when a node is first expanded, so the tree is never read in full.
    connect(m_folders, &QTreeWidget::itemExpanded, this, &ProfileCreatorWindow::fill_children);
    // A change of the current node hands that folder to the creator and refills the "System
    // Files:" list.
    connect(m_folders, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item) { folder_chosen(item); });
    connect(m_files, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Column 0 holds only the file name, not a full path; the creator is given that name.
        m_creator.add({ path_from_qstring(item->text(0)) });
        show_entries();
    });
    connect(m_entries, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row index matches the creator's entry index, because show_entries fills the list in
        // the order of entries().
        m_creator.remove({ m_entries->row(item) });
        show_entries();
    });
    m_entries->on_drop = [this](const std::vector<std::string>& paths) {
        // The list is redrawn only when drop returns true.
        if (m_creator.drop(paths))
            show_entries();
    };
    // Each of these buttons changes the "Profile Created:" list.
    const auto changes_entries = [this](QPushButton* button, std::function<void()> change) {
        // Each click runs its change and then show_entries, so the list and its count follow the
        // creator's state.
        connect(button, &QPushButton::clicked, this, [this, change] {
            change();
            show_entries();
        });
    };
    changes_entries(add, [this] { m_creator.add(chosen_files()); });
    changes_entries(import_all, [this] { m_creator.import_all(); });
    changes_entries(remove, [this] {
        // Rows come in the order of selectedItems, which need not be sorted.
        std::vector<int> rows;
        for (const QListWidgetItem* item : m_entries->selectedItems())
            rows.push_back(m_entries->row(item));
        m_creator.remove(rows);
    });
    changes_entries(clear_all, [this] { m_creator.clear_all(); });
    changes_entries(clean_up, [this] { m_creator.clean_up(); });
    changes_entries(open_existing, [this] { m_creator.open_existing(); });
    // Save does not change the list, so it is not redrawn.
    connect(save, &QPushButton::clicked, this, [this] { m_creator.save(); });
    // Close goes through the reject override, the same path as the close box and Escape.
    connect(close, &QPushButton::clicked, this, &ProfileCreatorWindow::reject);

    // The drives must exist before choose_folder can match a root. choose_folder then fills the
    // files list, and show_entries draws the entries the creator starts with.
    build_drives();
    choose_folder(path_to_qstring(user_data_folder.string()));
    show_entries();
}

void ProfileCreatorWindow::build_drives()
{
    // Home and the root always come first. A volume is added only when its root path is not
    // already listed.
    QStringList roots { QDir::homePath(), QDir::rootPath() };
    QStringList texts { QStringLiteral("Home (%1)").arg(QDir::homePath()), QDir::rootPath() };
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!user_volume(volume) || roots.contains(volume.rootPath()))
            continue;
        roots << volume.rootPath();
        texts << volume.displayName();
    }
    // roots and texts grow in step, so index i pairs a path with its text. cleanPath drops
    // trailing slashes, for example "/mnt/usb/" becomes "/mnt/usb", while "/" stays "/".
    for (qsizetype i = 0; i < roots.size(); ++i)
        add_folder_item(nullptr, QDir::cleanPath(roots[i]), texts[i]);
}

QTreeWidgetItem* ProfileCreatorWindow::add_folder_item(
    QTreeWidgetItem* parent, const QString& path, const QString& text)
{
    // A null parent makes the item a drive, a top-level node of the tree.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_folders);
    item->setText(0, text);
    item->setData(0, kPathRole, path);
    // The expand arrow is shown before any children are known, so the user can expand the node and
    // fill_children can list it.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void ProfileCreatorWindow::fill_children(QTreeWidgetItem* item)
{
    if (!item || item->data(0, kFilledRole).toBool())
        return;
    // The flag is set before listing, so a node expanded again (choose_folder expands nodes too)
    // gets no duplicate children.
    item->setData(0, kFilledRole, true);
    const QDir dir(item->data(0, kPathRole).toString());
    // The list holds subfolders only, sorted by name with case ignored. Hidden folders are left
    // out because QDir::Hidden is not asked for.
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        add_folder_item(item, dir.filePath(name), name);
    // An empty or unreadable folder loses its arrow once it has been expanded.
    if (names.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void ProfileCreatorWindow::choose_folder(const QString& path)
{
    // Relative paths are resolved against the current directory, and "..", "." and doubled slashes
    // are removed before matching.
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    // The drive that holds the folder: the one with the longest matching path.
    QTreeWidgetItem* item = nullptr;
    qsizetype matched = -1;
    for (int i = 0; i < m_folders->topLevelItemCount(); ++i) {
        QTreeWidgetItem* drive = m_folders->topLevelItem(i);
        const QString root = drive->data(0, kPathRole).toString();
        // A '/' is added to the root unless it already ends in one, so "/home/ann2" does not fall
        // under "/home/ann". For /home/ann/data, the drive /home/ann (length 9) beats / (length
        // 1).
        const bool inside = target == root
            || target.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (inside && root.size() > matched) {
            item = drive;
            matched = root.size();
        }
    }
    // When no drive holds the path, the selection and the files list stay as they were.
    if (!item)
        return;
    // The remainder after the drive's path is split into folder names. For example,
    // "/home/ann/data/x" under "/home/ann" gives "data" and "x". A target equal to the root gives
    // no parts, and the drive itself is chosen.
    const QStringList parts
        = target.mid(item->data(0, kPathRole).toString().size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        fill_children(item);
        // Expanding emits itemExpanded, which calls fill_children again; the kFilledRole check
        // makes that call return at once.
        item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < item->childCount() && !next; ++c)
            if (item->child(c)->text(0) == part)
                next = item->child(c);
        // A hidden folder is not listed: it still gets its node on the way.
        if (!next)
            next = add_folder_item(item, QDir(item->data(0, kPathRole).toString()).filePath(part), part);
        item = next;
    }
    m_folders->scrollToItem(item);
    // setCurrentItem emits currentItemChanged only when the item changes, so an item that is
    // already current is passed to folder_chosen directly to still refresh the files.
    if (m_folders->currentItem() == item)
        folder_chosen(item);
    else
        m_folders->setCurrentItem(item); // lists the folder's files
}

void ProfileCreatorWindow::folder_chosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The creator gets the path stored in kPathRole, not the shown text.
    m_creator.set_folder(path_from_qstring(item->data(0, kPathRole).toString()));
    show_files();
}

void ProfileCreatorWindow::show_files()
{
    m_files->clear();
    // The folder is set along with the names, so later drags join the names with the folder they
    // came from.
    m_files->folder = path_to_qstring(m_creator.folder().string());
    for (const std::string& name : m_creator.files())
        new QTreeWidgetItem(m_files, { path_to_qstring(name) });
    m_files_count->setText(QString::number(m_creator.files().size()));
}

void ProfileCreatorWindow::show_entries()
{
    // The list is rebuilt in full each time, which keeps row numbers equal to the creator's entry
    // indices.
    m_entries->clear();
    for (const std::string& entry : m_creator.entries())
        m_entries->addItem(path_to_qstring(entry));
    m_entries_count->setText(QString::number(m_creator.entries().size()));
}

std::vector<std::string> ProfileCreatorWindow::chosen_files() const
{
    std::vector<std::string> names;
    // Top-level items are walked in list order rather than through selectedItems, so the names
    // come in display order whatever order they were picked in.
    for (int i = 0; i < m_files->topLevelItemCount(); ++i)
        if (m_files->topLevelItem(i)->isSelected())
            names.push_back(path_from_qstring(m_files->topLevelItem(i)->text(0)));
    return names;
}

void ProfileCreatorWindow::reject()
{
    // m_creator.close decides; when it returns false, the dialog stays open.
    if (m_creator.close())
        QDialog::reject();
}

} // namespace kyn::ui
