#pragma once
// The status-bar line that says what a command did, once it is done.
#include "core/system_file_commands.h"

#include <string>

namespace kyn {

/// "1 system", "3 systems".
std::string counted(long long count, const std::string& singular, const std::string& plural);

/// "Saved Fire Dept to /home/me/Fire Dept.mem".
std::string saved_feedback(const std::string& system_name, const std::string& path);

/// "Saved 3 systems to /home/me/Scanner" (or "Saved 3 systems" when their folders differ);
/// "Saved 2 of 3 systems: Fire.mem not saved" when one failed or was declined.
std::string quick_save_feedback(const QuickSaveReport& report);

/// "Read 3 systems, 412 channels".
std::string read_feedback(long long systems, long long channels);

/// "Sent 2 systems, 0 refused"; how the send ended when it did not end normally.
std::string send_feedback(long long systems, long long refused, bool done, const std::string& status);

} // namespace kyn
