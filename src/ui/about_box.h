#pragma once
// The About box: the edition line, an empty line and the maker's notice. "Ok" fades the
// window out: every 100 ms its opacity falls by 5 % of full, and it closes at 0.
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace kyn::ui {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    static QString text();
    /// Opacity in percent while fading.
    int opacity_percent() const { return m_opacity; }
    QPushButton* ok_button() const { return m_ok; }

private:
    void fade_step();

    QPushButton* m_ok = nullptr;
    QTimer m_fade;
    int m_opacity = 100;
};

} // namespace kyn::ui
