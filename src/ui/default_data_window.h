#pragma once
// "Default data per channel:": the switches and values a new channel or talk group
// takes. "OK" hands them back; the file is written when the application closes.
#include "editor/default_data.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;

namespace kyn::ui {

class DefaultDataWindow : public QDialog {
    Q_OBJECT
public:
    /// `trunked` shows the talk-group items, otherwise the channel items.
    DefaultDataWindow(const DefaultData& data, bool trunked, QWidget* parent = nullptr);

    /// The switches and values as the window holds them.
    DefaultData data() const;

private:
    DefaultData m_start;
    std::array<QCheckBox*, kDefaultItems> m_switches {};
    std::array<QComboBox*, kDefaultItems> m_values {};
};

} // namespace kyn::ui
