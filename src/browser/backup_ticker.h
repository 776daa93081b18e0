#pragma once
// The timed backup: the main window's one-minute timer counts ticks and every 21st tick
// runs a quick save into a new backup set.

namespace kyn {

class BackupTicker {
public:
    static constexpr int kTicksPerBackup = 21;

    /// One tick of the minute timer; true when the backup runs now (the count restarts).
    /// While `held` (a scanner session runs) a due backup waits for the first tick after
    /// the session, so that a save never writes files in the middle of a transfer.
    bool tick(bool held);

    int count() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace kyn
