/*
 * Implements the window, pattern-ownership and settings part of the digital-waveform editor. The
 * constructor either copies an existing waveform (when change_para and existing are both given) or
 * creates a digital pattern of the requested length, and sets init_status to 1 if the samples
 * could not be written. It then builds the length, bit-rate, index and page fields, the channel
 * combos, the table, the menu and the preview. Field changes resize the pattern, set its bit rate,
 * or move the table to a page or index. The radio buttons and channel combo switch between one
 * channel D0–D15 and all 16 (m_channel 16), and between bit and packed views. OK checks the bit
 * rate before emitting 3, Cancel emits 2 and closing emits 8, each relayed with m_change_para. The
 * pattern is deleted with the editor unless take_wave_object handed it over.
 */
#include "ui_digtal_wave_form.h"

#include "cfg_if_digwv.h"
#include "cfg_instr_limit.h"
#include "ui_combx.h"
#include "ui_dialog_keys.h"
#include "ui_digtal_wave_form_form.h"
#include "ui_dspinb.h"
#include "ui_dspinbx_frame.h"
#include "ui_meta_types.h"
#include "ui_spinb.h"
#include "ui_spinbx_frame.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The least bit rate the field takes, whatever the length.
constexpr double k_least_bit_rate = 0.001;

} // namespace

ui_digtal_wave_form_t::ui_digtal_wave_form_t(QWidget *parent, uint32 points, instr_zqw_t, double frequency,
                                             bool change_para, cfg_if_wv_t *existing)
    : QWidget(parent), init_status(0), m_ui(new Ui_ui_digtal_wave_form_t), m_digwv(nullptr), m_wv_data(nullptr),
      m_wave_length_frame(nullptr), m_index_frame(nullptr), m_page_frame(nullptr), m_bit_rate_frame(nullptr),
      m_rows_per_page(20), m_channel(0), m_view_mode(0), m_page(1), m_change_para(change_para),
      m_handed_over(false), m_menu(nullptr), m_copy_to_menu(nullptr), m_act_invert(nullptr),
      m_act_copy(nullptr), m_act_paste(nullptr), m_act_insert(nullptr), m_act_delete(nullptr)
{
    ui_register_meta_types();
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint) | Qt::Dialog);
    setFixedSize(size());
    setWindowModality(Qt::ApplicationModal);

    bool written;
    // When editing, the source is copied into a new object, and m_opened keeps a clone of its
    // parameters for OK to use.
    if (existing && change_para) {
        written = copy_wave_object(existing);
        m_opened = existing->clone_params();
    } else {
        m_digwv = new cfg_if_digwv_t;
        m_digwv->set_wv_type(LIB_WV_DIGITAL);
        m_digwv->set_wv_len(points);
        written = m_digwv->resize_wv_data(points);
        // The pattern takes the document's timing: its bit rate is frequency × points, the
        // rate the Bit Rate field shows and OK applies.
        m_digwv->set_freq(frequency);
    }
    // Only a new pattern gets initial sample data; an edited one keeps its copied samples. Both
    // paths skip this when the storage could not be sized.
    if (!change_para && written)
        written = m_digwv->init_wv_data();
    // A pattern that is not in its file whole would be edited, and handed over, as zeros.
    if (!written)
        init_status = 1;
    // Caches the sample storage for the table and operation code.
    m_wv_data = m_digwv->get_wv_data();
    m_digwv->set_instr_type(INSTR_ZQW7000A);

    // init_frames reads the pattern's length and bit rate, so m_digwv must be set before this
    // call.
    init_frames();
    init_combos();
    init_point_table();
    set_object_names();
    init_menu();
    update_preview();

    // All seven buttons share one slot that dispatches on sender().
    for (QPushButton *b : {m_ui->btn_zero, m_ui->btn_invert, m_ui->btn_default, m_ui->btn_ch_copy,
                           m_ui->btn_goto, m_ui->btn_ok, m_ui->btn_cancel})
        connect(b, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    ui_dialog_keys(this, m_ui->btn_ok, m_ui->btn_cancel);
    for (QRadioButton *r : {m_ui->rdbtn_single_ch, m_ui->rdbtn_all_ch, m_ui->rdbtn_single_bit, m_ui->rdbtn_16_bit})
        connect(r, SIGNAL(clicked(bool)), this, SLOT(rdbtn_slot_func(bool)));
    // Self-connection: the relay slot adds m_change_para when re-emitting.
    connect(this, SIGNAL(btn_info_signal(ui_digtal_wave_form_t *, int32)), this,
            SLOT(digaital_wave_form_btn_slot_func(ui_digtal_wave_form_t *, int32)));
}

