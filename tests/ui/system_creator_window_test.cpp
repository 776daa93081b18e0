// "Create System(s)" in the main window, offscreen: the System Creator's lists, the
// quick-save question before the open systems close, and the new systems in the tree.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "browser/app_lifecycle.h"
#include "browser/system_creator.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"
#include "ui/no_opener.h"
#include "ui/ui_test_env.h"

#include "ui/main_window.h"
#include "ui/system_creator_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

// Opens the System Creator through the main window's Create System(s) action and checks its
// default fields, the live channel total, and the quick-save question asked before the open
// systems close. SetUp starts the main window; run_creator queues a zero-delay timer so that the
// test's callback runs inside the creator's modal loop, and then closes the window if the callback
// left it open, so that trigger() can return. The prompter's queued answers decide the question:
// Cancel keeps the window open and creates nothing, while No goes ahead and replaces the open
// systems with the new ones.
class GuiSystemCreator : public test::MainWindowFixture<test::NoOpener> {
protected:
    void SetUp() override { start(); }
    // Opens the creator from the menu and lets `fill` work the open window.
    void run_creator(const std::function<void(SystemCreatorWindow&)>& fill)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* creator = qobject_cast<SystemCreatorWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(creator, nullptr);
            seen = true;
            fill(*creator);
            // A callback that leaves the window open would keep trigger() blocked in the modal
            // loop; reject() ends it.
            if (creator->isVisible())
                creator->reject();
        });
        window().findChild<QAction*>(QStringLiteral("actionCreateSystems"))->trigger();
        EXPECT_TRUE(seen);
    }
    // Looks a child up by object name and reports the name when it is missing; the caller still
    // gets null back in that case.
    template <typename T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(GuiSystemCreator, CreateAsksFirstThenShowsTheNewSystems)
{
    // The first click on Create asks the exit question, and Cancel is the answer queued for it.
    prompter.answer(Prompter::Answer::Cancel);
    run_creator([&](SystemCreatorWindow& w) {
        EXPECT_EQ(w.windowTitle(), "System Creator");
        EXPECT_EQ(child<QLineEdit>(w, "systemName")->text(), "test");
        EXPECT_EQ(child<QComboBox>(w, "groupCount")->currentText(), "10");
        EXPECT_EQ(child<QComboBox>(w, "channelCount")->currentText(), "20");
        EXPECT_EQ(child<QLabel>(w, "totalChannels")->text(), "200");
        child<QComboBox>(w, "systemType")->setCurrentIndex(3);
        child<QComboBox>(w, "channelCount")->setCurrentIndex(2);
        // The total is recomputed on each combo change: 10 groups at the channel count under index
        // 2 give 500, and the label turns red.
        EXPECT_EQ(child<QLabel>(w, "totalChannels")->text(), "500");
        EXPECT_TRUE(child<QLabel>(w, "totalChannels")->styleSheet().contains("red"));
        QTest::mouseClick(w.create_button(), Qt::LeftButton);
        EXPECT_TRUE(w.isVisible()) << "Cancel on the question creates nothing";
    });
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { std::string(kExitQuestion) });
    // The main window's own starting system is still in slot 1.
    EXPECT_EQ(window().workspace().system(1).name(), "New System 1");

    prompter.answer(Prompter::Answer::No);
    run_creator([&](SystemCreatorWindow& w) {
        // The type picked in the cancelled run is not kept, because that run created nothing.
        EXPECT_EQ(child<QComboBox>(w, "systemType")->currentIndex(), 0) << "nothing was remembered yet";
        auto* name = child<QLineEdit>(w, "systemName");
        name->setFocus();
        // Ctrl+A selects the default name, so the typed text replaces it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("Fire"));
        child<QComboBox>(w, "systemCount")->setCurrentIndex(2);
        QTest::mouseClick(w.create_button(), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    const Workspace& ws = window().workspace();
    // After No, the tree holds only the three new systems, named from the typed base with a number
    // appended.
    ASSERT_EQ(ws.tree().systems().size(), 3U);
    EXPECT_EQ(ws.system(3).name(), "Fire3");
    EXPECT_EQ(ws.current(), 1);
    EXPECT_EQ(window().work_page(), MainWindow::WorkPage::SettingsEditor);
    EXPECT_TRUE(prompter.all_answers_used());
}

} // namespace
} // namespace kyn::ui
