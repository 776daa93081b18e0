#pragma once
// The memory file of the simulated scanner that the application and the command line
// run in their own process: read when the scanner is first used, written whenever it
// leaves program mode after a change, as the scanner itself keeps its memory.
#include "scanner/sim/sim_scanner.h"

#include <filesystem>
#include <string_view>

namespace kyn::scanner::sim {

/// Its file in the data folder.
inline constexpr std::string_view kSimulatedMemoryFile = "sim-memory.txt";

/// Loads `scanner` from `file`. A first run (no file, or one that does not load) finds a
/// conventional and a race system, so that reading shows something.
void load_simulated_memory(SimScanner& scanner, const std::filesystem::path& file);

/// Writes `scanner` to `file` when a command changed it since the last save; false when
/// the file could not be written.
bool save_simulated_memory(SimScanner& scanner, const std::filesystem::path& file);

/// The two sample systems of a first run.
void fill_sample_systems(SimScanner& scanner);

} // namespace kyn::scanner::sim
