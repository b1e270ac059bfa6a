// The USB-TMC backend's search, open and close against emulated instruments.
#include "test_wait.h"
#include "visa_usb_fixture.h"

#include <umockdev.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Every identity check in this file compares the reply to *IDN? against this string from simulated
// profile 2.
const std::string k_idn = sim_generator_profile(2).idn;

// A device with a vendor-specific interface only.
usb_device_config_t plain_device(int address)
{
    // Only the vendor id matches the simulated instruments. The product id, the serial and the
    // single interface with two endpoints are its own, so a search that lists it has matched on
    // the vendor alone.
    usb_device_config_t config;
    config.vendor_id = USBTMC_SIM_VENDOR_ID;
    config.product_id = 0x0999;
    config.serial = "PLAIN";
    config.address = address;
    usb_interface_config_t vendor;
    vendor.endpoints = {{0x01, 2, 512}, {0x82, 2, 512}};
    config.interfaces = {vendor};
    return config;
}

using VisaUsbtmcSearch = visa_usb_fixture_t;
using VisaUsbtmcOpen = visa_usb_fixture_t;

} // namespace

// Each row plugs one instrument and requires the search to list exactly one name, without opening
// a handle or sending a control request. It then opens by that same name and asks *IDN?, so every
// listed name must also be one that open accepts.
TEST_F(VisaUsbtmcSearch, ListsEachInstrumentByTheNameItOpensWith)
{
    struct case_t
    {
        const char *name;
        std::string serial;
        int interfaces_before;
        int address;
        std::string expected;
    };
    // Interface 0 is left out of the name, and any other number comes before INSTR. An empty
    // serial becomes NOSERIAL with bus and address, zero-padded to three digits (address 5 gives
    // ADDR005). "::" and the space turn into underscores ("A::B C" gives "A__B_C"), so the name
    // still parses.
    const case_t cases[] = {
        {"interface 0", "SIMUSB01", 0, 2, "USB0::0x3A7D::0x0210::SIMUSB01::INSTR"},
        {"interface 2", "SN-77", 2, 3, "USB0::0x3A7D::0x0210::SN-77::2::INSTR"},
        {"no serial string", "", 0, 5, "USB0::0x3A7D::0x0210::NOSERIAL-BUS001-ADDR005::INSTR"},
        {"serial that would split the name", "A::B C", 0, 4, "USB0::0x3A7D::0x0210::A__B_C::INSTR"},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        usbtmc_emulated_config_t config = usbtmc_sim_instrument_t::instrument_config(c.serial, c.address);
        // With interfaces_before at 2, the USB-TMC interface is number 2, which both the expected
        // name and the claimed-interface check below rely on.
        config.interfaces_before = c.interfaces_before;
        usbtmc_sim_instrument_t &instrument = plug(config);
        visa_usbtmc_backend_t usb;
        std::vector<std::string> found;
        usb.list_resources(found);
        EXPECT_EQ(found, std::vector<std::string>{c.expected});
        // wait_open_handles(0) is true once no handle to the instrument stays open.
        EXPECT_TRUE(instrument.wait_open_handles(0)) << "the search opens nothing";
        EXPECT_TRUE(instrument.control_log().empty());

        visa_rsrc_name_t name;
        ASSERT_TRUE(visa_parse_rsrc_name(c.expected.c_str(), name));
        std::unique_ptr<visa_session_t> session;
        ASSERT_EQ(usb.open(name, 0, session), VI_SUCCESS);
        // Exactly one claim, on the USB-TMC interface, and none on the interfaces placed ahead of
        // it.
        EXPECT_EQ(instrument.claimed_interfaces(), std::multiset<std::uint8_t>{std::uint8_t(c.interfaces_before)});
        ViUInt32 n = 0;
        ASSERT_EQ(session->write(reinterpret_cast<const ViByte *>("*IDN?\n"), 6, n, 1000), VI_SUCCESS);
        ViByte reply[256];
        ASSERT_EQ(session->read(reply, sizeof reply, n, 1000), VI_SUCCESS);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(reply), n), k_idn);
        // The session closes before the instrument is unplugged, and the unplug leaves the next
        // row's search with only its own instrument.
        session.reset();
        instrument.unplug();
    }
}

