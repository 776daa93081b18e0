#pragma once
// "Edit Memory Data" and "Edit Groups": copy, move or swap one channel line or one group
// with another. The lists come from the editor and the change is the editor's, one
// undoable step per "Apply".
#include "editor/memory_moves.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kyn::ui {

class MemoryEditWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Channels, Groups };
    MemoryEditWindow(Mode mode, QWidget* parent = nullptr);

    /// The channel list for "Current Group" (false) or "All Groups" (true).
    std::function<std::vector<ChannelChoice>(bool all_groups)> channel_list;
    std::function<std::vector<GroupChoice>()> group_list;
    std::function<void(const ChannelChoice&, const ChannelChoice&, MemoryOp)> on_channels;
    std::function<void(int from, int to, MemoryOp, bool with_name)> on_groups;

    /// Fills both lists again, keeping their positions.
    void fill();

    QListWidget* from_list() const { return m_from; }
    QListWidget* to_list() const { return m_to; }
    QPushButton* apply_button() const { return m_apply; }
    QRadioButton* operation(MemoryOp op) const;
    QRadioButton* all_groups() const { return m_all; }
    QCheckBox* include_name() const { return m_with_name; }

private:
    void apply();
    void chosen();

    Mode m_mode;
    QListWidget* m_from = nullptr;
    QListWidget* m_to = nullptr;
    QRadioButton* m_copy = nullptr;
    QRadioButton* m_move = nullptr;
    QRadioButton* m_swap = nullptr;
    QRadioButton* m_current = nullptr;
    QRadioButton* m_all = nullptr;
    QCheckBox* m_with_name = nullptr;
    QPushButton* m_apply = nullptr;
    std::vector<ChannelChoice> m_channels;
    std::vector<GroupChoice> m_groups;
};

} // namespace kyn::ui
