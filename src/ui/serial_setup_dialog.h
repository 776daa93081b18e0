#pragma once
// The RS232 setup window (`comsetup`, "RS232C setup:"): the port (com1..com8, "other:"
// for 9..19, a device path such as a USB cable's, or the simulated scanner), the line
// rate and the cautious timing; "AutoDetect Scanner" looks for the scanner on every port.
// "Ok" writes "com246.ini".
#include "core/interfaces.h"
#include "scanner/auto_detect.h"
#include "scanner/serial_settings.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kyn::ui {

class ScannerTask;

class SerialSetupDialog : public QDialog {
    Q_OBJECT
public:
    /// Escape and the window's close button end what runs before the window goes.
    void reject() override;
    static constexpr int kListedPorts = 8;

    /// Opens on `settings`; "Ok" writes `ini`; auto-detect writes "comdetect.txt" into
    /// `data_folder`.
    SerialSetupDialog(const scanner::SerialSettings& settings, std::filesystem::path ini,
        std::filesystem::path data_folder, Prompter& prompter, QWidget* parent = nullptr);
    ~SerialSetupDialog() override;

    /// The settings the window shows now (what "Ok" stores).
    scanner::SerialSettings chosen() const;

    /// Runs "AutoDetect Scanner" over these ports instead of ports 1..19 and the
    /// machine's devices.
    void set_detect_ports(std::vector<scanner::DetectPort> ports) { m_detect_ports = std::move(ports); }
    bool detecting() const;

    // The parts a test drives.
    QRadioButton* port_choice(int port) const { return m_ports.at(static_cast<std::size_t>(port - 1)); }
    QRadioButton* other_choice() const { return m_other; }
    QLineEdit* other_field() const { return m_other_field; }
    QRadioButton* device_choice() const { return m_device; }
    QComboBox* device_field() const { return m_device_field; }
    QRadioButton* simulated_choice() const { return m_simulated; }
    QListWidget* baud_list() const { return m_baud; }
    QCheckBox* cautious_box() const { return m_cautious; }
    QPushButton* ok_button() const { return m_ok; }
    QPushButton* cancel_button() const { return m_cancel; }
    QPushButton* detect_button() const { return m_detect; }
    QLabel* help_text() const { return m_help; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_settings(const scanner::SerialSettings& settings);
    void select_baud(int baud);
    void probe();
    void ok();
    void auto_detect();
    void detected(scanner::DetectResult& result);
    std::vector<scanner::DetectPort> detect_ports() const;

    scanner::SerialSettings m_settings;
    std::filesystem::path m_ini;
    std::filesystem::path m_data_folder;
    Prompter& m_prompter;
    ScannerTask* m_task = nullptr;
    std::vector<scanner::DetectPort> m_detect_ports;

    QButtonGroup* m_choices = nullptr;
    std::array<QRadioButton*, kListedPorts> m_ports {};
    QRadioButton* m_other = nullptr;
    QLineEdit* m_other_field = nullptr;
    QRadioButton* m_device = nullptr;
    QComboBox* m_device_field = nullptr;
    QRadioButton* m_simulated = nullptr;
    QListWidget* m_baud = nullptr;
    QCheckBox* m_cautious = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_detect = nullptr;
    QLabel* m_help = nullptr;
};

} // namespace kyn::ui
