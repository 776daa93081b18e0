/*
 * Exercises SimScanner directly, with no transport. Each test feeds command strings to handle()
 * and compares the replies, with the trailing CR removed by `ask`. State builds up within one
 * scanner per test, so the order of commands in each exchange list is part of what is checked. The
 * tests cover the program-mode gate, chained records, refusals, a full memory, the lockout list,
 * settings, injected faults, wire time, the memory file round trip and the save hook.
 */
#include "scanner/sim/sim_scanner.h"

#include "sim_rig.h"

#include <gtest/gtest.h>

namespace kyn::scanner::sim {
namespace {

using namespace std::chrono_literals;

/// The reply to a command, without its CR.
std::string ask(SimScanner& scanner, std::string_view command)
{
    // Only one trailing CR is removed; a reply emptied by a fault stays empty.
    std::string reply = scanner.handle(command).bytes;
    if (!reply.empty() && reply.back() == '\r')
        reply.pop_back();
    return reply;
}

struct Exchange {
    const char* command;
    const char* reply;
};

void expect_exchanges(SimScanner& scanner, std::initializer_list<Exchange> exchanges)
{
    // Exchanges run in list order on the same scanner, and a mismatch names the command that
    // caused it.
    for (const auto& e : exchanges)
        EXPECT_EQ(ask(scanner, e.command), e.reply) << e.command;
}

TEST(ScannerSim, ProgramModeGatesTheMemory)
{
    SimScanner scanner;
    // Identity and key commands answer at any time, memory and settings commands answer NG until
    // PRG, an unknown command answers ERR, and after EPG GLF is refused again.
    expect_exchanges(scanner,
        { { "MDL", "MDL,USC230E" }, { "VER", "VER,Version 1.02.01" }, { "SCT", "NG" }, { "CSY,CNV", "NG" },
            { "BLT", "NG" }, { "KEY,H,P", "KEY,OK" }, { "PRG", "PRG,OK" }, { "SCT", "SCT,0" },
            { "SIH", "SIH,-1" }, { "XYZ", "ERR" }, { "EPG", "EPG,OK" }, { "GLF", "NG" } });
}

TEST(ScannerSim, CreatesWritesReadsAndDeletesChains)
{
    SimScanner scanner;
    ask(scanner, "PRG");
    // New records take the lowest free index. CSY,M82S takes 7 and also 8, a group later read as
    // type F that ATF fills, so the next AGT gets 9. The reads that follow put a space before the
    // index and end in chain indexes: system 1 ends -1,6 and then 2,3, its groups, while group 2
    // ends -1,3,1,4,5, naming group 3, system 1 and channels 4 and 5.
    expect_exchanges(scanner,
        { { "CSY,CNV", "CSY,1" }, { "SIN,1,Police,0,2,0,1,3,0,1", "SIN,OK" }, { "AGC,1", "AGC,2" },
            { "AGC,1", "AGC,3" }, { "GIN,2,Dispatch,4,1", "GIN,OK" }, { "ACC,2", "ACC,4" },
            { "ACC,2", "ACC,5" }, { "CIN,4,Main,01518125,1250,NFM,64,0,1,1,0,3", "CIN,OK" },
            // An empty field leaves the value as it is.
            { "CIN,4,,,,,,,,,,", "CIN,OK" }, { "CSY,RACE", "CSY,6" }, { "CSY,M82S", "CSY,7" },
            { "AGT,7", "AGT,9" }, { "ACT,9", "ACT,10" }, { "TIN,10,Fire,16001,1,5", "TIN,OK" },
            { "ATF,8", "ATF,11" }, { "TFQ,11,08510125,3", "TFQ,OK" } });

    // Reads, with the chain indexes the reading relies on.
    expect_exchanges(scanner,
        { { "SCT", "SCT,3" }, { "SIH", "SIH,1" }, { "SIN, 1", "SIN,CNV,Police,0,2,0,1,3,0,1,-1,6,2,3" },
            { "SIN, 7", "SIN,M82S,,.,0,0,0,2,0,0,6,-1,8,9" }, { "GIN, 2", "GIN,C,Dispatch,4,1,-1,3,1,4,5" },
            { "GIN, 3", "GIN,C,,.,0,2,-1,1,-1,-1" },
            { "CIN, 4", "CIN,Main,01518125,1250,NFM,64,0,1,1,0,3,-1,5,2" },
            { "GIN, 8", "GIN,F,,.,0,-1,9,7,11,11" }, { "TIN, 10", "TIN,Fire,16001,1,0,5,0,-1,-1,9" },
            { "TFQ, 11", "TFQ,08510125,3,-1,-1,8" }, { "QGL, 1", "QGL,0000000000" } });

    // Deleting a system frees its blocks for the next records.
    int used = scanner.used();
    // DSY,1 frees five blocks: the system, its groups 2 and 3, and channels 4 and 5. SIH then
    // names system 6, whose read shows -1 before it.
    expect_exchanges(scanner, { { "DSY,1", "DSY,OK" }, { "SIH", "SIH,6" }, { "SCT", "SCT,2" } });
    EXPECT_EQ(scanner.used(), used - 5);
    EXPECT_EQ(ask(scanner, "SIN, 6"), "SIN,RACE,,.,0,0,0,2,0,0,-1,7,-1,-1");
    // The freed indexes 1 and 2 are handed out again.
    expect_exchanges(scanner, { { "CSY,CNV", "CSY,1" }, { "AGC,1", "AGC,2" } });
}

TEST(ScannerSim, RefusesBadIndexesAndFields)
{
    SimScanner scanner;
    ask(scanner, "PRG");
    ask(scanner, "CSY,CNV"); // 1
    ask(scanner, "AGC,1"); // 2
    ask(scanner, "ACC,2"); // 3
    ask(scanner, "CSY,LTR"); // 4, trunk group 5
    ask(scanner, "AGT,4"); // 6
    // Each command names a record of the wrong kind or a value out of range. For example, SIN,2
    // and DSY,2 point at a group, AGT,1 is refused on the conventional system and AGC,4 on the LTR
    // one, and LOF gets a seven-digit frequency.
    expect_exchanges(scanner,
        { { "SIN, 99", "SIN,ERR" }, { "SIN, -1", "SIN,ERR" }, { "SIN, 2", "SIN,ERR" },
            { "CIN, 2", "CIN,ERR" }, { "SIN,x", "SIN,ERR" }, { "CSY,XYZ", "CSY,ERR" }, { "AGT,1", "AGT,ERR" },
            { "AGC,4", "AGC,ERR" }, { "ACC,6", "ACC,ERR" }, { "ACT,2", "ACT,ERR" }, { "ATF,2", "ATF,ERR" },
            { "DSY,2", "DSY,ERR" }, { "CIN,3,Name,00100000,0,AUTO,0,0,0,0,0,0", "CIN,ERR" }, // below 25 MHz
            { "CIN,3,Name,01518125,1200,AUTO,0,0,0,0,0,0", "CIN,ERR" }, // no such step
            { "CIN,3,Name,01518125,0,USB,0,0,0,0,0,0", "CIN,ERR" },
            { "CIN,3,Name,01518125,0,AUTO,120,0,0,0,0,0", "CIN,ERR" }, // no such tone
            { "CIN,3,Name,01518125,0,AUTO,0,0,0,0,0", "CIN,ERR" }, // a field short
            { "SIN,1,Name,.,256,0,0,0,0,0", "SIN,ERR" }, { "GIN,2,Name,10,0", "GIN,ERR" },
            { "QGL,1,123", "QGL,ERR" }, { "QSL,1", "QSL,ERR" }, { "LOF,1518200", "LOF,ERR" } });
    // A refused write changes nothing.
    EXPECT_EQ(ask(scanner, "CIN, 3").substr(0, 14), "CIN,,00000000,");
}

TEST(ScannerSim, FullMemoryAnswersMinusOne)
{
    SimScanner scanner(4);
    ask(scanner, "PRG");
    // With a memory of four blocks, CSY,M81S is refused once three blocks are used while one more
    // ACC still fits; after all four are used, every creation answers -1.
    expect_exchanges(scanner,
        { { "CSY,CNV", "CSY,1" }, { "AGC,1", "AGC,2" }, { "ACC,2", "ACC,3" }, { "CSY,M81S", "CSY,-1" },
            { "ACC,2", "ACC,4" }, { "ACC,2", "ACC,-1" }, { "AGC,1", "AGC,-1" }, { "MEM", "MEM,100" } });
    SimScanner roomy;
    roomy.set_memory_full(true);
    ask(roomy, "PRG");
    EXPECT_EQ(ask(roomy, "CSY,CNV"), "CSY,-1");
}

TEST(ScannerSim, GlobalLockoutList)
{
    SimScanner scanner;
    ask(scanner, "PRG");
    // Adding a frequency twice keeps one entry. GLF walks the list only after GLF,START and starts
    // over after answering -1. ULF of a frequency already removed still answers OK.
    expect_exchanges(scanner,
        { { "GLF", "GLF,-1" }, { "LOF,01518200", "LOF,OK" }, { "LOF,04625625", "LOF,OK" },
            { "LOF,01518200", "LOF,OK" }, { "GLF,START", "GLF,OK" }, { "GLF", "GLF,01518200" },
            { "GLF", "GLF,04625625" }, { "GLF", "GLF,-1" }, { "GLF", "GLF,01518200" },
            { "ULF,01518200", "ULF,OK" }, { "ULF,01518200", "ULF,OK" }, { "GLF", "GLF,04625625" },
            { "GLF", "GLF,-1" } });
    EXPECT_EQ(scanner.lockouts(), std::vector<std::string> { "04625625" });
}

TEST(ScannerSim, SettingsCommandsKeepTheirValues)
{
    SimScanner scanner;
    ask(scanner, "PRG");
    // Queries give back the last accepted value; a refused value leaves it unchanged, and AUTO is
    // read back as 0 in SCO and CSP.
    expect_exchanges(scanner,
        { { "BLT", "BLT,IF" }, { "BLT,KY", "BLT,OK" }, { "BLT", "BLT,KY" }, { "BLT,XX", "BLT,ERR" },
            { "BSV,0", "BSV,OK" }, { "BSV", "BSV,0" }, { "KBP,2", "KBP,ERR" }, { "PRI,2", "PRI,OK" },
            { "PRI", "PRI,2" }, { "CNT,15", "CNT,OK" }, { "CNT,16", "CNT,ERR" }, { "CNT", "CNT,15" },
            { "OMS,Hello,World", "OMS,OK" }, { "OMS", "OMS,Hello,World" }, { "CLC,2,1,B,10101", "CLC,OK" },
            { "CLC", "CLC,2,1,B,10101" }, { "CLC,3,1,B,10101", "CLC,ERR" }, { "CSG,0101010101", "CSG,OK" },
            { "CSG", "CSG,0101010101" }, { "SCO,AUTO,NFM,1,2,0,1,0,0,128", "SCO,OK" },
            { "SCO", "SCO,0,NFM,1,2,0,0,1,0,128" }, { "CSP,0,Air,01080000,01370000,833,AM,0,2,1", "CSP,OK" },
            { "CSP,0", "CSP,Air,01080000,01370000,833,AM,0,2,1" },
            { "CSP,3,Ham,01440000,01480000,AUTO,FM,1,0,0", "CSP,OK" },
            { "CSP,3", "CSP,Ham,01440000,01480000,0,FM,1,0,0" }, { "CSP,10", "CSP,ERR" },
            { "CSP,1,Bad,01440000,01480000,0,WFM,1,0,0", "CSP,ERR" } });
}

TEST(ScannerSim, Faults)
{
    SimScanner scanner;
    scanner.add_fault({ FaultKind::NoReply, "MDL", 1, 1, {} }); // the second MDL only
    scanner.add_fault({ FaultKind::Late, "VER", 0, -1, 700ms });
    scanner.add_fault({ FaultKind::Cut, "KEY", 0, 1, {} });
    scanner.add_fault({ FaultKind::Garbled, "PRG", 0, 1, {} });
    scanner.add_fault({ FaultKind::Err, "SCT", 0, 1, {} });
    scanner.add_fault({ FaultKind::Ng, "EPG", 0, 1, {} });
    EXPECT_EQ(scanner.handle("MDL").bytes, "MDL,USC230E\r");
    EXPECT_EQ(scanner.handle("MDL").bytes, "");
    EXPECT_EQ(scanner.handle("MDL").bytes, "MDL,USC230E\r");
    Response late = scanner.handle("VER");
    EXPECT_EQ(late.bytes, "VER,Version 1.02.01\r");
    EXPECT_EQ(late.delay, 700ms);
    // A Cut fault returns only the start of the reply, without its CR.
    EXPECT_EQ(scanner.handle("KEY,H,P").bytes, "KEY");
    EXPECT_EQ(scanner.handle("PRG").bytes, "PRG,??\r");
    EXPECT_TRUE(scanner.program_mode()) << "a garbled reply was still carried out";
    EXPECT_EQ(scanner.handle("SCT").bytes, "SCT,ERR\r");
    EXPECT_EQ(scanner.handle("EPG").bytes, "NG\r");
    // SCT answers normally again: its Err fault is used up, and the NG-faulted EPG did not leave
    // program mode.
    EXPECT_EQ(scanner.handle("SCT").bytes, "SCT,0\r");
    scanner.clear_faults();
    EXPECT_EQ(scanner.handle("VER").delay, 0ms);
}

TEST(ScannerSim, LineRateTakesTheWireTimeBothWays)
{
    // 9600 baud, 8N1: "MDL\r" (4 bytes) out, "MDL,USC230E\r" (12 bytes) back: 16.7 ms.
    test::SimRig rig({}, 9600);
    auto start = rig.clock.now();
    ASSERT_TRUE(send_command(rig.transport, "MDL"));
    std::string received;
    // The clock moves only while the transport waits, so reading until all 12 bytes arrive
    // measures wire time: 16 bytes of 10 bits at 9600 baud is 160/9600 s, which rounds to 16667
    // microseconds.
    while (received.size() < 12)
        received += rig.transport.read(start + 1s);
    EXPECT_EQ(received, "MDL,USC230E\r");
    EXPECT_EQ(std::chrono::round<std::chrono::microseconds>(rig.clock.now() - start).count(), 16667);
}

TEST(ScannerSim, MemoryFileKeepsEverything)
{
    SimScanner scanner;
    test::fill_sample(scanner);
    ask(scanner, "PRG");
    for (const char* command : { "LOF,01518200", "BLT,SQ", "CSP,4,Rail,01600000,01620000,500,NFM,0,1,0",
             "QSL,1200000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,"
             "0000000000,0000000002" })
        ASSERT_EQ(ask(scanner, command).substr(4), "OK") << command;
    ask(scanner, "DSY,1"); // leaves a hole in the indexes

    // The saved text has to load into a fresh scanner, save again to the same text and leave the
    // copy unchanged, and both scanners then answer the listed queries alike.
    std::string text = scanner.save();
    SimScanner copy;
    std::string error;
    ASSERT_TRUE(copy.load(text, &error)) << error;
    EXPECT_EQ(copy.save(), text);
    EXPECT_FALSE(copy.changed());
    ask(copy, "PRG");
    for (const char* query : { "SIN, 6", "GIN, 9", "TIN, 11", "TFQ, 12", "QSL", "CSP,4", "BLT", "GLF" })
        EXPECT_EQ(ask(copy, query), ask(scanner, query)) << query;
    EXPECT_EQ(ask(copy, "CSY,CNV"), "CSY,1") << "a freed index is used again";

    struct Broken {
        const char* text;
        const char* error;
    };
    for (auto b : { Broken { "something else\n", "line 1: not a simulated scanner memory file" },
             Broken {
                 "KYN230E simulated scanner memory 1\ngroup,2,C,G,.,0\n", "line 2: group outside a system" },
             Broken { "KYN230E simulated scanner memory 1\nsystem,1,CNV,S,.,0,0,0,2,0,0,0000000000\n"
                      "group,2,T,G,.,0\n",
                 "line 3: group type does not fit its system" },
             Broken { "KYN230E simulated scanner memory 1\nsystem,1,CNV,S,.,0,0,0,2,0,0,0000000000\n"
                      "system,1,CNV,S,.,0,0,0,2,0,0,0000000000\n",
                 "line 3: bad or repeated index" } }) {
        // Each broken file is refused, with its line number in the error.
        EXPECT_FALSE(copy.load(b.text, &error));
        EXPECT_EQ(error, b.error);
    }
    EXPECT_EQ(ask(copy, "SIN, 6"), ask(scanner, "SIN, 6")) << "a refused file changes nothing";
}

TEST(ScannerSim, SavesWhenLeavingProgramModeAfterAChange)
{
    SimScanner scanner;
    int saves = 0;
    // The hook counts saves and marks the memory saved, as a host writing the file would.
    scanner.set_on_program_mode_left([&] {
        ++saves;
        scanner.mark_saved();
    });
    // Only two exits follow a change: EPG after CSY,CNV and POF after BSV,0. The exit after the
    // read-only SCT and the empty PRG, EPG pair do not save.
    for (const char* command :
        { "PRG", "SCT", "EPG", "PRG", "CSY,CNV", "EPG", "PRG", "EPG", "PRG", "BSV,0", "POF" })
        ask(scanner, command);
    EXPECT_EQ(saves, 2);
}

} // namespace
} // namespace kyn::scanner::sim
