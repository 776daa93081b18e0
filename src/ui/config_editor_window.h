#pragma once
// The configuration editor (`form_closecall246`, "Close Call Settings:"): the scanner's
// global settings on four tabs, read from the scanner, sent to it, and kept in ".cg2"
// settings files. It fills the main window's work area. Each exchange opens the port
// itself and runs on a worker thread; the controls show one `ScannerConfig`, which also
// keeps what no control shows (the hidden bands and ticks, the weather settings).
#include "scanner/scanner_settings_session.h"
#include "ui/scanner_environment.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace kyn::ui {

class ScannerTask;

class ConfigEditorWindow : public QWidget {
    Q_OBJECT
public:
    /// What each exchange works with, asked afresh (the serial settings may have changed).
    using EnvironmentSource = std::function<ScannerEnvironment()>;

    explicit ConfigEditorWindow(EnvironmentSource environment, QWidget* parent = nullptr);
    ~ConfigEditorWindow() override;

    /// The settings as the controls show them.
    scanner::ScannerConfig config() const;
    void show_config(const scanner::ScannerConfig& config);

    void read_from_scanner();
    void send_to_scanner();
    void open_settings_file();
    void save_settings_file();
    /// Ends the running exchange before its next command (it leaves program mode).
    void cancel();
    bool busy() const;

    // The parts a test drives.
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* read_button() const { return m_read; }
    QPushButton* send_button() const { return m_send; }
    QPushButton* open_button() const { return m_open; }
    QPushButton* save_button() const { return m_save; }
    QPushButton* cancel_button() const { return m_cancel; }
    QPushButton* all_on_button() const { return m_all_on; }
    QProgressBar* progress_bar() const { return m_progress; }
    QLabel* result_label() const { return m_result; }
    QLineEdit* model_field() const { return m_model; }
    QLineEdit* firmware_field() const { return m_firmware; }
    QLabel* att_heading() const { return m_att_heading; }
    QLabel* dskip_heading() const { return m_dskip_heading; }

    struct RangeRow {
        QCheckBox* enabled = nullptr;
        QLineEdit* start = nullptr;
        QLineEdit* end = nullptr;
        QLineEdit* tag = nullptr;
        QComboBox* mode = nullptr;
        QComboBox* step = nullptr;
        QCheckBox* att = nullptr;
        QCheckBox* data_skip = nullptr;
        QComboBox* delay = nullptr;
    };
    /// Custom search row 1..10.
    const RangeRow& range_row(int row) const { return m_rows.at(static_cast<std::size_t>(row - 1)); }

Q_SIGNALS:
    /// An exchange with the scanner began or ended.
    void sessionActive(bool active);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* build_close_call_tab();
    QWidget* build_search_ranges_tab();
    QWidget* build_scanner_tab();
    QWidget* build_search_tab();
    void run(bool sending);
    void finished(scanner::ScannerSettingsResult& result, bool sending);
    void set_busy(bool busy);
    /// The folder the file dialogs open in.
    std::string files_folder() const;

    EnvironmentSource m_environment;
    ScannerTask* m_task = nullptr;
    /// What the controls show, with the values no control shows.
    scanner::ScannerConfig m_config;

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_all_on = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_result = nullptr;

    // Close Call
    QComboBox* m_cc_mode = nullptr;
    QCheckBox* m_cc_override = nullptr;
    QComboBox* m_cc_alert = nullptr;
    std::array<QCheckBox*, scanner::kVisibleBands> m_bands {};
    // Custom search
    std::array<RangeRow, scanner::kSearchRanges> m_rows {};
    QLabel* m_att_heading = nullptr;
    QLabel* m_dskip_heading = nullptr;
    // Scanner
    std::array<QLineEdit*, 2> m_message {};
    QLineEdit* m_model = nullptr;
    QLineEdit* m_firmware = nullptr;
    QComboBox* m_backlight = nullptr;
    QComboBox* m_contrast = nullptr;
    QComboBox* m_priority = nullptr;
    QCheckBox* m_battery = nullptr;
    QCheckBox* m_key_beep = nullptr;
    // Search
    QComboBox* m_search_step = nullptr;
    QComboBox* m_search_mode = nullptr;
    QCheckBox* m_search_att = nullptr;
    QComboBox* m_search_delay = nullptr;
    QCheckBox* m_search_data_skip = nullptr;
    QCheckBox* m_sub_tone = nullptr;
    QLineEdit* m_max_auto_store = nullptr;
};

} // namespace kyn::ui
