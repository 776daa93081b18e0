#pragma once
// The start page of the work area: a white-to-pale-blue background with the hints a new
// user needs.
#include <QStringList>
#include <QWidget>

namespace kyn::ui {

class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    /// The seven lines, in order.
    static QStringList lines();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kyn::ui
