// A generator's new samples on a small disk, with second names of a file and without:
// made whole, or refused with the object as it was.
#include "cfg_if_adwv_multi_pulse.h"
#include "cfg_if_bswv_ramp.h"
#include "cfg_test_util.h"
#include "cfg_wv_gen.h"
#include "lib_file_io.h"
#include "lib_wv_file_buffer.h"
#include "test_fs_stand_in.h"
#include "test_small_disk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Room left, in files of the new samples, and whether the change is made there.
struct room_t
{
    double files;
    bool made;
};

struct generator_case_t
{
    const char *what;
    // The object made once, with all the room there is.
    std::function<std::unique_ptr<cfg_if_wv_t>()> made;
    // The change whose samples the generator makes: their count in samples.
    std::function<uint32(cfg_if_wv_t &)> change;
    std::vector<room_t> rooms;
};

// Model 2, a shape of 0.1 mV, below the least amplitude the model plays: every new
// content is rewritten to that one, its volts kept, after it is written.
constexpr float k_faint = 1e-4f;

void faint_shape(cfg_if_wv_t &wv)
{
    wv.set_instr_type(INSTR_ZQW6000X);
    ASSERT_EQ(wv.set_amp(k_faint), 0);
}

std::unique_ptr<cfg_if_wv_t> ramp_of(uint32 points, bool faint)
{
    auto ramp = std::make_unique<cfg_if_bswv_ramp_t>();
    ramp->set_wv_type(LIB_WV_RAMP);
    if (faint)
        faint_shape(*ramp);
    ramp->set_wv_len(points);
    EXPECT_EQ(ramp->create_wv_data(), 0);
    return ramp;
}

// The new samples fit, and the old file goes once they take its place; where the bound
// rewrites them, that rewrite wants a file more beside them.
const generator_case_t k_cases[] = {
    {"a multi-pulse burst made longer, rewritten for the bound",
     [] {
         auto mp = std::make_unique<cfg_if_adwv_multi_pulse_t>();
         mp->set_wv_type(LIB_WV_MULTI_PULSE);
         faint_shape(*mp);
         EXPECT_EQ(mp->create_wv_data(), 0);
         return std::unique_ptr<cfg_if_wv_t>(std::move(mp));
     },
     [](cfg_if_wv_t &wv) {
         // 1,000,000 samples at 1 GSa/s: 1 kHz.
         auto &mp = static_cast<cfg_if_adwv_multi_pulse_t &>(wv);
         for (uint32 i = 0; i < 2; ++i) {
             mp.set_pulse_width(i, 250e-6f);
             mp.set_pulse_delay(i, 250e-6f);
         }
         return 1000000u;
     },
     {{1.5, false}, {3, true}}},
    {"a ramp of more points, rewritten for the bound", [] { return ramp_of(4000, true); },
     [](cfg_if_wv_t &wv) {
         wv.set_wv_len(1000000);
         return 1000000u;
     },
     {{1.5, false}, {3, true}}},
    // Made again over as many samples: the ones replaced cost no room of their own.
    {"a ramp of 1,000,000 points at another symmetry", [] { return ramp_of(1000000, false); },
     [](cfg_if_wv_t &wv) {
         EXPECT_EQ(static_cast<cfg_if_bswv_ramp_t &>(wv).set_symmetry(25.0f), 0);
         return 1000000u;
     },
     {{0.5, false}, {1.2, true}, {1.8, true}}},
};

// The working disk a generator writes on: with second names of a file or without, or one
// that, once the new samples are in place, does not let the old ones take their file's
// name back (a failing disk).
enum class disk_t
{
    links,
    no_links,
    no_put_back,
};

const char *name_of(disk_t d)
{
    return d == disk_t::links ? "second names given" : d == disk_t::no_links ? "no second names" : "no rename back";
}

