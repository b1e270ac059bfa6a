/*
 * Runs the dialog that shapes one standard waveform generator: either a new one of the requested
 * type, points, frequency and model, or a copy of an existing generator whose settings it edits.
 * The constructor makes a sine or the copy in m_wave, and init_type_combo swaps a new one in for
 * the requested type. Each type chosen in the combo then replaces it through create_wave_object,
 * while model, channel, length and frequency carry over. OK checks the frequency and rate, may
 * keep the waveform as it is, and otherwise makes the samples before emitting btn_info_signal with
 * 3; Cancel emits 2, and closing sends std_wv_form_btn_signal with 8. The dialog owns m_wave until
 * take_wave_object, and m_handed_over decides whether the destructor and create_wave_object free
 * it.
 */
#include "ui_stdwvform.h"

#include "cfg_if_adwv_exp.h"
#include "cfg_if_adwv_multi_pulse.h"
#include "cfg_if_adwv_sinc.h"
#include "cfg_if_adwv_stair_step.h"
#include "cfg_if_bswv_dc.h"
#include "cfg_if_bswv_noise.h"
#include "cfg_if_bswv_pulse.h"
#include "cfg_if_bswv_ramp.h"
#include "cfg_if_bswv_sine.h"
#include "cfg_if_bswv_square.h"
#include "cfg_instr_limit.h"
#include "cfg_wv_gen.h"
#include "ui_coustom_comb.h"
#include "ui_coustom_gpbx.h"
#include "ui_dialog_keys.h"
#include "ui_meta_types.h"
#include "ui_dspinbx_frame.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_prompt.h"
#include "ui_spinbx_frame.h"
#include "ui_stdwvform_form.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QTableWidget>
#include <QVariant>

#include <memory>

namespace {

// Item i of the type combo shows name i and stands for type value i, so this order follows the
// type values new_generator switches on.
const char *const k_type_names[12] = {
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Sine"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Square"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Pulse"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Ramp"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Noise"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "DC"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Sinc"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Stair Step Up"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Stair Step Down"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Exponential Rise"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Exponential Fall"),
    QT_TRANSLATE_NOOP("ui_stdwvform_t", "Multi Pulse"),
};

// The generator of one standard wave type; anything else gets a sine, the one type every
// caller can show.
std::unique_ptr<cfg_if_wv_t> new_generator(int type)
{
    switch (type) {
    case LIB_WV_SQUARE: return std::make_unique<cfg_if_bswv_square_t>();
    case LIB_WV_PULSE: return std::make_unique<cfg_if_bswv_pulse_t>();
    case LIB_WV_RAMP: return std::make_unique<cfg_if_bswv_ramp_t>();
    case LIB_WV_NOISE: return std::make_unique<cfg_if_bswv_noise_t>();
    case LIB_WV_DC: return std::make_unique<cfg_if_bswv_dc_t>();
    case LIB_WV_SINC: return std::make_unique<cfg_if_adwv_sinc_t>();
    // The flag picks the Up form of the stair and, below, the Rise form of the exponential.
    case LIB_WV_STAIR_UP: return std::make_unique<cfg_if_adwv_stair_step_t>(true);
    case LIB_WV_STAIR_DN: return std::make_unique<cfg_if_adwv_stair_step_t>(false);
    case LIB_WV_EXP_RISE: return std::make_unique<cfg_if_adwv_exp_t>(true);
    case LIB_WV_EXP_FALL: return std::make_unique<cfg_if_adwv_exp_t>(false);
    case LIB_WV_MULTI_PULSE: return std::make_unique<cfg_if_adwv_multi_pulse_t>();
    default: return std::make_unique<cfg_if_bswv_sine_t>();
    }
}

