// test.sh's build against a cmake, ctest and nproc of the test's own: how many jobs each
// build runs, the install test's library built by a build of its own included.
#include "script_case.h"
#include "test_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// The library of the install test is built by a cmake --build inside the test build,
// which takes its jobs from CMAKE_BUILD_PARALLEL_LEVEL and never from the outer -j. Every
// build of test.sh hands its own level on that way, and the library is built first, on
// its own, so that the nested build never runs beside the outer one's jobs.
TEST(TestScript, EveryBuildRunsAtItsJobLevelWithTheNestedLibraryBuildAlone)
{
    struct case_t
    {
        const char *name;
        const char *given; // CMAKE_BUILD_PARALLEL_LEVEL when test.sh starts, or null
        const char *level;
    };
    const case_t cases[] = {
        {"one job per processor", nullptr, "3"},
        {"the jobs the environment sets", "2", "2"},
    };
    int n = 0;
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = script_case_dir(n++);
        ASSERT_FALSE(base.empty());
        const std::string bin = base + "/bin", root = base + "/root", calls = base + "/calls";
        for (const std::string &dir : {bin, root, root + "/scripts", root + "/build", root + "/build/test"})
            ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        ASSERT_TRUE(script_put_program(root + "/test.sh", script_file_text(test_source_path("test.sh"))));
        ASSERT_TRUE(script_put_program(root + "/scripts/install-deps.sh", "#!/bin/sh\n"));
        // Each call, with the level a cmake --build started inside it would read.
        const std::string record = "echo \"$(basename \"$0\") $* | level=${CMAKE_BUILD_PARALLEL_LEVEL-unset}\" >> '" +
                                   calls + "'\n";
        ASSERT_TRUE(script_put_program(bin + "/cmake", "#!/bin/sh\n" + record));
        ASSERT_TRUE(script_put_program(bin + "/ctest", "#!/bin/sh\n" + record));
        ASSERT_TRUE(script_put_program(bin + "/nproc", "#!/bin/sh\necho 3\n"));
        const std::string command = "env -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL " +
                                    (c.given ? std::string("CMAKE_BUILD_PARALLEL_LEVEL=") + c.given + " " : "") +
                                    "PATH='" + bin + "':\"$PATH\" bash '" + root + "/test.sh' > '" + base +
                                    "/out' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << script_file_text(base + "/out");

        std::vector<std::string> builds;
        for (const std::string &line : lines_of(script_file_text(calls)))
            if (line.rfind("cmake --build ", 0) == 0)
                builds.push_back(line);
        for (const std::string &line : builds) {
            EXPECT_NE(line.find(std::string(" -j ") + c.level + " "), std::string::npos) << line;
            EXPECT_NE(line.find(std::string("| level=") + c.level), std::string::npos) << line;
        }
        ASSERT_EQ(builds.size(), 2u) << script_file_text(calls);
        EXPECT_NE(builds.front().find("--target qelmod_alone |"), std::string::npos) << builds.front();
        EXPECT_EQ(builds.back().find("--target"), std::string::npos) << builds.back();
    }
}
