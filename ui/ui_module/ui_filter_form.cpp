/*
 * Runs a modal dialog that filters one open waveform document with one of sixteen filter types
 * (four families, each in four bands) and previews the source, the magnitude response and the
 * result. The constructor copies the sub-window list, builds a nine-row parameter grid, fills both
 * combos, derives default parameters from the chosen document and plots the source. The seven
 * spin-box frames report every change to one slot, which stores it in the matching float member.
 * run_filter reads those members and writes into scratch_wv_data, and apply_filter turns that into
 * the result only on success, then plots the response and the result. Buttons reach the owner
 * through btn_info_signal, which is relayed as filter_form_btn_signal.
 */
#include "ui_filter_form.h"

#include "cfg_if_wv.h"
#include "ui_combx.h"
#include "ui_coustom_comb.h"
#include "ui_coustom_label.h"
#include "ui_dialog_keys.h"
#include "ui_dspinb.h"
#include "ui_dspinbx_frame.h"
#include "ui_filter_form_form.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_tool_form_util.h"
#include "ui_unit.h"
#include "ui_waveform.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>

#include <algorithm>
#include <exception>

namespace {

// Point count passed to every plot loader call in this file.
constexpr uint32 k_display_points = 3000;

// One filter kind of ZqwFilter with its floats in the order the kind takes them.
using single_fn_t = int32 (ZqwFilter::*)(const ZqwFilter::data_t *, uint32, ZqwFilter::data_t *, float, float,
                                         float, float, float);
using band_fn_t = int32 (ZqwFilter::*)(const ZqwFilter::data_t *, uint32, ZqwFilter::data_t *, float, float, float,
                                       float, float, float, float);

// Each table is indexed by family = filter_type / 4, in the same family order as k_type_names:
// filter_type 5 gives family 1 and band 1, which is chebyshev_highpass and matches
// "ChebyshevHighPass".
const single_fn_t k_lowpass[4] = {&ZqwFilter::butterworth_lowpass, &ZqwFilter::chebyshev_lowpass,
                                  &ZqwFilter::invchebyshev_lowpass, &ZqwFilter::elliptic_lowpass};
const single_fn_t k_highpass[4] = {&ZqwFilter::butterworth_highpass, &ZqwFilter::chebyshev_highpass,
                                   &ZqwFilter::invchebyshev_highpass, &ZqwFilter::elliptic_highpass};
// Band variants take two more edge frequencies than the single-edge lowpass and highpass.
const band_fn_t k_bandpass[4] = {&ZqwFilter::butterworth_bandpass, &ZqwFilter::chebyshev_bandpass,
                                 &ZqwFilter::invchebyshev_bandpass, &ZqwFilter::elliptic_bandpass};
const band_fn_t k_bandstop[4] = {&ZqwFilter::butterworth_bandstop, &ZqwFilter::chebyshev_bandstop,
                                 &ZqwFilter::invchebyshev_bandstop, &ZqwFilter::elliptic_bandstop};

// Combo item i shows entry i, with i = family * 4 + band; type 9 is 9 / 4 = 2 and 9 % 4 = 1, which
// is InvChebyshevHighPass. The strings are only marked here and translated with tr() when they are
// added.
const char *const k_type_names[16] = {
    QT_TRANSLATE_NOOP("ui_filter_form_t", "ButterworthLowPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "ButterworthHighPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "ButterworthBandPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "ButterworthBandStop"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "ChebyshevLowPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "ChebyshevHighPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "ChebyshevBandPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "ChebyshevBandStop"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "InvChebyshevLowPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "InvChebyshevHighPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "InvChebyshevBandPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "InvChebyshevBandStop"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "EllipticLowPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "EllipticHighPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "EllipticBandPass"),
    QT_TRANSLATE_NOOP("ui_filter_form_t", "EllipticBandStop"),
};

// Rows 3 to 8 of the parameter grid per band: the frame's position among the seven
// (1 fpass1, 2 fpass2, 3 fstop1, 4 fstop2, 5 apass, 6 astop) and its label; a label of
// null hides the row.
struct param_row_t
{
    // Index into the seven-frame array {sample, fpass1, fpass2, fstop1, fstop2, apass, astop}; 0
    // never appears because Fs stays fixed on row 2.
    int frame;
    const char *label;
};

// Indexed by band = filter_type % 4, and entry r fills grid row r + 3. The frequency rows follow
// the order in which run_filter passes the edges; highpass, for example, puts fstop1 on row 3,
// fpass1 on row 4 and hides rows 5 and 6.
const param_row_t k_rows[4][6] = {
    {{1, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fpass:")},
     {3, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fstop:")},
     {2, nullptr},
     {4, nullptr},
     {5, QT_TRANSLATE_NOOP("ui_filter_form_t", "Apass:")},
     {6, QT_TRANSLATE_NOOP("ui_filter_form_t", "Astop:")}},
    {{3, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fstop:")},
     {1, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fpass:")},
     {2, nullptr},
     {4, nullptr},
     {6, QT_TRANSLATE_NOOP("ui_filter_form_t", "Astop:")},
     {5, QT_TRANSLATE_NOOP("ui_filter_form_t", "Apass:")}},
    {{3, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fstop1:")},
     {1, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fpass1:")},
     {2, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fpass2:")},
     {4, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fstop2:")},
     {6, QT_TRANSLATE_NOOP("ui_filter_form_t", "Astop1(Astop2):")},
     {5, QT_TRANSLATE_NOOP("ui_filter_form_t", "Apass:")}},
    {{1, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fpass1:")},
     {3, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fstop1:")},
     {4, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fstop2:")},
     {2, QT_TRANSLATE_NOOP("ui_filter_form_t", "Fpass2:")},
     {5, QT_TRANSLATE_NOOP("ui_filter_form_t", "Apass1(Apass2):")},
     {6, QT_TRANSLATE_NOOP("ui_filter_form_t", "Astop:")}},
};

} // namespace

ui_filter_form_t::ui_filter_form_t(QWidget *parent, QList<QMdiSubWindow *> &sub_windows, int first_source)
    : QWidget(parent), init_status(0), spinb_sample(nullptr), spinb_fpass1(nullptr), spinb_fpass2(nullptr),
      spinb_fstop1(nullptr), spinb_fstop2(nullptr), spinb_apass(nullptr), spinb_astop(nullptr),
      form(new Ui_ui_filter_form_t), src_plot(new ui_preview_plot_t()), response_plot(new ui_preview_plot_t()),
      result_plot(new ui_preview_plot_t()), src_wv_data(nullptr), src_wv_len(0), result_shared(false),
      filter_type(0), fs(0.0f), fpass1(0.0f), fpass2(0.0f), fstop1(0.0f), fstop2(0.0f), apass(0.0f), astop(0.0f),
      wv_src_comb(nullptr), filter_type_comb(nullptr), labels{}, param_grid(nullptr)
{
    // The windows' widgets and titles are captured once, so sub-windows opened or closed later are
    // not seen by this dialog.
    for (QMdiSubWindow *sub : sub_windows) {
        sub_widgets << sub->widget();
        sub_titles << sub->windowTitle();
    }
    form->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Strips the minimize and maximize buttons and makes the window a dialog.
    setWindowFlags((windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint) | Qt::Dialog);
    // Locks the dialog at the size setupUi gave it.
    setFixedSize(size());
    setWindowModality(Qt::ApplicationModal);

    // Order matters: the frames and grid must exist before the source combo is filled,
    // set_default_params reads that combo and writes the frames, the type combo lays out rows
    // using the labels, and select_source must set the source pointer before plot_src_wave reads
    // it.
    init_ui();
    init_wv_src_comb(first_source);
    set_default_params();
    init_filter_type_comb();
    init_style();
    select_source(wv_src_comb->currentIndex());
    plot_src_wave();
}

ui_filter_form_t::~ui_filter_form_t()
{
    // The frames go first: none of their last reports may reach a half-destroyed dialog.
    for (ui_dspinbx_frame_t *f :
         {spinb_sample, spinb_fpass1, spinb_fpass2, spinb_fstop1, spinb_fstop2, spinb_apass, spinb_astop})
        delete f;
    response_data.clear();
    // A result that names a sample file handed in through set_result_wv_data is passed to
    // tool_form_give_back_samples before it is cleared; an unshared result is just cleared.
    if (result_shared)
        tool_form_give_back_samples(result_wv_data);
    result_wv_data.clear();
    // form is a raw pointer owned by the dialog; the child widgets are released afterwards by the
    // QWidget destructor.
    delete form;
}

void ui_filter_form_t::init_ui()
{
    filter_type = 0;
    // The frames must exist before init_param_limits sets their ranges and before the connect loop
    // below uses them.
    init_param_frames();
    init_param_limits();
    const std::pair<QGroupBox *, ui_preview_plot_t *> boxes[] = {
        {form->gpbx_wv_src, src_plot}, {form->gpbx_freq_sponse, response_plot}, {form->gpbx_wv_result, result_plot}};
    for (const auto &b : boxes) {
        // All three plots are placed in their group boxes and start from the same initial scale.
        tool_form_put_plot(b.first, b.second, 2);
        tool_form_init_plot(b.second, 16384.0f, -1.0f, 1.0f);
    }
    response_plot->set_yleft_title(tr("Magnitude[dB]"));
    for (QPushButton *b : {form->btn_ok, form->btn_cancel, form->btn_design_filter})
        connect(b, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    ui_dialog_keys(this, form->btn_ok, form->btn_cancel);
    // Buttons report through btn_info_signal; this connection re-emits them as
    // filter_form_btn_signal, which is what the owner listens to.
    connect(this, SIGNAL(btn_info_signal(ui_filter_form_t *, int32)), this,
            SLOT(filter_form_btn_slot_func(ui_filter_form_t *, int32)));
    // All seven frames share one slot, which tells them apart by sender().
    for (ui_dspinbx_frame_t *f :
         {spinb_sample, spinb_fpass1, spinb_fpass2, spinb_fstop1, spinb_fstop2, spinb_apass, spinb_astop})
        connect(f, SIGNAL(spinbx_value_changed(double)), this, SLOT(spinb_pram_change_slot_func(double)));
}

void ui_filter_form_t::init_param_frames()
{
    // Column 0 holds the labels and column 1 the widgets. Rows 0 to 2 are the source combo, the
    // type combo and Fs; rows 3 to 8 are later reordered per band by update_param_layout.
    param_grid = new QGridLayout();
    param_grid->setContentsMargins(0, 10, 0, 0);
    param_grid->setVerticalSpacing(20);
    param_grid->setHorizontalSpacing(10);
    param_grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // These are only marked for extraction; tr() at construction translates them in this class's
    // context.
    const char *texts[9] = {QT_TR_NOOP("Waveform Source:"), QT_TR_NOOP("Filter Type:"), QT_TR_NOOP("Fs:"),
                            QT_TR_NOOP("Fpass1:"), QT_TR_NOOP("Fpass2:"), QT_TR_NOOP("Fstop1:"),
                            QT_TR_NOOP("Fstop2:"), QT_TR_NOOP("Apass:"), QT_TR_NOOP("Astop:")};
    for (int row = 0; row < 9; ++row) {
        labels[row] = new ui_coustom_label_t(tr(texts[row]));
        labels[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        param_grid->addWidget(labels[row], row, 0);
    }
    wv_src_comb = new ui_coustom_comb_t();
    filter_type_comb = new ui_coustom_comb_t();
    for (ui_coustom_comb_t *c : {wv_src_comb, filter_type_comb}) {
        c->setFixedSize(184, 30);
        // A long document title must not stretch the box past the dialog.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    ui_dspinbx_frame_t **frames[7] = {&spinb_sample, &spinb_fpass1, &spinb_fpass2, &spinb_fstop1,
                                      &spinb_fstop2, &spinb_apass,  &spinb_astop};
    for (int i = 0; i < 7; ++i) {
        // Indices 0 to 4 (Fs and the four edges) use the frequency unit; 5 and 6 (apass, astop)
        // use dB.
        auto *f = new ui_dspinbx_frame_t(false, i < 5 ? UI_UNIT_FREQ : UI_UNIT_DB, true, QString(), false);
        f->dspinbox->setDecimals(3);
        f->set_frame_height(30);
        *frames[i] = f;
    }
    QWidget *widgets[9] = {wv_src_comb,  filter_type_comb, spinb_sample, spinb_fpass1, spinb_fpass2,
                           spinb_fstop1, spinb_fstop2,     spinb_apass,  spinb_astop};
    for (int row = 0; row < 9; ++row)
        param_grid->addWidget(widgets[row], row, 1);
    // The group box takes ownership of the grid, and the grid's widgets are reparented to it.
    form->gpbx_parm->setLayout(param_grid);
}

void ui_filter_form_t::init_param_limits()
{
    // The ranges come from the ZqwFilter member, so the frames keep user input within what the
    // filter accepts.
    for (ui_dspinbx_frame_t *f : {spinb_sample, spinb_fpass1, spinb_fpass2, spinb_fstop1, spinb_fstop2}) {
        f->set_min_value(filter.get_min_freq());
        f->set_max_value(filter.get_max_freq());
    }
    spinb_apass->set_min_value(filter.get_min_apass());
    spinb_apass->set_max_value(filter.get_max_apass());
    spinb_astop->set_min_value(filter.get_min_astop());
    spinb_astop->set_max_value(filter.get_max_astop());
}

void ui_filter_form_t::init_wv_src_comb(int first_source)
{
    tool_form_fill_sources(wv_src_comb, sub_titles, first_source);
    // activated is emitted only on a user choice, not on setCurrentIndex, so programmatic changes
    // do not re-enter the slot.
    connect(wv_src_comb, SIGNAL(activated(int)), this, SLOT(wv_src_comb_slot_func(int)));
}

void ui_filter_form_t::init_filter_type_comb()
{
    // Each item carries its type index as data, so item i maps to type i.
    for (int i = 0; i < 16; ++i)
        filter_type_comb->addItem(tr(k_type_names[i]), i);
    filter_type_comb->setCurrentIndex(filter_type);
    // setCurrentIndex does not emit activated, so the rows are laid out here explicitly.
    update_param_layout();
    connect(filter_type_comb, SIGNAL(activated(int)), this, SLOT(filter_type_comb_slot_func(int)));
}

void ui_filter_form_t::init_style()
{
    setObjectName("normal_widget");
    for (QWidget *b : {form->btn_ok, form->btn_cancel, form->btn_design_filter})
        b->setObjectName("normal_button");
    wv_src_comb->setObjectName("normal_comb");
    filter_type_comb->setObjectName("normal_comb");
    for (QWidget *g : {form->gpbx_wv_src, form->gpbx_freq_sponse, form->gpbx_wv_result, form->gpbx_parm})
        g->setObjectName("normal_gpbx");
}

// Rows outside 0 to 8 give null.
QLabel *ui_filter_form_t::get_row_label(int row) const { return row >= 0 && row < 9 ? labels[row] : nullptr; }

// The widget is read back from grid column 1, so it reflects the current layout; after a switch to
// highpass, row 3 gives spinb_fstop1. An empty cell gives null.
QWidget *ui_filter_form_t::get_row_widget(int row) const
{
    QLayoutItem *item = param_grid->itemAtPosition(row, 1);
    return item ? item->widget() : nullptr;
}

void ui_filter_form_t::set_result_wv_data(const lib_wv_data_t<short int> &data)
{
    // Self-assignment guard. Afterwards result_shared is true, so apply_filter assigns into this
    // data instead of swapping, and the destructor hands it back.
    if (&data == &result_wv_data)
        return;
    result_wv_data = data;
    result_shared = true;
}

int ui_filter_form_t::get_wv_src_index() const { return wv_src_comb->currentIndex(); }

// Edges are derived from rate = min(filter max, document length × its frequency value). With 10000
// points at 100, rate is 1e6, f1 = 1e4, f2 = 5e4 and h = 2e4. Bandpass then gets fstop1 1e4 <
// fpass1 3e4 < fpass2 5e4 < fstop2 7e4, and bandstop gets fpass1 1e4 < fstop1 3e4 < fstop2 5e4 <
// fpass2 7e4. With no document every frequency is 0.
void ui_filter_form_t::set_default_params()
{
    const int band = filter_type % 4;
    if (filter_type >= 0 && filter_type <= 15) {
        const int index = wv_src_comb->currentIndex();
        auto *doc = index >= 0 && index < sub_widgets.size() ? qobject_cast<ui_waveform_t *>(sub_widgets[index])
                                                             : nullptr;
        const double points = doc ? double(doc->get_wv_len()) : 0.0;
        const double freq = doc ? double(static_cast<float>(*doc->wave_object->get_freq())) : 0.0;
        const double rate = std::min<double>(filter.get_max_freq(), points * freq);
        const double f1 = rate / 100.0, f2 = rate / 20.0, h = (f2 - f1) / 2.0;
        const double edges[4][4] = {// fpass1, fpass2, fstop1, fstop2
                                    {f1, f1, f2, f2},
                                    {f2, f2, f1, f1},
                                    {f1 + h, f2, f1, f2 + h},
                                    {f1, f2 + h, f1 + h, f2}};
        fs = static_cast<float>(rate);
        fpass1 = static_cast<float>(edges[band][0]);
        fpass2 = static_cast<float>(edges[band][1]);
        fstop1 = static_cast<float>(edges[band][2]);
        fstop2 = static_cast<float>(edges[band][3]);
        apass = -3.0f;
        astop = -20.0f;
    }
    ui_dspinbx_frame_t *frames[7] = {spinb_sample, spinb_fpass1, spinb_fpass2, spinb_fstop1,
                                     spinb_fstop2, spinb_apass,  spinb_astop};
    // Each frame's unit selector is reset before the values are written, so they are shown against
    // the reset unit.
    for (ui_dspinbx_frame_t *f : frames)
        f->unit_combx->reset_unit();
    // The frames report what they show back, clamped, as for a typed value.
    const float values[7] = {fs, fpass1, fpass2, fstop1, fstop2, apass, astop};
    for (int i = 0; i < 7; ++i)
        frames[i]->dspinbox->setValue(values[i]);
}

// Only the six parameter frames move; Fs keeps row 2. A hidden row keeps its frame in the grid but
// invisible; lowpass, for example, hides fpass2 and fstop2 on rows 5 and 6.
void ui_filter_form_t::update_param_layout()
{
    if (filter_type < 0 || filter_type > 15)
        return;
    ui_dspinbx_frame_t *frames[7] = {spinb_sample, spinb_fpass1, spinb_fpass2, spinb_fstop1,
                                     spinb_fstop2, spinb_apass,  spinb_astop};
    // removeWidget only takes the frame out of the layout; it is neither deleted nor hidden and is
    // re-added at its new cell below.
    for (int i = 1; i < 7; ++i)
        param_grid->removeWidget(frames[i]);
    const param_row_t *rows = k_rows[filter_type % 4];
    for (int r = 0; r < 6; ++r) {
        ui_dspinbx_frame_t *f = frames[rows[r].frame];
        param_grid->addWidget(f, r + 3, 1);
        const bool shown = rows[r].label != nullptr;
        if (shown)
            labels[r + 3]->setText(tr(rows[r].label));
        labels[r + 3]->setVisible(shown);
        f->setVisible(shown);
    }
    // The source, type and Fs rows stay visible for every band.
    for (int r = 0; r < 3; ++r)
        labels[r]->setVisible(true);
}

void ui_filter_form_t::select_source(int index)
{
    // An out-of-range index or a window that is not a ui_waveform_t leaves the source null and its
    // length 0; run_filter then returns -1. The pointer is borrowed from the document.
    auto *doc = index >= 0 && index < sub_widgets.size() ? qobject_cast<ui_waveform_t *>(sub_widgets[index])
                                                         : nullptr;
    src_wv_data = doc ? doc->get_wave_data() : nullptr;
    src_wv_len = src_wv_data ? src_wv_data->samples.size() : 0;
}

void ui_filter_form_t::spinb_pram_change_slot_func(double value)
{
    const struct
    {
        ui_dspinbx_frame_t *frame;
        float *member;
        const char *name;
    } targets[] = {{spinb_sample, &fs, "spinb_sample"},   {spinb_fpass1, &fpass1, "spinb_fpass1"},
                   {spinb_fpass2, &fpass2, "spinb_fpass2"}, {spinb_fstop1, &fstop1, "spinb_fstop1"},
                   {spinb_fstop2, &fstop2, "spinb_fstop2"}, {spinb_apass, &apass, "spinb_apass"},
                   {spinb_astop, &astop, "spinb_astop"}};
    // The value is stored in the member of whichever frame sent it; an unknown sender changes
    // nothing.
    QObject *s = sender();
    for (const auto &t : targets) {
        if (s == t.frame) {
            *t.member = static_cast<float>(value);
            qDebug().noquote() << QString("-------------------%1: ").arg(t.name) << value;
            return;
        }
    }
}

void ui_filter_form_t::wv_src_comb_slot_func(int index)
{
    // The slot can be called directly, so the combo is synced first, because set_default_params
    // reads its current index.
    if (index != wv_src_comb->currentIndex())
        wv_src_comb->setCurrentIndex(index);
    set_default_params();
    select_source(index);
    try {
        plot_src_wave();
        // Only the source is re-read; the existing result is replotted, not recomputed.
        plot_result_wave();
    } catch (const std::exception &) {
        tool_form_show_info(this, tool_form_out_of_memory_text());
    }
}

void ui_filter_form_t::filter_type_comb_slot_func(int index)
{
    if (index != filter_type_comb->currentIndex())
        filter_type_comb->setCurrentIndex(index);
    // The type must be stored before the layout and the defaults, which both read it; switching to
    // highpass, for example, swaps the default pass and stop edges.
    filter_type = index;
    update_param_layout();
    set_default_params();
}

int32 ui_filter_form_t::run_filter()
{
    // -1 shares the "Unpredictable error" text in show_filter_error.
    if (filter_type < 0 || filter_type > 15 || !src_wv_data)
        return -1;
    const int family = filter_type / 4;
    ZqwFilter::data_t *dst = &scratch_wv_data;
    // The edges are passed in the same order as the rows of k_rows; type 14 (family 3, band 2)
    // calls elliptic_bandpass with fstop1, fpass1, fpass2, fstop2.
    switch (filter_type % 4) {
    case 0:
        return (filter.*k_lowpass[family])(src_wv_data, src_wv_len, dst, fs, fpass1, fstop1, apass, astop);
    case 1:
        return (filter.*k_highpass[family])(src_wv_data, src_wv_len, dst, fs, fstop1, fpass1, apass, astop);
    case 2:
        return (filter.*k_bandpass[family])(src_wv_data, src_wv_len, dst, fs, fstop1, fpass1, fpass2, fstop2, apass,
                                            astop);
    default:
        return (filter.*k_bandstop[family])(src_wv_data, src_wv_len, dst, fs, fpass1, fstop1, fstop2, fpass2, apass,
                                            astop);
    }
}

int32 ui_filter_form_t::apply_filter()
{
    const int32 r = run_filter();
    // A negative status leaves the previous result, response and plots untouched.
    if (r < 0) {
        show_filter_error(r);
        return r;
    }
    if (!result_shared) {
        // An unshared result takes the scratch samples through tool_form_swap_samples.
        tool_form_swap_samples(result_wv_data, scratch_wv_data);
    } else if (!result_wv_data.assign(scratch_wv_data)) {
        // The shared file could not take the samples: it keeps the ones it had.
        show_filter_error(MATH_FILTER_WRITE_FAILED);
        return MATH_FILTER_WRITE_FAILED;
    }
    // Reached only after the result was updated, so a failure here leaves the new result with
    // stale plots.
    try {
        response_data = filter.get_response();
        plot_freq_response();
        plot_result_wave();
    } catch (const std::exception &) {
        tool_form_show_info(this, tool_form_out_of_memory_text());
    }
    // The non-negative status from the filter.
    return r;
}

void ui_filter_form_t::plot_src_wave()
{
    // The grid and axis are turned on before the null check, so an empty plot still shows them.
    src_plot->set_grid_show(true);
    src_plot->set_yaxis_show(true);
    if (!src_wv_data)
        return;
    // The y range is centred on the offset and spans amp; offset 0 with amp 2 gives -1 to 1.
    const float half = src_wv_data->amp / 2.0f;
    src_plot->set_yleft_scale_clamped(src_wv_data->offset - half, src_wv_data->offset + half);
    plot_load_waveform(src_plot, src_wv_data, src_wv_len, k_display_points);
}

void ui_filter_form_t::plot_freq_response()
{
    // The dB response is scaled to its own minimum and maximum.
    const ui_range_t range = response_plot->get_vector_range(response_data);
    response_plot->set_grid_show(true);
    response_plot->set_yaxis_show(true);
    response_plot->set_yleft_scale_free(static_cast<float>(range.first), static_cast<float>(range.second));
    plot_load_float_vector(response_plot, response_data, k_display_points);
}

void ui_filter_form_t::plot_result_wave()
{
    // Uses the same offset ± amp/2 range as the source plot, taken from the result's own fields.
    const float half = result_wv_data.amp / 2.0f;
    result_plot->set_yleft_scale_6(result_wv_data.offset - half, result_wv_data.offset + half);
    plot_load_waveform_vector(result_plot, &result_wv_data, k_display_points);
}

void ui_filter_form_t::show_filter_error(int32 code)
{
    QString text;
    // Codes -5 and -1 share one text. Codes not listed, including every non-negative status,
    // return without a message.
    switch (code) {
    case -7:
        text = tr("\nThe filter's order is out of range.\n");
        break;
    case -6:
        text = tr("\nThe filter's parameter is out of range.\n");
        break;
    case -5:
    case -1:
        text = tr("\nUnpredictable error occurred about Filter.\n");
        break;
    case -4:
        text = tr("Math Exception: Parameter must meet the condition below:\n0 <= fpass <= (fs/2)\n");
        break;
    case -3:
        text = tr("Math Exception: Parameter must meet the condition below:\nLowpass: fpass < fstop\nHighpass: "
                  "fpass > fstop\nBandpass: fstop1 < fpass1 < fpass2 < fstop2\nBandstop: fpass1 < fstop1 < fstop2 "
                  "< fpass2\n");
        break;
    case -2:
        text = tr("\nUnpredictable error occurred about apass or astop.\n");
        break;
    case MATH_FILTER_WRITE_FAILED:
        text = tool_form_disk_full_text();
        break;
    default:
        return;
    }
    tool_form_show_info(this, text);
}

void ui_filter_form_t::btn_slot_func()
{
    QObject *s = sender();
    // OK and Cancel report 3 and 2 to the owner; Design Filter works inside the dialog and emits
    // nothing.
    if (s == form->btn_ok)
        emit btn_info_signal(this, 3);
    else if (s == form->btn_cancel)
        emit btn_info_signal(this, 2);
    else if (s == form->btn_design_filter)
        apply_filter();
}

void ui_filter_form_t::filter_form_btn_slot_func(ui_filter_form_t *type, int32 btn)
{
    // Relays the internal button signal to the owner under the outward signal name.
    emit filter_form_btn_signal(type, btn);
}

void ui_filter_form_t::closeEvent(QCloseEvent *event)
{
    // A close from the window frame reports 8 before the default handling, after which
    // WA_DeleteOnClose deletes the dialog.
    emit filter_form_btn_signal(this, 8);
    QWidget::closeEvent(event);
}
