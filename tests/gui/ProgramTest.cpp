// The program itself: its command line, and its screenshots of the window connected to the
// virtual mouse, with the first read of the mouse in the protocol trace.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "input/XvfbServer.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

namespace gui_test {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs varneth with the test home and without a display of its own.
ProgramRun Varneth(const std::vector<std::string>& arguments) {
    const std::string errFile = testing_support::MakeTempFolder("err") + "/stderr.txt";
    std::vector<std::string> shell = {"-c",
                                      "err=$1; shift; QT_QPA_PLATFORM=offscreen VARNETH_TRACE= "
                                      "exec \"$@\" 2>\"$err\"",
                                      "sh", errFile, std::string(VARNETH_BIN_DIR) + "/varneth"};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    ProgramRun run;
    run.status = testing_support::ChildProcess::Run("/bin/sh", shell, &run.out);
    run.err = testing_support::ReadFile(errFile);
    return run;
}

// Twenty windows started at once on one runtime folder: exactly one keeps running, every other
// start ends with status 0. Once that one is killed like a crash, the next start runs and its
// window takes requests.
TEST(Program, TwentyStartsAtOnceLeaveOneWindowAndAStartAfterItsDeathRuns) {
    const std::string home = testing_support::MakeTempFolder("storm-home");
    const std::string runtime = testing_support::MakeTempFolder("storm-runtime");
    ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
    const std::vector<std::string> shell = {
        "-c",
        "HOME=\"$1\" XDG_CONFIG_HOME=\"$1/.config\" XDG_DOCUMENTS_DIR=\"$1/Documents\" "
        "XDG_DATA_HOME=\"$1/.local/share\" XDG_RUNTIME_DIR=\"$2\" QT_QPA_PLATFORM=offscreen "
        "VARNETH_TRACE= exec \"$3\" --simulate 2>/dev/null",
        "sh",
        home,
        runtime,
        std::string(VARNETH_BIN_DIR) + "/varneth"};
    const auto start = [&shell] {
        auto window = std::make_unique<testing_support::ChildProcess>();
        EXPECT_TRUE(window->Start("/bin/sh", shell));
        return window;
    };
    // The test asks the running window itself, through the same runtime folder.
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string keptRuntime = oldRuntime ? oldRuntime : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const auto windowAnswers = [] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!platform::SingleInstance::ActivateRunning()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    };

