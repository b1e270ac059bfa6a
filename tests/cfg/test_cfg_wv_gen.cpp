// A generator's new samples on a disk with room for them but not for them rewritten to the
// model's bound: made whole, or refused with the object as it was.
#include "cfg_if_adwv_multi_pulse.h"
#include "cfg_if_bswv_ramp.h"
#include "cfg_test_util.h"
#include "cfg_wv_gen.h"
#include "test_small_disk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct generator_case_t
{
    const char *what;
    // The object made once, with all the room there is.
    std::function<std::unique_ptr<cfg_if_wv_t>()> made;
    // The change whose samples come at a scale the bound narrows: their count in samples.
    std::function<uint32(cfg_if_wv_t &)> change;
};

// Model 2, a shape of 0.1 mV, below the least amplitude the model plays: every new
// content is rewritten to that one, its volts kept, after it is written.
constexpr float k_faint = 1e-4f;

void faint_shape(cfg_if_wv_t &wv)
{
    wv.set_instr_type(INSTR_ZQW6000X);
    ASSERT_EQ(wv.set_amp(k_faint), 0);
}

const generator_case_t k_cases[] = {
    {"a multi-pulse burst made longer",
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
     }},
    {"a ramp of more points",
     [] {
         auto ramp = std::make_unique<cfg_if_bswv_ramp_t>();
         ramp->set_wv_type(LIB_WV_RAMP);
         faint_shape(*ramp);
         ramp->set_wv_len(4000);
         EXPECT_EQ(ramp->create_wv_data(), 0);
         return std::unique_ptr<cfg_if_wv_t>(std::move(ramp));
     },
     [](cfg_if_wv_t &wv) {
         wv.set_wv_len(1000000);
         return 1000000u;
     }},
};

TEST(GeneratorFullDisk, NewSamplesAreTakenWithTheirBoundWholeOrNotAtAll)
{
    for (const generator_case_t &c : k_cases) {
        for (const bool room : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (room ? ", with room" : ", room for the new samples only"));
            test_working_disk().free_room();
            std::unique_ptr<cfg_if_wv_t> wv = c.made();
            ASSERT_FALSE(HasFatalFailure());
            const float least = wv->get_wv_data()->amp;
            ASSERT_GT(least, k_faint) << "the scale the bound keeps";
            const std::vector<short int> samples = samples_of(*wv);
            const uint32 count = c.change(*wv);
            // The old samples, the parameters of the change and the scale: all a refusal keeps.
            const std::unique_ptr<cfg_if_wv_t> before = wv->clone_params();
            // The new samples fit, and the old file goes once they take its place; their
            // rewrite at the bound's scale does not fit beside them.
            const uint64 bytes = uint64(count) * 2;
            ASSERT_TRUE(test_working_disk().leave_room(room ? 3 * bytes : bytes + bytes / 2))
                << test_working_disk().room();
            const int made = wv->create_wv_data();
            test_working_disk().free_room();
            if (!room) {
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
            EXPECT_EQ(wv->get_wv_data()->amp, least);
            EXPECT_TRUE(wv->is_plain_shape());
        }
    }
}

} // namespace
