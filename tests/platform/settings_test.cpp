// The settings file: where it lies (the XDG base directories), that nothing
// is written until the program chooses one, and the places of windows kept
// between runs.
#include "platform/form.h"
#include "platform/settings.h"
#include "tests/platform/gui_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace qvr::ui {
namespace {

TEST(Settings, TheFileLiesUnderTheUsersConfigurationFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/qvr2000/settings.ini"},
        {nullptr, "/home/u", "/home/u/.config/qvr2000/settings.ini"},
        {"", "/home/u", "/home/u/.config/qvr2000/settings.ini"},
        {"relative/cfg", "/home/u", "/home/u/.config/qvr2000/settings.ini"},  // ignored, as the XDG rules say
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserSettingsPath(c.xdg, c.home), c.path) << (c.xdg ? c.xdg : "unset");
}

// A window moved and resized in one run opens there in the next; with no
// settings file in use (as in every other test) nothing is kept.
TEST(Settings, AWindowsPlaceIsKeptBetweenRunsOnlyWhereAFileIsInUse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = (folder.path() + "/cfg/qvr2000/settings.ini").toStdString();
    ASSERT_FALSE(SettingsInUse());
    {
        Form form;
        form.SetPlaceName("probe");
        form.SetBounds(10, 20, 300, 200);
        ASSERT_TRUE(test::ShowAndWait(form));
        form.SetBounds(40, 50, 320, 210);
        form.Hide();
    }
    EXPECT_FALSE(Remembered("windows/probe").has_value());

    UseSettingsFile(path);
    {
        Form form;
        form.SetPlaceName("probe");
        form.SetBounds(10, 20, 300, 200);
        ASSERT_TRUE(test::ShowAndWait(form));
        form.SetBounds(40, 50, 320, 210);
        form.Hide();
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    {
        Form form;  // the next run
        form.SetPlaceName("probe");
        form.SetBounds(10, 20, 300, 200);
        ASSERT_TRUE(test::ShowAndWait(form));
        EXPECT_EQ(form.Left(), 40);
        EXPECT_EQ(form.Top(), 50);
        EXPECT_EQ(form.Width(), 320);
        EXPECT_EQ(form.Height(), 210);
    }
    Remember("files/folder", "/data/walls");
    UseSettingsFile(path);
    EXPECT_EQ(Remembered("files/folder"), "/data/walls");
    UseSettingsFile("");
    EXPECT_FALSE(SettingsInUse());
}

}  // namespace
}  // namespace qvr::ui
