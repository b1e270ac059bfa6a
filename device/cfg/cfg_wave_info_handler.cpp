/*
 * Four static handler objects, one per parameter, each turn a message record into a call on the
 * ".info" reader. Each call builds a cfg_wave_info_t from the record's file name, picks that
 * reader's key for the handler's parameter, then writes or reads through it. The slot setters only
 * store into a process-wide array of four values.
 */
#include "cfg_wave_info_handler.h"

#include "cfg_msg_if.h"
#include "cfg_wave_info.h"

namespace
{
// PARAM_PHASE, and any value outside the enum, fall through to the phase key.
const std::string &key_of(const cfg_wave_info_t &info, cfg_wave_info_handler_t::param_t param)
{
    switch (param)
    {
    case cfg_wave_info_handler_t::PARAM_AMPL:
        return info.amp_key;
    case cfg_wave_info_handler_t::PARAM_FREQ:
        return info.freq_key;
    case cfg_wave_info_handler_t::PARAM_OFFSET:
        return info.offset_key;
    case cfg_wave_info_handler_t::PARAM_PHASE:
        break;
    }
    return info.phase_key;
}

// Indices 0 to 3 hold slots 1 to 4.
u32 s_slots[4] = {};
} // namespace

int32 cfg_wave_info_handler_t::write(const cfg_msg_para_t *msg) const
{
    // A null record or a null value pointer gives -13. The pointer is cast without a type check,
    // so the caller must place a cfg_wave_info_para_t there.
    const auto *para = msg ? static_cast<const cfg_wave_info_para_t *>(msg->value.ptr) : nullptr;
    if (para == nullptr)
        return -13;
    // A new reader is built on every call; nothing is cached between calls.
    const cfg_wave_info_t info(para->file_name);
    return info.write_param(key_of(info, _param), para->value.data);
}

int32 cfg_wave_info_handler_t::read(cfg_msg_para_t *msg) const
{
    auto *para = msg ? static_cast<cfg_wave_info_para_t *>(msg->value.ptr) : nullptr;
    if (para == nullptr)
        return -13;
    const cfg_wave_info_t info(para->file_name);
    return info.read_param(key_of(info, _param), &para->value);
}

const cfg_wave_info_handler_t *cfg_get_wave_info_ampl_handler()
{
    static const cfg_wave_info_handler_t handler(cfg_wave_info_handler_t::PARAM_AMPL);
    return &handler;
}

const cfg_wave_info_handler_t *cfg_get_wave_info_freq_handler()
{
    static const cfg_wave_info_handler_t handler(cfg_wave_info_handler_t::PARAM_FREQ);
    return &handler;
}

const cfg_wave_info_handler_t *cfg_get_wave_info_offset_handler()
{
    static const cfg_wave_info_handler_t handler(cfg_wave_info_handler_t::PARAM_OFFSET);
    return &handler;
}

const cfg_wave_info_handler_t *cfg_get_wave_info_phase_handler()
{
    static const cfg_wave_info_handler_t handler(cfg_wave_info_handler_t::PARAM_PHASE);
    return &handler;
}

void cfg_wave_info_callback::set_slot_1(u32 v) { s_slots[0] = v; }
void cfg_wave_info_callback::set_slot_2(u32 v) { s_slots[1] = v; }
void cfg_wave_info_callback::set_slot_3(u32 v) { s_slots[2] = v; }
void cfg_wave_info_callback::set_slot_4(u32 v) { s_slots[3] = v; }