// Copies only what is specific to the source's type; sine, noise and DC have none. `to` is cast
// unchecked to the source's type, so it must come from new_generator for that same type, as in
// copy_wave_object.
void copy_type_params(cfg_if_wv_t *to, cfg_if_wv_t *from)
{
    if (auto *s = dynamic_cast<cfg_if_bswv_square_t *>(from))
        static_cast<cfg_if_bswv_square_t *>(to)->set_duty_param(s->get_duty_param());
    else if (auto *r = dynamic_cast<cfg_if_bswv_ramp_t *>(from))
        static_cast<cfg_if_bswv_ramp_t *>(to)->set_symmetry_param(r->get_symmetry_param());
    else if (auto *p = dynamic_cast<cfg_if_bswv_pulse_t *>(from)) {
        auto *t = static_cast<cfg_if_bswv_pulse_t *>(to);
        t->set_pulse_width_param(p->get_pulse_width_param());
        t->set_rise_time_param(p->get_rise_time_param());
        t->set_fall_time_param(p->get_fall_time_param());
    } else if (auto *c = dynamic_cast<cfg_if_adwv_sinc_t *>(from))
        static_cast<cfg_if_adwv_sinc_t *>(to)->set_zero_crossing_param(c->get_zero_crossing_param());
    else if (auto *st = dynamic_cast<cfg_if_adwv_stair_step_t *>(from))
        static_cast<cfg_if_adwv_stair_step_t *>(to)->set_step_count_param(st->get_step_count_param());
    else if (auto *e = dynamic_cast<cfg_if_adwv_exp_t *>(from))
        static_cast<cfg_if_adwv_exp_t *>(to)->set_damp_factor_param(e->get_damp_factor_param());
    else if (auto *m = dynamic_cast<cfg_if_adwv_multi_pulse_t *>(from)) {
        auto *t = static_cast<cfg_if_adwv_multi_pulse_t *>(to);
        t->set_pulse_srate(m->get_pulse_srate());
        t->set_pulse_num(m->get_pulse_num());
        t->set_rise_time(m->get_rise_time());
        t->set_fall_time(m->get_fall_time());
        t->set_pulse_list(m->get_pulse_list());
    }
}

} // namespace

ui_stdwvform_t::ui_stdwvform_t(QWidget *parent, lib_wv_type_t type, uint32 points,
                               instr_zqw_t series, double frequency, int operand,
                               bool change_para, cfg_if_wv_t *existing)
    : QWidget(parent), ui_property_t(type), init_status(0), m_preview_plot(nullptr), m_wave(nullptr),
      m_form(nullptr), m_operand(operand != 0), m_change_para_flag(change_para),
      m_handed_over(false), m_typed(false), m_kept_waveform(false), m_tran_gpbx{}, m_type_comb(nullptr),
      m_model_form(tr("Instrument Model:")), m_pulse_table(nullptr)
{
    ui_register_meta_types();
    // Editing an existing generator works on a copy. init_status 1 records a copy that failed, and
    // m_opened keeps the source's parameters for btn_slot_func and keeps_waveform.
    if (existing && m_change_para_flag) {
        // Without a copy the dialog would show, and OK make, the generator's defaults.
        if (!copy_wave_object(existing))
            init_status = 1;
        m_opened = existing->clone_params();
    } else {
        // A sine holds the length, frequency and model until init_type_combo replaces it with the
        // requested type.
        create_wave_object(LIB_WV_SINE);
        m_wave->set_wv_len(points);
        m_wave->set_freq(frequency);
        m_wave->set_instr_type(series);
    }

    m_form = new Ui_ui_stdwvform_t;
    m_form->setupUi(this);
    // An operand dialog stays alive after it closes; any other one is deleted on close.
    if (!m_operand)
        setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint) |
                   Qt::Dialog);
    // Fixed at the size the form was designed with.
    setFixedSize(size());
    setWindowModality(Qt::ApplicationModal);
    m_form->rdbtn_amp->setChecked(true);

    init_param_frames();
    init_preview();
    for (QPushButton *b : {m_form->btn_ok, m_form->btn_cancel, m_form->btn_preview})
        connect(b, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    ui_dialog_keys(this, m_form->btn_ok, m_form->btn_cancel);
    connect(this, SIGNAL(btn_info_signal(ui_stdwvform_t *, int32)), this,
            SLOT(std_wv_form_btn_slot_func(ui_stdwvform_t *, int32)));

    // Creates m_type_comb, which init_type_combo fills, so this must come first.
    init_settings_row();
    // Editing shows the generator's model and channel in the model form.
    if (m_change_para_flag) {
        m_model_form.set_instr_type(m_wave->get_instr_type());
        m_model_form.set_channel(m_wave->get_ch());
    } else {
        // A new generator holds no samples: nothing to rewrite, nothing to fail.
        m_wave->set_instr_type(m_model_form.get_instr_type());
    }

    init_type_combo();
    init_pulse_table();
    init_param_ranges();
    load_params();
    // After the burst's rate is the model's: the rows show the times as it rounds them.
    if (get_wave_type() == LIB_WV_MULTI_PULSE)
        fill_pulse_table();
    connect_param_frames();
    connect(&m_model_form, SIGNAL(instr_change_info_signal(instr_zqw_t, lib_ch_t)), this,
            SLOT(instr_comb_slot_func(instr_zqw_t, lib_ch_t)));
    set_object_names();

    // An operand keeps the length and frequency it was given.
    if (m_operand)
        disable_operand_controls();
    update_point_labels();
    update_preview();
    // What the dialog first shows, kept only when editing, for keeps_waveform.
    if (m_opened)
        m_shown = m_wave->clone_params();
}

