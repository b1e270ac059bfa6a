#include "cfg_if_wv.h"

#include "cfg_instr_limit.h"
#include "cfg_wv_data_ops.h"
#include "cfg_wv_scale.h"
#include "lib_diag.h"
#include "plat_fs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

void print_freq(double f)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "_freq=%.16f\n", f);
    lib_diag_out(buf);
}

} // namespace

cfg_if_wv_t::cfg_if_wv_t()
    : clear_on_release(0), amp(2.0f), offset(0.0f), high_level(1.0f), low_level(-1.0f), freq(1000.0),
      period(0.001f), cycle(1), phase(0.0f), wv_len(16384), play_rate{1000.0, 16384}, instr_type(INSTR_ZQW6000X),
      wv_mode(0), ch(LIB_CH1), wv_type(LIB_WV_NONE), plain_shape(false)
{
}

cfg_if_wv_t::cfg_if_wv_t(const cfg_if_wv_t &o)
    : clear_on_release(o.clear_on_release), amp(o.amp), offset(o.offset), high_level(o.high_level),
      low_level(o.low_level), freq(o.freq), period(o.period), cycle(o.cycle), phase(o.phase), wv_len(o.wv_len),
      play_rate(o.play_rate), wv_data(), instr_type(o.instr_type), wv_mode(o.wv_mode), ch(o.ch),
      wv_type(o.wv_type), plain_shape(o.plain_shape)
{
    wv_data.amp = o.wv_data.amp;
    wv_data.offset = o.wv_data.offset;
    wv_data.freq = o.wv_data.freq;
}

std::unique_ptr<cfg_if_wv_t> cfg_if_wv_t::clone() const
{
    std::unique_ptr<cfg_if_wv_t> copy = clone_params();
    if (!copy || !copy->wv_data.share(wv_data))
        return nullptr;
    return copy;
}

bool cfg_if_wv_t::same_params(const cfg_if_wv_t &o) const
{
    return same_shape(o) && wv_data.amp == o.wv_data.amp && wv_data.offset == o.wv_data.offset;
}

bool cfg_if_wv_t::same_shape(const cfg_if_wv_t &o) const
{
    return typeid(*this) == typeid(o) && amp == o.amp && offset == o.offset && high_level == o.high_level &&
           low_level == o.low_level && freq == o.freq && period == o.period && cycle == o.cycle &&
           phase == o.phase && wv_len == o.wv_len && instr_type == o.instr_type && wv_mode == o.wv_mode &&
           ch == o.ch && wv_type == o.wv_type &&
           // The frequency is the rate's at the count; without samples the rate waits alone.
           (wv_len != 0 || get_play_rate() == o.get_play_rate());
}

int cfg_if_wv_t::set_wv_len_keep_rate(uint32 count, const cfg_wv_inputs_t &with)
{
    cfg_wv_inputs_t in = with;
    // The same count: the frequency stays exactly as it is.
    if (count != wv_len) {
        in.count = count;
        in.rate = play_rate;
    }
    // Nothing new: nothing to keep (samples past a rail would only be read again).
    if (in.empty())
        return 0;
    return set_inputs(in);
}

int cfg_if_wv_t::keep_rate_of(const cfg_if_wv_t &opened)
{
    if (wv_len != opened.wv_len || play_rate == opened.play_rate ||
        (freq != opened.freq && get_play_rate() != opened.get_play_rate()))
        return 0;
    cfg_wv_inputs_t in;
    in.rate = opened.play_rate;
    in.freq = opened.freq;
    return set_inputs(in);
}

cfg_if_wv_t::~cfg_if_wv_t()
{
    // Not virtual dispatch here: a subclass is already gone.
    if (clear_on_release)
        wv_data.clear();
}

void cfg_if_wv_t::release_wv_data(bool remove_file)
{
    if (remove_file) {
        std::remove(wv_data.samples.path.c_str());
        return;
    }
    if (clear_on_release)
        wv_data.clear();
}

