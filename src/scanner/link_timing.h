#pragma once
// Every time the scanner link uses, in one place. Waits for a reply are upper bounds:
// each ends as soon as the reply is complete. Pauses that await no reply shrink to a
// short quiet period. `cautious` restores the full pauses and fixed waits, for a
// scanner that needs its time between commands.
#include <chrono>

namespace kyn::scanner {

struct LinkTiming {
    using Ms = std::chrono::milliseconds;

    // Upper bounds of waits for a reply.
    Ms program_step { 300 }; ///< after "KEY,H,P", "PRG" and "EPG" in the scanner link window
    Ms settings_program_step { 200 }; ///< the same in the settings and lockout windows
    Ms model_query { 1000 }; ///< "MDL" at connect and before a send
    Ms short_query { 300 }; ///< "SCT", "SIH", "MEM"
    Ms version_query { 500 }; ///< "VER"
    Ms status_query { 500 }; ///< "QSL" after the system list
    Ms trunk_group_query { 400 }; ///< "GIN" of a trunk group before its frequencies
    Ms watchdog { 5000 }; ///< a chain query with no answer at all is asked again
    Ms receive_limit { 6000 }; ///< a reply begun but not ended in CR by then: "loop timeout"
    /// After a wait that ended without its reply, the next command waits until "MDL" is
    /// answered (the scanner answers in order, so a late reply has come by then), this long
    /// at most.
    Ms resync_limit { 6000 };
    Ms create_system_limit { 8000 }; ///< "CSY"
    Ms create_group_limit { 6000 }; ///< "AGC" / "AGT"
    Ms write_limit { 6000 }; ///< the other write commands (the `readtimeout` setting)
    Ms wait_limit { 5000 }; ///< `wait_seconds` never waits longer
    Ms lockout_list_start { 1000 }; ///< "GLF,START" of the global lockout list
    Ms lockout_reply { 10000 }; ///< each "GLF" of the list
    Ms lockout_write { 300 }; ///< "LOF" and "ULF"
    Ms settings_reply { 200 }; ///< each command of the scanner settings read and send
    Ms settings_short_reply { 100 }; ///< "OMS", "BLT", "BSV", "KBP" and "PRI" of the settings send

    // Pauses that await no reply (full lengths).
    Ms chain_interval { 10 }; ///< between a reply and the next record query
    Ms quick_key_interval { 50 }; ///< between group quick-key queries
    Ms walk_interval { 250 }; ///< between systems of a read
    Ms lockout_interval { 250 }; ///< between the queries of the global lockout list
    Ms delete_interval { 100 }; ///< between system deletions
    Ms group_create_pause { 1000 }; ///< before each group is created
    Ms close_delay { 1000 }; ///< before the window closes after a read or send
    Ms quiet_period { 20 }; ///< what a settling pause shrinks to: this long without a byte

    int silent_limit = 6; ///< a chain stops on this many failures in a row when a query goes unanswered
    int failure_message_after = 10; ///< more failures in a row than this end with the baud-rate message

    /// Full pauses, and fixed waits that run their whole time after the reply, for a
    /// scanner that needs its time between commands.
    bool cautious = false;
};

} // namespace kyn::scanner
