// The window tests' main: windows run offscreen unless a display is asked for, on one screen
// of a small laptop's size (1280 × 800) rather than the offscreen platform's 800 × 600, which
// is narrower than the main window's smallest size.
#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") == 0) {
        const std::string offscreen = std::string("offscreen:configfile=") + KYN_UI_SCREEN;
        setenv("QT_QPA_PLATFORM", offscreen.c_str(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
