#pragma once
// The profile creator window ("Profile Creator:"): a folder tree whose roots are the
// "drives" (the user's home, the file system's root and the mounted volumes), the
// "System Files:" list of the chosen folder and the "Profile Created:" list, each with
// its count. Files go from one list to the other by Add, Import All, a double click or
// drag and drop. What the buttons do is the domain's ProfileCreator.
#include "browser/profile_creator.h"
#include "core/interfaces.h"

#include <QDialog>
#include <QListWidget>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace kyn::ui {

/// The "System Files:" list: its drag carries the full paths of the chosen files.
class SystemFilesList : public QTreeWidget {
    Q_OBJECT
public:
    explicit SystemFilesList(QWidget* parent = nullptr);
    /// The folder the shown names are in.
    QString folder;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};

/// The "Profile Created:" list: takes system files dropped from the "System Files:"
/// list or from a file manager.
class ProfileEntriesList : public QListWidget {
    Q_OBJECT
public:
    explicit ProfileEntriesList(QWidget* parent = nullptr);
    /// Called with the full paths of the ".mem" files of a drop.
    std::function<void(const std::vector<std::string>&)> on_drop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

/// The drag format of the "System Files:" list: full paths, one a line.
inline constexpr const char* kSystemFilesMime = "application/x-kyn230e-system-files";

/// The ".mem" paths a drop carries: the list's own format, else local file addresses.
std::vector<std::string> dropped_system_files(const QMimeData* mime);

class ProfileCreatorWindow : public QDialog {
    Q_OBJECT
public:
    ProfileCreatorWindow(
        Prompter& prompter, const std::filesystem::path& user_data_folder, QWidget* parent = nullptr);

    ProfileCreator& creator() { return m_creator; }
    QTreeWidget* folder_tree() const { return m_folders; }
    SystemFilesList* files_list() const { return m_files; }
    ProfileEntriesList* profile_list() const { return m_entries; }
    QLabel* files_count() const { return m_files_count; }
    QLabel* profile_count() const { return m_entries_count; }

    /// Shows a folder: its node is selected in the folder tree (the tree opens down to
    /// it) and its files fill the "System Files:" list.
    void choose_folder(const QString& path);

    /// The Close button, the close box and Escape: "Save New Profile?" first.
    void reject() override;

private:
    void build_drives();
    QTreeWidgetItem* add_folder_item(QTreeWidgetItem* parent, const QString& path, const QString& text);
    void fill_children(QTreeWidgetItem* item);
    void folder_chosen(QTreeWidgetItem* item);
    void show_files();
    void show_entries();
    std::vector<std::string> chosen_files() const;

    ProfileCreator m_creator;
    QTreeWidget* m_folders = nullptr;
    SystemFilesList* m_files = nullptr;
    ProfileEntriesList* m_entries = nullptr;
    QLabel* m_files_count = nullptr;
    QLabel* m_entries_count = nullptr;
};

} // namespace kyn::ui
