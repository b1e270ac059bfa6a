#pragma once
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
    std::optional<double> freq;
    // No input of the bound, but set and put back with them: the count the frequency and
    // the samples go with.
    std::optional<uint32> count;
    // The amplitude and offset of the shape and of the record: the codes are read at them.
    std::optional<float> amp;
    std::optional<float> offset;
    // The record's scale alone: the codes as they are, read at it from now on.
    std::optional<cfg_wv_scale_t> samples_scale;
    // New samples at their own scale, in place of the record's (take_scaled_samples).
    const lib_wv_data_t<short int> *samples = nullptr;

    bool empty() const
    {
        return !model && !ch && !freq && !count && !amp && !offset && !samples_scale && !samples;
    }
};
