// test.sh's build against a cmake, ctest and nproc of the test's own: how many jobs each
// build runs, the install test's library built by a build of its own included.
#include "test_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void put_script(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), 0755);
}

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
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    int n = 0;
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = std::string(cwd) + "/case" + std::to_string(n++);
        const std::string bin = base + "/bin", root = base + "/root", calls = base + "/calls";
        for (const std::string &dir : {base, bin, root, root + "/scripts", root + "/build", root + "/build/test"})
            ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        put_script(root + "/test.sh", slurp(test_source_path("test.sh")));
        put_script(root + "/scripts/install-deps.sh", "#!/bin/sh\n");
        // Each call, with the level a cmake --build started inside it would read.
        const std::string record = "echo \"$(basename \"$0\") $* | level=${CMAKE_BUILD_PARALLEL_LEVEL-unset}\" >> '" +
                                   calls + "'\n";
        put_script(bin + "/cmake", "#!/bin/sh\n" + record);
        put_script(bin + "/ctest", "#!/bin/sh\n" + record);
        put_script(bin + "/nproc", "#!/bin/sh\necho 3\n");
        const std::string command = "env -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL " +
                                    (c.given ? std::string("CMAKE_BUILD_PARALLEL_LEVEL=") + c.given + " " : "") +
                                    "PATH='" + bin + "':\"$PATH\" bash '" + root + "/test.sh' > '" + base +
                                    "/out' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << slurp(base + "/out");

        std::vector<std::string> builds;
        for (const std::string &line : lines_of(slurp(calls)))
            if (line.rfind("cmake --build ", 0) == 0)
                builds.push_back(line);
        for (const std::string &line : builds) {
            EXPECT_NE(line.find(std::string(" -j ") + c.level + " "), std::string::npos) << line;
            EXPECT_NE(line.find(std::string("| level=") + c.level), std::string::npos) << line;
        }
        ASSERT_EQ(builds.size(), 2u) << slurp(calls);
        EXPECT_NE(builds.front().find("--target qelmod_alone |"), std::string::npos) << builds.front();
        EXPECT_EQ(builds.back().find("--target"), std::string::npos) << builds.back();
    }
}
