/*
 * The count stops at 21 while held, so the first tick after the hold fires the backup.
 */
#include "browser/backup_ticker.h"

namespace kyn {

bool BackupTicker::tick(bool held)
{
    if (m_count < kTicksPerBackup)
        ++m_count;
    if (m_count < kTicksPerBackup || held)
        return false;
    m_count = 0;
    return true;
}

} // namespace kyn