ui_digtal_wave_form_t::~ui_digtal_wave_form_t()
{
    // The children go after this body; their last signals must not reach the pattern.
    for (QObject *o : {static_cast<QObject *>(m_wave_length_frame), static_cast<QObject *>(m_index_frame),
                       static_cast<QObject *>(m_page_frame), static_cast<QObject *>(m_bit_rate_frame),
                       static_cast<QObject *>(m_ui->tableWidget)})
        QObject::disconnect(o, nullptr, this, nullptr);
    // The pattern's data is released and the object deleted only while the editor still owns it;
    // after take_wave_object both are left to the caller.
    delete m_wave_length_frame;
    delete m_index_frame;
    delete m_page_frame;
    delete m_bit_rate_frame;
    if (m_digwv && !m_handed_over) {
        m_digwv->release_wv_data(true);
        delete m_digwv;
    }
    m_digwv = nullptr;
    delete m_ui;
}

// m_digwv stays reachable through get_digwv after the hand-over.
cfg_if_wv_t *ui_digtal_wave_form_t::take_wave_object()
{
    m_handed_over = true;
    return m_digwv;
}

// For channels 0–15 returns that bit as 0 or 1, and for 16 returns the whole word. Word 0x0005
// gives 1 for channel 2 and 0 for channel 1.
int ui_digtal_wave_form_t::get_channel_bit(int channel, uint16 word)
{
    if (channel == 16)
        return word;
    return (word >> channel) & 1;
}

// Any bit other than 1 clears. Channel 16 writes all ones or all zeros. Word 0x0005 with channel 1
// set gives 0x0007.
uint16 ui_digtal_wave_form_t::set_channel_bit(int channel, uint16 word, int bit)
{
    if (bit == 1)
        return channel == 16 ? uint16(0xFFFF) : uint16(word | (1u << channel));
    return channel == 16 ? uint16(0x0000) : uint16(word & ~(1u << channel));
}

// Replaces m_digwv with a new digital pattern carrying src's parameters and samples. The object is
// kept even when the copy was partial, and the false result makes the constructor set init_status
// to 1.
bool ui_digtal_wave_form_t::copy_wave_object(cfg_if_wv_t *src)
{
    // The pattern plays the source's samples at the source's rate (a pattern's: its bit
    // rate), which comes with its count and frequency. A pattern before the copy: its
    // words are never rewritten as volts for the bound.
    auto w = std::make_unique<cfg_if_digwv_t>();
    w->set_wv_type(LIB_WV_DIGITAL);
    const bool copied = w->copy_params_from(*src);
    m_digwv = w.release();
    return copied;
}

