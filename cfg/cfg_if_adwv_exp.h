/*
 * Declares the exponential waveform: `rise` picks the rising or falling curve, damp_factor (5 by
 * default and again after reset_exp_params) is K, and same_shape compares both.
 */
#pragma once
#include "cfg_if_wv.h"

// Exponential rise 1 - exp(-K f) or fall exp(-K f) over each period.
class cfg_if_adwv_exp_t : public cfg_if_wv_t
{
public:
    explicit cfg_if_adwv_exp_t(bool rise);
    ~cfg_if_adwv_exp_t() override;
    int create_wv_data() override;
    std::unique_ptr<cfg_if_wv_t> clone_params() const override;
    bool same_shape(const cfg_if_wv_t &other) const override;
    virtual int set_damp_factor(const float &value);
    virtual float *get_damp_factor();

    void reset_exp_params() { damp_factor = 5.0f; }
    void set_damp_factor_param(float value) { damp_factor = value; }
    float get_damp_factor_param() const { return damp_factor; }

protected:
    bool rise;
    float damp_factor;
};