TEST_F(VisaUsbtmcSearch, FindsTheUsbtmcInstrumentsOnlyAndSeesLaterArrivals)
{
    // The plain device is plugged before start() and the two instruments after it. The first
    // search must skip the plain device, and the later ones must pick up the arrivals.
    auto plain = std::make_unique<usb_emulated_device_t>(bed, plain_device(7));
    plain->plug();
    start();
    EXPECT_TRUE(search().empty());
    plug(usbtmc_sim_instrument_t::instrument_config("SIMUSB01", 2));
    plug(usbtmc_sim_instrument_t::instrument_config("SIMUSB02", 3));
    std::vector<std::string> found;
    // Arrivals may be seen late, so this searches again until two names are found. The names are
    // sorted so the check does not depend on the order the search returns.
    test_wait_until([&] { return (found = search()).size() >= 2; });
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"USB0::0x3A7D::0x0210::SIMUSB01::INSTR",
                                               "USB0::0x3A7D::0x0210::SIMUSB02::INSTR"}));
}

// In a child process: the built-in backend lives as long as the process, and with it
// libusb's watch on the bus of the testbed it first saw.
TEST_F(VisaUsbtmcSearch, TheBuiltInBackendServesUsbResources)
{
    usbtmc_sim_instrument_t &instrument = plug();
    // The child reports only through its exit code, and _exit keeps gtest and static destructors
    // from running in it. The parent maps the codes in its failure message.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ViSession session_rm = 0, vi = 0;
        ViFindList list = 0;
        ViUInt32 count = 0;
        char desc[VI_FIND_BUFLEN] = {};
        // The pattern must find exactly one resource, and its description must equal k_name, which
        // is then reused to open it.
        if (viOpenDefaultRM(&session_rm) != VI_SUCCESS ||
            viFindRsrc(session_rm, "USB?*INSTR", &list, &count, desc) != VI_SUCCESS || count != 1 ||
            std::string(desc) != k_name)
            _exit(10);
        if (viOpen(session_rm, desc, 0, 0, &vi) != VI_SUCCESS || identity(vi) != k_idn)
            _exit(11);
        // Only the manager is closed, so the parent's later check that no handle stays open shows
        // that this close also ended the session opened under it.
        _exit(viClose(session_rm) == VI_SUCCESS ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 not listed, 11 no identity, 12 close failed";
    EXPECT_TRUE(instrument.wait_open_handles(0));
}

// Opening claims interface 0 and sends exactly one control request: request type 0xA1,
// GET_CAPABILITIES, asking for USBTMC_CAPABILITIES_SIZE bytes. It clears the halts on endpoints
// 0x02 and 0x81 in that order. Closing releases interface 0 once and leaves no handle.
TEST_F(VisaUsbtmcOpen, ClaimsReadsCapabilitiesClearsHaltsAndReleasesAtClose)
{
    usbtmc_sim_instrument_t &instrument = plug();
    start();
    ViSession vi = open();
    EXPECT_EQ(instrument.claimed_interfaces(), std::multiset<std::uint8_t>{0});
    std::vector<usb_setup_t> setups = instrument.control_log();
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].request_type, 0xA1);
    EXPECT_EQ(setups[0].request, USBTMC_REQ_GET_CAPABILITIES);
    EXPECT_EQ(setups[0].length, USBTMC_CAPABILITIES_SIZE);
    EXPECT_EQ(instrument.clear_halt_log(), (std::vector<std::uint8_t>{0x02, 0x81}));
    EXPECT_EQ(identity(vi), k_idn);

    ASSERT_EQ(viClose(vi), VI_SUCCESS);
    EXPECT_TRUE(instrument.wait_open_handles(0));
    EXPECT_TRUE(instrument.claimed_interfaces().empty());
    EXPECT_EQ(instrument.release_log(), std::vector<std::uint8_t>{0});
}

