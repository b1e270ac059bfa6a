#pragma once
#include "cfg_if_wv.h"

#include <vector>

// One pulse of a burst: its width and the delay after it, in seconds.
struct multi_pulse_item_t
{
    double width;
    double delay;
};

// A burst of 2 to 32 pulses with their own widths and delays and shared edges, at its
// own sample rate. Every time is a whole number of sample periods. The burst decides the
// frequency when its samples are made (rate / count); once made, a new frequency plays
// them at another rate, which the rate and every time follow.
class cfg_if_adwv_multi_pulse_t : public cfg_if_wv_t
{
public:
    // The rate a new burst is made at, where its model takes it.
    static constexpr double default_srate = 1e9;

    cfg_if_adwv_multi_pulse_t();
    ~cfg_if_adwv_multi_pulse_t() override;
    int create_wv_data() override;
    std::unique_ptr<cfg_if_wv_t> clone_params() const override;
    bool same_shape(const cfg_if_wv_t &other) const override;
    // With samples made, the rate becomes frequency × count and each time keeps its number
    // of samples; before, the burst stays as it is.
    int set_freq(const double &value) override;
    // The count and frequency create_wv_data gives the burst as it stands: 0, or 5 when it
    // lies outside the model's point limits.
    int get_burst_timing(uint32 &count, double &frequency) const;

    uint32 get_pulse_num() const { return pulse_num; }
    void set_pulse_num(uint32 n);
    double get_pulse_srate() const { return sample_rate; }
    float get_sample_period() const { return float(sample_period); }
    void set_pulse_srate(double rate);
    void requantize_times();
    float get_rise_time() const { return float(rise_time); }
    float get_fall_time() const { return float(fall_time); }
    void set_rise_time(float seconds);
    void set_fall_time(float seconds);
    void set_pulse_width(uint32 index, float seconds);
    void set_pulse_delay(uint32 index, float seconds);
    int get_pulse_width(uint32 index, float &out) const;
    int get_pulse_delay(uint32 index, float &out) const;
    std::vector<multi_pulse_item_t> get_pulse_list() const { return pulse_list; }
    void set_pulse_list(const std::vector<multi_pulse_item_t> &list) { pulse_list = list; }

protected:
    uint32 pulse_num;
    double rise_time;
    double fall_time;
    double sample_rate;
    double sample_period;
    std::vector<multi_pulse_item_t> pulse_list;

private:
    struct burst_t;
    // Each pulse's lengths in samples and the burst's total: 0, or 5 outside the limits.
    int measure_burst(burst_t &b) const;
    // The rate `count` samples of the burst play at.
    cfg_play_rate_t burst_rate(uint32 count) const;
    double edge_time(double seconds) const;
    double span_time(double seconds) const;
    // The burst at another rate, each time the same number of samples.
    void retime(double rate);
};