    constexpr int kStarts = 20;
    std::vector<std::unique_ptr<testing_support::ChildProcess>> windows;
    for (int i = 0; i < kStarts; ++i) {
        windows.push_back(start());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int ended = 0;
    while (ended < kStarts - 1 && std::chrono::steady_clock::now() < deadline) {
        ended = 0;
        for (auto& window : windows) {
            ended += window->Ended().has_value() ? 1 : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(ended, kStarts - 1) << "every start but one ends";
    int running = -1;
    for (int i = 0; i < kStarts; ++i) {
        if (const std::optional<int> status = windows[i]->Ended()) {
            EXPECT_EQ(*status, 0) << "start " << i;
        } else {
            running = i;
        }
    }
    ASSERT_NE(running, -1);
    EXPECT_TRUE(windowAnswers()) << "the one left is the window";
    EXPECT_FALSE(windows[running]->Ended().has_value());

    windows[running].reset();  // killed
    auto next = start();
    EXPECT_TRUE(windowAnswers()) << "a start after the kill runs its window";
    EXPECT_FALSE(next->Ended().has_value());
    next.reset();

    if (oldRuntime) {
        setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

// The window on an X server of its own says nothing on its error output while it starts, reads
// the mouse and runs: the pictures it decodes on a second thread before Qt starts must not make
// that thread Qt's main thread (Qt warns, and the window then takes no input).
TEST(Program, StartsOnAnXServerWithoutAWord) {
    if (!input_test::XvfbServer::Installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    input_test::XvfbServer server;
    ASSERT_TRUE(server.Start());
    const std::string home = testing_support::MakeTempFolder("quiet-home");
    const std::string runtime = testing_support::MakeTempFolder("quiet-runtime");
    ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
    const std::string trace = home + "/trace.txt";
    const std::string err = home + "/stderr.txt";
    const std::vector<std::string> shell = {
        "-c",
        "HOME=\"$1\" XDG_CONFIG_HOME=\"$1/.config\" XDG_DOCUMENTS_DIR=\"$1/Documents\" "
        "XDG_DATA_HOME=\"$1/.local/share\" XDG_RUNTIME_DIR=\"$2\" DISPLAY=\"$3\" "
        "QT_QPA_PLATFORM=xcb exec \"$4\" --simulate --trace \"$5\" 2>\"$6\"",
        "sh",
        home,
        runtime,
        server.Name(),
        std::string(VARNETH_BIN_DIR) + "/varneth",
        trace,
        err};
    auto window = std::make_unique<testing_support::ChildProcess>();
    ASSERT_TRUE(window->Start("/bin/sh", shell));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (testing_support::ReadFile(trace).find("\n< AA 0E ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && !window->Ended()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A little longer: the pages not shown first are built after the first paint.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(window->Ended().has_value()) << testing_support::ReadFile(err);
    EXPECT_NE(testing_support::ReadFile(trace).find("\n< AA 0E "), std::string::npos)
        << "the mouse was read";
    window.reset();
    EXPECT_EQ(testing_support::ReadFile(err), "");
}

TEST(Program, WrongCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    const Case cases[] = {
        {{"--simulate=usb"}, "usb is not a kind of virtual mouse"},
        {{"--sim-state", "mouse.json"}, "requires --simulate"},
        {{"--sim-latency", "5"}, "requires --simulate"},
        {{"--simulate", "--sim-latency", "soon"}, "soon is not a latency"},
        {{"--trace"}, "--trace"},
        {{"--screenshot"}, "--screenshot"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Varneth(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    const ProgramRun help = Varneth({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--simulate"), std::string::npos) << help.out;
}

// The same version text as the command-line program's, without a window or a display.
TEST(Program, VersionNamesTheProgramAndTheCatalogue) {
    const ProgramRun run = Varneth({"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind(std::string("varneth ") + VARNETH_VERSION +
                                "\nsoftware version: 1.0.0 (device catalogue ",
                            0),
              0u)
        << run.out;
}

// A virtual mouse through its receiver, its kind after a blank: the window finds the receiver
// and asks it whether its mouse is there before reading the mouse through it.
TEST(Program, ReceiverAfterABlankIsTheVirtualReceiver) {
    const std::string folder = testing_support::MakeTempFolder("receiver");
    const std::string trace = folder + "/trace.txt";
    const ProgramRun run =
        Varneth({"--simulate", "receiver", "--trace", trace, "--screenshot", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string lines = testing_support::ReadFile(trace);
    EXPECT_EQ(lines.rfind("> 00 01 00 81 01 ", 0), 0u) << "the receiver is asked first";
    EXPECT_NE(lines.find("\n< 01 00 8C 01 08 "), std::string::npos) << "its mouse is online";
    EXPECT_NE(lines.find("\n> 00 55 30 "), std::string::npos) << "then the battery is read";
}

// The pictures show the window as it is once the virtual mouse was read: connected by cable,
// its pages open. The trace starts with that first read.
TEST(Program, ScreenshotsOfTheSimulatedMouse) {
    const std::string folder = testing_support::MakeTempFolder("shots");
    const std::string trace = folder + "/trace.txt";
    const ProgramRun run = Varneth({"--simulate", "--trace", trace, "--screenshot", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name :
         {"1-home.png", "2-keys.png", "3-performance.png", "4-macros.png", "6-settings.png"}) {
        const std::string path = folder + "/" + name;
        EXPECT_NE(run.out.find(path), std::string::npos) << run.out;
        const QImage image(QString::fromStdString(path));
        EXPECT_EQ(image.size(), QSize(1121, 780)) << name;
    }
    for (const char* name : {"2-keys-dialog-key.png", "2-keys-dialog-multimedia.png"}) {
        const QImage image(QString::fromStdString(folder + "/" + name));
        EXPECT_EQ(image.size(), QSize(600, 650)) << name;
    }
    const std::string lines = testing_support::ReadFile(trace);
    EXPECT_EQ(lines.rfind("> 00 55 30 ", 0), 0u) << "the battery is read first";
    EXPECT_NE(lines.find("\n> 00 55 08 "), std::string::npos) << "then the buttons";
    EXPECT_NE(lines.find("\n< AA 0E "), std::string::npos) << "and the settings";

    // A virtual mouse over Bluetooth renders too; its kind may follow after a blank. Nothing
    // can be exchanged with it, so its trace stays empty.
    const std::string quiet = folder + "/bluetooth-trace.txt";
    const ProgramRun bluetooth = Varneth(
        {"--simulate", "bluetooth", "--trace", quiet, "--screenshot", folder + "/bluetooth"});
    EXPECT_EQ(bluetooth.status, 0) << bluetooth.err;
    EXPECT_EQ(testing_support::ReadFile(quiet), "");
}

// A settings database the program cannot use: nobody could answer the window's message while
// the pictures are drawn, so the program names the file on its error output, draws nothing and
// ends with status 1; the file stays as it was.
TEST(Program, ScreenshotsWithAnUnusableDatabaseNameItAndTakeNone) {
    const std::string path = platform::DataFolder() + "db/VarnethM1_data_trq.db";
    std::filesystem::remove_all(path);
    ASSERT_TRUE(std::filesystem::create_directories(path)) << "a folder in the file's place";
    const std::string folder = testing_support::MakeTempFolder("unusable");
    const ProgramRun run = Varneth({"--simulate", "--screenshot", folder});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("the settings database " + path + " cannot be used"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder + "/1-home.png"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::is_empty(path));
    std::filesystem::remove_all(path);
}

}  // namespace
}  // namespace gui_test
