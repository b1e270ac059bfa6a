#pragma once
#include "cfg_if_wv.h"

// A 16-channel digital pattern: each sample word holds one bit per channel for one bit
// period. The digital editor writes the samples; its bit rate is the play rate, so a
// send's BRATE and FRQ and the read-out's times agree: a new count keeps the bit rate, a
// new frequency moves it.
class cfg_if_digwv_t : public cfg_if_wv_t
{
public:
    cfg_if_digwv_t();
    ~cfg_if_digwv_t() override;
    // The count only: the editor sizes the samples itself. The bit rate stays.
    int set_wv_len(const uint32 &value) override;
    // With no points a frequency gives no bit rate: the bit rate stays.
    int set_freq(const double &value) override;
    int create_wv_data() override;
    std::unique_ptr<cfg_if_wv_t> clone_params() const override;

    // The frequency follows at once: bit rate / point count. A pattern's words are never
    // rewritten for a scale, so neither can fail for want of room.
    void set_bit_rate(double value);
    double get_bit_rate() const { return get_play_rate(); }
    // Fills the whole pattern with all channels toggling on every bit, starting high; false
    // when it could not be written whole (a full disk), the samples then as they were.
    bool init_wv_data();
};

