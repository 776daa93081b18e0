#pragma once
// The group tabs of the system editor: one tab per group in use, laid out in rows of a
// given number of tabs (10, or fewer with "Auto Adjust tabs per row"), drawn with the
// style's own tab shapes.
#include <QString>
#include <QStyleOptionTab>
#include <QWidget>

#include <vector>

namespace kyn::ui {

class EditorTabStrip : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        int group = 0;
        QString caption;
    };

    explicit EditorTabStrip(QWidget* parent = nullptr);

    /// Replaces the tabs; the current group stays current when it still has a tab.
    void set_tabs(std::vector<Tab> tabs, int per_row);
    void set_caption(int group, const QString& caption);
    void set_current_group(int group);
    int current_group() const { return m_current; }

    int count() const { return static_cast<int>(m_tabs.size()); }
    int rows() const;
    int per_row() const { return m_per_row; }
    const Tab& tab(int i) const { return m_tabs.at(static_cast<std::size_t>(i)); }
    /// Where tab i is drawn; an empty rectangle for a group without a tab.
    QRect tab_rect(int i) const;
    QRect group_rect(int group) const;
    /// The caption of tab i as drawn: cut with "…" where the tab is too narrow for it.
    QString shown_caption(int i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// A left click on a tab other than the current one.
    void groupClicked(int group);
    /// A right click on a tab.
    void groupMenuRequested(int group, const QPoint& global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int tab_height() const;
    QStyleOptionTab tab_option(int i) const;
    int tab_at(const QPoint& pos) const;

    std::vector<Tab> m_tabs;
    int m_per_row = 10;
    int m_current = 0;
    int m_hover = -1;
};

} // namespace kyn::ui