// The interface is claimed once for both sessions. Closing the first keeps the claim and the
// second still answers; only the last close releases it.
TEST_F(VisaUsbtmcOpen, SessionsToOneInstrumentShareItsClaim)
{
    usbtmc_sim_instrument_t &instrument = plug();
    start();
    ViSession first = open();
    ViSession second = open();
    EXPECT_EQ(instrument.claim_log(), std::vector<std::uint8_t>{0});
    EXPECT_EQ(identity(second), k_idn);
    ASSERT_EQ(viClose(first), VI_SUCCESS);
    EXPECT_EQ(instrument.claimed_interfaces(), std::multiset<std::uint8_t>{0});
    EXPECT_EQ(identity(second), k_idn);
    ASSERT_EQ(viClose(second), VI_SUCCESS);
    EXPECT_TRUE(instrument.wait_open_handles(0));
    EXPECT_TRUE(instrument.claimed_interfaces().empty());
}

// A kernel driver set with true can be taken off: each open detaches it once more and each close
// attaches it back, so both logs grow to 1 and then to 2.
TEST_F(VisaUsbtmcOpen, TheKernelDriverIsDetachedAndGetsItsInterfaceBack)
{
    usbtmc_sim_instrument_t &instrument = plug();
    instrument.set_kernel_driver(0, "usbtmc", true);
    start();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("open " + std::to_string(round));
        ViSession vi = open();
        EXPECT_EQ(instrument.detach_log().size(), std::size_t(round));
        EXPECT_EQ(identity(vi), k_idn);
        ASSERT_EQ(viClose(vi), VI_SUCCESS);
        EXPECT_EQ(instrument.attach_log().size(), std::size_t(round));
    }
}

TEST_F(VisaUsbtmcOpen, RefusedOpensGiveANegativeStatusAndKeepNothingOpen)
{
    struct case_t
    {
        const char *name;
        std::string resource;
        void (*fault)(usbtmc_sim_instrument_t &);
        ViStatus status;
        bool logged;
    };
    // In this order: the last fault stays.
    const case_t cases[] = {
        {"unknown serial", "USB0::0x3A7D::0x0210::OTHER::INSTR", nullptr, VI_ERROR_RSRC_NFOUND, false},
        {"unknown product", "USB0::0x3A7D::0x0211::SIMUSB01::INSTR", nullptr, VI_ERROR_RSRC_NFOUND, false},
        {"no such interface", "USB0::0x3A7D::0x0210::SIMUSB01::1::INSTR", nullptr, VI_ERROR_RSRC_NFOUND, false},
        {"claimed elsewhere", k_name, [](usbtmc_sim_instrument_t &i) { i.set_claim_busy(true); },
         VI_ERROR_RSRC_BUSY, false},
        {"kernel driver that stays", k_name,
         [](usbtmc_sim_instrument_t &i) { i.set_kernel_driver(0, "usbtmc", false); }, VI_ERROR_RSRC_BUSY, true},
    };
    usbtmc_sim_instrument_t &instrument = plug();
    start();
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's busy claim so each row meets only its own fault.
        instrument.set_claim_busy(false);
        if (c.fault)
            c.fault(instrument);
        // The fixture's log is cleared so the count covers only this open. Of these rows, only the
        // kernel driver that stays writes a line.
        log.clear();
        // Starts non-zero so the check proves a refused open writes 0 back rather than leaving the
        // value untouched.
        ViSession vi = 12345;
        EXPECT_EQ(viOpen(rm, c.resource.c_str(), 0, 0, &vi), c.status);
        EXPECT_EQ(vi, 0u);
        EXPECT_EQ(log.size(), c.logged ? 1u : 0u);
        EXPECT_TRUE(instrument.wait_open_handles(0)) << "a refused open keeps nothing open";
        EXPECT_TRUE(instrument.claimed_interfaces().empty());
    }
}

