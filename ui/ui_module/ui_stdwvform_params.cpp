// Parameter panels of "Standard Waveform": the entry frames, their limits, what each type
// shows and the corrections applied before a value reaches the generator.
#include "ui_stdwvform.h"

#include "cfg_if_adwv_exp.h"
#include "cfg_if_adwv_multi_pulse.h"
#include "cfg_if_adwv_sinc.h"
#include "cfg_if_adwv_stair_step.h"
#include "cfg_if_bswv_pulse.h"
#include "cfg_if_bswv_ramp.h"
#include "cfg_if_bswv_square.h"
#include "cfg_if_wv.h"
#include "cfg_instr_limit.h"
#include "cfg_wv_gen.h"
#include "ui_combx.h"
#include "ui_coustom_gpbx.h"
#include "ui_dspinb.h"
#include "ui_dspinbx_frame.h"
#include "ui_spinbx_frame.h"
#include "ui_stdwvform_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Builds a floating-point entry frame with the given decimals. The unit box is requested only for
// a nonzero unit_type, and the last constructor argument receives clamps inverted.
ui_dspinbx_frame_t *make_dframe(int unit_type, const QString &label, bool clamps, int decimals)
{
    auto *f = new ui_dspinbx_frame_t(false, unit_type, unit_type != 0, label, !clamps);
    f->dspinbox->setDecimals(decimals);
    return f;
}

// Integer counterpart of make_dframe, with the same unit_type and clamps handling but no decimals
// to set.
ui_spinbx_frame_t *make_iframe(int unit_type, const QString &label, bool clamps)
{
    return new ui_spinbx_frame_t(true, unit_type, unit_type != 0, label, !clamps);
}

// Truncates toward zero into int64, saturated (the entries reach 1e13).
int64 trunc_i64(double v)
{
    // NaN is the only value unequal to itself, so it maps to 0 instead of reaching the cast.
    if (!(v == v))
        return 0;
    // 9.2e18 sits just under the int64 maximum (about 9.223e18), so anything at or beyond it
    // saturates instead of overflowing the cast. For example, 1e13 converts exactly, 2.7 gives 2
    // and -2.7 gives -2.
    if (v >= 9.2e18)
        return std::numeric_limits<int64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<int64>::min();
    return static_cast<int64>(v);
}

// Narrows a count to uint32: zero or negative gives 0, and anything above 4294967295 saturates
// there. For example, -5 gives 0 and 5e9 gives 4294967295.
uint32 to_points(int64 n)
{
    if (n <= 0)
        return 0;
    return n > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32>(n);
}

} // namespace

ui_frame_t *ui_stdwvform_t::get_frame(frame_id_t id) const
{
    // The array order must match frame_id_t, since the id indexes it directly; reordering either
    // one breaks every lookup.
    ui_frame_t *const frames[F_COUNT] = {
        m_points_frame, m_freq_frame, m_cycle_frame, m_phase_frame, m_amp_frame,
        m_offset_frame, m_high_frame, m_low_frame, m_duty_frame, m_symmetry_frame,
        m_width_frame, m_rise_frame, m_fall_frame, m_zero_frame, m_step_frame,
        m_damp_frame, m_pulse_num_frame, m_pulse_srate_frame, m_mp_rise_frame, m_mp_fall_frame};
    // An id outside 0..F_COUNT-1 yields nullptr, so loops running from 0 below F_COUNT always get
    // a frame.
    return id >= 0 && id < F_COUNT ? frames[id] : nullptr;
}

