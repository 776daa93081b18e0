#pragma once
// The main window started on a home of its own with the start system, as a user meets it,
// for the window tests that drive it through its tree, menus and editors.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/settings.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "ui/ui_test_env.h"

#include "ui/main_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAction>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kyn::test {

template <typename Opener> class MainWindowFixture : public ::testing::Test {
protected:
    ~MainWindowFixture() override { m_window.reset(); }

    /// Starts the window without the splash and waits until it shows.
    void start()
    {
        m_window = std::make_unique<ui::MainWindow>(folders, settings, prompter, opener);
        m_window->start(ui::StartOptions { false, QString::fromStdString((home / "app").string()) });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
    }
    ui::MainWindow& window() { return *m_window; }
    Workspace& ws() { return m_window->workspace(); }
    ui::SystemEditorWindow& editor() { return *m_window->system_editor(); }
    GroupGrid& grid(int g) { return ws().grids().group(g); }
    QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    /// A click on the tree node of `key`, as the mouse makes it.
    void click_node(const std::string& key)
    {
        ui::SystemTreeWidget* tree = m_window->tree();
        QTreeWidgetItem* item = tree->item_for_key(QString::fromStdString(key));
        ASSERT_NE(item, nullptr) << key;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    IsolatedHome home;
    Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    ScriptedPrompter prompter;
    Opener opener;

private:
    std::unique_ptr<ui::MainWindow> m_window;
};

} // namespace kyn::test