TEST_F(VisaUsbtmcOpen, ClosingTheResourceManagerReleasesEveryInstrument)
{
    usbtmc_sim_instrument_t &a = plug(usbtmc_sim_instrument_t::instrument_config("SIMUSB01", 2));
    usbtmc_emulated_config_t second = usbtmc_sim_instrument_t::instrument_config("SIMUSB02", 3);
    // One interface ahead of the USB-TMC one puts "::1::" into the second instrument's name, as
    // the opens below use.
    second.interfaces_before = 1;
    usbtmc_sim_instrument_t &b = plug(second);
    a.set_kernel_driver(0, "usbtmc", true);
    start();
    open("USB0::0x3A7D::0x0210::SIMUSB01::INSTR");
    open("USB0::0x3A7D::0x0210::SIMUSB01::INSTR");
    open("USB0::0x3A7D::0x0210::SIMUSB02::1::INSTR");
    // Two sessions to the first instrument and one to the second are open. Closing the manager
    // must close all three, release both claims and give the first instrument's kernel driver back
    // exactly once.
    ASSERT_EQ(viClose(rm), VI_SUCCESS);
    // The handle no longer names an open manager, so it is zeroed before a new one is opened into
    // it.
    rm = 0;
    EXPECT_TRUE(a.wait_open_handles(0));
    EXPECT_TRUE(b.wait_open_handles(0));
    EXPECT_TRUE(a.claimed_interfaces().empty());
    EXPECT_TRUE(b.claimed_interfaces().empty());
    EXPECT_EQ(a.attach_log(), std::vector<std::uint8_t>{0});

    // The reopened manager reaches both again.
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    EXPECT_EQ(search().size(), 2u);
    EXPECT_EQ(identity(open("USB0::0x3A7D::0x0210::SIMUSB02::1::INSTR")), k_idn);
}

// A user without write access to the device node: the search still lists the instrument,
// the open fails with VI_ERROR_NPERMISSION and one log line names the rule. The check
// runs in a child process that drops to "nobody" when the tests run as root.
TEST_F(VisaUsbtmcOpen, NoPermissionIsRefusedWithOneLogLineNamingTheRule)
{
    usbtmc_sim_instrument_t &instrument = plug();
    // The root directory comes back as a GLib string the caller owns, so it is copied and freed at
    // once.
    gchar *root_dir = umockdev_testbed_get_root_dir(bed.get());
    const std::string dir = root_dir;
    g_free(root_dir);
    const bool root = geteuid() == 0;
    // The testbed lets others in (libusb's bus watch makes its socket there); the node
    // itself only its owner, or nobody at all when the owner is not root (only root
    // passes over the permission bits).
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    ASSERT_EQ(chmod((dir + "/ioctl" + instrument.device_node()).c_str(), 0777), 0);
    ASSERT_EQ(chmod((dir + instrument.device_node()).c_str(), root ? 0600 : 0000), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // setgid has to come before setuid, since once root is given up the group can no longer be
        // changed.
        if (root && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        std::vector<std::string> lines;
        // Lines are collected inside the child, where the checks run.
        visa_set_log_hook([&lines](const std::string &line) { lines.push_back(line); });
        // The child installs a fresh USB-TMC backend of its own, created after the user switch.
        visa_registry_t::instance().set_override(std::make_shared<visa_usbtmc_backend_t>());
        ViSession child_rm = 0, vi = 0;
        if (viOpenDefaultRM(&child_rm) != VI_SUCCESS)
            _exit(11);
        ViFindList list = 0;
        ViUInt32 count = 0;
        char desc[VI_FIND_BUFLEN] = {};
        if (viFindRsrc(child_rm, "USB?*INSTR", &list, &count, desc) != VI_SUCCESS || count != 1 ||
            std::string(desc) != k_name)
            _exit(12);
        // The refusal must carry exactly VI_ERROR_NPERMISSION and must leave vi at 0.
        if (viOpen(child_rm, k_name, 0, 0, &vi) != VI_ERROR_NPERMISSION || vi != 0)
            _exit(13);
        // Exactly one line, and it names both the rules file and the device node.
        if (lines.size() != 1 || lines[0].find("60-ondrix-usbtmc.rules") == std::string::npos ||
            lines[0].find(instrument.device_node()) == std::string::npos)
            _exit(14);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 11 no manager, 12 not listed, 13 open not refused, "
                                         "14 not one log line naming the rule and the node";
    // Gives the node back a mode that lets its owner write and others read, after the child is
    // done.
    chmod((dir + instrument.device_node()).c_str(), 0644);
}
