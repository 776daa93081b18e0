#pragma once
// System files for tests that open, list or save them: written with the real writer.
#include "core/system_file.h"
#include "core/text.h"
#include "core/work_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kyn::test {

/// Writes a conventional system file named `name` with groups 1..`groups` in use and
/// empty channel lines.
inline void write_conventional_mem(const std::filesystem::path& path, const std::string& name, int groups = 2)
{
    auto system = std::make_unique<SystemRecord>();
    system->params[param::name] = name;
    system->params[param::type] = "0";
    system->params[param::kind] = "1";
    for (int g = 1; g <= 20; ++g) {
        system->groups[g][group_field::name] = "Group" + num(g);
        system->groups[g][group_field::in_use] = g <= groups ? "1" : "0";
    }
    ASSERT_TRUE(
        write_system_file(path, *system, empty_work_file_lines(20, groups, SystemKind::Conventional)));
}

} // namespace kyn::test
