#pragma once
#include "cfg_if_wv.h"

// A 16-channel digital pattern: each sample word holds one bit per channel for one bit
// period. The digital editor writes the samples; this object keeps the frequency at bit
// rate / point count, so a send's BRATE and FRQ and the read-out's times agree: a new
// count keeps the bit rate, a new frequency moves it.
class cfg_if_digwv_t : public cfg_if_wv_t
{
public:
    cfg_if_digwv_t();
    ~cfg_if_digwv_t() override;
    // The count only: the editor sizes the samples itself. The bit rate stays.
    int set_wv_len(const uint32 &value) override;
    int set_freq(const double &value) override;
    int set_wv_len_keep_rate(uint32 count, const cfg_wv_inputs_t &with = {}) override;
    double get_play_rate() const override;
    int create_wv_data() override;
    std::unique_ptr<cfg_if_wv_t> clone_params() const override;
    bool same_shape(const cfg_if_wv_t &other) const override;

    // The frequency follows at once: bit rate / point count.
    void set_bit_rate(double value);
    double get_bit_rate() const { return bit_rate; }
    // Fills the whole pattern with all channels toggling on every bit, starting high; false
    // when it could not be written whole (a full disk), the samples then as they were.
    bool init_wv_data();

protected:
    double bit_rate;
};

