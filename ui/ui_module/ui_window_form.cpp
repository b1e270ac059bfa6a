/*
 * Builds a modal dialog that shows one open document's samples as the source and the result of
 * applying a chosen window function to them. The constructor records each sub-window's widget and
 * title in two parallel lists, lays out the two preview plots and the two combo boxes, then picks
 * the source and computes the first result. Failures during construction are not shown to the
 * user; they are only recorded in init_status. Later picks in either combo go through
 * recompute_after_pick, which reruns apply_window on the current source and reports a failure in a
 * message box.
 */
#include "ui_window_form.h"

#include "lib_window_func.h"
#include "ui_coustom_comb.h"
#include "ui_coustom_label.h"
#include "ui_dialog_keys.h"
#include "ui_plot_loader.h"
#include "ui_preview_plot.h"
#include "ui_tool_form_util.h"
#include "ui_waveform.h"
#include "ui_window_form_form.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMdiSubWindow>

#include <exception>

namespace {

// Point count handed to the plot loaders for both previews.
constexpr uint32 k_display_points = 3000;

// The shape parameters the dialog passes: Kaiser's beta and Gauss's alpha.
const float k_kaiser_beta = static_cast<float>(8.0 / 3.14159265358979323846);
constexpr float k_gauss_alpha = 2.5f;

} // namespace