void ui_stdwvform_t::init_param_frames()
{
    // Every member listed in get_frame must be created here before the loop below dereferences it
    // through get_frame.
    m_points_frame = make_dframe(5, tr("Total Samples:"), true, 0);
    m_freq_frame = make_dframe(1, tr("Frequency:"), true, 3);
    m_freq_frame->set_least_refused(true);
    m_cycle_frame = make_iframe(0, tr("Cycles:"), false);
    m_phase_frame = make_dframe(6, tr("Phase:"), true, 4);
    m_amp_frame = make_dframe(3, tr("Amplitude:"), true, 3);
    m_offset_frame = make_dframe(3, tr("Offset:"), true, 3);
    m_high_frame = make_dframe(3, tr("HighLevel:"), true, 3);
    m_low_frame = make_dframe(3, tr("LowLevel:"), true, 3);
    m_duty_frame = make_dframe(7, QString(), true, 3);
    m_symmetry_frame = make_dframe(7, QString(), true, 1);
    m_width_frame = make_iframe(5, QString(), false);
    m_rise_frame = make_iframe(5, QString(), false);
    m_fall_frame = make_iframe(5, QString(), false);
    m_zero_frame = make_iframe(0, QString(), true);
    m_step_frame = make_iframe(0, QString(), true);
    m_damp_frame = make_dframe(0, QString(), true, 1);
    m_pulse_num_frame = make_iframe(0, QString(), true);
    m_pulse_srate_frame = make_dframe(4, QString(), true, 4);
    m_mp_rise_frame = make_dframe(2, QString(), true, 3);
    m_mp_fall_frame = make_dframe(2, QString(), true, 3);

    // is_int tells which concrete frame sits behind the base pointer, so the static_cast matches
    // what make_iframe or make_dframe created.
    for (int i = 0; i < F_COUNT; ++i) {
        ui_frame_t *f = get_frame(static_cast<frame_id_t>(i));
        if (f->is_int)
            static_cast<ui_spinbx_frame_t *>(f)->set_frame_height(26);
        else
            static_cast<ui_dspinbx_frame_t *>(f)->set_frame_height(26);
    }

    // Points, frequency, cycles and phase stack in one column of this group, which
    // show_multi_pulse_panel hides for bursts.
    QGridLayout *hor = new QGridLayout(m_form->gpbx_hor);
    hor->setMargin(0);
    hor->setVerticalSpacing(25);
    hor->setHorizontalSpacing(5);
    hor->setContentsMargins(30, 10, 10, 10);
    hor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hor->addWidget(m_points_frame, 0, 0);
    hor->addWidget(m_freq_frame, 1, 0);
    hor->addWidget(m_cycle_frame, 2, 0);
    hor->addWidget(m_phase_frame, 3, 0);

    // Amplitude/offset and high/low take two columns; the radio buttons decide which pair is
    // visible.
    QGridLayout *ver = new QGridLayout(m_form->frame_ver);
    ver->setMargin(0);
    ver->setVerticalSpacing(10);
    ver->setContentsMargins(0, 0, 80, 0);
    ver->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ver->addWidget(m_amp_frame, 0, 0);
    ver->addWidget(m_offset_frame, 1, 0);
    ver->addWidget(m_high_frame, 0, 1);
    ver->addWidget(m_low_frame, 1, 1);

    struct tran_t
    {
        const char *title;
        ui_frame_t *frame;
        int row, col;
    };
    // An entry's index here is its index in m_tran_gpbx, which show_type_panel and
    // show_multi_pulse_panel rely on: 0 square, 1 ramp, 2 to 4 pulse, 5 exponential, 6 sinc, 7
    // stair, 8 to 11 burst. Several entries share a cell (duty, width and pulse number all at 0,0)
    // because only one type's groups are shown at once.
    const tran_t trans[12] = {
        {QT_TR_NOOP("Duty Cycle"), m_duty_frame, 0, 0},
        {QT_TR_NOOP("Sysmetry"), m_symmetry_frame, 1, 0},
        {QT_TR_NOOP("Pulse Width"), m_width_frame, 0, 0},
        {QT_TR_NOOP("Rise Time"), m_rise_frame, 0, 1},
        {QT_TR_NOOP("Fall Time"), m_fall_frame, 1, 1},
        {QT_TR_NOOP("Damp Factor"), m_damp_frame, 2, 0},
        {QT_TR_NOOP("Zero Crossing"), m_zero_frame, 3, 0},
        {QT_TR_NOOP("Step Count"), m_step_frame, 4, 0},
        {QT_TR_NOOP("Pulse Number"), m_pulse_num_frame, 0, 0},
        {QT_TR_NOOP("Sample Rate"), m_pulse_srate_frame, 1, 0},
        {QT_TR_NOOP("Rise Time"), m_mp_rise_frame, 0, 1},
        {QT_TR_NOOP("Fall Time"), m_mp_fall_frame, 1, 1},
    };
    QGridLayout *tran = new QGridLayout(m_form->gpbx_tran);
    tran->setMargin(0);
    tran->setHorizontalSpacing(10);
    tran->setVerticalSpacing(5);
    tran->setContentsMargins(20, 2, 0, 5);
    tran->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < 12; ++i) {
        // QT_TR_NOOP only marked the titles for translation extraction; the tr() here translates
        // them when the group is built.
        ui_coustom_gpbx_t *g = new ui_coustom_gpbx_t(tr(trans[i].title));
        g->setFixedSize(185, 56);
        QHBoxLayout *box = new QHBoxLayout(g);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(trans[i].frame);
        trans[i].frame->setFixedWidth(170);
        // Room for a value at its decimals (100.000 %, 999.9999 Sa/s) beside the unit box.
        trans[i].frame->spinbox->setFixedWidth(95);
        trans[i].frame->unit_combx->setFixedWidth(65);
        trans[i].frame->filler->setFixedWidth(65);
        tran->addWidget(g, trans[i].row, trans[i].col);
        // Stored in table order so later code can show a group by its index.
        m_tran_gpbx[i] = g;
    }
}

// Routes a frame's value signal to the int or double overload of the parameter slot according to
// is_int.
void ui_stdwvform_t::connect_frame(ui_frame_t *frame, bool on)
{
    if (frame->is_int) {
        // UniqueConnection keeps repeated connects from stacking, so a single value change never
        // reaches the slot twice.
        if (on)
            connect(frame, SIGNAL(spinbx_value_changed(int)), this, SLOT(spinb_pram_change_slot_func(int)),
                    Qt::UniqueConnection);
        else
            disconnect(frame, SIGNAL(spinbx_value_changed(int)), this, SLOT(spinb_pram_change_slot_func(int)));
        return;
    }
    if (on)
        connect(frame, SIGNAL(spinbx_value_changed(double)), this,
                SLOT(spinb_pram_change_slot_func(double)), Qt::UniqueConnection);
    else
        disconnect(frame, SIGNAL(spinbx_value_changed(double)), this,
                   SLOT(spinb_pram_change_slot_func(double)));
}

