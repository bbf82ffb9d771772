#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr long mebibyte = 1L << 20;

// The probe needs about 7 MiB of address space besides the output.
constexpr long limitBytes = 332 * mebibyte;

// What the probe, given a command that writes `bytes` zero bytes, printed
// through `filter`, followed by its exit status; it runs under `ulimit -v`,
// which would bind the test process too.
std::string underTheLimit(long bytes, const std::string& filter) {
    const std::string script = "ulimit -v " + std::to_string(limitBytes / 1024) + " || exit 99; " SHELL_PROBE_BINARY
                               " /bin/bash \"head -c " + std::to_string(bytes) + " /dev/zero\" 2>&1 >/dev/null | " +
                               filter + "; echo \"exit ${PIPESTATUS[0]}\"";
    FILE* pipe = popen(("/bin/bash -c '" + script + "'").c_str(), "r");
    if (pipe == nullptr) {
        return "popen failed";
    }
    std::string printed;
    std::array<char, 4096> chunk{};
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        printed.append(chunk.data(), got);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? printed : printed + "script status " + std::to_string(status);
}

TEST(OutputBuffer, HoldsAnOutputUpToTheAddressSpaceLimit) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer needs far more address space than the limit leaves";
#endif
    struct Case {
        long bytes;
        std::string filter;
        std::string printed;
    };
    // 300 MiB fits with a few MiB to spare, but the next doubling of the
    // buffer (512 MiB) does not.
    const std::vector<Case> cases = {
        {300 * mebibyte, "wc -c", std::to_string(300 * mebibyte) + "\nexit 0\n"},
        {400 * mebibyte, "tr -d \"\\000\"", "zolvo: cannot hold the command's output: Cannot allocate memory\nexit 1\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(underTheLimit(c.bytes, c.filter), c.printed) << c.bytes << " bytes";
    }
}

}  // namespace
