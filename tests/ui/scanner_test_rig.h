#pragma once
// The application beside a simulated USC230E served on a pseudo-terminal: the serial
// settings name the pseudo-terminal's link, so every exchange goes through QSerialPort
// as it would to a real scanner.
#include "core/settings.h"
#include "core/workspace.h"
#include "scanner/serial_settings.h"
#include "scanner/sim/pty_server.h"
#include "scanner/sim/sim_scanner.h"
#include "scanner/sim_rig.h"
#include "support/scripted_prompter.h"
#include "ui/ui_test_env.h"

#include "ui/main_window.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kyn::test {

/// Every wait of these tests ends by this time at the latest.
inline constexpr int kWaitMs = 15000;

class NoDesktop : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return true; }
    bool open_url(const std::string&) override { return true; }
};

class ScannerAppTest : public ::testing::Test {
protected:
    ScannerAppTest()
        : server(sim, home / "usc230e")
    {
    }

    /// Starts serving the simulated scanner.
    void serve()
    {
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
    }

    std::string pty() const { return (home / "usc230e").string(); }

    /// Starts the application with `device` (the pseudo-terminal by default) as its port.
    ui::MainWindow& start_app(std::string device = {})
    {
        scanner::SerialSettings serial;
        serial.device = device.empty() ? pty() : device;
        std::filesystem::create_directories(folders.data);
        EXPECT_TRUE(scanner::write_serial_settings(folders.serial_ini(), serial));
        window = std::make_unique<ui::MainWindow>(folders, settings, prompter, opener);
        window->start(ui::StartOptions { false, QString::fromStdString((home / "app").string()) });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    Workspace& ws() { return window->workspace(); }
    void trigger(const char* action)
    {
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    /// The window of type W the main window has open.
    template <typename W> W* open_window() const { return window->findChild<W*>(); }

    /// Looks at the scanner's memory between two commands.
    template <typename F> void with_scanner(F fn)
    {
        server.with_scanner([&](scanner::sim::SimScanner& s) { fn(s); });
    }

    IsolatedHome home;
    Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    ScriptedPrompter prompter;
    NoDesktop opener;
    scanner::sim::SimScanner sim;
    scanner::sim::PtyServer server;
    std::unique_ptr<ui::MainWindow> window;
};

} // namespace kyn::test
