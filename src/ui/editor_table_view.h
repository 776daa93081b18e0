#pragma once
// The table of the system editor. Keys and double clicks go to the window first, which
// passes them to the channel entry rules; what the window leaves goes to the table's own
// handling (moving the cursor, selecting).
#include <QItemSelection>
#include <QTableView>

#include <functional>

namespace kyn::ui {

class EditorTableView : public QTableView {
    Q_OBJECT
public:
    explicit EditorTableView(QWidget* parent = nullptr);

    /// True when the window handled the key.
    std::function<bool(QKeyEvent*)> key_handler;
    std::function<void(const QModelIndex&)> double_click_handler;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// The selection as it was when a mouse button last came up.
    QItemSelection m_before_release;
};

} // namespace kyn::ui
