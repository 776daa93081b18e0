#pragma once
// Message boxes, questions and file choosers with Qt. Texts are domain text
// (Windows-1252); folders and chosen paths are file-system paths.
#include "core/interfaces.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace kyn::ui {

/// A "Caption|*.ext|Caption|*.a;*.b" filter as a Qt name filter list
/// ("Caption (*.ext);;Caption (*.a *.b)"); "*.*" matches every file.
QString qt_file_filter(const std::string& filter);

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void set_parent(QWidget* parent) { m_parent = parent; }

    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer question(const std::string& text, const std::string& title, Icon icon, bool with_cancel) override;
    EachAnswer question_each(const std::string& text, const std::string& title, Icon icon) override;
    Answer ok_cancel(const std::string& text, const std::string& title, Icon icon) override;
    std::optional<std::string> open_file(
        const std::string& title, const std::string& folder, const std::string& filter) override;
    std::optional<std::string> save_file(
        const std::string& title, const std::string& folder, const std::string& filter) override;
    std::optional<std::string> choose_folder(const std::string& title, const std::string& folder) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace kyn::ui
