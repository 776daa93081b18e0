/*
 * Tests sending workspace systems to a simulated scanner with send_systems, plus the deletions
 * that can come before a send, delete_systems, the reply classification write_answer, SendResult's
 * counts and texts, and the UploadList used to choose systems. The ScannerSend fixture reads
 * sample systems from one simulated scanner into a temporary workspace and connects a second,
 * empty one. Each test takes a snapshot of chosen workspace indexes with make_send_snapshot and
 * sends it over the target's link. Checks look at the bytes written, the link's messages, log and
 * status, and the target's records, often reading them back into another workspace to compare.
 * Faults added per command word drive the retry, skip and stop paths.
 */
#include "core/system_file_commands.h"
#include "scanner/send_session.h"
#include "settings_editor/quick_keys.h"

#include "session_rig.h"

#include <gtest/gtest.h>

#include <functional>

namespace kyn::scanner {
namespace {

using test::ConnectedSim;
using test::count_of;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Names come in the order scanner.systems() lists them, so tests can check both which systems
// remain and their order.
std::vector<std::string> system_names(const sim::SimScanner& scanner)
{
    std::vector<std::string> out;
    for (int s : scanner.systems())
        out.push_back(scanner.record(s)->values[sim::sys_value::name]);
    return out;
}

/// The sample systems read into a workspace (1 Police, 2 Daytona, 3 City), and an empty
/// scanner to send them to.
struct ScannerSend : ::testing::Test {
    ScannerSend()
    {
        // Group quick keys are set straight on the source in program mode, so the workspace read
        // afterwards carries them and the send must write QGL.
        auto m = test::fill_sample(source.rig.scanner);
        source.rig.scanner.handle("PRG");
        for (int s : { m.police, m.race, m.city })
            source.rig.scanner.handle("QGL," + std::to_string(s) + ",1211111112");
        test::read_into(ws, source, ReadMode::ReplaceAll);
        // Only the target is connected here; tests that change the target's contents connect again
        // to refresh its list.
        target.connect();
    }

    /// A send of `indexes` to the target, which is connected already.
    SendResult send(const std::vector<int>& indexes, SendOptions options = {})
    {
        // The snapshot is taken from ws at each call, so workspace changes made before a send are
        // included.
        return send_systems(target.rig.link, make_send_snapshot(ws, indexes), options);
    }

    const std::string& written() const { return target.rig.transport.written(); }

