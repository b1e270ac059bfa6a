#pragma once
#include "cfg_play_rate.h"
#include "cfg_wv_scale.h"
#include "cfg_wv_types.h"
#include "lib_wv_data.h"

#include <optional>

// Inputs of a waveform's bound that a caller sets together (cfg_if_wv_t::set_inputs):
// each one given is set, and the bound is kept once, on the state they make together.
struct cfg_wv_inputs_t
{
    std::optional<instr_zqw_t> model;
    std::optional<lib_ch_t> ch;
    // The frequency at the count (given, or the one there): the play rate follows it.
    std::optional<double> freq;
    // No input of the bound, but set and put back with them: the count the frequency and
    // the samples go with. Alone it keeps the frequency, and the play rate follows.
    std::optional<uint32> count;
    // The play rate, in place of a frequency: the frequency becomes the one it gives the
    // count (a count that keeps the rate, a pattern's bit rate, a burst's sample rate).
    std::optional<cfg_play_rate_t> rate;
    // The amplitude and offset of the shape and of the record: the codes are read at them.
    std::optional<float> amp;
    std::optional<float> offset;
    // The record's scale alone: the codes as they are, read at it from now on.
    std::optional<cfg_wv_scale_t> samples_scale;
    // New samples at their own scale, in place of the record's (take_scaled_samples).
    const lib_wv_data_t<short int> *samples = nullptr;

    bool empty() const
    {
        return !model && !ch && !freq && !count && !rate && !amp && !offset && !samples_scale && !samples;
    }
};
