// Opening a HID node through hidapi tells a node that refuses this user ("permission denied",
// cured by a udev rule) from one that cannot be opened for another reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/HidapiBackend.h"

namespace {

// What Open says of `path`, asked in a child process that runs as an ordinary user when this one
// is root (root may open anything): 0 permission denied, 1 another failure, 2 opened.
int OpenOutcomeAsUser(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        platform::HidapiBackend backend;
        const platform::HidOpenResult result = backend.Open(path);
        _exit(result.device ? 2 : result.permissionDenied ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(HidapiBackend, PermissionDeniedIsToldApartFromOtherFailures) {
    // A node only its owner may use, in a folder everybody may enter.
    char name[] = "/tmp/varneth-hidraw-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string node = name;
    ASSERT_EQ(chmod(node.c_str(), geteuid() == 0 ? 0600 : 0000), 0);

    EXPECT_EQ(OpenOutcomeAsUser(node), 0) << "a node that refuses the user";
    EXPECT_EQ(OpenOutcomeAsUser(node + "-gone"), 1) << "a node that is not there";
    unlink(node.c_str());
}

}  // namespace
