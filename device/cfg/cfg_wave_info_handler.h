#pragma once
// The message-style handlers around the ".info" reader: one stateless object per
// parameter (amplitude, frequency, offset, phase), each with a write and a read handler
// that take a message record whose value position points to a cfg_wave_info_para_t.
// Like the reader itself they deliver no value. Nothing in the library calls them.
#include "lib_types.h"
#include "lib_unit_data.h"

#include <string>

struct cfg_msg_para_t;

// The ".info" file, then the value: a write's parameter, or the place of a read's result.
struct cfg_wave_info_para_t
{
    std::string file_name;
    lib_unit_data_t value;
};

class cfg_wave_info_handler_t
{
public:
    enum param_t : int32
    {
        PARAM_AMPL = 0,
        PARAM_FREQ = 1,
        PARAM_OFFSET = 2,
        PARAM_PHASE = 3,
    };

    explicit cfg_wave_info_handler_t(param_t param) : _param(param) {}

    // The reader's write of the parameter: 0. A record without a cfg_wave_info_para_t: -13.
    int32 write(const cfg_msg_para_t *msg) const;
    // The reader's read of the parameter into the record's value: 0 when the file
    // opens, else -13 (also without a cfg_wave_info_para_t).
    int32 read(cfg_msg_para_t *msg) const;

private:
    param_t _param;
};

// The four handlers, each built once.
const cfg_wave_info_handler_t *cfg_get_wave_info_ampl_handler();
const cfg_wave_info_handler_t *cfg_get_wave_info_freq_handler();
const cfg_wave_info_handler_t *cfg_get_wave_info_offset_handler();
const cfg_wave_info_handler_t *cfg_get_wave_info_phase_handler();

// Callback slots of the ".info" reader: four setters that each keep one value in a
// process-wide slot nothing reads, four operations that answer 1, and the constant
// operations (eight answering 0, one answering 1).
struct cfg_wave_info_callback
{
    static void set_slot_1(u32 v);
    static void set_slot_2(u32 v);
    static void set_slot_3(u32 v);
    static void set_slot_4(u32 v);
    static int32 done_1() { return 1; }
    static int32 done_2() { return 1; }
    static int32 done_3() { return 1; }
    static int32 done_4() { return 1; }
    static int32 zero_1() { return 0; }
    static int32 zero_2() { return 0; }
    static int32 zero_3() { return 0; }
    static int32 zero_4() { return 0; }
    static int32 zero_5() { return 0; }
    static int32 zero_6() { return 0; }
    static int32 zero_7() { return 0; }
    static int32 zero_8() { return 0; }
    static int32 one() { return 1; }
};
