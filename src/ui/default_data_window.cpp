/*
 * Builds a modal dialog with one check box and one drop-down per default item, fills them from the
 * given DefaultData, and reads them back through data(). Items from AlertLevel on list Auto and
 * the levels 1 to 15; the others list Off and On. The index in the list is the stored value. Only
 * the items of the requested kind are made visible, yet every item gets its widgets, so data()
 * reads all of them.
 */
#include "editor/default_data.h"

#include "ui/default_data_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyn::ui {

DefaultDataWindow::DefaultDataWindow(const DefaultData& data, bool trunked, QWidget* parent)
    : QDialog(parent)
    , m_start(data)
{
    setObjectName(QStringLiteral("defaultDataWindow"));
    setWindowTitle(QStringLiteral("Default data per channel:"));
    setModal(true);
    static constexpr std::array<const char*, kDefaultItems> labels { "LockOut:", "Tone LockOut:",
        "Attenuator:", "Alert:", "Lockout:", "Alert:", "Alert Level:", "Alert Level:" };
    auto* grid = new QGridLayout;
    for (int i = 0; i < kDefaultItems; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto* box = new QCheckBox(QString::fromLatin1(labels[k]), this);
        box->setObjectName(QStringLiteral("defaultSwitch%1").arg(i));
        box->setChecked(data.on[k]);
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("defaultValue%1").arg(i));
        if (i >= static_cast<int>(DefaultItem::AlertLevel)) {
            list->addItem(QStringLiteral("Auto"));
            for (int level = 1; level <= 15; ++level)
                list->addItem(QString::number(level));
        } else {
            list->addItems({ QStringLiteral("Off"), QStringLiteral("On") });
        }
        // A stored value outside the list, such as 2 for an Off/On item, leaves no entry chosen
        // (index -1), and data() then keeps the stored value.
        if (data.value[k] >= 0 && data.value[k] < list->count())
            list->setCurrentIndex(data.value[k]);
        else
            list->setCurrentIndex(-1);
        // Conventional and race tables take items 0..3, trunked tables 4 and 5; the
        // alert levels are not offered in this edition.
        const bool shown = trunked ? (i == 4 || i == 5) : i <= 3;
        box->setVisible(shown);
        list->setVisible(shown);
        // Hidden items keep their grid rows, so row i always holds item i whether it is shown or
        // not.
        grid->addWidget(box, i, 0);
        grid->addWidget(list, i, 1);
        m_switches[k] = box;
        m_values[k] = list;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

DefaultData DefaultDataWindow::data() const
{
    // Starting from the stored copy keeps each value that the loop below leaves alone.
    DefaultData out = m_start;
    for (std::size_t k = 0; k < out.on.size(); ++k) {
        out.on[k] = m_switches[k]->isChecked();
        // A value that named no list entry stays as it was stored.
        if (m_values[k]->currentIndex() >= 0)
            out.value[k] = m_values[k]->currentIndex();
    }
    return out;
}

} // namespace kyn::ui