// New samples are taken with their count, frequency and scale whole, or refused with the
// object as it was: where the working disk gives second names of a file and where it
// gives none, the samples replaced kept aside without room of their own either way; where
// they cannot be renamed back, copied back over the new ones.
TEST(GeneratorFullDisk, NewSamplesAreTakenWithTheirBoundWholeOrNotAtAll)
{
    for (const disk_t disk : {disk_t::links, disk_t::no_links, disk_t::no_put_back})
        for (const generator_case_t &c : k_cases)
            for (const room_t r : c.rooms) {
                SCOPED_TRACE(testing::Message() << c.what << ", room for " << r.files << " files of the new samples, "
                                                << name_of(disk));
                test_working_disk().free_room();
                std::unique_ptr<cfg_if_wv_t> wv = c.made();
                ASSERT_FALSE(HasFatalFailure());
                const float least = wv->get_wv_data()->amp;
                const std::vector<short int> samples = samples_of(*wv);
                const uint32 count = c.change(*wv);
                // The old samples, the parameters of the change and the scale: all a refusal keeps.
                const std::unique_ptr<cfg_if_wv_t> before = wv->clone_params();
                const std::string path = wv->get_wv_data()->samples.get_path();
                ASSERT_TRUE(test_working_disk().leave_room(uint64(r.files * double(count) * 2)))
                    << test_working_disk().room();
                std::unique_ptr<test_put_back_refused_t> refused;
                if (disk == disk_t::no_put_back)
                    refused = std::make_unique<test_put_back_refused_t>(path);
                g_links_left = disk == disk_t::no_links ? 0 : -1;
                const int made = wv->create_wv_data();
                g_links_left = -1;
                const int refusals = refused ? refused->refused() : 0;
                refused.reset();
                test_working_disk().free_room();
                EXPECT_FALSE(lib_file_exists(lib_wv_aside_path(path))) << "nothing left aside";
                // The new samples fit but not their bound's rewrite: they were in place, and
                // the old ones had to come back.
                EXPECT_EQ(refusals > 0, disk == disk_t::no_put_back && !r.made && r.files >= 1.0) << refusals;
                if (!r.made) {
                    EXPECT_EQ(made, CFG_GEN_WRITE_FAILED);
                    EXPECT_TRUE(wv->same_params(*before)) << "count " << *wv->get_wv_len() << ", frequency "
                                                          << *wv->get_freq() << ", scale " << wv->get_wv_data()->amp;
                    EXPECT_EQ(wv->is_plain_shape(), before->is_plain_shape());
                    EXPECT_TRUE(samples_of(*wv) == samples) << samples_of(*wv).size() << " samples";
                    continue;
                }
                EXPECT_EQ(made, 0);
                EXPECT_EQ(*wv->get_wv_len(), count);
                EXPECT_EQ(samples_of(*wv).size(), count);
                EXPECT_FALSE(samples_of(*wv) == samples) << "the new samples";
                EXPECT_EQ(wv->get_wv_data()->amp, least) << "the scale the bound keeps";
                EXPECT_TRUE(wv->is_plain_shape());
            }
}

// Where the old samples can neither be renamed back nor copied over the fewer new ones
// (no room for the rest of them), the object is left with no samples rather than new ones
// its scale does not describe, and the old file is not removed.
TEST(GeneratorFullDisk, OldSamplesThatCannotComeBackLeaveNoneInTheirPlace)
{
    test_working_disk().free_room();
    std::unique_ptr<cfg_if_wv_t> wv = ramp_of(1000000, true);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<short int> samples = samples_of(*wv);
    const float scale = wv->get_wv_data()->amp;
    wv->set_wv_len(100000);
    const std::string path = wv->get_wv_data()->samples.get_path();
    ASSERT_TRUE(test_working_disk().leave_room(uint64(1.5 * 100000 * 2))) << test_working_disk().room();
    {
        test_put_back_refused_t refused(path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(wv->create_wv_data(), CFG_GEN_WRITE_FAILED);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot put back sample file"), std::string::npos);
        EXPECT_GT(refused.refused(), 0);
    }
    test_working_disk().free_room();
    EXPECT_TRUE(samples_of(*wv).empty()) << samples_of(*wv).size() << " samples";
    EXPECT_EQ(wv->get_wv_data()->amp, scale) << "none of the inputs taken";
    lib_wv_data_t<short int> aside;
    ASSERT_TRUE(lib_replace_own_file(lib_wv_aside_path(path), aside.samples.get_path()));
    EXPECT_TRUE(samples_of(aside) == samples) << "the old samples whole, aside";
}

} // namespace