ui_stdwvform_t::~ui_stdwvform_t()
{
    // Children go after this body; none of their last signals may reach a released generator.
    for (int i = 0; i < F_COUNT; ++i)
        QObject::disconnect(get_frame(static_cast<frame_id_t>(i)), nullptr, this, nullptr);
    // A generator handed over through take_wave_object belongs to the taker and is left alone.
    if (m_wave && !m_handed_over) {
        m_wave->release_wv_data(true);
        delete m_wave;
    }
    m_wave = nullptr;
    delete m_form;
    remove_data_file();
}

// The caller owns the generator from here on; a later type change makes a new one that the dialog
// owns again.
cfg_if_wv_t *ui_stdwvform_t::take_wave_object()
{
    m_handed_over = true;
    return m_wave;
}

lib_wv_data_t<short int> *ui_stdwvform_t::get_wave_data() { return m_wave->get_wv_data(); }

void ui_stdwvform_t::set_points(uint32 points)
{
    m_wave->set_wv_len(points);
    set_quietly(m_points_frame, points);
}

// Returns -1 when take_frequency refuses the value; otherwise the frame shows the frequency read
// back from the generator, not freq.
int32 ui_stdwvform_t::set_frequency(float freq)
{
    if (!take_frequency(freq))
        return -1;
    set_quietly(m_freq_frame, *m_wave->get_freq());
    return 0;
}

void ui_stdwvform_t::disable_operand_controls()
{
    m_points_frame->setEnabled(false);
    m_freq_frame->setEnabled(false);
}

void ui_stdwvform_t::create_wave_object(int type)
{
    // The old generator's samples are released and it is deleted, unless it was handed over.
    if (m_wave && !m_handed_over) {
        m_wave->release_wv_data(true);
        delete m_wave;
    }
    m_handed_over = false;
    m_wave = new_generator(type).release();
    m_wave->set_wv_type(static_cast<lib_wv_type_t>(type));
}

// m_wave is overwritten without being freed, so this suits only a dialog that holds no generator
// yet, as in the constructor. The copy is adopted even when copy_params_from fails; the result
// only reports it.
bool ui_stdwvform_t::copy_wave_object(cfg_if_wv_t *src)
{
    const lib_wv_type_t type = src->get_wv_type();
    std::unique_ptr<cfg_if_wv_t> w = new_generator(type);
    // The type first: a standard waveform keeps the amplitude, offset and levels of its
    // shape when it takes samples of another full scale; samples of no type would take
    // theirs from that scale.
    w->set_wv_type(type);
    copy_type_params(w.get(), src);
    const bool copied = w->copy_params_from(*src);
    m_wave = w.release();
    m_handed_over = false;
    return copied;
}

void ui_stdwvform_t::init_type_combo()
{
    const int t = static_cast<int>(get_wave_type());
    // Types above 12 get no items and no new generator; the panel is still chosen.
    if (t <= 12) {
        for (int i = 0; i < 12; ++i)
            m_type_comb->addItem(QIcon(), tr(k_type_names[i]), QVariant(i));
        m_type_comb->setCurrentIndex(t);
        // A new dialog trades the constructor's sine for the requested type, keeping its length,
        // model and frequency, and makes its samples at once.
        if (!m_change_para_flag) {
            const uint32 points = *m_wave->get_wv_len();
            const instr_zqw_t model = m_wave->get_instr_type();
            const double freq = *m_wave->get_freq();
            create_wave_object(t);
            m_wave->set_wv_len(points);
            m_wave->set_instr_type(model);
            m_wave->set_freq(freq);
            _create_wave_data();
        }
    }
    // activated fires only on a user's choice, so the setCurrentIndex above does not reach
    // wv_comb_slot_func; editing keeps the type fixed.
    if (m_change_para_flag)
        m_type_comb->setEnabled(false);
    else
        connect(m_type_comb, SIGNAL(activated(int)), this, SLOT(wv_comb_slot_func(int)));
    show_type_panel(t);
}