    // Members are built in declaration order; ws binds to space.ws, so space must stay declared
    // before ws.
    ConnectedSim source;
    test::WorkspaceInTemp space;
    Workspace& ws = space.ws;
    ConnectedSim target;
};

TEST_F(ScannerSend, AnEmptyScannerReadBackHoldsTheSameSystems)
{
    // The status text is 100 characters: ten given digits followed by 90 ones.
    const SystemQuickKeyStatus status(std::string("1202000000") + std::string(90, '1'));
    // The byte count before the send lets later checks take only what the send itself wrote.
    const std::size_t connected = written().size();
    // The option fields are the systems to delete first, whether to write the quick-key status,
    // and its text; the scanner ends up holding that text.
    SendResult result = send({ 1, 2, 3 }, { {}, true, status.text() });
    ASSERT_EQ(result.end, SessionEnd::Done);
    EXPECT_FALSE(result.aborted);
    EXPECT_TRUE(result.not_sent.empty());
    EXPECT_EQ(result.status_text(), "Done");
    EXPECT_EQ(result.end_message(), "");
    // A send with nothing to report shows no message.
    EXPECT_TRUE(target.rig.link.messages().empty());
    ASSERT_EQ(result.sent.size(), 3u);
    EXPECT_EQ(target.rig.scanner.quick_key_status(), status.text());

    // A race system is made as "RACE" with channel groups, its quick key always ".";
    // a trunked one gets its talk-group groups. Only the scanner's own commands are
    // written: no trunk frequency is created or written, and each system is written once.
    const std::string race = std::to_string(result.sent[1].scanner_index);
    EXPECT_TRUE(contains(written(), "CSY,RACE\r"));
    EXPECT_TRUE(contains(written(), "SIN," + race + ",Daytona,.,"));
    EXPECT_TRUE(contains(written(), "AGC," + race + "\r"));
    EXPECT_TRUE(contains(written(), "AGT," + std::to_string(result.sent[2].scanner_index) + "\r"));
    const std::string sent = written().substr(connected);
    EXPECT_EQ(count_of(sent, "ATF"), 0);
    EXPECT_EQ(count_of(sent, "TFQ"), 0);
    EXPECT_EQ(count_of(sent, "SIN,"), 3);
    EXPECT_TRUE(contains(written(), "QGL," + race + ",1211111112\r"));

    test::WorkspaceInTemp back;
    test::read_into(back.ws, target, ReadMode::ReplaceAll);
    // Systems are compared by workspace index in the original and in the read-back copy, here 1 to
    // 1 and 2 to 2.
    test::expect_same_systems(space, back, 1, 1);
    test::expect_same_systems(space, back, 2, 2);
    // "City" comes back without the trunk frequency it was read with: it is not sent.
    ASSERT_EQ(space.ws.system(3).trunk_freqs[1][1], "0851.0125");
    test::expect_same_systems(space, back, 3, 3, test::TrunkFrequencies::NotSent);
}

TEST_F(ScannerSend, ClearAllSystemsFirstLeavesOnlyWhatWasSent)
{
    // The target now holds the same three sample systems before connecting.
    test::fill_sample(target.rig.scanner);
    auto snapshot = make_send_snapshot(ws, { 1 });
    // ClearAll lists all three scanner systems, whatever the snapshot holds.
    Deletions deletions = deletions_before_send(ReplaceChoice::ClearAll, target.connect().systems, snapshot);
    ASSERT_EQ(deletions.systems.size(), 3u);

    // The deletions go in the options, so the send deletes before it creates.
    SendResult result = send_systems(target.rig.link, snapshot, { deletions.systems, false, {} });
    ASSERT_EQ(result.end, SessionEnd::Done);
    EXPECT_EQ(result.deleted.size(), 3u);
    EXPECT_EQ(system_names(target.rig.scanner), std::vector<std::string> { "Police" });
    // From the last system to the first.
    EXPECT_LT(written().find("DSY," + std::to_string(target.list.systems[2].index)),
        written().find("DSY," + std::to_string(target.list.systems[0].index)));
}

TEST_F(ScannerSend, OverwriteDeletesEverySystemOfTheSameName)
{
    sim::SimScanner& scanner = target.rig.scanner;
    for (const char* name : { "Police", "Other", " Police " })
        scanner.write_values(scanner.create_system("CNV"), { name, ".", "0", "0", "0", "2", "0", "0" });
    auto snapshot = make_send_snapshot(ws, { 1 });
    Deletions deletions
        = deletions_before_send(ReplaceChoice::OverwriteSameName, target.connect().systems, snapshot);
    ASSERT_EQ(deletions.systems.size(), 2u);
    EXPECT_EQ(deletions.overwrite_log,
        (std::vector<std::string> { "systems in the scanner: 3", "systems to send: 1",
            "match: Police (scanner position 1, index 1)", "match: Police (scanner position 3, index 3)" }));

    SendResult result = send_systems(target.rig.link, snapshot, { deletions.systems, false, {} });
    ASSERT_EQ(result.end, SessionEnd::Done);
    // Both old "Police" systems are gone and the new one comes after "Other".
    EXPECT_EQ(system_names(scanner), (std::vector<std::string> { "Other", "Police" }));
    // Keep deletes nothing even though a name matches.
    EXPECT_TRUE(deletions_before_send(ReplaceChoice::Keep, target.list.systems, snapshot).systems.empty());
}

TEST_F(ScannerSend, CreateErrorsShowTheirMessageAndEndOrSkip)
{
    using Setup = std::function<void(sim::SimScanner&)>;
    // Makes a setup that adds a fault for one command word; times defaults to -1, the value the
    // table cases use for a fault that lasts.
    auto fault = [](sim::FaultKind kind, const char* word, int times = -1) -> Setup {
        return [=](sim::SimScanner& s) { s.add_fault({ kind, word, 0, times, {} }); };
    };
    auto capacity = [](int blocks) -> Setup { return [=](sim::SimScanner& s) { s.set_capacity(blocks); }; };
    struct Case {
        const char* what;
        int system;
        Setup setup;
        std::vector<std::string> messages;
        SessionEnd end;
        bool aborted;
        std::size_t systems_after;
    };
    // Each case sends its system followed by system 2, on a fresh connected simulator.
    const std::vector<Case> cases {
        { "memory full", 1, [](sim::SimScanner& s) { s.set_memory_full(true); },
            { std::string(kSystemNoResources) }, SessionEnd::Stopped, true, 0 },
        { "channels fill it", 1, capacity(4), { std::string(kChannelNoResources) }, SessionEnd::Stopped, true,
            1 },
        { "talk groups fill it", 3, capacity(3), { std::string(kTalkGroupNoResources) }, SessionEnd::Stopped,
            true, 1 },
        { "groups fill it", 1, capacity(1), { "AGC,-1" + std::string(kGroupNoResources) },
            SessionEnd::Stopped, true, 1 },
        { "CSY refused", 1, fault(sim::FaultKind::Err, "CSY"), { std::string(kSystemError) },
            SessionEnd::Stopped, false, 0 },
        { "CSY outside program mode", 1, fault(sim::FaultKind::Ng, "CSY"),
            { std::string(kSystemNotInProgramMode) }, SessionEnd::Stopped, false, 0 },
        { "CSY unanswered", 1, fault(sim::FaultKind::NoReply, "CSY"), { std::string(kSystemError) },
            SessionEnd::Stopped, false, 0 },
        { "group refused once", 1, fault(sim::FaultKind::Err, "AGC", 1),
            { std::string(kGroupError),
                "The scanner did not store 2 records:\nSystem \"Police\", group 1 \"Dispatch\": group not "
                "created, 1 "
                "line not sent" },
            SessionEnd::Done, false, 1 },
        { "group outside program mode", 1, fault(sim::FaultKind::Ng, "AGC"),
            { std::string(kGroupNotInProgramMode) }, SessionEnd::Stopped, false, 1 },
        { "channel outside program mode", 1, fault(sim::FaultKind::Ng, "ACC"),
            { std::string(kSystemNotInProgramMode) }, SessionEnd::Stopped, false, 1 },
        { "wrong model", 1, [](sim::SimScanner& s) { s.set_model("BC246T"); },
            { std::string(kWrongScannerModel) }, SessionEnd::Stopped, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectedSim fresh;
        fresh.connect();
        c.setup(fresh.rig.scanner);
        SendResult result = send_systems(fresh.rig.link, make_send_snapshot(ws, { c.system, 2 }), {});
        EXPECT_EQ(fresh.rig.link.messages(), c.messages);
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.aborted, c.aborted);
        // A send that ends Done also creates system 2, hence the added 1; a stopped send holds
        // only what was created before the stop.
        EXPECT_EQ(fresh.rig.scanner.systems().size(), c.systems_after + (c.end == SessionEnd::Done ? 1 : 0))
            << "a send that ends sends no further system";
    }

    // A group the scanner refused is left out, the next one is sent.
    ConnectedSim fresh;
    fresh.connect();
    // Only the first AGC is refused, so group 1 is skipped and the send goes on.
    fresh.rig.scanner.add_fault({ sim::FaultKind::Err, "AGC", 0, 1, {} });
    SendResult result = send_systems(fresh.rig.link, make_send_snapshot(ws, { 1 }), {});
    ASSERT_EQ(result.not_sent.size(), 1u);
    EXPECT_EQ(result.not_sent[0].text(),
        "System \"Police\", group 1 \"Dispatch\": group not created, 1 line not sent");
    // Two records: the refused group and its one line.
    EXPECT_EQ(result.status_text(), "2 records not stored");
    EXPECT_EQ(fresh.rig.link.last_status(), "2 records not stored");
    int police = fresh.rig.scanner.systems().front();
    ASSERT_EQ(fresh.rig.scanner.children(police).size(), 1u);
    // The remaining child is the second group, whose name field is "Tactical".
    EXPECT_EQ(fresh.rig.scanner.record(fresh.rig.scanner.children(police).front())->values[1], "Tactical");
}

TEST_F(ScannerSend, AChannelRefusedFiveTimesIsNotAskedASixthTime)
{
    // ACC is refused five times and then taken.
    target.rig.scanner.add_fault({ sim::FaultKind::Err, "ACC", 0, 5, {} });
    SendResult result = send({ 1 });
    EXPECT_EQ(result.end, SessionEnd::Done);
    EXPECT_EQ(count_of(written(), "ACC,"), 6);
    ASSERT_EQ(result.not_sent.size(), 1u);
    EXPECT_EQ(
        result.not_sent[0].text(), "System \"Police\", group 1 \"Dispatch\", line 1, 151.8125: not created");
    const auto& scanner = target.rig.scanner;
    auto groups = scanner.children(scanner.systems().front());
    // The first group is left empty in the scanner; the second gets its line.
    EXPECT_TRUE(scanner.children(groups[0]).empty());
    EXPECT_EQ(scanner.children(groups[1]).size(), 1u);

    // A create with no answer is not asked again, and may have left an empty record.
    ConnectedSim silent;
    silent.connect();
    silent.rig.scanner.add_fault({ sim::FaultKind::NoReply, "ACC", 0, 1, {} });
    // A single unanswered ACC is enough: it is not retried, and the line is reported with the
    // extra caution.
    result = send_systems(silent.rig.link, make_send_snapshot(ws, { 1 }), {});
    EXPECT_EQ(result.end, SessionEnd::Done);
    ASSERT_EQ(result.not_sent.size(), 1u);
    EXPECT_EQ(result.not_sent[0].text(),
        "System \"Police\", group 1 \"Dispatch\", line 1, 151.8125: not created (no usable answer, an empty "
        "record may be left in the scanner)");
}

TEST_F(ScannerSend, UnansweredWritesAreLoggedAndTheSendGoesOn)
{
    // Each of these words goes unanswered once.
    for (const char* word : { "SIN", "GIN", "CIN", "QGL", "QSL" })
        target.rig.scanner.add_fault({ sim::FaultKind::NoReply, word, 0, 1, {} });
    SendResult result = send({ 1 }, { {}, true, std::string(100, '1') });
    EXPECT_EQ(result.end, SessionEnd::Done);
    const auto& log = target.rig.link.log_lines();
    for (const char* mark : { "timeout send systempars", "timeout send grouppars", "ToutCIN",
             "timeout send groupkeys", "timeout send syskeys" })
        EXPECT_NE(std::find(log.begin(), log.end(), mark), log.end()) << mark;
    // ACC is not faulted: two lines give two ACC writes, and the unanswered CIN is not retried.
    EXPECT_EQ(count_of(written(), "ACC,"), 2);
    // Each may or may not have been stored: the send does not say "Done".
    EXPECT_EQ(result.records_not_stored(), 5);
    EXPECT_EQ(result.status_text(), "5 records not stored");
    ASSERT_FALSE(result.not_sent.empty());
    EXPECT_EQ(
        result.not_sent[0].text(), "System \"Police\": system settings not answered, may not be stored");
}

/// A write refused once is stored on the next try; refused five times it is asked no
/// more and named at the end; "NG" ends the send.
TEST_F(ScannerSend, EveryWriteReplyIsExamined)
{
    struct Case {
        const char* word;
        int system;
        // Used to predict the number of writes with retries added.
        int writes; ///< how often a whole send writes it
        const char* refused; ///< the end message's line when it is refused five times
        std::string_view ng_message;
    };
    const std::vector<Case> cases {
        { "SIN", 1, 1, "System \"Police\": system settings refused", kSystemNotInProgramMode },
        { "GIN", 1, 2, "System \"Police\", group 1 \"Dispatch\": group settings refused",
            kGroupNotInProgramMode },
        { "CIN", 1, 2,
            "System \"Police\", group 1 \"Dispatch\", line 1, 151.8125: refused, left empty in the scanner",
            kSystemNotInProgramMode },
        { "TIN", 3, 1, "System \"City\", group 1 \"\", line 1, 16001: refused, left empty in the scanner",
            kSystemNotInProgramMode },
        { "QGL", 1, 1, "System \"Police\": group quick keys refused", kSystemNotInProgramMode },
        { "QSL", 1, 1, "System quick-key status: refused", kSystemNotInProgramMode },
    };
    // A 100-character status starting with 2, so the quick-key status is written and checked.
    const std::string status = "2" + std::string(99, '1');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string word = std::string(c.word) + ",";
        std::string sent; // what the send wrote
        // Connects the given simulator, adds the fault, sends one system and keeps only what that
        // send wrote in sent.
        auto send_with = [&](sim::FaultKind kind, int times, ConnectedSim& to) {
            to.connect();
            to.rig.scanner.add_fault({ kind, c.word, 0, times, {} });
            const std::size_t connected = to.rig.transport.written().size();
            SendResult result
                = send_systems(to.rig.link, make_send_snapshot(ws, { c.system }), { {}, true, status });
            sent = to.rig.transport.written().substr(connected);
            return result;
        };

        ConnectedSim once;
        SendResult result = send_with(sim::FaultKind::Err, 1, once);
        EXPECT_EQ(result.end, SessionEnd::Done);
        EXPECT_EQ(result.status_text(), "Done");
        // One refusal adds exactly one write; GIN, written twice in a full send, is written three
        // times.
        EXPECT_EQ(count_of(sent, word), c.writes + 1);
        test::WorkspaceInTemp back;
        test::read_into(back.ws, once, ReadMode::ReplaceAll);
        // After the one retry the read-back matches the original system.
        test::expect_same_systems(space, back, c.system, 1, test::TrunkFrequencies::NotSent);
        EXPECT_EQ(once.rig.scanner.quick_key_status(), status);

        ConnectedSim refused;
        result = send_with(sim::FaultKind::Err, 5, refused);
        EXPECT_EQ(result.end, SessionEnd::Done);
        // Five tries at one write add four writes: GIN goes from 2 to 6.
        EXPECT_EQ(count_of(sent, word), c.writes + 4) << "five tries, not six";
        ASSERT_EQ(result.not_sent.size(), 1u);
        EXPECT_EQ(result.not_sent[0].text(), c.refused);
        EXPECT_EQ(result.status_text(), "1 record not stored");
        EXPECT_EQ(result.end_message(), "The scanner did not store 1 record:\n" + std::string(c.refused));
        EXPECT_EQ(refused.rig.link.messages(), std::vector<std::string> { result.end_message() });

        ConnectedSim ng;
        result = send_with(sim::FaultKind::Ng, 1, ng);
        EXPECT_EQ(result.end, SessionEnd::Stopped);
        EXPECT_EQ(ng.rig.link.messages(), std::vector<std::string> { std::string(c.ng_message) });
        EXPECT_EQ(result.status_text(), "Send stopped");
        // The first carriage return after the last faulted word is the last byte written, so that
        // command was the final one.
        EXPECT_EQ(sent.find('\r', sent.rfind(word)), sent.size() - 1) << "nothing is written after the NG";
    }
}

TEST(ScannerSendReplies, RefusalsAndNotInProgramModeAreToldFromATakenWrite)
{
    struct Case {
        const char* text;
        bool complete;
        WriteAnswer answer;
    };
    // A bare ERR and a -1 count as refused, NG with or without the word means not in program mode,
    // and an incomplete reply, even "CIN,O", counts as no answer.
    for (const auto& c :
        { Case { "CIN,OK", true, WriteAnswer::Taken }, Case { "CIN,ERR", true, WriteAnswer::Refused },
            Case { "ERR", true, WriteAnswer::Refused }, Case { "CIN,-1", true, WriteAnswer::Refused },
            Case { "NG", true, WriteAnswer::NotInProgramMode },
            Case { "CIN,NG", true, WriteAnswer::NotInProgramMode },
            Case { "CIN,O", false, WriteAnswer::NoAnswer }, Case { "", false, WriteAnswer::NoAnswer } }) {
        Reply reply;
        reply.text = c.text;
        reply.complete = c.complete;
        EXPECT_EQ(write_answer(reply), c.answer) << c.text;
    }
}

TEST(ScannerSendReplies, TheEndMessageNamesWhatWasNotStoredAndCountsTheRest)
{
    SendResult result;
    NotStored group;
    group.what = NotStored::What::Group;
    group.why = NotStored::Why::NotCreated;
    group.system = "Police";
    group.group = 2;
    group.group_name = "Tactical";
    group.lines_not_sent = 3;
    result.not_sent.push_back(group);
    // The group counts once plus once for each line not sent: 1 + 3 = 4.
    EXPECT_EQ(result.records_not_stored(), 4) << "the group and its three lines";
    EXPECT_EQ(result.status_text(), "4 records not stored");
    EXPECT_EQ(result.end_message(),
        "The scanner did not store 4 records:\nSystem \"Police\", group 2 \"Tactical\": group not created, 3 "
        "lines "
        "not sent");

    NotStored record;
    record.system = "Police";
    record.group = 1;
    record.group_name = "Dispatch";
    // Thirty line records with no why set; the message shows them as refused.
    for (int line = 1; line <= 30; ++line) {
        record.line = line;
        record.label = "0151." + std::to_string(1000 + line);
        result.not_sent.push_back(record);
    }
    const std::string text = result.end_message();
    EXPECT_EQ(count_of(text, "\n"), static_cast<int>(kEndMessageItems) + 1);
    EXPECT_NE(text.find("line 24, 0151.1024: refused"), std::string::npos);
    EXPECT_EQ(text.find("line 25,"), std::string::npos);
    EXPECT_NE(text.find("\n... and 6 more, listed in senddata.txt"), std::string::npos);

    result.end = SessionEnd::Stopped;
    // 4 from the group plus 30 lines gives 34.
    EXPECT_EQ(result.status_text(), "Send stopped, 34 records not stored");
    result.end = SessionEnd::Cancelled;
    EXPECT_EQ(result.status_text(), "Send cancelled");
}

TEST_F(ScannerSend, OnlyGroupsInUseAndLinesWithAFrequencyAreSent)
{
    const int n = ws.new_system(SystemKind::Conventional); // ten groups in use, each one empty line
    // Applies the change, sends system n, and returns only the bytes written by that send.
    auto sent_after = [&](const std::function<void()>& change) {
        change();
        const std::size_t before = written().size();
        EXPECT_EQ(send({ n }).end, SessionEnd::Done);
        return written().substr(before);
    };
    std::string commands = sent_after([] {});
    EXPECT_EQ(count_of(commands, "AGC,"), 10);
    EXPECT_EQ(count_of(commands, "GIN,"), 10);
    EXPECT_EQ(count_of(commands, "ACC,"), 0);

    commands = sent_after([&] {
        // All 20 groups are marked not in use, more than the ten a new system starts with.
        for (int g = 1; g <= 20; ++g)
            ws.system(n).groups[g][group_field::in_use] = "0";
    });
    EXPECT_EQ(count_of(commands, "CSY,CNV"), 1);
    EXPECT_EQ(count_of(commands, "AGC,"), 0);
    EXPECT_EQ(count_of(commands, "QGL,"), 1) << "parameters and group quick keys are still sent";

    // An empty selection stops before anything is written, with only the no-selection message.
    EXPECT_EQ(send({}).end, SessionEnd::Stopped);
    EXPECT_EQ(target.rig.link.messages(), std::vector<std::string> { std::string(kNoSystemsSelected) });
}

TEST_F(ScannerSend, CancelStopsBeforeTheNextSystem)
{
    target.rig.observer.on_progress = [&](int done, int) {
        // Cancel is raised after the first system's progress, so the send stops before the second.
        if (done == 1)
            target.rig.cancel = true;
    };
    SendResult result = send({ 1, 2, 3 });
    EXPECT_EQ(result.end, SessionEnd::Cancelled);
    EXPECT_EQ(result.sent.size(), 1u);
    EXPECT_EQ(system_names(target.rig.scanner), std::vector<std::string> { "Police" });
}

TEST_F(ScannerSend, DeleteSystemsFromTheLastAndReadTheListAgain)
{
    test::fill_sample(target.rig.scanner);
    auto& list = target.connect().systems;
    // Deletes the first and third systems of the connected list.
    DeleteResult result = delete_systems(target.rig.link, { list[0], list[2] });
    EXPECT_EQ(result.end, SessionEnd::Done);
    EXPECT_TRUE(result.complete);
    // Deletions run from the last system to the first, and afterward the list is read again.
    EXPECT_EQ(result.deleted, (std::vector<int> { list[2].index, list[0].index }));
    EXPECT_EQ(result.list_outcome, ConnectOutcome::Connected);
    ASSERT_EQ(result.systems.size(), 1u);
    EXPECT_EQ(result.systems[0].name, "Daytona");
    EXPECT_EQ(target.rig.link.last_status(), "OK");

    // A delete the scanner refuses stops the deletion; a send waiting for it sends nothing.
    target.connect();
    target.rig.scanner.add_fault({ sim::FaultKind::Err, "DSY", 0, -1, {} });
    result = delete_systems(target.rig.link, target.list.systems);
    // The refused DSY ends the deletion with nothing deleted, and the list read afterward still
    // shows one system.
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.deleted.empty());
    EXPECT_EQ(result.systems.size(), 1u);

