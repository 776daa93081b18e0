#pragma once
// The simulated Uniden USC230E as the scanner link sees it.
//
// Memory. Every record (system, group, channel, talk group, trunk frequency) takes one
// block of a memory of kDefaultCapacity = 3000 blocks, and the index of a record is its
// block number (1..3000, the lowest free block first). 3000 blocks hold the scanner's
// 2500 channels with room for the systems and groups around them. Records form chains:
// the systems in one chain; each system holds a chain of groups; each group a chain of
// channels ("C" groups), talk groups ("T" groups) or trunk frequencies (the "F" group at
// the head of every trunked system, made with it). A create command answers "-1" when
// no block is free; "MEM" answers the blocks used in percent, rounded up.
//
// Program mode. "KEY,H,P" and "PRG" enter it, "EPG" and "POF" leave it. Every memory and
// settings command outside it answers "NG"; "MDL", "VER", "KEY", "PRG", "EPG", "POF"
// answer at any time. An unknown command answers "ERR"; a bad index or field answers the
// command word and ",ERR" ("SIN,ERR" past the last system). In a write command an empty
// field leaves the stored value as it is.
//
// Replies (field 0 is the command word; "prev"/"next" are the neighbours in the chain,
// "-1" at its ends; "head"/"tail" the first and last record held):
//   SIN,type,name,quick key,hold,lockout,att,delay,data skip,alert,prev,next,head,tail
//   GIN,C|T|F,name,quick key,lockout,prev,next,system,head,tail
//   CIN,name,freq,step,mode,tone,tone lockout,lockout,priority,att,alert,prev,next,group
//   TIN,name,id,lockout,priority,alert,alert level,prev,next,group
//   TFQ,freq,lcn,prev,next,group
// A trunked system's head group is its "F" group, whose head is the first trunk frequency;
// its talk-group groups follow it in the group chain. The "F" letter is this simulation's
// own: `set_trunk_form` makes it answer as a scanner may that keeps the trunk frequencies
// in a group answered like the talk-group groups, or in a list of their own that "TFQ"
// reaches from the first record index of the first talk-group group.
//
// Writes: SIN,index,name,quick key,hold,lockout,att,delay,data skip,alert;
// GIN,index,name,quick key,lockout; CIN,index,name,freq,step,mode,tone,tone lockout,
// lockout,priority,att,alert; TIN,index,name,id,lockout,alert; TFQ,index,freq,lcn.
// Creates: CSY,type code; AGC,system (conventional, race); AGT,system (trunked);
// ACC,group ("C"); ACT,group ("T"); ATF,group ("F") — each answers the new index.
// Also: DSY,system ("DSY,OK"); QSL ("QSL," and ten blocks of ten status digits, or set
// with the ten blocks); QGL,system (the ten group quick-key digits, or set); SCT; SIH;
// MEM; GLF (the next global lockout frequency, "GLF,-1" after the last; "GLF,START",
// "-1" and any other command start the list again); LOF,freq; ULF,freq (at most 200
// frequencies); BLT, BSV, KBP, PRI, OMS, CNT, CLC, CSG, SCO, CSP,range: read without
// fields, set with them ("OK"). "SCO" is set with pager screen mode sixth and sub tone
// search seventh and read with sub tone search sixth and pager screen mode seventh.
//
// Faults a test switches on: no reply (the command is lost), a late reply (by any delay,
// past the link's watchdog too: the replies after it queue behind it, as on the line), a
// reply cut in the middle (no CR ever follows), a garbled reply (the values turned to
// "?"), a garbled number (a junk byte inside the index or frequency the reply carries:
// "SIH,1\xf20"), "ERR" or "NG" for a command, and full memory (for every create from a
// chosen one on, or all the time).
#include "core/edition_limits.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner::sim {

inline constexpr int kDefaultCapacity = 3000;
inline constexpr std::size_t kLockoutLimit = static_cast<std::size_t>(kLimits.lockouts);

enum class RecordKind { System, Group, Channel, TalkGroup, TrunkFrequency };

/// One memory record. The values are in the order the read reply gives them.
struct Record {
    RecordKind kind = RecordKind::System;
    int parent = -1; ///< the system of a group, the group of anything below
    int prev = -1;
    int next = -1;
    int head = -1;
    int tail = -1;
    std::vector<std::string> values;
};

/// Value positions of the records.
namespace sys_value {
inline constexpr int type = 0, name = 1, quick_key = 2, hold = 3, lockout = 4, att = 5, delay = 6,
                     data_skip = 7, alert = 8, group_keys = 9, count = 10;
}
namespace group_value {
inline constexpr int type = 0, name = 1, quick_key = 2, lockout = 3, count = 4;
}
namespace channel_value {
inline constexpr int name = 0, freq = 1, step = 2, mode = 3, tone = 4, tone_lockout = 5, lockout = 6,
                     priority = 7, att = 8, alert = 9, count = 10;
}
namespace talkgroup_value {
inline constexpr int name = 0, id = 1, lockout = 2, priority = 3, alert = 4, alert_level = 5, count = 6;
}
namespace tfq_value {
inline constexpr int freq = 0, lcn = 1, count = 2;
}

/// `Full`: a create command answers "-1" as when no block is free (other commands are
/// answered as ever). `Altered`: a write command ("SIN", "GIN", "CIN", "TIN") is taken
/// and answered as ever, but the name it stores loses its second half, as a scanner
/// that keeps something other than it was sent.
enum class FaultKind { NoReply, Late, Cut, Garbled, GarbledNumber, Err, Ng, Full, Altered };