void ui_stdwvform_t::init_settings_row()
{
    // The type label and combo fill column 0, and the model form spans columns 1 to 6.
    QGridLayout *grid = new QGridLayout(m_form->gpbx_settings);
    grid->setMargin(0);
    grid->setSpacing(70);
    grid->setContentsMargins(12, 2, 0, 0);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QFrame *type_frame = new QFrame;
    QHBoxLayout *row = new QHBoxLayout(type_frame);
    row->setSpacing(5);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel *type_label = new QLabel(tr("Waveform Type:"));
    type_label->setObjectName("normal_label");
    m_type_comb = new ui_coustom_comb_t;
    m_type_comb->setFixedSize(200, 31);
    row->addWidget(type_label);
    row->addWidget(m_type_comb);
    grid->addWidget(type_frame, 0, 0);

    m_model_form.setFixedHeight(31);
    m_model_form.model_comb->setFixedSize(200, 31);
    for (ui_coustom_comb_t *c : {m_model_form.four_ch_comb, m_model_form.two_ch_comb, m_model_form.one_ch_comb})
        c->setFixedSize(80, 31);
    grid->addWidget(&m_model_form, 0, 1, 1, 6);
}

void ui_stdwvform_t::init_preview()
{
    m_preview_plot = new ui_preview_plot_t;
    QFrame *holder = new QFrame;
    QGridLayout *grid = new QGridLayout(holder);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 5);
    grid->addWidget(m_preview_plot);
    QHBoxLayout *box = new QHBoxLayout(m_form->gpbx_preview);
    box->setMargin(2);
    box->addWidget(holder);
}

void ui_stdwvform_t::set_object_names()
{
    setObjectName("normal_widget");
    for (QPushButton *b : {m_form->btn_ok, m_form->btn_cancel, m_form->btn_preview})
        b->setObjectName("normal_button");
    m_type_comb->setObjectName("normal_comb");
    m_form->rdbtn_amp->setObjectName("normal_rdbtn");
    m_form->rdbtn_max->setObjectName("normal_rdbtn");
    for (QGroupBox *g : {m_form->gpbx_note, m_form->gpbx_preview, m_form->gpbx_settings,
                         m_form->gpbx_tran, m_form->gpbx_ver, m_form->gpbx_hor})
        g->setObjectName("normal_gpbx");
    for (QLabel *l : {m_form->label_min_point, m_form->label_min_point_value,
                      m_form->label_max_point, m_form->label_max_point_value})
        l->setObjectName("normal_label");
    m_form->table_widget->setObjectName("pulse_table_widget");
    m_preview_plot->canvas()->setObjectName("BACKGROUND_BLACK");
    // The group box is polished again so that style rules keyed on its new name apply.
    style()->polish(m_form->gpbx_hor);
}

void ui_stdwvform_t::update_point_labels()
{
    const instr_zqw_t model = m_wave->get_instr_type();
    const lib_ch_t ch = m_wave->get_ch();
    // The least and largest lengths the current model allows on the current channel.
    m_form->label_min_point_value->setText(QString::number(*instr_get_min_wv_len(model, ch)));
    m_form->label_max_point_value->setText(QString::number(*instr_get_max_wv_len(model, ch)));
}

void ui_stdwvform_t::set_wave_type(int type)
{
    m_type_comb->setCurrentIndex(type);
    // Model, channel, length and frequency are read before create_wave_object deletes the
    // generator that holds them.
    const instr_zqw_t model = m_wave->get_instr_type();
    const lib_ch_t ch = m_wave->get_ch();
    const uint32 points = *m_wave->get_wv_len();
    double freq = *m_wave->get_freq();

    set_wave_type_prop(type);
    create_wave_object(type);
    // DC starts at the limit amplitude and the limit frequency instead of the old ones.
    if (type == LIB_WV_DC) {
        m_wave->set_amp(m_wave->get_limit_amp());
        freq = m_wave->get_limit_freq();
    }
    m_wave->set_instr_type(model);
    m_wave->set_ch(ch);
    m_wave->set_wv_len(points);
    m_wave->set_freq(freq);

    show_type_panel(type);
    load_params();
    update_points_enabled();
    if (type == LIB_WV_MULTI_PULSE)
        fill_pulse_table();
    // Disabled again after the panels are reloaded.
    if (m_operand)
        disable_operand_controls();
}

// The class's own set_wave_type(int) hides the base one, so the base is named explicitly here.
void ui_stdwvform_t::set_wave_type_prop(int type)
{
    ui_property_t::set_wave_type(static_cast<lib_wv_type_t>(type));
}