void ui_stdwvform_t::connect_param_frames()
{
    for (int i = 0; i < F_COUNT; ++i) {
        ui_frame_t *frame = get_frame(static_cast<frame_id_t>(i));
        connect_frame(frame, true);
        // textEdited fires only for edits made by the user, not for values filled in by code, so
        // m_typed records real typing. A spin box without a QLineEdit child is simply not tracked.
        if (QLineEdit *entry = frame->spinbox->findChild<QLineEdit *>())
            connect(entry, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    }
    // A unit change on the burst edge times has its own slot, separate from value changes.
    connect(m_mp_rise_frame, SIGNAL(unit_changed()), this, SLOT(spinb_pram_unit_change_slot_func()));
    connect(m_mp_fall_frame, SIGNAL(unit_changed()), this, SLOT(spinb_pram_unit_change_slot_func()));
    connect(m_form->rdbtn_amp, SIGNAL(clicked(bool)), this, SLOT(wv_rdbtn_slot_func(bool)));
    connect(m_form->rdbtn_max, SIGNAL(clicked(bool)), this, SLOT(wv_rdbtn_slot_func(bool)));
}

// Shows a value in a field without letting the field call back into the parameter slot. It is used
// wherever the code displays a value it has already applied or clamped.
void ui_stdwvform_t::set_quietly(ui_frame_t *frame, double base_value)
{
    // disconnect returns whether a connection was actually removed.
    const bool was = frame->is_int
                         ? QObject::disconnect(frame, SIGNAL(spinbx_value_changed(int)), this,
                                               SLOT(spinb_pram_change_slot_func(int)))
                         : QObject::disconnect(frame, SIGNAL(spinbx_value_changed(double)), this,
                                               SLOT(spinb_pram_change_slot_func(double)));
    frame->fill_value(base_value);
    // Reconnects only if the frame had been connected, so a frame already disconnected elsewhere
    // stays disconnected.
    if (was)
        connect_frame(frame, true);
}

// Loads every field's limits from the generator's model, channel, mode and length. It runs before
// load_params, so filled values meet the new limits.
void ui_stdwvform_t::init_param_ranges()
{
    const instr_zqw_t model = m_wave->get_instr_type();
    const lib_ch_t ch = m_wave->get_ch();
    const uint32 points = *m_wave->get_wv_len();
    m_points_frame->set_min_value(*instr_get_min_wv_len(model, ch));
    m_points_frame->set_max_value(*instr_get_max_wv_len(model, ch));
    m_freq_frame->set_min_value(*instr_get_min_freq(model));
    // The frequency ceiling depends on the mode and the current sample count, which is why
    // refresh_limit(5) reapplies it.
    m_freq_frame->set_max_value(instr_get_max_freq(model, m_wave->get_wv_mode(), points));
    m_cycle_frame->set_min_value(*instr_get_min_cycle());
    m_cycle_frame->set_max_value(*instr_get_max_cycle());
    m_phase_frame->set_min_value(*instr_get_min_phase(model));
    m_phase_frame->set_max_value(*instr_get_max_phase(model));
    m_amp_frame->set_min_value(*instr_get_min_amp(model));
    m_duty_frame->set_min_value(*instr_get_min_duty());
    m_duty_frame->set_max_value(*instr_get_max_duty());
    m_symmetry_frame->set_min_value(*instr_get_min_symmetry());
    m_symmetry_frame->set_max_value(*instr_get_max_symmetry());
    m_zero_frame->set_min_value(*instr_get_min_zero_crossing());
    m_zero_frame->set_max_value(*instr_get_max_zero_crossing());
    m_step_frame->set_min_value(*instr_get_min_step_count());
    m_step_frame->set_max_value(*instr_get_max_step_count());
    m_damp_frame->set_min_value(*instr_get_min_damp_factor());
    m_damp_frame->set_max_value(*instr_get_max_damp_factor());
    m_pulse_num_frame->set_min_value(*instr_get_min_pulse_num());
    m_pulse_num_frame->set_max_value(*instr_get_max_pulse_num());
    // The burst sample rate has a fixed floor of 0.01, and its ceiling is the model's largest
    // rate.
    m_pulse_srate_frame->set_min_value(0.01);
    m_pulse_srate_frame->set_max_value(instr_get_max_srate(model, 1));
    for (ui_dspinbx_frame_t *f : {m_mp_rise_frame, m_mp_fall_frame}) {
        f->set_min_value(*instr_get_min_edge_time());
        f->set_max_value(*instr_get_max_edge_time());
    }
    // Amplitude is refreshed first because the offset rails computed next depend on the amplitude
    // it may have lowered. The results are not checked here.
    refresh_limit(1);
    refresh_limit(2);
}

bool ui_stdwvform_t::set_wave_inputs(const cfg_wv_inputs_t &inputs)
{
    // A nonzero status means the samples were not rewritten, and the levels are then not
    // re-derived.
    if (m_wave->set_inputs(inputs) != 0)
        return false;
    // Re-applying the generator's own amplitude and offset makes it derive the high and low levels
    // from them.
    m_wave->set_amp_offset(*m_wave->get_amp(), *m_wave->get_offset());
    return true;
}

float ui_stdwvform_t::offset_left_by(float amp) const
{
    // Uses the generator's current offset and frequency, so only the amplitude is hypothetical.
    return offset_within(*m_wave->get_offset(), amp, static_cast<float>(*m_wave->get_freq()));
}

float ui_stdwvform_t::offset_within(float offset, float amp, float f) const
{
    const instr_zqw_t model = m_wave->get_instr_type();
    const lib_ch_t ch = m_wave->get_ch();
    const float lo = instr_get_min_offset(model, f, amp, ch);
    const float hi = instr_get_max_offset(model, f, amp, ch);
    // Clamps to lo first and then to hi, so if the rails cross, hi wins. For example, an offset of
    // 2.5 with rails -2..2 gives 2.
    return std::min(std::max(offset, lo), hi);
}

// Computes without touching the generator. The amplitude is limited for frequency f first, then
// the offset is checked against that limited amplitude, then against the channel's rails.
cfg_wv_scale_t ui_stdwvform_t::levels_at(float f) const
{
    const instr_zqw_t model = m_wave->get_instr_type();
    float a = *m_wave->get_amp();
    float o = *m_wave->get_offset();
    instr_check_value_limit(&a, f, model);
    instr_check_offset_limit(&o, a, f, model);
    return {a, offset_within(o, a, f)};
}

bool ui_stdwvform_t::take_frequency(double freq)
{
    // Levels the new rails move go with the frequency, as refresh_limit takes them: the
    // bound is kept on the state asked for, with one rewrite of the samples at most.
    cfg_wv_inputs_t in;
    in.freq = freq;
    const cfg_wv_scale_t levels = levels_at(static_cast<float>(freq));
    // Exact float comparison, so any change the limits made counts as a move.
    const bool moved = levels.amp != *m_wave->get_amp() || levels.offset != *m_wave->get_offset();
    if (moved) {
        in.amp = levels.amp;
        in.offset = levels.offset;
    }
    // Without a move only the frequency is set. With a move, amplitude, offset and frequency go
    // together through set_wave_inputs, so the samples are rewritten once and the levels
    // re-derived.
    if (moved ? !set_wave_inputs(in) : m_wave->set_inputs(in) != 0)
        return false;
    // Every level field takes the limits and values the new rails leave.
    bool taken = true;
    // The refresh call comes before && so all four fields are refreshed even after one of them
    // fails.
    for (int which = 1; which <= 4; ++which)
        taken = refresh_limit(which) && taken;
    if (!taken)
        report_unwritten(CFG_GEN_WRITE_FAILED);
    // The frequency itself was taken, so true is returned even when a level refresh failed; that
    // failure has already been reported.
    return true;
}

// held is the generator's value, which the field shows again without re-entering the slot.
void ui_stdwvform_t::put_back(ui_frame_t *frame, double held)
{
    set_quietly(frame, held);
    report_unwritten(CFG_GEN_WRITE_FAILED);
}

// which selects the field: 1 amplitude, 2 offset, 3 high level, 4 low level, 5 frequency. Any
// other value does nothing and returns true.
bool ui_stdwvform_t::refresh_limit(int which)
{
    // Limits are taken at the generator's current frequency, so a new frequency must be set on it
    // before refreshing.
    const float f = static_cast<float>(*m_wave->get_freq());
    const instr_zqw_t model = m_wave->get_instr_type();
    const lib_ch_t ch = m_wave->get_ch();
    bool taken = true;
    switch (which) {
    case 1: {
        // Only a value the limits moved is taken: levels typed as such, and the scale of
        // samples being edited, stay as they are. Both at once: the bound is kept on the
        // levels asked for, with one rewrite of the samples at most.
        const cfg_wv_scale_t levels = levels_at(f);
        if (levels.amp != *m_wave->get_amp() || levels.offset != *m_wave->get_offset()) {
            cfg_wv_inputs_t in;
            in.amp = levels.amp;
            in.offset = levels.offset;
            taken = set_wave_inputs(in);
        }
        // The ceiling is set before the value is shown, so the field does not clamp the
        // generator's amplitude to an old bound.
        m_amp_frame->set_max_value(instr_get_max_amp(model, f, ch));
        set_quietly(m_amp_frame, *m_wave->get_amp());
        break;
    }
    case 2: {
        const float a = *m_wave->get_amp();
        // A larger amplitude leaves the offset less room: it moves to the rail's bound.
        const float o = offset_left_by(a);
        if (o != *m_wave->get_offset()) {
            cfg_wv_inputs_t in;
            in.offset = o;
            taken = set_wave_inputs(in);
        }
        // The offset rails depend on the amplitude just read, which is why every amplitude change
        // is followed by refresh_limit(2).
        m_offset_frame->set_min_value(instr_get_min_offset(model, f, a, ch));
        m_offset_frame->set_max_value(instr_get_max_offset(model, f, a, ch));
        set_quietly(m_offset_frame, *m_wave->get_offset());
        break;
    }
    case 3: {
        const float l = *m_wave->get_low_level();
        // The high level's range depends on the low level and the reverse, so a change to one
        // refreshes the other's field.
        m_high_frame->set_min_value(instr_get_min_high_level(model, f, l));
        m_high_frame->set_max_value(instr_get_max_high_level(model, f, l, ch));
        set_quietly(m_high_frame, *m_wave->get_high_level());
        break;
    }
    case 4: {
        const float h = *m_wave->get_high_level();
        m_low_frame->set_min_value(instr_get_min_low_level(model, f, h, ch));
        m_low_frame->set_max_value(instr_get_max_low_level(model, f, h));
        set_quietly(m_low_frame, *m_wave->get_low_level());
        break;
    }
    case 5:
        m_freq_frame->set_min_value(*instr_get_min_freq(model));
        m_freq_frame->set_max_value(instr_get_max_freq(model, m_wave->get_wv_mode(), *m_wave->get_wv_len()));
        set_quietly(m_freq_frame, f);
        break;
    default:
        break;
    }
    // Only cases 1 and 2 can return false; the other cases only set limits and show values.
    return taken;
}

void ui_stdwvform_t::load_params()
{
    // The static_casts to the multi-pulse generator below are guarded by this type check.
    const bool burst = get_wave_type() == LIB_WV_MULTI_PULSE;
    // A burst is made at a rate its model takes, the one its field shows: a rate past the
    // model's largest (the type chosen before the model, a frequency set since) comes down
    // to it, each time kept to the nearest sample.
    if (burst) {
        auto *m = static_cast<cfg_if_adwv_multi_pulse_t *>(m_wave);
        const double top = instr_get_max_srate(m_wave->get_instr_type(), 1);
        // Only a rate above the model's top is lowered; lower rates are kept.
        if (m->get_pulse_srate() > top)
            m->set_pulse_srate(top);
    }
    const float amp = *m_wave->get_amp();
    const float offset = *m_wave->get_offset();
    const float high = *m_wave->get_high_level();
    const float low = *m_wave->get_low_level();
    double freq = *m_wave->get_freq();
    const float phase = *m_wave->get_phase();
    uint32 points = *m_wave->get_wv_len();
    const uint32 cycles = *m_wave->get_cycle();
    // A burst's count and frequency are the ones its pulses make, which OK makes: after a
    // Cut the samples' own are not. A burst outside the model's limits shows the samples'.
    if (burst) {
        uint32 burst_points = 0;
        double burst_freq = 0.0;
        // A zero status means the burst timing was computed; otherwise the samples' own count and
        // frequency stay.
        if (static_cast<cfg_if_adwv_multi_pulse_t *>(m_wave)->get_burst_timing(burst_points, burst_freq) == 0) {
            points = burst_points;
            freq = burst_freq;
        }
    }
    // Units return to their defaults before filling, so each value is filled in the frame's
    // default unit.
    for (ui_frame_t *f : {static_cast<ui_frame_t *>(m_amp_frame), static_cast<ui_frame_t *>(m_offset_frame),
                          static_cast<ui_frame_t *>(m_high_frame), static_cast<ui_frame_t *>(m_low_frame),
                          static_cast<ui_frame_t *>(m_freq_frame), static_cast<ui_frame_t *>(m_phase_frame),
                          static_cast<ui_frame_t *>(m_cycle_frame), static_cast<ui_frame_t *>(m_points_frame),
                          static_cast<ui_frame_t *>(m_duty_frame), static_cast<ui_frame_t *>(m_symmetry_frame),
                          static_cast<ui_frame_t *>(m_zero_frame), static_cast<ui_frame_t *>(m_step_frame),
                          static_cast<ui_frame_t *>(m_damp_frame)})
        f->unit_combx->reset_unit();
    // Only the visible pair is filled; the hidden pair is refreshed when the radio buttons switch
    // to it.
    if (m_form->rdbtn_amp->isChecked()) {
        m_amp_frame->show();
        m_offset_frame->show();
        m_high_frame->hide();
        m_low_frame->hide();
        m_amp_frame->fill_value(amp);
        m_offset_frame->fill_value(offset);
    } else {
        m_high_frame->show();
        m_low_frame->show();
        m_amp_frame->hide();
        m_offset_frame->hide();
        m_high_frame->fill_value(high);
        m_low_frame->fill_value(low);
    }
    // A burst's count and frequency are shown, not set: its pulses make them on OK.
    const auto fill = [this, burst](ui_frame_t *frame, double value) {
        if (burst)
            set_quietly(frame, value);
        else
            frame->fill_value(value);
    };
    fill(m_freq_frame, freq);
    m_phase_frame->fill_value(phase);
    m_cycle_frame->set_spinbox_value(cycles);
    fill(m_points_frame, points);

    switch (get_wave_type()) {
    case LIB_WV_SQUARE:
        m_duty_frame->fill_value(*static_cast<cfg_if_bswv_square_t *>(m_wave)->get_duty());
        break;
    case LIB_WV_PULSE: {
        auto *p = static_cast<cfg_if_bswv_pulse_t *>(m_wave);
        // Pulse times are shown in integer fields, truncated toward zero and saturated by
        // trunc_i64.
        m_width_frame->set_spinbox_value(trunc_i64(*p->get_pulse_width()));
        m_rise_frame->set_spinbox_value(trunc_i64(*p->get_rise_time()));
        m_fall_frame->set_spinbox_value(trunc_i64(*p->get_fall_time()));
        break;
    }
    case LIB_WV_RAMP:
        m_symmetry_frame->fill_value(*static_cast<cfg_if_bswv_ramp_t *>(m_wave)->get_symmetry());
        break;
    case LIB_WV_SINC:
        m_zero_frame->set_spinbox_value(*static_cast<cfg_if_adwv_sinc_t *>(m_wave)->get_zero_crossing());
        break;
    case LIB_WV_STAIR_UP:
    case LIB_WV_STAIR_DN:
        m_step_frame->set_spinbox_value(*static_cast<cfg_if_adwv_stair_step_t *>(m_wave)->get_step_count());
        break;
    case LIB_WV_EXP_RISE:
    case LIB_WV_EXP_FALL:
        m_damp_frame->fill_value(*static_cast<cfg_if_adwv_exp_t *>(m_wave)->get_damp_factor());
        break;
    case LIB_WV_MULTI_PULSE: {
        auto *m = static_cast<cfg_if_adwv_multi_pulse_t *>(m_wave);
        // The sample rate returns to its default unit, while the edge times are shown in micro
        // units.
        m_pulse_srate_frame->unit_combx->reset_unit();
        m_mp_rise_frame->unit_combx->set_unit(UI_PREFIX_MICRO);
        m_mp_fall_frame->unit_combx->set_unit(UI_PREFIX_MICRO);
        m_pulse_num_frame->set_spinbox_value(m->get_pulse_num());
        m_pulse_srate_frame->fill_value(m->get_pulse_srate());
        m_mp_rise_frame->set_value(m->get_rise_time());
        m_mp_fall_frame->set_value(m->get_fall_time());
        break;
    }
    default:
        break;
    }
}

void ui_stdwvform_t::show_type_panel(int type)
{
    // DC disables the High/Low choice, amplitude and frequency, leaving offset and points
    // editable.
    const bool dc = type == LIB_WV_DC;
    m_form->rdbtn_amp->setEnabled(true);
    m_form->rdbtn_max->setEnabled(!dc);
    // Every type change starts on the Amplitude/Offset pair, whatever was chosen before.
    m_form->rdbtn_amp->setChecked(true);
    m_amp_frame->show();
    m_offset_frame->show();
    m_amp_frame->setEnabled(!dc);
    m_offset_frame->setEnabled(true);
    m_high_frame->hide();
    m_low_frame->hide();
    // All twelve groups are hidden first, so only the new type's groups end up visible.
    for (ui_coustom_gpbx_t *g : m_tran_gpbx)
        g->hide();

    if (type == LIB_WV_MULTI_PULSE) {
        show_multi_pulse_panel(true);
        // A burst returns before the enabling below, since show_multi_pulse_panel hides its
        // points/frequency/cycles/phase group.
        return;
    }
    show_multi_pulse_panel(false);
    // Noise and DC have no cycles or phase to set.
    const bool no_cycles = type == LIB_WV_NOISE || dc;
    m_points_frame->setEnabled(true);
    m_freq_frame->setEnabled(!dc);
    m_cycle_frame->setEnabled(!no_cycles);
    m_phase_frame->setEnabled(!no_cycles);
    switch (type) {
    case LIB_WV_SQUARE: m_tran_gpbx[0]->show(); break;
    case LIB_WV_RAMP: m_tran_gpbx[1]->show(); break;
    case LIB_WV_PULSE:
        m_tran_gpbx[2]->show();
        m_tran_gpbx[3]->show();
        m_tran_gpbx[4]->show();
        break;
    case LIB_WV_EXP_RISE:
    case LIB_WV_EXP_FALL: m_tran_gpbx[5]->show(); break;
    case LIB_WV_SINC: m_tran_gpbx[6]->show(); break;
    case LIB_WV_STAIR_UP:
    case LIB_WV_STAIR_DN: m_tran_gpbx[7]->show(); break;
    default: break;
    }
}

void ui_stdwvform_t::show_multi_pulse_panel(bool show)
{
    // Groups 8 to 11 are the burst's pulse number, sample rate and two edge times.
    for (int i = 8; i < 12; ++i)
        m_tran_gpbx[i]->setVisible(show);
    m_form->table_widget->setVisible(show);
    // The burst's table takes the place of the points/frequency/cycles/phase group.
    m_form->gpbx_hor->setVisible(!show);
}

void ui_stdwvform_t::update_points_enabled()
{
    // An operand's sample count is never editable here.
    if (m_operand) {
        m_points_frame->setEnabled(false);
        return;
    }
    const int model = static_cast<int>(m_wave->get_instr_type());
    // Model values 0 to 6 enable the field and 7 to 9 disable it; any other value leaves it as it
    // was.
    if (model >= 0 && model <= 6)
        m_points_frame->setEnabled(true);
    else if (model >= 7 && model <= 9)
        m_points_frame->setEnabled(false);
}

void ui_stdwvform_t::reset_for_model()
{
    // The order matters: parameters are reset first, then the limits they need, then the values
    // shown within them, then the pulse times and the points field.
    m_wave->reset_params();
    // A burst's rate starts again from its default too, so that the model's largest
    // bounds it whichever model came before (load_params brings it within).
    if (get_wave_type() == LIB_WV_MULTI_PULSE)
        static_cast<cfg_if_adwv_multi_pulse_t *>(m_wave)->set_pulse_srate(cfg_if_adwv_multi_pulse_t::default_srate);
    init_param_ranges();
    load_params();
    // A burst brought to the model's rate shows its times as that rate rounds them.
    refresh_pulse_times();
    update_points_enabled();
}

// The checked argument is ignored; the sender and its checked state decide which pair to show.
void ui_stdwvform_t::wv_rdbtn_slot_func(bool)
{
    QObject *s = sender();
    if (s == m_form->rdbtn_amp && m_form->rdbtn_amp->isChecked()) {
        m_amp_frame->unit_combx->reset_unit();
        m_offset_frame->unit_combx->reset_unit();
        m_amp_frame->show();
        m_offset_frame->show();
        m_high_frame->hide();
        m_low_frame->hide();
        // Amplitude is refreshed before offset, and both calls run before their results are
        // combined, so one failure does not skip the other refresh.
        const bool amp_taken = refresh_limit(1);
        if (!(refresh_limit(2) && amp_taken))
            report_unwritten(CFG_GEN_WRITE_FAILED);
        // The values are shown again after the unit reset, so they read in the default unit.
        set_quietly(m_amp_frame, *m_wave->get_amp());
        set_quietly(m_offset_frame, *m_wave->get_offset());
    } else if (s == m_form->rdbtn_max && m_form->rdbtn_max->isChecked()) {
        m_high_frame->unit_combx->reset_unit();
        m_low_frame->unit_combx->reset_unit();
        m_amp_frame->hide();
        m_offset_frame->hide();
        m_high_frame->show();
        m_low_frame->show();
        // The high and low refreshes cannot fail, so their results are not checked.
        refresh_limit(3);
        refresh_limit(4);
        set_quietly(m_high_frame, *m_wave->get_high_level());
        set_quietly(m_low_frame, *m_wave->get_low_level());
    }
}

void ui_stdwvform_t::spinb_pram_change_slot_func(double x)
{
    // Value signals arriving while no generator exists are ignored.
    if (!m_wave)
        return;
    QObject *s = sender();
    const float xf = static_cast<float>(x);
    // A field left as it was reports its value again: amplitude, offset and levels are
    // derived from each other only for a value that changed, since the derivation rounds.
    const auto same = [xf](const float *now) { return xf == *now; };
    if (s == m_freq_frame) {
        // take_frequency fails only when the samples could not be rewritten; the field then shows
        // the generator's frequency again.
        if (!take_frequency(x))
            put_back(m_freq_frame, *m_wave->get_freq());
    } else if (s == m_amp_frame) {
        if (same(m_wave->get_amp()))
            return;
        // An offset the new amplitude moves goes with it: the bound is kept on the levels
        // asked for, with one rewrite of the samples at most.
        cfg_wv_inputs_t in;
        in.amp = xf;
        // The offset is clamped to the rails the new amplitude leaves, and it is sent only if it
        // moved.
        const float o = offset_left_by(xf);
        if (o != *m_wave->get_offset())
            in.offset = o;
        if (!set_wave_inputs(in)) {
            put_back(m_amp_frame, *m_wave->get_amp());
            return;
        }
        // The offset field's rails follow the new amplitude; any move of the offset was already
        // applied above.
        refresh_limit(2);
    } else if (s == m_offset_frame) {
        if (same(m_wave->get_offset()))
            return;
        cfg_wv_inputs_t in;
        in.offset = xf;
        if (!set_wave_inputs(in))
            put_back(m_offset_frame, *m_wave->get_offset());
    } else if (s == m_high_frame) {
        if (same(m_wave->get_high_level()))
            return;
        // The scale the levels make first: a level the samples were not rewritten for is
        // not taken.
        if (m_wave->set_high_low_level(xf, *m_wave->get_low_level()) != 0) {
            put_back(m_high_frame, *m_wave->get_high_level());
            return;
        }
        m_wave->set_high_level(xf);
        // The low level's range depends on the high level, so the low field is refreshed.
        refresh_limit(4);
    } else if (s == m_low_frame) {
        if (same(m_wave->get_low_level()))
            return;
        if (m_wave->set_high_low_level(*m_wave->get_high_level(), xf) != 0) {
            put_back(m_low_frame, *m_wave->get_low_level());
            return;
        }
        m_wave->set_low_level(xf);
        refresh_limit(3);
    } else if (s == m_points_frame) {
        apply_points_rule(x);
    } else if (s == m_phase_frame) {
        m_wave->set_phase(xf);
    } else if (s == m_duty_frame) {
        // With dynamic_cast, a type-specific field does nothing when the generator is not of the
        // matching type.
        if (auto *w = dynamic_cast<cfg_if_bswv_square_t *>(m_wave))
            w->set_duty(xf);
    } else if (s == m_symmetry_frame) {
        if (auto *w = dynamic_cast<cfg_if_bswv_ramp_t *>(m_wave))
            w->set_symmetry(xf);
    } else if (s == m_damp_frame) {
        if (auto *w = dynamic_cast<cfg_if_adwv_exp_t *>(m_wave))
            w->set_damp_factor(xf);
    } else if (s == m_pulse_srate_frame) {
        if (auto *w = dynamic_cast<cfg_if_adwv_multi_pulse_t *>(m_wave)) {
            // The rate is taken from the frame's last_value, not the signal argument, and the
            // table's times are then redone for it.
            w->set_pulse_srate(m_pulse_srate_frame->last_value);
            refresh_pulse_times();
        }
    } else if (s == m_mp_rise_frame || s == m_mp_fall_frame) {
        // The sender is one of the two burst edge frames, both created as ui_dspinbx_frame_t.
        mp_time_changed(static_cast<ui_dspinbx_frame_t *>(s), x);
    }
}

void ui_stdwvform_t::spinb_pram_change_slot_func(int v)
{
    if (!m_wave)
        return;
    QObject *s = sender();
    if (s == m_cycle_frame) {
        apply_cycles_rule(v);
    } else if (s == m_zero_frame) {
        if (auto *w = dynamic_cast<cfg_if_adwv_sinc_t *>(m_wave))
            w->set_zero_crossing(v);
    } else if (s == m_step_frame) {
        apply_step_rule(v);
    } else if (s == m_width_frame || s == m_rise_frame || s == m_fall_frame) {
        // The cast matches the integer frames that width, rise and fall were created as.
        apply_pulse_rule(static_cast<ui_spinbx_frame_t *>(s), v);
    } else if (s == m_pulse_num_frame) {
        pulse_count_changed(v);
    }
}

void ui_stdwvform_t::apply_points_rule(double x)
{
    // For a stair, 3 cycles and 10 steps raise a request of 20 points to 30.
    int64 n = trunc_i64(x);
    const instr_zqw_t model = m_wave->get_instr_type();
    const int type = get_wave_type();
    // A cycle count of 0 is treated as 1, so the division and products below stay defined.
    const int64 c = std::max<int64>(1, *m_wave->get_cycle());
    if (type == LIB_WV_STAIR_UP || type == LIB_WV_STAIR_DN) {
        const int64 steps = *static_cast<cfg_if_adwv_stair_step_t *>(m_wave)->get_step_count();
        n = std::max(n, c * steps);
    } else if (model != INSTR_ZQW5000) {
        const int64 m = *instr_get_min_wv_len(model, m_wave->get_ch());
        if (n / c < m)
            n = c * m;
    }
    // This model takes only 16384 or 524288 points. A value between them goes to 524288 when it is
    // larger than the current length and to 16384 otherwise, so stepping from either value flips
    // to the other. At 16384, asking for 20000 gives 524288; at 524288, asking for 500000 gives
    // 16384.
    if (model == INSTR_ZQW5000) {
        if (n < 16384)
            n = 16384;
        else if (n > 524288)
            n = 524288;
        else
            n = n > int64(*m_wave->get_wv_len()) ? 524288 : 16384;
    }
    // to_points clamps negative and oversized counts into uint32 before the generator and the
    // field take them.
    const uint32 points = to_points(n);
    m_wave->set_wv_len(points);
    set_quietly(m_points_frame, points);
}

void ui_stdwvform_t::apply_cycles_rule(int v)
{
    const int64 p = *m_wave->get_wv_len();
    int64 c = v;
    // Cycles are capped by the sample count: one per point for sine, square and exponential, one
    // per two points for pulse, ramp and sinc, and one per step count of points for stairs. For
    // example, 1000 points with 10 steps allow at most 100 cycles.
    switch (get_wave_type()) {
    case LIB_WV_SINE:
    case LIB_WV_SQUARE:
    case LIB_WV_EXP_RISE:
    case LIB_WV_EXP_FALL: c = std::min(c, p); break;
    case LIB_WV_PULSE:
    case LIB_WV_RAMP:
    case LIB_WV_SINC: c = std::min(c, p / 2); break;
    case LIB_WV_STAIR_UP:
    case LIB_WV_STAIR_DN: {
        // A step count of 0 is treated as 1, so the division stays defined.
        const int64 steps = std::max<int64>(1, *static_cast<cfg_if_adwv_stair_step_t *>(m_wave)->get_step_count());
        c = std::min(c, p / steps);
        break;
    }
    default: break;
    }
    // The generator's own cycle range applies after the type's cap and can raise the count back up
    // to its bottom.
    const range_data_t r = m_wave->get_cycle_range();
    const int64 lo = trunc_i64(r.start);
    // A range whose top lies below its bottom leaves only the bottom.
    const int64 hi = std::max(lo, trunc_i64(r.end));
    c = std::min(std::max(c, lo), hi);
    // A negative result ends as 0 through to_points.
    const uint32 cycles = to_points(c);
    // The field and the generator both get the same clamped count.
    set_quietly(m_cycle_frame, cycles);
    m_wave->set_cycle(cycles);
}

void ui_stdwvform_t::apply_step_rule(int v)
{
    auto *w = dynamic_cast<cfg_if_adwv_stair_step_t *>(m_wave);
    if (!w)
        return;
    // A cycle count of 0 counts as 1.
    const int64 c = std::max<uint32>(1, *m_wave->get_cycle());
    // Steps may exceed neither the points per cycle nor the instrument maximum. With 1000 points
    // and 4 cycles the limit is 250 steps, so asking for 300 shows and sets 250.
    const int64 m = std::min<int64>(*m_wave->get_wv_len() / c, *instr_get_max_step_count());
    if (v > m) {
        set_quietly(m_step_frame, double(m));
        w->set_step_count(static_cast<int32>(m));
    } else {
        w->set_step_count(v);
    }
}

void ui_stdwvform_t::apply_pulse_rule(ui_spinbx_frame_t *frame, int v)
{
    auto *p = dynamic_cast<cfg_if_bswv_pulse_t *>(m_wave);
    if (!p)
        return;
    // The range is the generator's range for whichever of the three fields sent the value.
    range_data_t r{};
    if (frame == m_width_frame)
        r = p->get_width_range();
    else if (frame == m_rise_frame)
        r = p->get_rise_range();
    else
        r = p->get_fall_range();
    // A value out of range is replaced in the field by the nearest bound, without re-entering the
    // slot.
    if (v > r.end)
        set_quietly(frame, r.end);
    else if (v < r.start)
        set_quietly(frame, r.start);
    // The value is read back from the field, so it is the clamped one when a bound applied and v
    // otherwise.
    const float value = static_cast<float>(frame->get_value());
    if (frame == m_width_frame)
        p->set_pulse_width(value);
    else if (frame == m_rise_frame)
        p->set_rise_time(value);
    else
        p->set_fall_time(value);
}