/// Where a trunked system's trunk frequencies are, as its replies show it.
enum class TrunkForm {
    OwnGroup, ///< the head group, answered with the type "F"
    UnmarkedGroup, ///< the head group, answered with the type "T" like the talk-group groups
    /// Not in the group chain: the system's head is its first talk-group group, and "TFQ"
    /// with that group's first record index answers the first trunk frequency.
    FirstGroupIndex,
};

/// A fault on the commands whose word is `word` ("" for every command).
struct Fault {
    FaultKind kind = FaultKind::NoReply;
    std::string word;
    int skip = 0; ///< matching commands let through before it strikes
    int times = -1; ///< matching commands it strikes; -1 for every one
    std::chrono::milliseconds delay {}; ///< how late a Late reply is
};

/// The scanner's answer to one command: the bytes (CR included; "" for none) and how
/// long after the command it starts.
struct Response {
    std::string bytes;
    std::chrono::milliseconds delay {};
};

class SimScanner {
public:
    explicit SimScanner(int capacity = kDefaultCapacity);

    /// Answers one command line (without its CR).
    Response handle(std::string_view command);

    // -- Identity -----------------------------------------------------------------------------
    void set_model(std::string model) { m_model = std::move(model); }
    void set_firmware(std::string firmware) { m_firmware = std::move(firmware); }
    bool program_mode() const { return m_program_mode; }

    // -- Memory -----------------------------------------------------------------------------------
    int capacity() const { return m_capacity; }
    void set_capacity(int blocks) { m_capacity = blocks; }
    int used() const { return static_cast<int>(m_records.size()); }
    /// MEM's figure: blocks used in percent, rounded up.
    int memory_percent() const;

    /// The create commands as functions: the new index, or -1 (no room, wrong parent or
    /// type). A trunked system gets its trunk frequency group at once.
    int create_system(std::string_view type_code);
    int create_group(int system);
    int create_member(int group); ///< a channel, talk group or trunk frequency, by the group's type
    /// Deletes a system with everything it holds.
    bool delete_system(int system);
    /// Sets the values of a record from a write command's fields; false on a bad field.
    bool write_values(int index, const std::vector<std::string>& fields);

    const Record* record(int index) const;
    /// The systems in chain order.
    std::vector<int> systems() const;
    /// The records a record holds, in chain order.
    std::vector<int> children(int index) const;

    const std::vector<std::string>& lockouts() const { return m_lockouts; }
    std::vector<std::string> setting(const std::string& key) const;
    const std::string& quick_key_status() const { return m_status; }

    // -- Faults -----------------------------------------------------------------------------------
    void add_fault(Fault fault) { m_faults.push_back({ std::move(fault), 0 }); }
    void clear_faults() { m_faults.clear(); }
    /// Every create command answers "-1" while set.
    void set_memory_full(bool full) { m_memory_full = full; }
    void set_trunk_form(TrunkForm form) { m_trunk_form = form; }

    // -- Persistence ------------------------------------------------------------------------------
    /// The whole memory, settings and lockout list as text (see `load`).
    std::string save() const;
    /// Replaces everything with a text `save` wrote; on a bad line nothing changes and the
    /// error names the line.
    bool load(std::string_view text, std::string* error = nullptr);
    /// True when a command changed the memory since the last `mark_saved`.
    bool changed() const { return m_changed; }
    void mark_saved() { m_changed = false; }
    /// Called when the scanner leaves program mode ("EPG", "POF").
    void set_on_program_mode_left(std::function<void()> callback) { m_on_left = std::move(callback); }

private:
    struct ActiveFault {
        Fault fault;
        int seen = 0;
    };

    std::string execute(std::string_view word, const std::vector<std::string>& fields);
    std::optional<FaultKind> strike(std::string_view word, std::chrono::milliseconds& delay);
    int allocate(Record record);
    void append_child(int parent, int index);
    void unlink(int index);
    void free_tree(int index);
    std::string read_reply(std::string_view word, int index) const;
    /// A trunked system's trunk frequency group; -1 for none.
    int trunk_group(int system) const;
    /// The first talk-group group of a trunked system; -1 for none.
    int first_talk_group_group(int system) const;
    /// The record "TFQ" with `index` answers: the index itself, or in the FirstGroupIndex
    /// form the first trunk frequency for the first record of the first talk-group group.
    int trunk_frequency_record(int index) const;
    std::string settings_command(std::string_view word, const std::vector<std::string>& fields);
    void default_settings();

    int m_capacity;
    std::map<int, Record> m_records;
    std::set<int> m_free;
    int m_high = 0;
    int m_system_head = -1;
    int m_system_tail = -1;
    std::vector<std::string> m_lockouts;
    std::size_t m_lockout_cursor = 0;
    std::map<std::string, std::vector<std::string>> m_settings;
    std::string m_status;
    std::string m_model = "USC230E";
    std::string m_firmware = "Version 1.02.01";
    bool m_program_mode = false;
    bool m_memory_full = false;
    TrunkForm m_trunk_form = TrunkForm::OwnGroup;
    bool m_changed = false;
    std::vector<ActiveFault> m_faults;
    std::function<void()> m_on_left;
};

} // namespace kyn::scanner::sim
