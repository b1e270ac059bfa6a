#pragma once
#include "cfg_wv_inputs.h"
#include "cfg_wv_scale.h"
#include "cfg_wv_types.h"
#include "lib_wv_data.h"
#include "lib_wv_extract.h"

#include <memory>
#include <string>

// One waveform: its parameters, its instrument model and channel, and its samples in a
// file-backed record. Each waveform kind derives from it and fills the samples in
// create_wv_data; arbitrary samples use wave type LIB_WV_NONE.
class cfg_if_wv_t
{
public:
    cfg_if_wv_t();
    virtual ~cfg_if_wv_t();
    cfg_if_wv_t &operator=(const cfg_if_wv_t &) = delete;

    // An object of the same kind with every parameter of this one, and no samples: a
    // sample file of its own, empty, at this object's scale.
    virtual std::unique_ptr<cfg_if_wv_t> clone_params() const = 0;
    // The same with this object's samples, as another name of its sample file (a copy
    // where names cannot be shared); null when they could not be had (a full disk).
    std::unique_ptr<cfg_if_wv_t> clone() const;
    // True when `other` is of the same kind with the same parameters, the samples' scale
    // among them; the samples themselves are not compared.
    bool same_params(const cfg_if_wv_t &other) const;
    // The same without the samples' scale: the parameters a generator makes its shape
    // from, and the model and channel. Each kind adds its own.
    virtual bool same_shape(const cfg_if_wv_t &other) const;
    // Whether the samples are the shape these parameters make, at most given another
    // scale since (set_scale): a generator's samples are; other samples are not, and the
    // owner of samples edited in place says so (set_plain_shape).
    bool is_plain_shape() const { return plain_shape; }
    void set_plain_shape(bool plain) { plain_shape = plain; }
    // The rate the samples are played at (a pattern's bit rate), kept with the count and
    // the frequency by every call that sets either (set_inputs): the frequency is the one
    // it gives the count, so a count changed back gives the frequency back exactly.
    double get_play_rate() const { return play_rate.hz(); }
    // Keeps that rate and sets the count: the frequency becomes the one the rate gives it,
    // both set at once (set_inputs) with the inputs `with` gives (the scale an edit wrote
    // the samples at, new samples). 0, or -1 when the samples could not be rewritten for
    // the bound (a full disk): nothing changed.
    int set_wv_len_keep_rate(uint32 count, const cfg_wv_inputs_t &with = {});
    // The play rate of `opened` (a dialog's object as it opened), and its frequency, where
    // this one plays its count at its frequency or its rate again: a value typed and typed
    // back in a field gives them only to the digits shown. 0, or -1 when the samples could
    // not be rewritten for the frequency (nothing changed).
    int keep_rate_of(const cfg_if_wv_t &opened);

    virtual void release_wv_data(bool remove_file);
    // The amplitude, and the record's with it: the samples' codes are read at it, the scale
    // kept within the model's bound (see the bound below). 0, or -1 when the samples could
    // not be rewritten for the bound (nothing changed). set_offset alike.
    virtual int set_amp(const float &value);
    virtual float *get_amp();
    virtual int set_offset(const float &value);
    virtual float *get_offset();
    virtual int set_high_level(const float &value);
    virtual float *get_high_level();
    virtual int set_low_level(const float &value);
    virtual float *get_low_level();
    // Amplitude and offset of the levels (cfg_scale_of_levels) set at once: 0, or -1 when
    // the samples could not be rewritten for the bound (nothing changed).
    virtual int set_high_low_level(const float &high, const float &low);
    virtual int set_amp_offset(const float &amplitude, const float &offset);
    // The one way the scale of the object's samples changes: they keep their volts (read
    // at the record's own amplitude and offset) at the scale (amplitude, offset), its
    // amplitude raised to the model's least about the same offset, each rewritten to the
    // code nearest its volts where the scale is another; a pattern's words (wave type
    // digital) are never rewritten, only the scale is taken. The scale is the record's
    // (the full scale that is sent and saved with the codes). A standard waveform (wave
    // types up to multi-pulse) keeps the amplitude, offset and levels its shape was made
    // with, and a plain shape stays one; for other samples (arbitrary, a pattern) they
    // follow the scale.
    // 0, or -1 when the samples could not be rewritten (a full disk): nothing changed.
    // `shown` gets the display points of samples rewritten (lib_wv_rewrite_shown).
    int set_scale(float amplitude, float offset, lib_wv_shown_t *shown = nullptr);
    // New samples at their own scale (data's amplitude and offset), taken as set_scale
    // takes a scale: 0, or -1 when they could not be written whole (nothing changed).
    // They are no plain shape.
    //
    // The bound: the full scale is one the check before a send takes at the object's own
    // model, channel and frequency (cfg_scale_taken), unless the samples' own volts pass a
    // rail. Every scale is taken by the rule of cfg_scale_bounded: a few float steps past
    // a rail come inward (the codes stay), a scale wider than the bound takes the one the
    // scale chooser gives the samples' volts (the codes rewritten to them). The setters
    // of its inputs (set_freq, set_instr_type, set_ch, set_wv_len_keep_rate) keep it;
    // without samples there is nothing to keep. A caller that sets several inputs sets
    // them at once (set_inputs): the bound is kept on the state asked for, never on one
    // in between.
    int take_scaled_samples(const lib_wv_data_t<short int> &data);
    // Every input `inputs` gives, set at once, and the scale kept within the bound they
    // make (the samples' scale taken as set_samples_scale, new samples as
    // take_scaled_samples takes them): 0, or -1 when the samples could not be rewritten
    // (a full disk): nothing changed.
    int set_inputs(const cfg_wv_inputs_t &inputs);
    // The samples as they are, their codes read at (amplitude, offset) from now on (a
    // waveform read into the record, whose scale comes apart from it): the scale taken
    // as set_scale takes one. 0, or -1 when the samples could not be rewritten (nothing
    // changed).
    int set_samples_scale(float amplitude, float offset);
    // 0, or -1 when the samples could not be rewritten for the bound (nothing changed).
    virtual int set_freq(const double &value);
    virtual double *get_freq();
    virtual int set_period(const float &value);
    virtual float *get_period();
    virtual int set_cycle(const uint32 &value);
    virtual uint32 *get_cycle();
    virtual int set_phase(const float &value);
    virtual float *get_phase();
    // The count, the frequency kept (the play rate follows); a pattern keeps its bit rate.
    // 0 always: a count moves no bound, so nothing is rewritten.
    virtual int set_wv_len(const uint32 &value);
    virtual uint32 *get_wv_len();
    virtual range_data_t get_cycle_range();
    virtual float get_limit_amp();
    virtual float get_limit_freq();
    virtual int create_wv_data() = 0;
    // The samples and scale of `data`, taken as take_scaled_samples takes them: 0, or 3
    // when they could not be written whole (they are then unchanged); the samples copied
    // are no plain shape.
    virtual int set_wv_data(const lib_wv_data_t<short int> &data);