int cfg_if_wv_t::set_inputs(const cfg_wv_inputs_t &in)
{
    const instr_zqw_t was_model = instr_type;
    const lib_ch_t was_ch = ch;
    const double was_freq = freq;
    const uint32 was_len = wv_len;
    const float was_amp = amp, was_offset = offset;
    const cfg_wv_scale_t was_scale{wv_data.amp, wv_data.offset};
    const cfg_play_rate_t was_rate = play_rate;
    if (in.model)
        instr_type = *in.model;
    if (in.ch)
        ch = *in.ch;
    if (in.count)
        wv_len = *in.count;
    take_timing(in, was_freq, was_len);
    if (in.freq || in.rate)
        print_freq(freq);
    if (in.amp)
        amp = wv_data.amp = *in.amp;
    if (in.offset)
        offset = wv_data.offset = *in.offset;
    if (in.samples_scale) {
        wv_data.amp = in.samples_scale->amp;
        wv_data.offset = in.samples_scale->offset;
    }
    // A scale the caller gives is taken as every scale is; inputs alone keep the one there.
    // A count alone moves no bound: nothing to keep, nothing to read.
    const bool bound_moved = in.model || in.ch || in.amp || in.offset || freq != was_freq;
    const int kept = in.samples         ? take_scale_from(*in.samples, in.samples->amp, in.samples->offset)
                     : in.samples_scale ? take_scale_from(wv_data, wv_data.amp, wv_data.offset)
                     : bound_moved      ? keep_scale_in_bound()
                                        : 0;
    if (kept == 0)
        return 0;
    instr_type = was_model;
    ch = was_ch;
    freq = was_freq;
    wv_len = was_len;
    play_rate = was_rate;
    amp = was_amp;
    offset = was_offset;
    wv_data.amp = was_scale.amp;
    wv_data.offset = was_scale.offset;
    return -1;
}

void cfg_if_wv_t::take_timing(const cfg_wv_inputs_t &in, double was_freq, uint32 was_len)
{
    // A rate given: the frequency is the one it gives the count.
    if (in.rate) {
        play_rate = *in.rate;
        freq = wv_len > 0 ? play_rate.freq_at(wv_len) : in.freq.value_or(freq);
        // A frequency that waited for a count has its rate now.
        if (play_rate.given_count == 0 && wv_len > 0)
            play_rate = cfg_play_rate_t{freq, wv_len};
        return;
    }
    if (in.freq)
        freq = *in.freq;
    // The frequency kept, or given, at the count: the rate follows, unless neither is new
    // (the rate as it was gives them to the last bit). A frequency given with no samples
    // waits for the count they come with.
    if (freq != was_freq || wv_len != was_len)
        play_rate = cfg_play_rate_t{freq, wv_len};
}

int cfg_if_wv_t::set_amp(const float &value)
{
    cfg_wv_inputs_t in;
    in.amp = value;
    return set_inputs(in);
}

float *cfg_if_wv_t::get_amp() { return &amp; }

int cfg_if_wv_t::set_offset(const float &value)
{
    cfg_wv_inputs_t in;
    in.offset = value;
    return set_inputs(in);
}

float *cfg_if_wv_t::get_offset() { return &offset; }

int cfg_if_wv_t::set_high_level(const float &value)
{
    high_level = value;
    return 0;
}

float *cfg_if_wv_t::get_high_level() { return &high_level; }

int cfg_if_wv_t::set_low_level(const float &value)
{
    low_level = value;
    return 0;
}

float *cfg_if_wv_t::get_low_level() { return &low_level; }

int cfg_if_wv_t::set_high_low_level(const float &high, const float &low)
{
    const cfg_wv_scale_t s = cfg_scale_of_levels(high, low, scale_bounds());
    cfg_wv_inputs_t in;
    in.amp = s.amp;
    in.offset = s.offset;
    return set_inputs(in);
}

int cfg_if_wv_t::set_amp_offset(const float &amplitude, const float &off)
{
    float high = (amplitude + 2 * off) * 0.5f;
    float low = (2 * off - amplitude) * 0.5f;
    set_high_level(high);
    return set_low_level(low);
}

int cfg_if_wv_t::set_scale(float amplitude, float offset, lib_wv_shown_t *shown)
{
    return take_scale_from(wv_data, amplitude, offset, shown);
}

int cfg_if_wv_t::take_scaled_samples(const lib_wv_data_t<short int> &data)
{
    return take_scale_from(data, data.amp, data.offset);
}

