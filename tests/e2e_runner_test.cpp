#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tool_run.h"

namespace {

TEST(Runner, MissingShellEndsTheRunWithStatus1) {
    const ToolRun run = runBinary(SHELL_PROBE_BINARY, "", {"/nonexistent/bash", "echo hi"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zolvo: cannot start /nonexistent/bash: No such file or directory\n");
}

TEST(Runner, PipeStaysClearOfClosedStandardDescriptors) {
    // With 0 and 1 closed a new pipe would take exactly those two.
    ToolOptions options;
    options.closedDescriptors = {0, 1};
    const ToolRun run = runBinary(SHELL_PROBE_BINARY, "", {"/bin/bash", "echo hi; ls /proc/self/fd"}, options);
    EXPECT_EQ(run.status, 0);
    // ls's own directory handle takes the lowest free descriptor, 0.
    EXPECT_EQ(run.err, "hi\n0\n1\n2\n");
}

}  // namespace
