// The ".info" handlers: each parameter's read reports whether the companion opens and
// leaves the value alone, each write writes nothing, and a record without the ".info"
// record is refused.
#include "cfg_msg_if.h"
#include "cfg_wave_info_handler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(CfgWaveInfoHandler, ReadsAndWritesOfEveryParameterTouchNoValueOrFile)
{
    // The companion file exists for the present case, and its content is compared afterwards to
    // show that nothing wrote to it.
    std::ofstream("w.info") << "amp:,3\nfreq:,5\n";
    const cfg_wave_info_handler_t *const handlers[] = {cfg_get_wave_info_ampl_handler(), cfg_get_wave_info_freq_handler(),
                                                       cfg_get_wave_info_offset_handler(),
                                                       cfg_get_wave_info_phase_handler()};
    for (const cfg_wave_info_handler_t *h : handlers)
    {
        cfg_wave_info_para_t present{"w.info", {7.0L, 3, true}};
        cfg_wave_info_para_t missing{"none.info", {7.0L, 3, true}};
        cfg_msg_para_t msg{};
        msg.value.ptr = &present;
        // A read answers 0 when the named file opens and -13 when it is missing, the value pointer
        // is null or the message is null; a write answers 0 unless the value pointer is null.
        EXPECT_EQ(h->read(&msg), 0);
        // The value record is checked after every read, so a handler that changed the data or the
        // unit would fail here.
        EXPECT_EQ(present.value.data, 7.0L);
        EXPECT_EQ(present.value.unit, 3);
        EXPECT_EQ(h->write(&msg), 0);
        msg.value.ptr = &missing;
        EXPECT_EQ(h->read(&msg), -13);
        EXPECT_EQ(h->write(&msg), 0);
        msg.value.ptr = nullptr;
        EXPECT_EQ(h->read(&msg), -13);
        EXPECT_EQ(h->write(&msg), -13);
        EXPECT_EQ(h->read(nullptr), -13);
    }
    // Built once: the same object every time.
    EXPECT_EQ(cfg_get_wave_info_phase_handler(), handlers[3]);
    std::ifstream in("w.info");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "amp:,3\nfreq:,5\n");
    // The missing file must still not exist, so neither a read nor a write created it.
    EXPECT_FALSE(std::ifstream("none.info").good());
}

TEST(CfgWaveInfoHandler, CallbackOperationsAnswerTheirConstants)
{
    cfg_wave_info_callback::set_slot_1(1u);
    cfg_wave_info_callback::set_slot_4(0xFFFFFFFFu);
    // The four done operations must sum to 4 and the eight zero operations must OR to 0,
    // regardless of the slot values set just before.
    EXPECT_EQ(cfg_wave_info_callback::done_1() + cfg_wave_info_callback::done_2() + cfg_wave_info_callback::done_3() +
                  cfg_wave_info_callback::done_4(),
              4);
    EXPECT_EQ(cfg_wave_info_callback::zero_1() | cfg_wave_info_callback::zero_2() | cfg_wave_info_callback::zero_3() |
                  cfg_wave_info_callback::zero_4() | cfg_wave_info_callback::zero_5() | cfg_wave_info_callback::zero_6() |
                  cfg_wave_info_callback::zero_7() | cfg_wave_info_callback::zero_8(),
              0);
    EXPECT_EQ(cfg_wave_info_callback::one(), 1);
}