// sub_widgets and sub_titles are filled in the same order. select_source uses the source combo's
// index directly into sub_widgets, so the combo must list the titles in this order.
ui_window_form_t::ui_window_form_t(QWidget *parent, QList<QMdiSubWindow *> &sub_windows, int first_source)
    : QWidget(parent), init_status(0), form(new Ui_ui_window_form_t), src_plot(new ui_preview_plot_t()),
      result_plot(new ui_preview_plot_t()), src_wv_data(nullptr), src_wv_len(0), result_shared(false),
      wv_src_comb(nullptr), window_comb(nullptr)
{
    for (QMdiSubWindow *sub : sub_windows) {
        sub_widgets << sub->widget();
        sub_titles << sub->windowTitle();
    }

    form->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint) | Qt::Dialog);
    // Fixes the dialog at the size that setupUi gave it.
    setFixedSize(size());
    setWindowModality(Qt::ApplicationModal);

    tool_form_put_plot(form->gpbx_wv_src, src_plot, 0);
    tool_form_put_plot(form->gpbx_wv_result, result_plot, 0);
    // Both previews get the same scales, so the source and the result can be compared by eye.
    for (ui_preview_plot_t *plot : {src_plot, result_plot})
        tool_form_init_plot(plot, 16383.0f, -1.0f, 1.0f);

    connect(form->btn_ok, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    connect(form->btn_cancel, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    ui_dialog_keys(this, form->btn_ok, form->btn_cancel);
    connect(this, SIGNAL(btn_info_signal(ui_window_form_t *, int32)), this,
            SLOT(window_form_btn_slot_func(ui_window_form_t *, int32)));

    // The combos are created here, so this call must come before the setObjectName calls and
    // before select_source, which use them.
    init_param_box(first_source);

    setObjectName("normal_widget");
    form->btn_ok->setObjectName("normal_button");
    form->btn_cancel->setObjectName("normal_button");
    wv_src_comb->setObjectName("normal_comb");
    window_comb->setObjectName("normal_comb");
    for (QWidget *box : {form->gpbx_wv_src, form->gpbx_wv_result, form->gpbx_parm})
        box->setObjectName("normal_gpbx");

    // A code of -2 and any std::exception both count as out of memory (3). Any other non-zero code
    // counts as 1. In every failure case the result is emptied, and the owner is expected to read
    // init_status.
    select_source(wv_src_comb->currentIndex());
    try {
        plot_src_wave();
        const int32 r = apply_window(window_comb->currentIndex());
        if (r != 0) {
            result_wv_data.clear();
            init_status = r == -2 ? 3 : 1;
        }
    } catch (const std::exception &) {
        result_wv_data.clear();
        init_status = 3;
    }
}

// A result that names a sample file handed in through set_result_wv_data is given back through
// tool_form_give_back_samples before it is cleared.
ui_window_form_t::~ui_window_form_t()
{
    if (result_shared)
        tool_form_give_back_samples(result_wv_data);
    result_wv_data.clear();
    delete form;
}

void ui_window_form_t::init_param_box(int first_source)
{
    auto *grid = new QGridLayout();
    grid->setVerticalSpacing(30);
    grid->setHorizontalSpacing(10);
    grid->setContentsMargins(0, 10, 0, 0);
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    const QString texts[] = {tr("Waveform Source:"), tr("Window Function:")};
    for (int row = 0; row < 2; ++row) {
        auto *label = new ui_coustom_label_t(texts[row]);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    }
    wv_src_comb = new ui_coustom_comb_t();
    window_comb = new ui_coustom_comb_t();
    for (ui_coustom_comb_t *c : {wv_src_comb, window_comb}) {
        c->setFixedSize(180, 30);
        // A long document title must not stretch the box past the dialog.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    grid->addWidget(wv_src_comb, 0, 1);
    grid->addWidget(window_comb, 1, 1);
    form->gpbx_parm->setLayout(grid);

    tool_form_fill_sources(wv_src_comb, sub_titles, first_source);
    connect(wv_src_comb, SIGNAL(activated(int)), this, SLOT(wv_src_comb_slot_func(int)));

    const QString windows[] = {tr("Rectangle"), tr("Triangle"), tr("Hanning"), tr("Hamming"),
                               tr("Blackman"),  tr("Kaiser"),   tr("BlackmanHarris"), tr("Gauss"),
                               tr("Bartlett"),  tr("Fall Exp"), tr("FlatTop"),  tr("Force")};
    // Each item's data is its own position. apply_window casts the combo index straight to
    // lib_window_kind_t, so this list must follow that enum's order.
    for (int i = 0; i < 12; ++i)
        window_comb->addItem(windows[i], i);
    connect(window_comb, SIGNAL(activated(int)), this, SLOT(window_type_comb_slot_func(int)));
}

int ui_window_form_t::get_wv_src_index() const { return wv_src_comb->currentIndex(); }

int ui_window_form_t::get_window_type() const { return window_comb->currentIndex(); }

void ui_window_form_t::set_result_wv_data(const lib_wv_data_t<short int> &data)
{
    // Guards against self-assignment, so passing the dialog's own result does not mark it as
    // shared.
    if (&data == &result_wv_data)
        return;
    result_wv_data = data;
    result_shared = true;
}

void ui_window_form_t::reload_src_plot() { plot_src_wave(); }

void ui_window_form_t::reload_result_plot()
{
    plot_load_waveform_vector(result_plot, &result_wv_data, k_display_points);
}

void ui_window_form_t::select_source(int index)
{
    // An index outside the list, or a sub-window that is not a ui_waveform_t, leaves no source.
    // apply_window then returns -1 and the length is 0.
    ui_waveform_t *doc = index >= 0 && index < sub_widgets.size() ? qobject_cast<ui_waveform_t *>(sub_widgets[index])
                                                                   : nullptr;
    src_wv_data = doc ? doc->get_wave_data() : nullptr;
    src_wv_len = src_wv_data ? src_wv_data->samples.size() : 0;
}

void ui_window_form_t::plot_src_wave()
{
    if (src_wv_data)
        plot_load_waveform(src_plot, src_wv_data, src_wv_len, k_display_points);
}

// Only Kaiser and Gauss receive a shape parameter; every other kind gets 0. The result plot is
// redrawn only when the window succeeds, so on failure the previous picture stays.
int32 ui_window_form_t::apply_window(int type)
{
    if (type < 0 || type > 11)
        return 0;
    if (!src_wv_data)
        return -1;
    lib_window_func windows;
    const lib_window_kind_t kind = static_cast<lib_window_kind_t>(type);
    float param = 0.0f;
    if (kind == lib_window_kind_t::kaiser)
        param = k_kaiser_beta;
    else if (kind == lib_window_kind_t::gauss)
        param = k_gauss_alpha;
    const int32 r = windows.apply(kind, src_wv_data, &result_wv_data, param, 1.0f);
    if (r != 0)
        return r;
    plot_load_waveform_vector(result_plot, &result_wv_data, k_display_points);
    return 0;
}

void ui_window_form_t::recompute_after_pick(bool source_changed)
{
    // Starting at -2 means that an exception reports the out-of-memory text.
    int32 r = -2;
    try {
        r = apply_window(window_comb->currentIndex());
        // The source plot is redrawn only after the new source has been windowed successfully.
        if (r == 0 && source_changed)
            plot_src_wave();
    } catch (const std::exception &) {
        r = -2;
    }
    if (r == 0)
        return;
    result_wv_data.clear();
    // The result file could not be written whole.
    tool_form_show_info(this, r == -2 ? tool_form_out_of_memory_text() : tool_form_disk_full_text());
}

void ui_window_form_t::wv_src_comb_slot_func(int index)
{
    select_source(index);
    recompute_after_pick(true);
}

// The index is written back into the combo before recomputing, because apply_window reads the
// combo's current index rather than this argument.
void ui_window_form_t::window_type_comb_slot_func(int index)
{
    if (index < 0 || index > 11)
        return;
    window_comb->setCurrentIndex(index);
    recompute_after_pick(false);
}

// OK sends 3 and Cancel sends 2. Both go through btn_info_signal, and the connection made in the
// constructor forwards them to window_form_btn_signal.
void ui_window_form_t::btn_slot_func()
{
    QObject *s = sender();
    if (s == form->btn_ok)
        emit btn_info_signal(this, 3);
    else if (s == form->btn_cancel)
        emit btn_info_signal(this, 2);
}

void ui_window_form_t::window_form_btn_slot_func(ui_window_form_t *form_, int32 btn)
{
    emit window_form_btn_signal(form_, btn);
}

// Code 8 tells the owner the dialog is closing. The dialog deletes itself on close because
// WA_DeleteOnClose is set.
void ui_window_form_t::closeEvent(QCloseEvent *event)
{
    emit window_form_btn_signal(this, 8);
    QWidget::closeEvent(event);
}