int cfg_if_wv_t::set_samples_scale(float amplitude, float offset)
{
    cfg_wv_inputs_t in;
    in.samples_scale = cfg_wv_scale_t{amplitude, offset};
    return set_inputs(in);
}

int cfg_if_wv_t::take_scale_from(const lib_wv_data_t<short int> &source, float amplitude, float to_offset,
                                 lib_wv_shown_t *shown)
{
    if (!std::isfinite(to_offset) || std::isinf(amplitude))
        return -1;
    const cfg_scale_bounds_t bounds = scale_bounds();
    // Below the least amplitude (or none at all) the model refuses the waveform: the
    // samples keep their volts at that least one instead, within the rails.
    const cfg_wv_scale_t want = cfg_scale_raised({amplitude, to_offset}, bounds);
    // A pattern's words are the bits of its channels, not volts: they stay as they are,
    // and only the scale they are played at is taken.
    const bool words = wv_type == LIB_WV_DIGITAL;
    const auto volts = [&source](cfg_volts_span_t &v) {
        short int lo = 0, hi = 0;
        if (source.samples.size() == 0 || !lib_math_scan_extremes(source, lo, hi))
            return false;
        const double code = double(source.amp) / 65534.0;
        v.lo = std::min(source.offset + lo * code, source.offset + hi * code);
        v.hi = std::max(source.offset + lo * code, source.offset + hi * code);
        v.half_code = code * 0.5;
        return true;
    };
    const std::function<bool(cfg_volts_span_t &)> volts_or_none = words ? nullptr : std::function<bool(cfg_volts_span_t &)>(volts);
    bool codes_kept = false;
    const cfg_wv_scale_t taken = cfg_scale_bounded(want, bounds, volts_or_none, &codes_kept);
    const cfg_wv_scale_t from{source.amp, source.offset};
    // A scale stepped inward by float steps moves no code: the samples stay as they are.
    const bool same = words || taken == from || (codes_kept && want == from);
    const bool own = &source == &wv_data;
    // A new file replaces the samples only once written whole.
    if (same ? !own && !wv_data.assign(source)
             : lib_math_rescale_data(source, wv_data, taken.amp, taken.offset, shown) != 1)
        return -1;
    wv_data.amp = taken.amp;
    wv_data.offset = taken.offset;
    if (!own)
        plain_shape = false;
    // A standard waveform keeps the amplitude, offset and levels it was made with, which
    // Wave Parameter opens with; samples of no such shape are described by their scale.
    if (wv_type > LIB_WV_MULTI_PULSE) {
        amp = taken.amp;
        offset = taken.offset;
        set_amp_offset(taken.amp, taken.offset);
    }
    return 0;
}

int cfg_if_wv_t::keep_scale_in_bound()
{
    // Taken as it is: nothing to read (a new frequency of a long waveform reads no sample).
    if (cfg_scale_taken({wv_data.amp, wv_data.offset}, scale_bounds()) || wv_data.samples.size() == 0)
        return 0;
    return take_scale_from(wv_data, wv_data.amp, wv_data.offset);
}

int cfg_if_wv_t::set_instr_type(instr_zqw_t type)
{
    cfg_wv_inputs_t in;
    in.model = type;
    return set_inputs(in);
}

int cfg_if_wv_t::set_ch(lib_ch_t channel)
{
    cfg_wv_inputs_t in;
    in.ch = channel;
    return set_inputs(in);
}

int cfg_if_wv_t::set_freq(const double &value)
{
    cfg_wv_inputs_t in;
    in.freq = value;
    return set_inputs(in);
}

double *cfg_if_wv_t::get_freq() { return &freq; }

int cfg_if_wv_t::set_period(const float &value)
{
    period = value;
    return 0;
}

float *cfg_if_wv_t::get_period() { return &period; }

int cfg_if_wv_t::set_cycle(const uint32 &value)
{
    cycle = value;
    return 0;
}

uint32 *cfg_if_wv_t::get_cycle() { return &cycle; }

int cfg_if_wv_t::set_phase(const float &value)
{
    phase = value;
    return 0;
}

float *cfg_if_wv_t::get_phase() { return &phase; }

