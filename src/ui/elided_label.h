#pragma once
// A one-line label for text that may be longer than the room a small window leaves it: a
// folder path, a status hint, a format hint. It asks for the width of a few characters
// only and draws its text cut with "…" where it does not fit; text() and the tooltip keep
// the whole text.
#include <QLabel>
#include <QString>

namespace kyn::ui {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    /// Sets the text and the tooltip that shows it whole.
    void set_full_text(const QString& text);
    /// The text as drawn at the present width.
    QString shown_text() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
};

} // namespace kyn::ui