void ui_stdwvform_t::plot_over(double lo, double hi)
{
    // The axes run from lo to hi for samples of the generator's amplitude and offset.
    const lib_wv_data_t<short int> *data = m_wave->get_wv_data();
    m_preview_plot->set_volts_axes(lo, hi, data->amp, data->offset);
    plot_load_waveform_vector(m_preview_plot, m_wave->get_wv_data(), 3000);
}

void ui_stdwvform_t::plot_samples()
{
    m_preview_plot->set_wave_freq(static_cast<float>(*m_wave->get_freq()));
    m_preview_plot->set_wave_points(*m_wave->get_wv_len());
    // Fresh samples are shown between the generator's low and high levels.
    plot_over(*m_wave->get_low_level(), *m_wave->get_high_level());
}

void ui_stdwvform_t::update_preview()
{
    const uint32 points = *m_wave->get_wv_len();
    m_preview_plot->set_grid_show(true);
    m_preview_plot->set_axis_show(true);
    m_preview_plot->set_wave_freq(static_cast<float>(*m_wave->get_freq()));
    m_preview_plot->set_wave_points(points);
    // Guarded so that a zero length gives index 0, not the unsigned wrap of 0 - 1.
    m_preview_plot->set_index_range(0, points > 0 ? points - 1 : 0);
    m_preview_plot->set_xbottom_scale(0.0f, static_cast<float>(points));
    m_preview_plot->canvas()->setObjectName("BACKGROUND_BLACK");
    if (m_change_para_flag) {
        // The waveform as it is: a plain shape between its levels, whatever full scale it
        // was given since; edited samples over the full scale that holds them all.
        const lib_wv_data_t<short int> *data = m_wave->get_wv_data();
        // Edited samples span the offset plus or minus half the amplitude: amp 2 at offset 0.5
        // gives -0.5 to 1.5.
        const double half = double(data->amp) * 0.5;
        if (m_wave->is_plain_shape())
            plot_over(*m_wave->get_low_level(), *m_wave->get_high_level());
        else
            plot_over(data->offset - half, data->offset + half);
        return;
    }
    // A new waveform shows empty samples on axes set to its levels until Preview makes them.
    lib_wv_data_t<short int> *data = m_wave->get_wv_data();
    data->clear();
    m_preview_plot->plot_wv_data(*data, true);
    m_preview_plot->set_yleft_scale_6(*m_wave->get_low_level(), *m_wave->get_high_level());
    m_preview_plot->replot();
}

int32 ui_stdwvform_t::_create_wave_data()
{
    const int t = static_cast<int>(get_wave_type());
    // A type outside 0 to 11 makes no samples and reports 0, the success status.
    if (t < 0 || t > 11)
        return 0;
    return m_wave->create_wv_data();
}

int32 ui_stdwvform_t::create_wave_data() { return _create_wave_data(); }

void ui_stdwvform_t::show_info(const QString &text)
{
    // The prompt is scheduled for deletion once show_info_box returns.
    ui_prompt_t *prompt = new ui_prompt_t(this, false);
    prompt->show_info_box(text);
    prompt->deleteLater();
}

void ui_stdwvform_t::report_unwritten(int32 status)
{
    // The samples stay as they were; the owner shows why.
    if (status == 3 || status == CFG_GEN_NO_MEMORY)
        emit system_info_signal(0);
    else if (status == CFG_GEN_WRITE_FAILED)
        emit system_info_signal(3);
}

