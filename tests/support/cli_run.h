#pragma once
// Runs a command-line program of this project as a user's shell would, with its
// standard output and error caught in files.
#include "core/file_io.h"
#include "core/text.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kyn::test {

struct CliRun {
    int status = -1; ///< the exit status; -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

/// A shell word that stands for `arg` as it is.
inline std::string shell_quoted(const std::string& arg)
{
    return "'" + replace_all(arg, "'", "'\\''") + "'";
}

/// Runs `program` with `args` in the environment `env` ("NAME=value", each already
/// quoted), its output going through the files "out" and "err" in `dir`.
inline CliRun run_program(const std::string& env, const std::string& program,
    const std::vector<std::string>& args, const std::filesystem::path& dir)
{
    std::string command = env + " " + shell_quoted(program);
    for (const auto& a : args)
        command += " " + shell_quoted(a);
    command += " >" + shell_quoted((dir / "out").string()) + " 2>" + shell_quoted((dir / "err").string());
    const int raw = std::system(command.c_str());
    CliRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir / "out").value_or("");
    r.err = read_file(dir / "err").value_or("");
    return r;
}

} // namespace kyn::test
