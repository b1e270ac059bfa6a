// scripts/install-udev-rule.sh against a rules folder and a udevadm of the test's own.
#include "script_case.h"
#include "test_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

// True whenever stat succeeds, so a folder counts as well as a file.
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(InstallUdevRule, InstallsAMissingRuleOnlyWhereUdevIs)
{
    struct case_t
    {
        const char *name;
        bool udevadm;
        bool rules_dir;
        const char *installed; // what the rules folder holds before, or null
        // Whether the script is expected to copy the rule into the folder and have udevadm reload
        // and re-trigger.
        bool installs;
    };
    const case_t cases[] = {
        {"udev without the rule", true, true, nullptr, true},
        {"udev with an edited rule", true, true, "# edited by the administrator\n", false},
        {"no udevadm", false, true, nullptr, false},
        {"no rules folder", true, false, nullptr, false},
    };
    // Read from the source tree; checking for the uaccess tag fails the test early when the file
    // could not be read, since an empty text would not contain it.
    const std::string rule = script_file_text(test_source_path("resources/udev/60-ondrix-usbtmc.rules"));
    ASSERT_NE(rule.find("TAG+=\"uaccess\""), std::string::npos);
    int n = 0;
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        // A separate folder per case, so the rules, the calls record and the output of one case
        // never leak into the next.
        const std::string base = script_case_dir(n++);
        ASSERT_FALSE(base.empty());
        const std::string rules = base + "/rules.d", calls = base + "/calls", udevadm = base + "/udevadm";
        const std::string target = rules + "/60-ondrix-usbtmc.rules";
        if (c.rules_dir) {
            ASSERT_EQ(mkdir(rules.c_str(), 0755), 0);
        }
        if (c.installed) {
            script_put_file(target, c.installed);
        }
        if (c.udevadm) {
            ASSERT_TRUE(script_put_program(udevadm, "#!/bin/sh\necho \"$@\" >> '" + calls + "'\n"));
        }
        // The variables point the script at the case's own rules folder and udevadm; stdout and
        // stderr both go to out, which is printed when the exit status is not 0.
        const std::string command = "ONDRIX_UDEV_RULES_DIR='" + rules + "' ONDRIX_UDEVADM='" + udevadm + "' bash '" +
                                    test_source_path("scripts/install-udev-rule.sh") + "' > '" + base +
                                    "/out' 2>&1";
        // Every case must exit 0, including those where nothing is installed.
        EXPECT_EQ(std::system(command.c_str()), 0) << script_file_text(base + "/out");

        if (c.installs) {
            EXPECT_EQ(script_file_text(target), rule);
            struct stat st;
            ASSERT_EQ(stat(target.c_str(), &st), 0);
            // Only the permission bits are compared, so file type bits in st_mode do not matter.
            EXPECT_EQ(st.st_mode & 0777, 0644u);
            EXPECT_EQ(script_file_text(calls),
                      "control --reload-rules\ntrigger --subsystem-match=usb --action=change\n");
        } else {
            // Without an install: an existing rule is left byte for byte, no rule appears where
            // none was, udevadm was never run, and a missing rules folder is not created.
            EXPECT_EQ(exists(target), c.installed != nullptr);
            if (c.installed) {
                EXPECT_EQ(script_file_text(target), c.installed);
            }
            EXPECT_FALSE(exists(calls));
            EXPECT_EQ(exists(rules), c.rules_dir);
        }
    }
}
