// The desktop program's command line: the desktop entry's `qvr2000 %f` opens
// the file as File > Open does; --help and --version answer without a window.
#include "app/command_line.h"

#include "app/create_windows.h"
#include "model/problem.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "tests/platform/gui_test_support.h"
#include "windows/main_window.h"
#include "windows/program_state.h"
#include "windows/window_set.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qvr::app {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, TakesOneDatafileAndAnswersHelpAndVersionBeforeAnythingElse) {
    const struct {
        std::vector<std::string> args;
        Action action;
        std::string file;
    } cases[] = {
        {{}, Action::Run, ""},
        {{"Ex2.qvr"}, Action::Run, "Ex2.qvr"},
        {{"--", "-odd name.qvr"}, Action::Run, "-odd name.qvr"},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"Ex2.qvr", "--version"}, Action::Version, ""},
        {{"-platform", "xcb", "--help"}, Action::Help, ""},
        {{"Ex1.qvr", "Ex2.qvr"}, Action::Wrong, ""},
        {{"--frobnicate"}, Action::Wrong, ""},
        {{""}, Action::Wrong, ""},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.args);
        EXPECT_EQ(line.file, c.file) << testing::PrintToString(c.args);
        EXPECT_EQ(line.message.empty(), c.action != Action::Wrong) << testing::PrintToString(c.args);
    }
    EXPECT_NE(HelpText().find("Usage: qvr2000 [FILE.qvr]"), std::string::npos);
    EXPECT_EQ(VersionText(), "qvr2000 " QVR_VERSION "\n");
}

// The words of the desktop entry's Exec line, with %f standing for file.
std::vector<std::string> DesktopEntryCommand(const std::string& file) {
    std::ifstream entry(QVR_SOURCE_DIR "/packaging/qvr2000.desktop");
    std::string line;
    while (std::getline(entry, line) && line.rfind("Exec=", 0) != 0) {
    }
    std::istringstream words(line.substr(5));
    std::vector<std::string> command;
    for (std::string word; words >> word;) command.push_back(word == "%f" ? file : word);
    return command;
}

class DesktopEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        program->outputFolder = folder.path().toStdString();
        CreateWindows(services, *program);
        main = win::TheWindows().Main;
        ASSERT_TRUE(test::ShowAndWait(*main));
    }
    void TearDown() override { DestroyWindows(); }
    // Runs the desktop entry's command on file as main() does after start-up.
    void Start(const std::string& file) {
        const std::vector<std::string> command = DesktopEntryCommand(file);
        ASSERT_EQ(command.size(), 2u);
        EXPECT_EQ(command[0], "qvr2000");
        const CommandLine line = ParseCommandLine({command.begin() + 1, command.end()});
        ASSERT_EQ(line.action, Action::Run);
        OpenFromCommandLine(*main, dialogs, line.file);
    }

    ui::ScopedFakeScreen screen{1024, 768};
    QTemporaryDir folder;
    const std::unique_ptr<ProgramState> program = std::make_unique<ProgramState>();  // large: on the heap
    ui::ScriptedServices fake;
    PresetOpenFile dialogs{fake.dialogs};
    ui::Services services{dialogs, fake.clock, fake.printer};
    win::TFormQVR* main = nullptr;
};

TEST_F(DesktopEntry, OpensTheFileAsFileOpenDoesWithoutShowingTheOpenDialog) {
    Start(QVR_SOURCE_DIR "/examples/Ex2.qvr");
    EXPECT_TRUE(fake.dialogs.FileRequests().empty());
    EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();
    EXPECT_EQ(program->problem.General.FileName.str(), "Ex2.qvr");
    EXPECT_EQ(program->problem.General.NT, 4);
    EXPECT_EQ(main->MainGrid->Cell(1, 1), "Ex2.qvr");
    // The next File > Open asks the user again.
    main->SpeedButtonOpenClick();
    EXPECT_EQ(fake.dialogs.FileRequests().size(), 1u);
}

TEST_F(DesktopEntry, ARefusedFileShowsTheReadersMessageAndKeepsTheDefaultProblem) {
    const std::string name = folder.filePath(QStringLiteral("broken.qvr")).toStdString();
    std::ofstream(name) << "not a problem datafile\n";
    ProblemData fresh;
    AppState state;
    ResetProblem(fresh, state);
    Start(name);
    ASSERT_EQ(fake.dialogs.Messages().size(), 1u);
    EXPECT_EQ(fake.dialogs.Messages()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(program->problem.General.FileName.str(), fresh.General.FileName.str());
    EXPECT_EQ(program->problem.General.NL, fresh.General.NL);
}

// The installed program answers --help and --version on the desktop entry's
// command line without a display.
TEST(DesktopProgram, AnswersHelpAndVersionAndRefusesAWrongCommandLine) {
    const struct {
        std::string argument;
        std::string platform;  // xcb without a display: the toolkit must not start
        int status;
        std::string output;
    } cases[] = {
        {"--version", "xcb", 0, "qvr2000 " QVR_VERSION "\n"},
        {"--help", "xcb", 0, "Usage: qvr2000 [FILE.qvr]"},
        {"--frobnicate 2>&1", "offscreen", 2, "qvr2000: unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> command = DesktopEntryCommand(c.argument);
        command[0] = QVR2000_BINARY;
        std::string shell = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=" + c.platform;
        for (const std::string& word : command) shell += " " + word;
        FILE* pipe = popen(shell.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 512> buffer{};
        while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), n);
        const int status = pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), c.status) << shell;
        EXPECT_EQ(output.rfind(c.output, 0), 0u) << shell << "\n" << output;
    }
}

}  // namespace
}  // namespace qvr::app
