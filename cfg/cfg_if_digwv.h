#pragma once
#include "cfg_if_wv.h"

// A 16-channel digital pattern: each sample word holds one bit per channel for one bit
// period. The digital editor writes the samples; this object keeps the frequency at bit
// rate / point count, so a send's BRATE and FRQ and the read-out's times agree.
class cfg_if_digwv_t : public cfg_if_wv_t
{
public:
    cfg_if_digwv_t();
    ~cfg_if_digwv_t() override;
    int set_wv_len(const uint32 &value) override;
    int create_wv_data() override;

    // The frequency follows at once: bit rate / point count.
    void set_bit_rate(double value);
    double get_bit_rate() const { return bit_rate; }
    // Fills the whole pattern with all channels toggling on every bit, starting high.
    void init_wv_data();

protected:
    double bit_rate;
};

// Sets a waveform's frequency. A digital pattern's bit rate follows as frequency × point
// count, so it keeps timing the samples the way the frequency now does.
void cfg_set_wv_freq(cfg_if_wv_t &wave, double freq);
