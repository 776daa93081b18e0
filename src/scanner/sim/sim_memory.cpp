/*
 * Keeps the simulated scanner's memory in a text file and fills in sample systems when there is no
 * usable file. After a load or a save the scanner is marked saved, so memory that has not changed
 * since is not written again.
 */
#include "scanner/sim/sim_memory.h"

#include "core/file_io.h"

namespace kyn::scanner::sim {

void load_simulated_memory(SimScanner& scanner, const std::filesystem::path& file)
{
    // A missing file and a text that load rejects both fall through to the samples; those are not
    // marked saved, so the next save writes them.
    if (const auto text = read_file(file); text && scanner.load(*text)) {
        scanner.mark_saved();
        return;
    }
    fill_sample_systems(scanner);
}

bool save_simulated_memory(SimScanner& scanner, const std::filesystem::path& file)
{
    if (!scanner.changed())
        return true;
    if (!write_file_atomic(file, scanner.save()))
        return false;
    // The scanner is marked saved only after the write succeeds, so after a failed write the
    // memory still counts as changed and a later save tries again.
    scanner.mark_saved();
    return true;
}

void fill_sample_systems(SimScanner& sim)
{
    // Each write_values call fills the record whose index the preceding create call returned;
    // members are created inside the group that was created just before them.
    const int conv = sim.create_system("CNV");
    sim.write_values(conv, { "Sample Conv.", "1", "2", "0", "0", "2", "0", "0" });
    const int group = sim.create_group(conv);
    sim.write_values(group, { "Marine", "1", "0" });
    sim.write_values(
        sim.create_member(group), { "Ch 16", "01568000", "1250", "NFM", "0", "0", "0", "1", "0", "0" });
    sim.write_values(
        sim.create_member(group), { "Ch 6", "01563000", "1250", "NFM", "0", "0", "0", "0", "0", "0" });
    const int race = sim.create_system("RACE");
    sim.write_values(race, { "Sample Race", ".", "0", "0", "0", "2", "0", "0" });
    const int car = sim.create_group(race);
    sim.write_values(car, { "Car 3", "3", "0" });
    sim.write_values(
        sim.create_member(car), { "Driver 3", "04546250", "1250", "NFM", "0", "0", "0", "0", "0", "0" });
}

} // namespace kyn::scanner::sim
