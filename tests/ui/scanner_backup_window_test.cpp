// The scanner link window's safety around an erase, against the simulated USC230E on a
// pseudo-terminal: the trunked-system question, the backup before Clear All and Delete
// System(s), "No backup", "Verify after sending" and "Restore Backup...".
//
// The domain's headers come before Qt's.
#include "core/profile_file.h"
#include "scanner/scanner_backup.h"
#include "scanner/send_session.h"
#include "scanner_test_rig.h"

#include "ui/scanner_link_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;
using scanner::sim::SimScanner;
using State = ScannerLinkWindow::State;

std::vector<std::string> system_names(const SimScanner& s)
{
    std::vector<std::string> out;
    for (int index : s.systems())
        out.push_back(s.record(index)->values.at(scanner::sim::sys_value::name));
    return out;
}

bool contains(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(
        texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

class GuiScannerBackup : public test::ScannerAppTest {
protected:
    void SetUp() override
    {
        test::fill_sample(sim);
        serve();
        start_app();
    }

    QPointer<ScannerLinkWindow> open_connected(const char* action)
    {
        trigger(action);
        QPointer<ScannerLinkWindow> link = open_window<ScannerLinkWindow>();
        EXPECT_TRUE(link);
        if (link) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return link->state() == State::Connected; }, test::kWaitMs))
                << link->status_line()->text().toStdString();
        }
        return link;
    }
    bool wait_closed(const QPointer<ScannerLinkWindow>& link)
    {
        return QTest::qWaitFor([&] { return link.isNull(); }, test::kWaitMs);
    }
    std::vector<fs::path> backups() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folders.data / std::string(scanner::kBackupsFolder), ec))
            out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    /// Reads the scanner's systems into the application.
    void read_all()
    {
        QPointer<ScannerLinkWindow> link = open_connected("actionReadData");
        ASSERT_TRUE(link);
        link->read_all_choice()->click();
        link->read_button()->click(); // the start system holds nothing unsaved: no question
        ASSERT_TRUE(wait_closed(link));
    }
};

TEST_F(GuiScannerBackup, ClearAllAsksAboutTheTrunkedSystemBacksUpTheRestAndVerifiesWhatWasSent)
{
    read_all();
    // The scanner stores the first channel it is sent with half its name (the backup's
    // two channel reads come first).
    with_scanner([](SimScanner& s) { s.add_fault({ scanner::sim::FaultKind::Altered, "CIN", 2, 1, {} }); });
    QPointer<ScannerLinkWindow> link = open_connected("actionSendData");
    ASSERT_TRUE(link);
    link->send_all_choice()->click();
    link->clear_first_box()->click();
    link->verify_box()->setChecked(true);
    prompter.each_answer(Prompter::EachAnswer::No); // "City" stays and is not sent
    prompter.answer(Prompter::Answer::Yes); // erase the others
    link->send_button()->click();
    ASSERT_TRUE(wait_closed(link));

    const auto questions = prompter.questions();
    ASSERT_GE(questions.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(questions.end() - 2, questions.end()),
        (std::vector<std::string> {
            scanner::trunked_erase_question("City"), std::string(scanner::kEraseQuestion) }));
    with_scanner([](SimScanner& s) {
        EXPECT_EQ(system_names(s), (std::vector<std::string> { "City", "Police", "Daytona" }));
    });

    // The backup holds what was erased, and the window named its folder.
    const auto folders_made = backups();
    ASSERT_EQ(folders_made.size(), 1u);
    const fs::path folder = folders_made[0];
    EXPECT_EQ(read_profile_file(folder / "scanner.pfl").contents.systems,
        (std::vector<std::string> { (folder / "Police.mem").string(), (folder / "Daytona.mem").string() }));
    const auto messages = prompter.messages();
    EXPECT_TRUE(contains(messages, "Backup of 2 systems in " + folder.string()));
    EXPECT_TRUE(contains(messages,
        "The scanner holds 1 difference from what was sent:\nSystem \"Police\", group 1 \"Dispatch\", line "
        "1, "
        "151.8125: name sent \"Chan\", read \"Ch\""))
        << ::testing::PrintToString(messages);
}

TEST_F(GuiScannerBackup, DeleteBacksUpUnlessNoBackupIsTickedAndRestoreBackupSendsItBack)
{
    QPointer<ScannerLinkWindow> link = open_connected("actionSendData");
    ASSERT_TRUE(link);
    prompter.answer(Prompter::Answer::Yes);
    link->delete_all_button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->state() == State::Connected; }, test::kWaitMs));
    EXPECT_EQ(link->scanner_list()->topLevelItemCount(), 0);
    ASSERT_EQ(backups().size(), 1u);
    const fs::path folder = backups()[0];
    EXPECT_EQ(link->status_line()->text().toStdString(), "Backup of 3 systems in " + folder.string());

    // "Restore Backup..." sends the backup's profile into the empty scanner.
    prompter.open_file_answer((folder / "scanner.pfl").string());
    link->restore_button()->click();
    ASSERT_TRUE(wait_closed(link));
    with_scanner([](SimScanner& s) {
        EXPECT_EQ(system_names(s), (std::vector<std::string> { "Police", "Daytona", "City" }));
    });

    // With "No backup" nothing is read first and no folder is made.
    link = open_connected("actionSendData");
    ASSERT_TRUE(link);
    link->no_backup_box()->setChecked(true);
    prompter.answer(Prompter::Answer::Yes);
    link->delete_all_button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->state() == State::Connected; }, test::kWaitMs));
    EXPECT_EQ(link->scanner_list()->topLevelItemCount(), 0);
    EXPECT_EQ(backups().size(), 1u);
}

} // namespace
} // namespace kyn::ui
