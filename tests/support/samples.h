#pragma once

#include <filesystem>

#include <gtest/gtest.h>

// Other programs' real files live beside the checkout (../shared/samples), never in it:
// their licences are their owners'. A test that reads them is skipped where they are absent,
// so it never passes on an empty folder.
inline std::filesystem::path samples_dir()
{
    return KYN_SAMPLES_DIR;
}

#define KYN_SKIP_WITHOUT_SAMPLES()                                                                           \
    if (!std::filesystem::is_directory(samples_dir()))                                                       \
    GTEST_SKIP() << "no samples folder at " << samples_dir()