    void set_clear_on_release(int value) { clear_on_release = value; }
    lib_wv_data_t<short int> *get_wv_data() { return &wv_data; }
    const lib_wv_data_t<short int> *get_wv_data() const { return &wv_data; }
    int update_wv_data(const lib_wv_data_t<short int> &data) { return set_wv_data(data); }
    lib_wv_type_t get_wv_type() const { return wv_type; }
    void set_wv_type(lib_wv_type_t type);
    instr_zqw_t get_instr_type() const { return instr_type; }
    // 0, or -1 when the samples could not be rewritten for the bound (nothing changed).
    int set_instr_type(instr_zqw_t type);
    int get_wv_mode() const { return wv_mode; }
    void set_wv_mode(int mode) { wv_mode = mode; }
    void reset_wv_mode();
    lib_ch_t get_ch() const { return ch; }
    // 0, or -1 when the samples could not be rewritten for the bound (nothing changed).
    int set_ch(lib_ch_t channel);
    // What the model takes of a full scale at the waveform's frequency and channel.
    cfg_scale_bounds_t scale_bounds() const { return cfg_scale_bounds_of(instr_type, freq, ch); }
    bool is_srate_series() const;
    void reset_params();
    void reset_all();
    std::string get_wv_template_path(lib_wv_type_t type) const;
    int get_wv_max_min(short int &maximum, short int &minimum);
    // False when the samples could not be grown whole; they keep their old count then.
    bool resize_wv_data(uint32 count);
    // Takes the other object's parameters exactly (without limit checks), its samples
    // (whether a plain shape too), model, mode and channel, the bound kept once on them
    // all; the wave type stays. False when the samples could not be copied whole (a full
    // disk): nothing is taken then.
    bool copy_params_from(cfg_if_wv_t &src);

protected:
    // Every parameter of `other`; the samples stay out (see clone_params).
    cfg_if_wv_t(const cfg_if_wv_t &other);

    int clear_on_release;
    float amp;
    float offset;
    float high_level;
    float low_level;
    double freq;
    float period;
    uint32 cycle;
    float phase;
    uint32 wv_len;
    // Written only with freq and wv_len (set_inputs): freq is the one it gives wv_len.
    cfg_play_rate_t play_rate;
    lib_wv_data_t<short int> wv_data;
    instr_zqw_t instr_type;
    int wv_mode;
    lib_ch_t ch;
    lib_wv_type_t wv_type;
    bool plain_shape;

private:
    // The scale within the bound after its inputs changed: 0, or -1 when the samples
    // could not be rewritten (they and their scale are then as they were).
    int keep_scale_in_bound();
    // The frequency and the play rate after the count became wv_len (from was_len), by
    // the inputs given: the one place both are written together.
    void take_timing(const cfg_wv_inputs_t &in, double was_freq, uint32 was_len);
    // The samples of `source` (the object's own record or another) at (amplitude, offset)
    // by the rule of set_scale.
    int take_scale_from(const lib_wv_data_t<short int> &source, float amplitude, float offset,
                        lib_wv_shown_t *shown = nullptr);
};