void ui_digtal_wave_form_t::init_frames()
{
    // Each entry fills the inside of its holder (148 and 201 pixels, framed) without the
    // filler of a unit selector.
    m_index_frame = new ui_spinbx_frame_t(true, 0, false, tr("Index:"), false);
    m_index_frame->setFixedWidth(146);
    m_index_frame->set_unit_width(0);
    m_index_frame->spinbox->setFixedWidth(95);
    m_page_frame = new ui_spinbx_frame_t(true, 0, false, tr("Page:"), false);
    m_page_frame->setFixedWidth(199);
    m_page_frame->set_unit_width(0);
    m_page_frame->spinbox->setFixedWidth(148);
    // Each spin frame fills its holder frame with zero margin and spacing, left-aligned.
    for (auto pair : {std::make_pair(m_index_frame, m_ui->frame_index), std::make_pair(m_page_frame, m_ui->frame_page)}) {
        QGridLayout *g = new QGridLayout(pair.second);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(0);
        g->setAlignment(Qt::AlignLeft);
        g->addWidget(pair.first);
    }
    m_wave_length_frame = new ui_spinbx_frame_t(true, 5, true, QString(), false);
    m_bit_rate_frame = new ui_dspinbx_frame_t(false, 9, true, QString(), false);
    m_bit_rate_frame->dspinbox->setDecimals(4);
    m_bit_rate_frame->set_least_refused(true);
    m_bit_rate_frame->unit_combx->reset_unit();
    // Both frames share ui_frame_t's spinbox and unit_combx. The 220-pixel frame takes the
    // 150-pixel spin box plus the 70-pixel unit selector.
    for (ui_frame_t *f : {static_cast<ui_frame_t *>(m_wave_length_frame), static_cast<ui_frame_t *>(m_bit_rate_frame)}) {
        f->setFixedSize(220, 31);
        f->spinbox->setFixedSize(150, 31);
        f->unit_combx->setFixedSize(70, 31);
    }
    // Labels sit right-aligned in column 0 and frames left-aligned in column 1, on rows 1 and 2.
    QGridLayout *grid = new QGridLayout(m_ui->gpbx_para);
    grid->setContentsMargins(20, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QLabel *len_label = new QLabel(tr("Wave Length:"));
    QLabel *rate_label = new QLabel(tr("Bit Rate:"));
    len_label->setObjectName("normal_label");
    rate_label->setObjectName("normal_label");
    grid->addWidget(len_label, 1, 0, Qt::AlignRight);
    grid->addWidget(m_wave_length_frame, 1, 1, Qt::AlignLeft);
    grid->addWidget(rate_label, 2, 0, Qt::AlignRight);
    grid->addWidget(m_bit_rate_frame, 2, 1, Qt::AlignLeft);

    // The preview plot is a member object placed in a holder frame with a 5-pixel bottom margin
    // inside the preview group box.
    QFrame *holder = new QFrame;
    QGridLayout *pg = new QGridLayout(holder);
    pg->setContentsMargins(0, 0, 0, 5);
    pg->setSpacing(0);
    pg->addWidget(&m_preview_plot);
    QHBoxLayout *box = new QHBoxLayout(m_ui->gpbx_wv_preview);
    box->setMargin(2);
    box->addWidget(holder);

    for (ui_spinbx_frame_t *f : {m_wave_length_frame, m_page_frame, m_index_frame})
        connect(f, SIGNAL(spinbx_value_changed(int)), this, SLOT(spinb_pram_change_slot_func(int)));
    connect(m_bit_rate_frame, SIGNAL(spinbx_value_changed(double)), this, SLOT(spinb_pram_change_slot_func(double)));

    // The length range comes from the instrument's CH1 limits, with the maximum halved.
    m_wave_length_frame->set_min_value(*instr_get_min_wv_len(INSTR_ZQW7000A, LIB_CH1));
    m_wave_length_frame->set_max_value(*instr_get_max_wv_len(INSTR_ZQW7000A, LIB_CH1) * 0.5);
    m_bit_rate_frame->set_min_value(k_least_bit_rate);
    m_bit_rate_frame->set_max_value(1e9);
    show_wave_length();
    // The slot is disconnected while filling, so the field's 4-decimal value is not written back
    // into the pattern's bit rate.
    disconnect(m_bit_rate_frame, SIGNAL(spinbx_value_changed(double)), this, SLOT(spinb_pram_change_slot_func(double)));
    m_bit_rate_frame->fill_value(m_digwv->get_bit_rate());
    connect(m_bit_rate_frame, SIGNAL(spinbx_value_changed(double)), this, SLOT(spinb_pram_change_slot_func(double)));
}

void ui_digtal_wave_form_t::init_combos()
{
    // Item data equals the channel number, so the combo index is the channel.
    for (int i = 0; i < 16; ++i)
        m_ui->ch_comb->addItem(tr("D%1").arg(i), i);
    m_ui->rdbtn_single_ch->setChecked(true);
    m_ui->ch_comb->setEnabled(true);
    m_ui->ch_comb->setCurrentIndex(0);
    connect(m_ui->ch_comb, SIGNAL(activated(int)), this, SLOT(ch_comb_slot_func(int)));
    for (int i = 0; i < 16; ++i) {
        m_ui->src_comb->addItem(tr("D%1").arg(i), i);
        m_ui->dest_comb->addItem(tr("D%1").arg(i), i);
    }
    // Only the destination list has ALL, with data 16, the same all-channels value that
    // set_channel_bit uses.
    m_ui->dest_comb->addItem(tr("ALL"), 16);
    m_ui->src_comb->setCurrentIndex(0);
    m_ui->dest_comb->setCurrentIndex(0);
}

void ui_digtal_wave_form_t::set_object_names()
{
    setObjectName("normal_widget");
    for (QPushButton *b : {m_ui->btn_zero, m_ui->btn_invert, m_ui->btn_default, m_ui->btn_ch_copy,
                           m_ui->btn_goto, m_ui->btn_ok, m_ui->btn_cancel})
        b->setObjectName("normal_button");
    for (QGroupBox *g : {m_ui->gpbx_para, m_ui->gpbx_wv_preview, m_ui->gpbx_ch, m_ui->gpbx_table,
                         m_ui->gpbx_setting, m_ui->gpbx_ch_copy})
        g->setObjectName("normal_gpbx");
    for (QRadioButton *r : {m_ui->rdbtn_single_ch, m_ui->rdbtn_all_ch, m_ui->rdbtn_single_bit, m_ui->rdbtn_16_bit})
        r->setObjectName("normal_rdbtn");
    m_ui->tableWidget->setObjectName("normal_table_widget");
    m_ui->label->setObjectName("normal_label");
}

uint32 ui_digtal_wave_form_t::sample_count() const { return *m_digwv->get_wv_len(); }

double ui_digtal_wave_form_t::least_bit_rate() const
{
    // Dereferences the limits returned by the instrument table and the length pointer.
    const double rate = m_digwv->get_bit_rate();
    const uint32 n = sample_count();
    const float least_freq = *instr_get_min_freq(m_digwv->get_instr_type());
    // The pattern plays at bit rate / points; the frequency that gives is checked as Send
    // checks it.
    const auto plays = [n, least_freq](double r) { return static_cast<float>(r / n) >= least_freq; };
    // Checked in float, as the comparison in plays does. An empty pattern or one whose current
    // rate already plays needs only the field's own minimum.
    if (n == 0 || plays(rate))
        return k_least_bit_rate;
    // The least rate as the field shows it whole, five significant digits (four decimals
    // in a unit that holds one or more), so that the rate named is one OK takes.
    const double raw = double(least_freq) * n;
    // step puts the fifth significant digit of raw in the last place. Starting one step below raw,
    // k climbs until float rounding also accepts the rate. For example, with a least frequency of
    // 1 and 3 samples, raw is 3 and step is 1e-4. k starts at 29999, and 2.9999/3 fails, so the
    // result is 3.0000.
    const double step = std::pow(10.0, std::floor(std::log10(raw)) - 4.0);
    double k = std::floor(raw / step) - 1.0;
    while (!plays(k * step))
        k += 1.0;
    return std::max(k_least_bit_rate, k * step);
}

uint32 ui_digtal_wave_form_t::index_value() const
{
    const int v = m_index_frame->spinbox_int->value();
    // Non-positive entries become 0, and larger ones are capped at the sample count.
    return v > 0 ? std::min<uint32>(static_cast<uint32>(v), sample_count()) : 0u;
}

// The slot is disconnected while writing so the programmatic value does not trigger a resize or a
// page move.
void ui_digtal_wave_form_t::set_frame_quietly(ui_spinbx_frame_t *frame, int value)
{
    disconnect(frame, SIGNAL(spinbx_value_changed(int)), this, SLOT(spinb_pram_change_slot_func(int)));
    frame->unit_combx->reset_unit();
    frame->set_spinbox_value(value);
    connect(frame, SIGNAL(spinbx_value_changed(int)), this, SLOT(spinb_pram_change_slot_func(int)));
}

void ui_digtal_wave_form_t::show_wave_length()
{
    // The spin box holds an int, so counts above INT32_MAX are shown as INT32_MAX.
    set_frame_quietly(m_wave_length_frame, static_cast<int>(std::min<uint32>(sample_count(), 2147483647u)));
}

void ui_digtal_wave_form_t::set_frame_max(ui_spinbx_frame_t *frame, uint32 value)
{
    frame->set_max_value(value);
}

ui_digtal_wave_form_t::view_t ui_digtal_wave_form_t::view() const
{
    // Channel 16 always shows whole words, whatever the view radio says.
    if (m_channel == 16)
        return VIEW_WORD;
    return m_ui->rdbtn_16_bit->isChecked() ? VIEW_PACKED : VIEW_BIT;
}

void ui_digtal_wave_form_t::btn_slot_func()
{
    QObject *s = sender();
    if (s == m_ui->btn_ok) {
        // The field's minimum is raised to the least rate first; if refuse_below_least reports the
        // current rate below it, OK does nothing more.
        m_bit_rate_frame->set_min_value(least_bit_rate());
        if (m_bit_rate_frame->refuse_below_least(m_digwv->get_bit_rate(), this))
            return;
        // A pattern's words are never rewritten for a scale: this cannot fail.
        if (m_opened)
            m_digwv->keep_rate_of(*m_opened);
        emit btn_info_signal(this, 3);
    } else if (s == m_ui->btn_cancel) {
        emit btn_info_signal(this, 2);
    } else if (s == m_ui->btn_goto) {
        const uint32 a = index_value();
        show_page(a);
        show_page_of_index(a);
    } else if (s == m_ui->btn_zero || s == m_ui->btn_invert || s == m_ui->btn_default) {
        // A failed operation shows its message through refuse_pass, and the table is re-shown
        // either way.
        if (s == m_ui->btn_zero)
            refuse_pass(zero_channel());
        else if (s == m_ui->btn_invert)
            refuse_pass(invert_channel());
        else
            refuse_pass(set_default_clock());
        const uint32 a = index_value();
        show_page(a);
        show_page_of_index(a);
    } else if (s == m_ui->btn_ch_copy) {
        const int src = m_ui->src_comb->currentIndex();
        const int dest = m_ui->dest_comb->currentIndex();
        // ALL (index 16) never equals a source index, which only runs 0–15.
        if (src != dest) {
            refuse_pass(copy_channel(dest, src));
            show_page(index_value());
        }
    }
}

void ui_digtal_wave_form_t::digaital_wave_form_btn_slot_func(ui_digtal_wave_form_t *type, int32 btn)
{
    emit digital_wave_form_btn_signal(type, btn, m_change_para);
}

void ui_digtal_wave_form_t::spinb_pram_change_slot_func(double data)
{
    // Only the bit-rate frame sends doubles; the null check covers signals after the pattern is
    // gone.
    if (sender() == m_bit_rate_frame && m_digwv)
        m_digwv->set_bit_rate(data);
}

void ui_digtal_wave_form_t::spinb_pram_change_slot_func(int data)
{
    if (!m_digwv)
        return;
    QObject *s = sender();
    if (s == m_wave_length_frame) {
        const uint32 count = data > 0 ? static_cast<uint32>(data) : 0u;
        // Storage is resized before the length is recorded. On failure the pattern keeps its old
        // length and the field is rewritten to it silently.
        if (!m_digwv->resize_wv_data(count)) {
            // The pattern keeps its length, and the field shows it again.
            show_wave_length();
            refuse_unwritten();
            return;
        }
        m_digwv->set_wv_len(count);
        after_length_change(sample_count());
    } else if (s == m_page_frame) {
        // A repeated page number is ignored; a non-positive page is treated as page 1.
        if (data == m_page)
            return;
        m_page = data;
        show_page_start_index(data > 0 ? static_cast<uint32>(data) : 1u);
        show_page(index_value());
    } else if (s == m_index_frame) {
        // A non-positive index is treated as 0.
        const uint32 a = data > 0 ? static_cast<uint32>(data) : 0u;
        show_page(a);
        show_index(a);
        show_page_of_index(a);
    }
}

// Index limited to the new count, then the table re-shown around it.
void ui_digtal_wave_form_t::after_length_change(uint32 count)
{
    const uint32 a = index_value();
    // The index is read before its maximum is lowered. index_value already caps it at the new
    // count, and that capped value is shown again.
    set_frame_max(m_index_frame, count);
    show_index(a);
    update_page_range();
    show_page(a);
    show_page_of_index(a);
}

void ui_digtal_wave_form_t::rdbtn_slot_func(bool checked)
{
    QObject *s = sender();
    // Unchecking signals are ignored; only the button being checked acts.
    if (!checked)
        return;
    if (s == m_ui->rdbtn_single_ch) {
        // Each mode switch returns early when that mode is already active, so the copied text
        // survives a repeated click.
        if (m_channel != 16)
            return;
        m_ui->ch_comb->setEnabled(true);
        m_channel = m_ui->ch_comb->currentIndex();
        apply_channel();
    } else if (s == m_ui->rdbtn_all_ch) {
        if (m_channel == 16)
            return;
        m_ui->ch_comb->setEnabled(false);
        m_channel = 16;
        apply_channel();
    } else if (s == m_ui->rdbtn_single_bit || s == m_ui->rdbtn_16_bit) {
        // 1 is the packed 16-bit view and 0 the single-bit view.
        const int mode = s == m_ui->rdbtn_16_bit ? 1 : 0;
        if (mode == m_view_mode)
            return;
        m_view_mode = mode;
        update_page_range();
        const uint32 a = index_value();
        show_page(a);
        show_page_of_index(a);
    } else {
        // Other senders return here, so only an actual change of channel or view clears the copied
        // text.
        return;
    }
    m_copy_text.clear();
}

void ui_digtal_wave_form_t::ch_comb_slot_func(int index)
{
    // activated fires only on a user choice, so programmatic index changes do not come here.
    m_channel = index;
    apply_channel();
}

void ui_digtal_wave_form_t::apply_channel()
{
    const uint32 a = index_value();
    if (m_channel != 16) {
        m_ui->rdbtn_single_bit->setEnabled(true);
    } else {
        // All-channel mode forces the 16-bit view and disables single-bit, switching m_view_mode
        // to match.
        if (m_ui->rdbtn_single_bit->isChecked()) {
            m_ui->rdbtn_16_bit->setChecked(true);
            m_view_mode = 1;
        }
        m_ui->rdbtn_single_bit->setEnabled(false);
    }
    show_page(a);
    update_page_range();
    show_page_of_index(a);
}

void ui_digtal_wave_form_t::update_preview()
{
    // The preview scale is 16 in the packed view and 20 otherwise.
    m_preview_plot.set_points_scale(view() == VIEW_PACKED ? 16 : 20);
    std::vector<short int> copy = m_preview_samples;
    m_preview_plot.update_wave_view_trace(copy);
}

void ui_digtal_wave_form_t::closeEvent(QCloseEvent *event)
{
    // Closing sends code 8 before the base handler runs. With WA_DeleteOnClose set, the editor is
    // then deleted.
    emit digital_wave_form_btn_signal(this, 8, m_change_para);
    QWidget::closeEvent(event);
}

// Returns true for every event, so any object this editor filters has all its events consumed.
bool ui_digtal_wave_form_t::eventFilter(QObject *, QEvent *) { return true; }
