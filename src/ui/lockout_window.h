#pragma once
// The global lockout window (`lo_editor`, "Global L/O Frequencies:"): the scanner's list
// of frequencies its searches skip, read from the scanner, added to, ticked for removal
// and written back. Each exchange connects on its own; closing leaves program mode.
#include "scanner/lockout_session.h"
#include "ui/scanner_environment.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kyn::ui {

class ScannerTask;

class LockoutWindow : public QDialog {
    Q_OBJECT
public:
    /// Escape and the window's close button end what runs before the window goes.
    void reject() override;
    LockoutWindow(ScannerEnvironment env, QWidget* parent = nullptr);
    ~LockoutWindow() override;

    const scanner::LockoutList& list() const { return m_list; }
    bool busy() const;
    /// How many lists read to their end (the window beeps for each).
    int complete_reads() const { return m_complete_reads; }

    // The parts a test drives.
    QTreeWidget* table() const { return m_table; }
    QLineEdit* add_field() const { return m_add_field; }
    QPushButton* add_button() const { return m_add; }
    QPushButton* read_button() const { return m_read; }
    QPushButton* send_button() const { return m_send; }
    QPushButton* lock_button() const { return m_lock; }
    QPushButton* select_all_button() const { return m_select_all; }
    QPushButton* unselect_all_button() const { return m_unselect_all; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Exchange { Read, Lock, Send };

    void add();
    void show_list();
    void sync_ticks();
    void run(Exchange exchange);
    void finished(scanner::LockoutResult& result);
    void set_busy(bool busy);
    void request_close();

    ScannerEnvironment m_env;
    ScannerTask* m_task = nullptr;
    scanner::LockoutList m_list;
    bool m_connected = false; ///< an exchange found the scanner: closing leaves program mode
    bool m_closing = false;
    bool m_close_started = false;
    bool m_may_close = false;
    int m_complete_reads = 0;

    QTreeWidget* m_table = nullptr;
    QLineEdit* m_add_field = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_lock = nullptr;
    QPushButton* m_select_all = nullptr;
    QPushButton* m_unselect_all = nullptr;
};

} // namespace kyn::ui
