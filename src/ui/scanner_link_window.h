#pragma once
// The scanner link window (`com396`): connects to the scanner when it opens, shows the
// systems stored in it, reads all or some of them into the open systems ("Read Data")
// or sends open systems to it ("Send Data"), and deletes systems from it. Every exchange
// runs on the window's scanner task; the window stays responsive, and closing it cancels
// what runs and leaves program mode before it goes.
#include "scanner/connect_session.h"
#include "scanner/read_session.h"
#include "scanner/send_session.h"
#include "scanner/verify_send.h"
#include "ui/scanner_environment.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kyn::ui {

class ActivityLights;
class MemoryGauge;
class ScannerTask;

class ScannerLinkWindow : public QDialog {
    Q_OBJECT
public:
    /// Escape and the window's close button end what runs before the window goes.
    void reject() override;
    enum class Purpose { Read, Send };
    /// Not connected → connecting → connected → busy (reading, sending, deleting) →
    /// closed; Stopped when a read broke off: only closing is left.
    enum class State { NotConnected, Connecting, Connected, Busy, Stopped, Closing };

    /// "Read Data" shows the upper half only; "Send Data" the whole window without the
    /// "Read Data:" frame.
    ScannerLinkWindow(Purpose purpose, ScannerEnvironment env, QWidget* parent = nullptr);
    ~ScannerLinkWindow() override;

    /// Called on the window thread once a read has been made into open systems.
    std::function<void(const scanner::ReadApplied&)> on_read_applied;
    /// Asked before a read that replaces the open systems starts; false reads nothing.
    std::function<bool()> before_replacing;
    /// Called when a send ends, however it ended.
    std::function<void(const scanner::SendResult&)> on_send_finished;

    State state() const { return m_state; }
    Purpose purpose() const { return m_purpose; }
    const std::vector<scanner::ScannerSystem>& scanner_systems() const { return m_systems; }
    /// Connects (again): "Connect To Scanner".
    void connect_scanner();

    // The parts a test drives.
    QPushButton* connect_button() const { return m_connect; }
    QTreeWidget* scanner_list() const { return m_scanner_list; }
    QTreeWidget* upload_list() const { return m_upload_list; }
    QRadioButton* read_all_choice() const { return m_read_all; }
    QRadioButton* read_selected_choice() const { return m_read_selected; }
    QCheckBox* add_to_browser_box() const { return m_add_to_browser; }
    QPushButton* read_button() const { return m_read; }
    QRadioButton* send_all_choice() const { return m_send_all; }
    QRadioButton* send_selected_choice() const { return m_send_selected; }
    QCheckBox* clear_first_box() const { return m_clear_first; }
    QCheckBox* overwrite_box() const { return m_overwrite; }
    QCheckBox* send_status_box() const { return m_send_status; }
    QPushButton* send_button() const { return m_send; }
    QCheckBox* verify_box() const { return m_verify; }
    QPushButton* restore_button() const { return m_restore; }
    QCheckBox* no_backup_box() const { return m_no_backup; }
    QCheckBox* switch_off_box() const { return m_switch_off; }
    QPushButton* delete_all_button() const { return m_delete_all; }
    QPushButton* delete_button() const { return m_delete; }
    QLabel* status_line() const { return m_status; }
    QLabel* command_line() const { return m_command; }
    QProgressBar* progress_bar() const { return m_progress; }
    MemoryGauge* memory_gauge() const { return m_gauge; }
    ActivityLights* lights() const { return m_lights; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    QWidget* build_upper();
    QWidget* build_lower();
    void set_state(State state);
    void set_status(const QString& text);

    // lists
    void show_scanner_list();
    void show_upload_list();
    void tick_all(QTreeWidget* list, bool on);
    std::vector<int> ticked_positions() const;
    void sync_upload_ticks();
    void sort_upload(int column);

    // exchanges
    void connected(scanner::ConnectResult& result);
    void read_from_scanner();
    void read_finished(
        scanner::ReadResult& result, scanner::ReadMode mode, const std::vector<std::string>& log);
    void send_to_scanner();
    /// "Restore Backup...": a backup profile chosen and its systems sent.
    void restore_backup();
    /// Sends `snapshot` with the replace choice ticked: the trunked systems to erase
    /// asked about, the erase confirmed, the backup made (unless "No backup").
    void start_send(scanner::SendSnapshot snapshot, const std::string& quick_keys);
    void send_finished(scanner::CheckedSend& result, const std::vector<std::string>& log);
    /// Where a backup made now goes; "" when "No backup" is ticked.
    std::filesystem::path backup_folder() const;
    void delete_systems(bool all);
    void deleted(scanner::DeleteResult& result);

    // closing
    void request_close();
    /// Ends the link: after a read or send the close delay and "POF" when "Switch Scanner
    /// Off" is ticked; always program mode left and the port closed. Then the window goes.
    void finish(bool after_transfer);
    void write_log(const std::filesystem::path& file, const std::vector<std::string>& lines) const;

    Purpose m_purpose;
    ScannerEnvironment m_env;
    ScannerTask* m_task = nullptr;
    State m_state = State::NotConnected;
    bool m_port_opened = false; ///< a connect opened the port: closing leaves program mode
    bool m_finishing = false;
    bool m_may_close = false;
    bool m_auto_connect_done = false;
    bool m_sending = false;
    std::vector<scanner::ScannerSystem> m_systems;
    std::optional<scanner::UploadList> m_upload;

    QPushButton* m_connect = nullptr;
    QProgressBar* m_connect_progress = nullptr;
    QTreeWidget* m_scanner_list = nullptr;
    QPushButton* m_select_all = nullptr;
    QPushButton* m_unselect_all = nullptr;
    QPushButton* m_delete_all = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_status = nullptr;
    QGroupBox* m_read_frame = nullptr;
    QRadioButton* m_read_all = nullptr;
    QRadioButton* m_read_selected = nullptr;
    QCheckBox* m_add_to_browser = nullptr;
    QPushButton* m_read = nullptr;
    QWidget* m_lower = nullptr;
    QTreeWidget* m_upload_list = nullptr;
    QPushButton* m_upload_select_all = nullptr;
    QPushButton* m_upload_unselect_all = nullptr;
    QLabel* m_command = nullptr;
    QGroupBox* m_send_frame = nullptr;
    QRadioButton* m_send_all = nullptr;
    QRadioButton* m_send_selected = nullptr;
    QCheckBox* m_clear_first = nullptr;
    QCheckBox* m_overwrite = nullptr;
    QCheckBox* m_send_status = nullptr;
    QPushButton* m_send = nullptr;
    QCheckBox* m_verify = nullptr;
    QPushButton* m_restore = nullptr;
    QCheckBox* m_no_backup = nullptr;
    QCheckBox* m_switch_off = nullptr;
    QProgressBar* m_progress = nullptr;
    ActivityLights* m_lights = nullptr;
    MemoryGauge* m_gauge = nullptr;
};

} // namespace kyn::ui
