// Every fuzz target run over every file of its corpus (fuzz/corpus/<name>/), built with the
// normal compiler, so an input that once broke a parser keeps being tried by every test run.
// A target stops the program on a broken invariant; the file being replayed is named first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define VARNETH_FUZZ_TARGET(name) extern "C" int FuzzTarget_##name(const uint8_t*, size_t);
#include "FuzzTargets.inc"
#undef VARNETH_FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

#define VARNETH_FUZZ_TARGET(name) {#name, FuzzTarget_##name},
const Target kTargets[] = {
#include "FuzzTargets.inc"
};
#undef VARNETH_FUZZ_TARGET

// The input being replayed, for the crash note (kept as a plain buffer: the signal handler may
// only write it out).
char g_current[4096];

void NoteCrash(int signal) {
    static const char kPrefix[] = "\n*** crashed while replaying ";
    (void)!write(2, kPrefix, sizeof kPrefix - 1);
    (void)!write(2, g_current, std::strlen(g_current));
    (void)!write(2, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Replay(const Target& target, const std::string& label, const std::vector<uint8_t>& bytes) {
    std::snprintf(g_current, sizeof g_current, "%s: %s", target.name, label.c_str());
    // An input of its own allocation, so a read past its end is caught by AddressSanitizer
    // when the test runs under it.
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    EXPECT_EQ(target.run(copy.get(), bytes.size()), 0) << label;
}

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryInputRunsCleanly) {
    const Target& target = GetParam();
    std::signal(SIGABRT, NoteCrash);
    std::signal(SIGSEGV, NoteCrash);
    std::signal(SIGFPE, NoteCrash);

    const std::filesystem::path folder =
        std::filesystem::path(VARNETH_SOURCE_DIR) / "fuzz" / "corpus" / target.name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << ": every target has a corpus";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    ASSERT_FALSE(files.empty()) << folder << " holds no input";
    std::sort(files.begin(), files.end());

    Replay(target, "(empty input)", {});
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        Replay(target, file.filename().string(), bytes);
    }
    g_current[0] = 0;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
