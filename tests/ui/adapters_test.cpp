// The platform adapters and the small windows: settings store, dialogs' filters, the
// desktop opener's refusals, text conversion, the start page, the splash and the About box.
#include "core/edition.h"
#include "support/temp_dir.h"

#include "ui/about_box.h"
#include "ui/qt_desktop_opener.h"
#include "ui/qt_prompter.h"
#include "ui/qt_settings_store.h"
#include "ui/qt_text.h"
#include "ui/splash_window.h"
#include "ui/start_page.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kyn::ui {
namespace {

// Each caption|pattern pair becomes "caption (patterns)" and the pairs are joined by ";;"; a ";"
// between patterns becomes a space, "*.*" becomes "*", and an empty filter stays empty.
TEST(GuiAdapters, FileFilterFromCaptionPatternPairs)
{
    struct Case {
        const char* filter;
        const char* qt;
    };
    for (auto c : { Case { "KYN396/330/246 Data Files|*.mem|UASD Data Files|*.usd|All Files|*.*",
                        "KYN396/330/246 Data Files (*.mem);;UASD Data Files (*.usd);;All Files (*)" },
             Case { "KYN330/396 data files|*.mem", "KYN330/396 data files (*.mem)" },
             Case { "Text|*.txt;*.csv", "Text (*.txt *.csv)" }, Case { "", "" } })
        EXPECT_EQ(qt_file_filter(c.filter).toStdString(), c.qt) << c.filter;
}

// Values written by one store must come back from a fresh store on the same file: the empty
// section and "sort" are kept apart, a high Windows-1252 byte in a path survives, and an unknown
// key gives nullopt.
TEST(GuiAdapters, SettingsSectionsLiveUnderSettingsAndTextSurvivesARestart)
{
    test::TempDir dir;
    const QString file = QString::fromStdString((dir / "KYNUSC230ELT.ini").string());
    {
        // The braces end the first store before the second one reads, so what is read back has to
        // come from the file.
        QtSettingsStore store(file);
        store.set_value("", "panewidth", "500x");
        store.set_value("sort", "freq_asc", "3x");
        store.set_value("", "lastprofile", "C:\\Caf\xE9.pflx");
        store.sync();
    }
    QtSettingsStore again(file);
    EXPECT_EQ(again.value("", "panewidth"), "500x");
    EXPECT_EQ(again.value("sort", "freq_asc"), "3x");
    EXPECT_EQ(again.value("", "freq_asc"), std::nullopt) << "sections do not mix";
    EXPECT_EQ(again.value("", "lastprofile"), "C:\\Caf\xE9.pflx");
    EXPECT_EQ(again.value("", "missing"), std::nullopt);

    std::ifstream in(dir / "KYNUSC230ELT.ini");
    std::stringstream text;
    text << in.rdbuf();
    // Keys given the empty section are expected under a [settings] group in the written file.
    EXPECT_NE(text.str().find("[settings]"), std::string::npos) << text.str();
}

// Local files, scripts, other schemes, a bare host name, an empty string, a scheme without a host
// and a program path must each be refused; a file that does not exist cannot be opened either.
TEST(GuiAdapters, OpenerRefusesEverythingButWebAddresses)
{
    QtDesktopOpener opener;
    for (const char* url : { "file:///etc/passwd", "javascript:alert(1)", "ftp://www.example.org/",
             "www.example.org", "", "http://", "/usr/bin/xterm" })
        EXPECT_FALSE(opener.open_url(url)) << url;
    test::TempDir dir;
    EXPECT_FALSE(opener.open_file((dir / "missing.pdf").string()));
}

// Text from the data crosses into Qt as Windows-1252 and back, as the expected strings show; a
// character outside that code page comes back as "?", while paths keep their UTF-8 bytes.
TEST(GuiAdapters, Windows1252AtTheEdge)
{
    EXPECT_EQ(to_qstring("Caf\xE9 \x80"), QString::fromUtf8("Café €"));
    EXPECT_EQ(from_qstring(QString::fromUtf8("Café €")), "Caf\xE9 \x80");
    EXPECT_EQ(from_qstring(QString::fromUtf8("中")), "?");
    EXPECT_EQ(path_from_qstring(QString::fromUtf8("/tmp/café")), "/tmp/caf\xC3\xA9") << "paths stay UTF-8";
}

TEST(GuiSmallWindows, StartPageShowsTheSevenLines)
{
    StartPage page;
    QStringList shown;
    // Looks for eight labels so that an extra eighth line would make the list longer than the
    // seven expected.
    for (int i = 1; i <= 8; ++i)
        if (auto* label = page.findChild<QLabel*>(QStringLiteral("startLine%1").arg(i)))
            shown << label->text();
    EXPECT_EQ(shown,
        QStringList({ "Click System Folder icon to setup System parameters.",
            "Click Group icon to program frequencies or Trunk id's.",
            "Systems are stored in individual files. ",
            "Systems can be combined into 'profiles', when you open a profile all systems stored in that "
            "profile "
            "are automatically loaded.",
            "Click QuickKey Overview button to see your QuickView configuration. You can use 'drag and drop' "
            "to "
            "move systems or groups into other QuickKeys.",
            "Use QuickSave to store all your systems.",
            "In SystemBrowser use right mouse click for the SystemBrowser Menu." }));
}

TEST(GuiSmallWindows, SplashIsBlackWithTitleAndVersion)
{
    SplashWindow splash;
    QStringList texts;
    for (const QLabel* label : splash.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("KYN230E software for Uniden USC230E"));
    EXPECT_TRUE(texts.contains("V1.3.000"));
    // The window colour of the palette is what makes the splash black.
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(Qt::black));
}

TEST(GuiSmallWindows, AboutOkFadesOutInTwentySteps)
{
    AboutBox box;
    EXPECT_TRUE(AboutBox::text().startsWith("KYN230E for Uniden USC230E V1.3.000\n\n"));
    EXPECT_GT(AboutBox::text().size(), 60) << "the maker's notice follows";
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QElapsedTimer clock;
    clock.start();
    // OK starts a fade instead of closing at once: the box must still be visible once the opacity
    // has dropped below 100.
    box.ok_button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.opacity_percent() < 100; }, 1000));
    EXPECT_TRUE(box.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 5000));
    // A lower bound only: hiding in under 1.9 s means the fade was cut short; at the end the
    // opacity is 0 and the dialog is accepted.
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_EQ(box.opacity_percent(), 0);
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

} // namespace
} // namespace kyn::ui
