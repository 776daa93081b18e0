// The RS232 setup window: the port choices "Ok" stores, and "AutoDetect Scanner" against
// the simulated scanner on a pseudo-terminal.
//
// The domain's headers come before Qt's.
#include "core/file_io.h"
#include "scanner/auto_detect.h"
#include "scanner/serial_settings.h"
#include "scanner_test_rig.h"

#include "ui/scanner_ports.h"
#include "ui/serial_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;
using scanner::SerialSettings;

// Reuses the application rig for its home, prompter and simulated-scanner server; the dialogs are
// built directly, without starting the main window.
class GuiSerialSetup : public test::ScannerAppTest {
protected:
    fs::path ini() const { return home / "com246.ini"; }
    // Each call builds a new dialog from `s`, writing to `ini()` under the isolated home.
    std::unique_ptr<SerialSetupDialog> open(const SerialSettings& s = {})
    {
        return std::make_unique<SerialSetupDialog>(s, ini(), home.path(), prompter);
    }
};

TEST_F(GuiSerialSetup, OtherPortIsClampedWhenStored)
{
    struct Case {
        const char* typed;
        int port;
    };
    // The stored port is kept within 1 to 19: 25 becomes 19, 0 becomes 1, text that is not a
    // number becomes 1, and 12 is kept.
    for (const Case& c : { Case { "25", 19 }, Case { "0", 1 }, Case { "abc", 1 }, Case { "12", 12 } }) {
        auto dialog = open();
        dialog->show();
        EXPECT_FALSE(dialog->ok_button()->isEnabled()) << "Ok waits for a port choice";
        dialog->other_choice()->click();
        dialog->other_field()->setText(QString::fromLatin1(c.typed));
        // Return in the field must not trigger the default button and close the dialog.
        QTest::keyClick(dialog->other_field(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << "Enter in the field is swallowed";
        ASSERT_TRUE(dialog->ok_button()->isEnabled());
        dialog->ok_button()->click();
        const SerialSettings stored = scanner::read_serial_settings(ini());
        EXPECT_EQ(stored.port, c.port) << c.typed;
        // Choosing the other port stores a number and an empty device path.
        EXPECT_EQ(stored.device, "");
    }
}

TEST_F(GuiSerialSetup, OpensOnTheStoredChoicesAndStoresTheOthers)
{
    SerialSettings s;
    s.port = 14;
    // A rate the list does not offer falls back to 57600.
    s.baud = 115200; // not offered: 57600 is selected
    auto dialog = open(s);
    EXPECT_TRUE(dialog->other_choice()->isChecked());
    EXPECT_EQ(dialog->other_field()->text(), "14");
    EXPECT_EQ(dialog->baud_list()->currentItem()->text(), "57600");
    EXPECT_EQ(dialog->baud_list()->count(), 4);
    EXPECT_EQ(dialog->port_choice(3)->text(), "com3");

    dialog->simulated_choice()->click();
    // Row 1 of the rate list is 19200, as the check below shows.
    dialog->baud_list()->setCurrentRow(1);
    dialog->cautious_box()->click();
    dialog->ok_button()->click();
    const SerialSettings stored = scanner::read_serial_settings(ini());
    EXPECT_TRUE(is_simulated(stored));
    EXPECT_EQ(stored.baud, 19200);
    EXPECT_TRUE(stored.cautious);

    dialog = open(stored);
    EXPECT_TRUE(dialog->simulated_choice()->isChecked());
    // Editing the device path text alone switches the choice to the device option.
    dialog->device_field()->setEditText(QStringLiteral("/dev/ttyUSB7"));
    EXPECT_TRUE(dialog->device_choice()->isChecked()) << "typing a path chooses it";
    dialog->ok_button()->click();
    EXPECT_EQ(scanner::read_serial_settings(ini()).device, "/dev/ttyUSB7");
}

TEST_F(GuiSerialSetup, AutoDetectFindsTheScannerAndLogsEveryPort)
{
    serve();
    auto dialog = open();
    // The absent path comes first, so the log shows a failed port before the one that answers.
    dialog->set_detect_ports({ { 0, (home / "absent").string() }, { 0, pty() } });
    dialog->detect_button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->detecting(); }, test::kWaitMs));

    EXPECT_EQ(
        prompter.messages(), std::vector<std::string> { "KYN230E has succesfully detected your scanner!" });
    EXPECT_TRUE(dialog->device_choice()->isChecked());
    EXPECT_EQ(dialog->device_field()->currentText().toStdString(), pty());
    // At 115200 only another model's answer counts; the next rate finds it.
    EXPECT_EQ(dialog->baud_list()->currentItem()->text(), "57600");
    EXPECT_FALSE(dialog->help_text()->isVisible());
    // Detection only fills in the dialog; nothing reaches the ini file until Ok is clicked.
    EXPECT_FALSE(fs::exists(ini())) << "only Ok stores what was found";
    const auto log = read_lines(home / "comdetect.txt").value_or(std::vector<std::string> {});
    // Four log lines: one status line per port, the port being probed, and the 115200 line with
    // the reply it got twice.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "comport#" + (home / "absent").string() + " Status: Not Available");
    EXPECT_EQ(log[1], "comport#" + pty() + " Status: Available");
    EXPECT_EQ(log[2], "comport: " + pty());
    EXPECT_EQ(log[3], "115200: MDL,USC230E MDL,USC230E");
}

TEST_F(GuiSerialSetup, AutoDetectThatFindsNothingShowsTheHelp)
{
    // With another model answering, no rate counts, so every rate is tried.
    sim.set_model("XR100");
    serve();
    auto dialog = open();
    dialog->show();
    dialog->set_detect_ports({ { 0, pty() } });
    dialog->detect_button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->detecting(); }, test::kWaitMs));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0], scanner::detect_failure_message("MDL,XR100 MDL,XR100"));
    EXPECT_TRUE(dialog->help_text()->isVisible());
    EXPECT_TRUE(dialog->help_text()->text().startsWith("How to Check Scanner Communication Settings:"));
    const auto log = read_lines(home / "comdetect.txt").value_or(std::vector<std::string> {});
    // Two port lines plus one line for each rate tried.
    EXPECT_EQ(log.size(), 2u + scanner::kDetectRates.size());
}

TEST(ScannerAutoDetect, WhichModelAnswersCount)
{
    struct Case {
        int baud;
        const char* reply;
        bool counts;
    };
    // At 115200 the USC230E answer does not count but another model's does; a cut-off model name
    // or an empty reply never counts.
    for (const Case& c : { Case { 115200, "MDL,USC230E", false }, Case { 115200, "MDL,BR330T", true },
             Case { 57600, "MDL,USC230E", true }, Case { 9600, "MDL,BC246T", true },
             Case { 19200, "MDL,BC", false }, Case { 38400, "", false } })
        EXPECT_EQ(scanner::detect_reply_counts(c.baud, c.reply), c.counts) << c.baud << " " << c.reply;
}

} // namespace
} // namespace kyn::ui
