// The global lockout window against the application's own simulated scanner: adding
// frequencies, locking them in the scanner, removing ticked ones, and the simulated
// scanner keeping its memory in the data folder.
//
// The domain's headers come before Qt's.
#include "core/file_io.h"
#include "scanner/sim/sim_scanner.h"
#include "scanner_test_rig.h"

#include "ui/lockout_window.h"
#include "ui/scanner_ports.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace kyn::ui {
namespace {

using scanner::sim::SimScanner;

class GuiLockouts : public test::ScannerAppTest {
protected:
    std::vector<std::string> scanner_lockouts()
    {
        std::vector<std::string> out;
        window->scanner_ports().with_simulated([&](SimScanner& s) { out = s.lockouts(); });
        return out;
    }
    QStringList shown(const LockoutWindow& w) const
    {
        QStringList out;
        for (int r = 0; r < w.table()->topLevelItemCount(); ++r)
            out << w.table()->topLevelItem(r)->text(1);
        return out;
    }
    bool wait_idle(const LockoutWindow& w) const
    {
        return QTest::qWaitFor([&] { return !w.busy(); }, test::kWaitMs);
    }
};

TEST_F(GuiLockouts, LockedFrequenciesRoundTripThroughTheSimulatedScanner)
{
    start_app(std::string(kSimulatedDevice));
    trigger("actionLockouts");
    QPointer<LockoutWindow> lo = open_window<LockoutWindow>();
    ASSERT_TRUE(lo);
    EXPECT_EQ(lo->windowTitle(), "Global L/O Frequencies:");

    // The first run's simulated scanner holds no lockouts: the list reads empty.
    lo->read_button()->click();
    ASSERT_TRUE(wait_idle(*lo));
    EXPECT_TRUE(shown(*lo).isEmpty());
    EXPECT_EQ(lo->complete_reads(), 1);

    QTest::keyClicks(lo->add_field(), "151.82");
    lo->add_button()->click();
    QTest::keyClicks(lo->add_field(), "4a60.0125");
    QTest::keyClick(lo->add_field(), Qt::Key_Return);
    EXPECT_EQ(shown(*lo), QStringList({ "0151.8200", "0460.0125" })) << "letters are not taken";
    EXPECT_TRUE(lo->add_field()->text().isEmpty());

    lo->lock_button()->click();
    ASSERT_TRUE(wait_idle(*lo));
    EXPECT_EQ(scanner_lockouts(), (std::vector<std::string> { "01518200", "04600125" }));
    EXPECT_EQ(shown(*lo), QStringList({ "0151.8200", "0460.0125" }));

    // A ticked row leaves the scanner on "Send To Scanner"; locking alone removes nothing.
    lo->table()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    lo->lock_button()->click();
    ASSERT_TRUE(wait_idle(*lo));
    EXPECT_EQ(scanner_lockouts().size(), 2u);
    lo->table()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    lo->send_button()->click();
    ASSERT_TRUE(wait_idle(*lo));
    EXPECT_EQ(scanner_lockouts(), std::vector<std::string> { "04600125" });
    EXPECT_EQ(shown(*lo), QStringList({ "0460.0125" }));

    lo->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lo.isNull(); }, test::kWaitMs));
    EXPECT_TRUE(prompter.messages().empty());
    // Leaving program mode saved the simulated scanner's memory.
    SimScanner reloaded;
    const auto text = read_file(ws().folders().data / std::string(kSimulatedMemoryFile));
    ASSERT_TRUE(text);
    ASSERT_TRUE(reloaded.load(*text));
    EXPECT_EQ(reloaded.lockouts(), std::vector<std::string> { "04600125" });
    window->scanner_ports().with_simulated([](SimScanner& s) { EXPECT_FALSE(s.program_mode()); });
}

TEST_F(GuiLockouts, APortThatDoesNotOpenIsNotAvailable)
{
    start_app((home / "no-such-port").string());
    trigger("actionLockouts");
    QPointer<LockoutWindow> lo = open_window<LockoutWindow>();
    ASSERT_TRUE(lo);
    lo->read_button()->click();
    ASSERT_TRUE(wait_idle(*lo));
    EXPECT_EQ(prompter.messages(), std::vector<std::string> { "Error, comport not available" });
    lo->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lo.isNull(); }, test::kWaitMs));
}

} // namespace
} // namespace kyn::ui