    // The same refusal applies to deletions passed to a send, so the send stops before any CSY.
    SendResult sent = send({ 1 }, { target.list.systems, false, {} });
    EXPECT_EQ(sent.end, SessionEnd::Stopped);
    EXPECT_EQ(target.rig.link.messages().back(), kEraseFailed);
    EXPECT_FALSE(contains(written(), "CSY"));

    // A list that cannot be read anew is told as at connect, not shown empty in silence.
    target.connect();
    // A garbled reply to SIH makes the list read after the deletion fail.
    target.rig.scanner.add_fault({ sim::FaultKind::Garbled, "SIH", 0, -1, {} });
    result = delete_systems(target.rig.link, {});
    EXPECT_EQ(result.list_outcome, ConnectOutcome::NoCommunication);
    EXPECT_EQ(target.rig.link.messages().back(), no_communication_message());
}

TEST_F(ScannerSend, UploadListSortsByQuickKeyAsTheKeypadDoes)
{
    struct Sys {
        const char* name;
        const char* stored_key;
    };
    // The test expects each shown key to be one below the stored one (stored "11" shows "10"), and
    // an empty stored key to show "None".
    for (auto s : { Sys { "K10", "11" }, Sys { "None", "" }, Sys { "K0", "1" }, Sys { "K9", "10" },
             Sys { "K20", "21" }, Sys { "K11", "12" }, Sys { "K1", "2" } }) {
        int n = ws.new_system(SystemKind::Conventional);
        ws.system(n).params[param::name] = s.name;
        ws.system(n).params[param::quick_key] = s.stored_key;
    }
    UploadList list(ws);
    // Three sample systems plus seven new ones; rows follow index order, so K10, index 4, is row
    // 3.
    ASSERT_EQ(list.rows().size(), 10u);
    EXPECT_EQ(list.rows()[3].name, "K10");
    EXPECT_EQ(list.rows()[3].place, 3);
    EXPECT_EQ(list.rows()[3].qkey, "10");
    EXPECT_EQ(list.rows()[3].qkey2, "0020");
    EXPECT_EQ(list.rows()[4].qkey, "None");
    EXPECT_EQ(list.rows()[5].qkey2, "0010");
    EXPECT_EQ(list.rows()[0].type, "Conv.");
    EXPECT_EQ(list.rows()[1].type, "Race");

    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& row : list.rows())
            out.push_back(row.name);
        return out;
    };
    // Sorted by shown key, 0 comes after 9, 11 before 10, and a system without a key comes last.
    list.sort_by(UploadColumn::Qkey);
    EXPECT_EQ(names(),
        (std::vector<std::string> {
            "K1", "Police", "City", "K9", "K0", "K11", "K10", "K20", "Daytona", "None" }));
    list.sort_by(UploadColumn::Name);
    EXPECT_EQ(names().front(), "City");
    // Sorting by the same column again reverses the order.
    list.sort_by(UploadColumn::Name);
    EXPECT_EQ(names().front(), "Police");

    list.tick(0, true);
    list.tick(2, true);
    // After the reverse name sort, row 0 is Police, index 1.
    EXPECT_EQ(list.ticked_indexes(), (std::vector<int> { 1, list.rows()[2].index }));
}

