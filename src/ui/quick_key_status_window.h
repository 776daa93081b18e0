#pragma once
// "System Quickkeys ": which system quick keys are on, one box per key, with its own read
// from and send to the scanner. "Ok" stores the boxes as the application's status
// string; a read from the scanner stores the scanner's status at once.
#include "scanner/quick_key_session.h"
#include "ui/scanner_environment.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kyn::ui {

class ScannerTask;

class QuickKeyStatusWindow : public QDialog {
    Q_OBJECT
public:
    /// Escape and the window's close button end what runs before the window goes.
    void reject() override;
    static constexpr int kListDelayMs = 500;

    explicit QuickKeyStatusWindow(ScannerEnvironment env, QWidget* parent = nullptr);
    ~QuickKeyStatusWindow() override;

    const SystemQuickKeyBoxes& boxes() const { return m_boxes; }
    bool busy() const;
    /// What moving the pointer over the box of `key` does.
    void hover(int key);

    // The parts a test drives.
    QCheckBox* box(int key) const { return m_boxes_shown.at(static_cast<std::size_t>(key)); }
    QLabel* hover_caption() const { return m_hover_caption; }
    QListWidget* systems_list() const { return m_systems; }
    QPushButton* on_button() const { return m_on; }
    QPushButton* off_button() const { return m_off; }
    QPushButton* auto_enable_button() const { return m_auto; }
    QPushButton* ok_button() const { return m_ok; }
    QPushButton* cancel_button() const { return m_cancel; }
    QPushButton* read_button() const { return m_read; }
    QPushButton* send_button() const { return m_send; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_boxes();
    void read_boxes();
    void set_busy(bool busy);
    void read_from_scanner();
    void send_to_scanner();
    void finished(scanner::QuickKeyStatusResult& result, bool read);

    ScannerEnvironment m_env;
    SystemQuickKeyBoxes m_boxes;
    ScannerTask* m_task = nullptr;
    int m_hovered = -1;
    QTimer m_list_timer;

    std::array<QCheckBox*, kKeypadKeys> m_boxes_shown {};
    QLabel* m_hover_caption = nullptr;
    QListWidget* m_systems = nullptr;
    QPushButton* m_on = nullptr;
    QPushButton* m_off = nullptr;
    QPushButton* m_auto = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_send = nullptr;
};

} // namespace kyn::ui