void ui_stdwvform_t::btn_slot_func()
{
    // Only OK runs the frequency check; when refuse_below_least refuses, the click ends there.
    QObject *s = sender();
    // A frequency below the model's least never reaches a document.
    if (s == m_form->btn_ok && m_freq_frame->refuse_below_least(*m_wave->get_freq(), this))
        return;
    const QString bad_time = tr("Sample rate or pulse time invalid.\nPlease change and retry.");
    if (s == m_form->btn_cancel) {
        emit btn_info_signal(this, 2);
        return;
    }
    // A value typed and typed back keeps the rate the waveform had, to the last bit.
    if (s == m_form->btn_ok && m_opened && m_wave->keep_rate_of(*m_opened) != 0) {
        // On OK with m_opened set, a failing keep_rate_of is reported as a failed write and ends
        // the click.
        report_unwritten(CFG_GEN_WRITE_FAILED);
        return;
    }
    // A plain shape left unchanged is passed on as it is: no samples are made, and m_kept_waveform
    // records that.
    if (s == m_form->btn_ok && keeps_waveform()) {
        m_kept_waveform = true;
        emit btn_info_signal(this, 3);
        return;
    }
    if (s == m_form->btn_ok) {
        // Status 0 emits OK, 5 asks for a valid rate or pulse time, and any other status goes to
        // report_unwritten, which emits nothing for 2.
        const int32 st = _create_wave_data();
        if (st == 0) {
            m_wave->set_clear_on_release(false);
            emit btn_info_signal(this, 3);
        } else if (st == 5) {
            show_info(bad_time);
        } else {
            report_unwritten(st);
        }
        return;
    }
    if (s == m_form->btn_preview) {
        // Preview plots fresh samples on 0; on 2 it only tells the user that parameters were
        // adjusted, without plotting.
        const int32 st = _create_wave_data();
        if (st == 0)
            plot_samples();
        else if (st == 2)
            show_info(tr("Some parameters are invalid, and will adjust automatically."));
        else if (st == 5)
            show_info(bad_time);
        else
            report_unwritten(st);
    }
}

bool ui_stdwvform_t::keeps_waveform() const
{
    // Made anew, a plain shape's samples would come out at the scale of its parameters,
    // not at the one the document gave them since. Left as it opened, with nothing typed,
    // the dialog changes nothing either, though it brought levels the model cannot play at
    // that frequency within the rails to show them.
    if (!m_opened || !m_opened->is_plain_shape())
        return false;
    return m_wave->same_shape(*m_opened) || (!m_typed && m_shown && m_wave->same_shape(*m_shown));
}

void ui_stdwvform_t::std_wv_form_btn_slot_func(ui_stdwvform_t *type, int32 btn)
{
    // Relays the button code together with whether the dialog edits an existing generator.
    emit std_wv_form_btn_signal(type, btn, m_change_para_flag);
}

void ui_stdwvform_t::wv_comb_slot_func(int index)
{
    // Indexes 0 to 12 are passed on; anything else is ignored.
    if (index >= 0 && index < 13)
        set_wave_type(index);
}

void ui_stdwvform_t::instr_comb_slot_func(instr_zqw_t instr_type, lib_ch_t ch)
{
    // Choosing the model and channel already in use changes nothing.
    if (instr_type == m_wave->get_instr_type() && ch == m_wave->get_ch())
        return;
    // An operand keeps its length, so a model the check rejects with -20 is refused, and the form
    // shows the old model again.
    if (m_operand && instr_check_wv_param(instr_type, m_wave, ch) == -20) {
        show_wave_model();
        show_info(tr("Non-supported waveform points. Switch to another model."));
        return;
    }
    // Both at once: samples being edited are rewritten once, for the bound the two make.
    cfg_wv_inputs_t in;
    in.model = instr_type;
    in.ch = ch;
    if (m_wave->set_inputs(in) != 0) {
        show_wave_model();
        report_unwritten(CFG_GEN_WRITE_FAILED);
        return;
    }
    // After the model change, the frequency frame is shown and set from the generator, and a
    // non-operand dialog resets for the new model.
    m_wave->reset_wv_mode();
    update_point_labels();
    m_freq_frame->show();
    set_quietly(m_freq_frame, *m_wave->get_freq());
    if (!m_operand)
        reset_for_model();
}

void ui_stdwvform_t::show_wave_model()
{
    // Disconnected while the form is set back, so anything it emits meanwhile does not re-enter
    // instr_comb_slot_func.
    disconnect(&m_model_form, SIGNAL(instr_change_info_signal(instr_zqw_t, lib_ch_t)), this,
               SLOT(instr_comb_slot_func(instr_zqw_t, lib_ch_t)));
    const instr_zqw_t model = m_wave->get_instr_type();
    m_model_form.set_instr_type(model);
    m_model_form.show_channel_combo(model);
    m_model_form.set_channel(m_wave->get_ch());
    connect(&m_model_form, SIGNAL(instr_change_info_signal(instr_zqw_t, lib_ch_t)), this,
            SLOT(instr_comb_slot_func(instr_zqw_t, lib_ch_t)));
}

void ui_stdwvform_t::closeEvent(QCloseEvent *event)
{
    // Code 8 goes out before the base closeEvent handles the close.
    emit std_wv_form_btn_signal(this, 8, m_change_para_flag);
    QWidget::closeEvent(event);
}