TEST_F(ScannerSend, ATrunkedSystemSurvivesASystemFileAndASend)
{
    // Saved, opened into another index, the trunked system keeps its type and talk groups.
    const auto path = space.dir / "city.mem";
    // System 3 is written to a file and read back into workspace index 7.
    ASSERT_TRUE(write_system(ws, path, 3));
    const int n = 7;
    ASSERT_TRUE(read_system_into(ws, path, n));
    ws.build_system_nodes(n);
    // Nodes are built and n made current so that grids() shows its groups.
    ws.make_current(n, AfterSwitch::RebuildNodes);
    EXPECT_EQ(ws.system(n).params[param::type], "3");
    EXPECT_EQ(ws.grids().kind(), SystemKind::Trunked);
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "16001");
    EXPECT_EQ(ws.grids().group(1).cell(1, 2), "Fire");

    SendResult result = send({ n });
    ASSERT_EQ(result.end, SessionEnd::Done);
    EXPECT_TRUE(contains(written(), "CSY,M82S\r"));
    // The talk group goes out with a TIN write that carries its name and ID.
    EXPECT_TRUE(contains(written(), "TIN,") && contains(written(), ",Fire,16001,0,5\r"));

    test::WorkspaceInTemp back;
    test::read_into(back.ws, target, ReadMode::ReplaceAll);
    // The read-back copy holds the sent system at index 1.
    test::expect_same_systems(space, back, 3, 1, test::TrunkFrequencies::NotSent);
    back.ws.make_current(1, AfterSwitch::RebuildNodes);
    EXPECT_EQ(back.ws.grids().group(1).cell(1, 1), "16001");
}

} // namespace
} // namespace kyn::scanner