int cfg_if_wv_t::set_wv_len(const uint32 &value)
{
    cfg_wv_inputs_t in;
    in.count = value;
    return set_inputs(in);
}

uint32 *cfg_if_wv_t::get_wv_len() { return &wv_len; }

range_data_t cfg_if_wv_t::get_cycle_range() { return range_data_t{1.0, 100.0}; }

float cfg_if_wv_t::get_limit_amp() { return amp; }

float cfg_if_wv_t::get_limit_freq() { return static_cast<float>(freq); }

int cfg_if_wv_t::set_wv_data(const lib_wv_data_t<short int> &data)
{
    if (take_scale_from(data, data.amp, data.offset) != 0)
        return 3;
    plain_shape = false;
    return 0;
}

void cfg_if_wv_t::set_wv_type(lib_wv_type_t type)
{
    if (static_cast<uint32>(type) > 13u)
        return;
    wv_type = type;
}

void cfg_if_wv_t::reset_wv_mode()
{
    if (static_cast<unsigned int>(instr_type) <= 10u)
        wv_mode = 0;
}

bool cfg_if_wv_t::is_srate_series() const { return static_cast<int>(instr_type) < 5; }

void cfg_if_wv_t::reset_params()
{
    amp = 2.0f;
    offset = 0.0f;
    high_level = 1.0f;
    low_level = -1.0f;
    freq = 1000.0;
    period = 0.001f;
    cycle = 1;
    phase = 0.0f;
    wv_len = 16384;
    play_rate = cfg_play_rate_t{freq, wv_len};
}

void cfg_if_wv_t::reset_all()
{
    reset_params();
    instr_type = INSTR_ZQW6000X;
    wv_mode = 0;
    ch = LIB_CH1;
    wv_type = LIB_WV_NONE;
    // The default model's rails may be narrower than the last one's. (reset_params alone
    // moves no bound inward: 1 kHz is in every model's widest band.)
    keep_scale_in_bound();
}

std::string cfg_if_wv_t::get_wv_template_path(lib_wv_type_t type) const
{
    static const char *const names[] = {"sine.bin",    "square.bin",   "pulse.bin",    "ramp.bin",
                                        "noise.bin",   "dc.bin",       "sinc.bin",     "stair_up.bin",
                                        "stair_dn.bin", "exp_rise.bin", "exp_fall.bin"};
    std::string path = plat_getcwd() + "/";
    uint32 t = static_cast<uint32>(type);
    if (t < sizeof names / sizeof names[0])
        path += names[t];
    return path;
}

int cfg_if_wv_t::get_wv_max_min(short int &maximum, short int &minimum)
{
    return lib_math_scan_extremes(wv_data, minimum, maximum) ? 1 : 0;
}

bool cfg_if_wv_t::resize_wv_data(uint32 count)
{
    lib_diag_line("outside resize:" + std::to_string(count));
    return wv_data.samples.resize(count, 0);
}

bool cfg_if_wv_t::copy_params_from(cfg_if_wv_t &src)
{
    // Exactly the other's values, its samples at its scale (the record's amplitude and
    // offset are not the shape's), the bound kept once, at the model and frequency they
    // came with.
    cfg_wv_inputs_t in;
    in.model = src.get_instr_type();
    in.ch = src.get_ch();
    in.count = *src.get_wv_len();
    in.rate = src.play_rate;
    in.freq = *src.get_freq();
    in.amp = *src.get_amp();
    in.offset = *src.get_offset();
    in.samples = src.get_wv_data();
    if (set_inputs(in) != 0)
        return false;
    // Samples of no shape that the bound rescaled are described by their new scale (as
    // every rescale leaves them); a shape's values, and samples only copied, are the other's.
    const bool rescaled = wv_data.amp != src.wv_data.amp || wv_data.offset != src.wv_data.offset;
    if (!rescaled || wv_type <= LIB_WV_MULTI_PULSE) {
        amp = *src.get_amp();
        offset = *src.get_offset();
        set_high_level(*src.get_high_level());
        set_low_level(*src.get_low_level());
    }
    plain_shape = src.plain_shape;
    set_wv_mode(src.get_wv_mode());
    set_period(*src.get_period());
    set_cycle(*src.get_cycle());
    set_phase(*src.get_phase());
    return true;
}
