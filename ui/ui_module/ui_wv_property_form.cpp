/*
 * Builds the waveform-properties dialog: a name entry split at its first dash, a read-only length,
 * a frequency bounded by the instrument model, a preview plot, and a paged table of sample values
 * in volts. Each table page holds the smaller of 1024 and the wave length in rows. Goto and the
 * page spinbox both go through show_page_of_index, which rereads that page's block from the
 * samples. Edits in the value column are converted to sample codes and written straight into the
 * shared record, and data_changed notes that a write happened. Buttons and the window frame reach
 * the owner as codes through wv_property_form_btn_signal.
 */
#include "ui_wv_property_form.h"

#include "cfg_instr_limit.h"
#include "lib_sample_conv.h"
#include "ui_app_paths.h"
#include "ui_combx.h"
#include "ui_dialog_keys.h"
#include "ui_dspinb.h"
#include "ui_dspinbx_frame.h"
#include "ui_meta_types.h"
#include "ui_plot_loader.h"
#include "ui_qwt_plot_curve.h"
#include "ui_prompt.h"
#include "ui_spinb.h"
#include "ui_spinbx_frame.h"
#include "ui_tool_form_util.h"
#include "ui_unit.h"
#include "ui_wv_ledit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include <algorithm>
#include <type_traits>
#include <vector>

// The dialog's fixed-geometry form, as the designer would generate it.
struct Ui_ui_wv_property_form_t
{
    QGroupBox *gpbx_wv_name;
    QPushButton *btn_dig;
    QGroupBox *gpbx_wv_preview;
    QPushButton *btn_preview;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
    QGroupBox *gpbx_table;
    QTableWidget *tableWidget;
    QPushButton *btn_goto;
    QFrame *frame_index;
    QFrame *frame_page;

    // Uses absolute geometry. The table is created with 1024 rows here, and fill_table later
    // resizes it to the real page length.
    void setupUi(QWidget *w)
    {
        if (w->objectName().isEmpty())
            w->setObjectName("ui_wv_property_form_t");
        w->resize(816, 464);
        w->setWindowIcon(QIcon(":/Image/resources/image_ondrix.png"));
        QFont font;
        font.setPointSize(12);
        gpbx_wv_name = new QGroupBox(w);
        gpbx_wv_name->setObjectName("gpbx_wv_name");
        gpbx_wv_name->setGeometry(10, 10, 451, 181);
        btn_dig = new QPushButton(gpbx_wv_name);
        btn_dig->setObjectName("btn_dig");
        // Inside the group, below its top border and above the first entry row.
        btn_dig->setGeometry(250, 24, 191, 24);
        gpbx_wv_preview = new QGroupBox(w);
        gpbx_wv_preview->setObjectName("gpbx_wv_preview");
        gpbx_wv_preview->setGeometry(10, 200, 451, 211);
        btn_preview = new QPushButton(w);
        btn_preview->setObjectName("btn_preview");
        btn_preview->setGeometry(490, 420, 91, 31);
        btn_ok = new QPushButton(w);
        btn_ok->setObjectName("btn_ok");
        btn_ok->setGeometry(600, 420, 91, 31);
        btn_cancel = new QPushButton(w);
        btn_cancel->setObjectName("btn_cancel");
        btn_cancel->setGeometry(710, 420, 91, 31);
        gpbx_table = new QGroupBox(w);
        gpbx_table->setObjectName("gpbx_table");
        gpbx_table->setGeometry(470, 10, 336, 401);
        tableWidget = new QTableWidget(gpbx_table);
        tableWidget->setObjectName("tableWidget");
        tableWidget->setGeometry(10, 75, 316, 270);
        tableWidget->setRowCount(1024);
        tableWidget->setColumnCount(2);
        btn_goto = new QPushButton(gpbx_table);
        btn_goto->setObjectName("btn_goto");
        btn_goto->setGeometry(245, 35, 81, 31);
        frame_index = new QFrame(gpbx_table);
        frame_index->setObjectName("frame_index");
        frame_index->setGeometry(10, 35, 226, 31);
        frame_index->setFrameShape(QFrame::StyledPanel);
        frame_index->setFrameShadow(QFrame::Raised);
        frame_page = new QFrame(gpbx_table);
        frame_page->setObjectName("frame_page");
        frame_page->setGeometry(10, 355, 290, 31);
        frame_page->setFrameShape(QFrame::StyledPanel);
        frame_page->setFrameShadow(QFrame::Raised);
        for (QWidget *c : std::initializer_list<QWidget *>{gpbx_wv_name, btn_dig, gpbx_wv_preview, btn_preview, btn_ok,
                                                         btn_cancel, gpbx_table, tableWidget, btn_goto})
            c->setFont(font);
        w->setWindowTitle(tr("Waveform Properties"));
        gpbx_wv_name->setTitle(tr("Parameters"));
        btn_dig->setText(tr("Convert to digital wave"));
        gpbx_wv_preview->setTitle(tr("Waveform Preview"));
        btn_preview->setText(tr("Preview"));
        btn_ok->setText(tr("OK"));
        btn_cancel->setText(tr("Cancel"));
        gpbx_table->setTitle(tr("Point Table"));
        btn_goto->setText(tr("Goto"));
    }

    // Translations use the dialog class's context, so they are shared with the strings that the
    // dialog itself translates.
    static QString tr(const char *text) { return QCoreApplication::translate("ui_wv_property_form_t", text); }
};

namespace {

constexpr uint32 k_display_points = 3000;

QLabel *entry_label(const QString &text)
{
    QLabel *l = new QLabel(text);
    l->setObjectName("normal_label");
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// An entry without units alone in its frame.
template <typename frame_t> frame_t *make_entry(QFrame *holder, const QString &label, int width, int spin_width)
{
    // The first argument is true exactly when frame_t is ui_spinbx_frame_t. The grid is installed
    // on the designer frame with no margins or spacing, so the entry sits flush at its left.
    frame_t *f = new frame_t(std::is_same<frame_t, ui_spinbx_frame_t>::value, 0, false, label, false);
    f->setFixedWidth(width);
    f->spinbox->setFixedWidth(spin_width);
    f->label->setObjectName("normal_label");
    QGridLayout *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setAlignment(Qt::AlignLeft);
    grid->addWidget(f, 0, 0);
    return f;
}

// Volts typed into the table as a sample: the nearest code, clamped to +-32767 (not -32768).
short int typed_sample(double volts, float amp, float offset)
{
    return std::max<short int>(lib_volt_to_code(volts, amp, offset), -32767);
}

} // namespace

// Order matters here. The frames must exist before the name and length are set. wave_length must
// be read before set_wave_length and before the frequency maximum, which depends on the length.
// fill_table needs wave_length for its page size.
ui_wv_property_form_t::ui_wv_property_form_t(QWidget *parent, const QString &name, lib_wv_data_t<short int> *data_,
                                             double frequency_, instr_zqw_t model)
    : QWidget(parent), data(data_), data_changed(false), page_size(1024), ui(new Ui_ui_wv_property_form_t),
      preview_plot(nullptr), wave_length(0), index_frame(nullptr), page_frame(nullptr), current_page(0),
      name_edit(nullptr), length_frame(nullptr), frequency_frame(nullptr), frequency(frequency_), y_low(0.0),
      y_high(0.0)
{
    ui_init_resources();
    ui_register_meta_types();
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::Dialog) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(width(), height());
    setWindowModality(Qt::ApplicationModal);
    init_widgets();

    name_edit->set_prefix_text(name_prefix(name));
    postfix_text = name_postfix(name);
    name_edit->set_posfix_text(postfix_text);

    wave_length = data->samples.size();
    set_wave_length(wave_length);
    frequency_frame->fill_value(frequency_);
    frequency_frame->set_min_value(*instr_get_min_freq(model));
    // The highest allowed frequency is taken from the model and the current sample count.
    frequency_frame->set_max_value(instr_get_max_freq(model, 0, wave_length));
    name_edit->set_prefix_enabled(false);
    length_frame->setEnabled(false);

    fill_table();
    init_style();
    update_y_range();
}

// The entry frames are deleted explicitly here, together with the dialog.
ui_wv_property_form_t::~ui_wv_property_form_t()
{
    delete index_frame;
    delete page_frame;
    delete name_edit;
    delete length_frame;
    delete frequency_frame;
}

// Connects the frequency frame's double signal and the page frame's int signal to the two
// overloads of spinb_pram_change_slot_func. Both frames are created in init_entries, so that call
// must come first.
void ui_wv_property_form_t::init_widgets()
{
    init_entries();
    QHBoxLayout *box = new QHBoxLayout(ui->gpbx_wv_preview);
    box->setContentsMargins(2, 2, 2, 2);
    QFrame *holder = new QFrame;
    box->addWidget(holder);
    QGridLayout *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 5);
    grid->setSpacing(0);
    grid->addWidget(&preview_plot, 0, 0);
    preview_plot.set_grid_show(true);
    preview_plot.set_yaxis_show(true);
    preview_plot.set_xbottom_scale(0.0f, 16384.0f);
    preview_plot.set_yleft_scale(-1.0f, 1.0f);
    // The curve is drawn against the right axis, while the left scale is set to -1..1.
    preview_plot.get_curve(0)->setYAxis(QwtPlot::yRight);
    preview_plot.canvas()->setStyleSheet("background-color: rgb(0, 0, 0)");
    preview_plot.replot();

    for (QPushButton *b : {ui->btn_dig, ui->btn_ok, ui->btn_cancel, ui->btn_preview, ui->btn_goto})
        connect(b, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    ui_dialog_keys(this, ui->btn_ok, ui->btn_cancel);
    connect(this, SIGNAL(btn_info_signal(ui_wv_property_form_t *, int32)), this,
            SLOT(wv_property_form_btn_slot_func(ui_wv_property_form_t *, int32)));
    connect(frequency_frame, SIGNAL(spinbx_value_changed(double)), this, SLOT(spinb_pram_change_slot_func(double)));
    connect(page_frame, SIGNAL(spinbx_value_changed(int)), this, SLOT(spinb_pram_change_slot_func(int)));
}

void ui_wv_property_form_t::init_entries()
{
    index_frame = make_entry<ui_dspinbx_frame_t>(ui->frame_index, tr("Index:"), 220, 90);
    index_frame->dspinbox->setDecimals(0);
    page_frame = make_entry<ui_spinbx_frame_t>(ui->frame_page, tr("Page:"), 284, 154);

    name_edit = new ui_wv_ledit_t;
    name_edit->installEventFilter(this);
    length_frame = new ui_dspinbx_frame_t(false, UI_UNIT_POINTS, true, QString(), false);
    length_frame->dspinbox->setDecimals(0);
    frequency_frame = new ui_dspinbx_frame_t(false, UI_UNIT_FREQ, true, QString(), false);
    frequency_frame->dspinbox->setDecimals(4);
    frequency_frame->set_least_refused(true);
    name_edit->setFixedSize(220, 31);
    for (ui_dspinbx_frame_t *f : {length_frame, frequency_frame}) {
        f->setFixedSize(220, 31);
        f->set_spinbox_width(150);
        f->set_unit_width(70);
        f->set_frame_height(31);
    }
    QGridLayout *grid = new QGridLayout(ui->gpbx_wv_name);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(10);
    // The top margin of 52 keeps the entry rows below the convert button, which sits at y 24 with
    // height 24.
    grid->setContentsMargins(20, 52, 9, 9);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(entry_label(tr("Wave Name:")), 0, 0);
    grid->addWidget(name_edit, 0, 1);
    grid->addWidget(entry_label(tr("Wave Length:")), 1, 0);
    grid->addWidget(length_frame, 1, 1);
    grid->addWidget(entry_label(tr("Frequency:")), 2, 0);
    grid->addWidget(frequency_frame, 2, 1);
}

void ui_wv_property_form_t::init_style()
{
    setObjectName("normal_widget");
    ui->gpbx_wv_name->setObjectName("normal_gpbx");
    ui->gpbx_wv_preview->setObjectName("normal_gpbx");
    ui->gpbx_table->setObjectName("normal_gpbx");
    for (QPushButton *b : {ui->btn_dig, ui->btn_preview, ui->btn_ok, ui->btn_cancel, ui->btn_goto})
        b->setObjectName("normal_button");
    ui->tableWidget->setObjectName("normal_table_widget");
}

// For example, 500 samples give 500 rows on a single page, and 3000 samples give 1024 rows per
// page.
uint32 ui_wv_property_form_t::rows_per_page() const
{
    return std::min(page_size, wave_length);
}

QString ui_wv_property_form_t::get_wave_name() const
{
    return name_edit->get_wave_name();
}

void ui_wv_property_form_t::update_y_range()
{
    // The range spans amp around the offset. For example, offset 0.5 and amp 2 give -0.5..1.5.
    // preview uses it for the y scale.
    y_low = static_cast<double>(data->offset) - 0.5 * data->amp;
    y_high = static_cast<double>(data->offset) + 0.5 * data->amp;
}

// Splits at the first '-' byte of the UTF-8 form. That byte never occurs inside a multi-byte
// sequence, so the split falls on a character boundary. For example, "ab-cd" gives prefix "ab-"
// and postfix "cd". With no dash, the prefix is empty and the postfix is the whole name.
QString ui_wv_property_form_t::name_prefix(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const int dash = utf8.indexOf('-');
    return dash < 0 ? QString() : QString::fromUtf8(utf8.left(dash + 1));
}

QString ui_wv_property_form_t::name_postfix(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    const int dash = utf8.indexOf('-');
    return dash < 0 ? name : QString::fromUtf8(utf8.mid(dash + 1));
}

void ui_wv_property_form_t::set_name_prefix(const QString &text)
{
    name_edit->set_prefix_text(text);
}

void ui_wv_property_form_t::set_name_postfix(const QString &text)
{
    postfix_text = text;
    name_edit->set_posfix_text(text);
}

// Only the editable postfix is checked. On failure the last accepted postfix is put back and the
// user is told why.
bool ui_wv_property_form_t::check_wave_name()
{
    static const QRegularExpression pattern("^[a-zA-Z0-9_-]{1,18}$");
    if (pattern.match(name_edit->get_posfix_text()).hasMatch())
        return true;
    ui_prompt_t prompt(this);
    prompt.show_info_box(tr("The waveform name is invalid. It can be composed of numbers, letters, underscores and "
                            "minus signs. The length is 1 ~ 18 and cannot contain spaces."),
                         false);
    name_edit->set_posfix_text(postfix_text);
    return false;
}

void ui_wv_property_form_t::set_wave_length(uint32 length)
{
    // The maximum is set before the value, so the value is not clamped to an older, smaller
    // maximum.
    length_frame->set_max_value(length);
    length_frame->dspinbox->setValue(length);
}

QString ui_wv_property_form_t::volts_text(short int sample) const
{
    return QString::number(static_cast<double>(sample_to_volt(sample, data->amp, data->offset)), 'f', 6);
}

// The position cell's flags are set to ItemIsEditable alone, which drops ItemIsEnabled and
// ItemIsSelectable. Positions are shown one-based.
void ui_wv_property_form_t::write_row(int row, uint32 index, short int sample)
{
    QTableWidgetItem *pos = new QTableWidgetItem(QString::number(index));
    pos->setFlags(Qt::ItemIsEditable);
    ui->tableWidget->setItem(row, 0, pos);
    ui->tableWidget->setItem(row, 1, new QTableWidgetItem(volts_text(sample)));
}

// Every write the code makes to the table is bracketed by off and on, so the cellChanged signals
// it causes are not taken as user edits. UniqueConnection keeps a repeated "on" from connecting
// twice.
void ui_wv_property_form_t::connect_table(bool on)
{
    if (on)
        connect(ui->tableWidget, SIGNAL(cellChanged(int, int)), this, SLOT(point_table_slot_func(int, int)),
                Qt::UniqueConnection);
    else
        disconnect(ui->tableWidget, SIGNAL(cellChanged(int, int)), this, SLOT(point_table_slot_func(int, int)));
}

void ui_wv_property_form_t::fill_table()
{
    QTableWidget *table = ui->tableWidget;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels(QStringList() << tr("Positions") << tr("Value(V)"));
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStyleSheet("color: rgb(0, 0, 0)");
    table->setColumnWidth(0, static_cast<int>(table->width() * 0.43));
    table->setColumnWidth(1, static_cast<int>(table->width() * 0.47));
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);

    const uint32 c = rows_per_page();
    // With no samples, both frames are pinned to 1 and disabled. The table is never connected, so
    // no edit can reach point_table_slot_func.
    table->setRowCount(static_cast<int>(c));
    if (c == 0) {
        // No samples: no rows, no pages, and nothing to write back.
        for (ui_frame_t *f : {static_cast<ui_frame_t *>(index_frame), static_cast<ui_frame_t *>(page_frame)}) {
            f->set_min_value(1);
            f->set_max_value(1);
            f->set_spinbox_value(1);
            f->setEnabled(false);
        }
        current_page = 1;
        return;
    }
    std::vector<short int> block(c);
    const uint32 got = data->samples.read(0, block.data(), c);
    for (uint32 i = 0; i < c; ++i)
        write_row(static_cast<int>(i), i + 1, i < got ? block[i] : 0);
    index_frame->set_min_value(1);
    index_frame->set_max_value(wave_length);
    index_frame->set_spinbox_value(1);
    page_frame->set_min_value(1);
    // The page count is the rounded-up quotient. For example, 2500 samples with 1024 rows give
    // (2500 + 1023) / 1024 = 3 pages.
    page_frame->set_max_value(static_cast<double>((uint64(wave_length) + c - 1) / c));
    page_frame->spinbox_int->setValue(1);
    connect_table(true);
}

// h is the first one-based index of the page holding a. For example, with c = 1024 and 2500
// samples, a = 2100 gives h = 2049 and end = min(3073, 2501) = 2501. Rows 0..451 are rewritten and
// shown, the rest are hidden, and row a - h = 51 is selected.
void ui_wv_property_form_t::show_page_of_index(uint32 a)
{
    const uint32 c = rows_per_page();
    if (c == 0 || a == 0)
        return;
    const uint64 h = uint64((a - 1) / c) * c + 1;
    const uint64 end = std::min<uint64>(h + c, uint64(wave_length) + 1);
    connect_table(false);
    std::vector<short int> block(c);
    const uint32 got = data->samples.read(static_cast<uint32>(h - 1), block.data(), c);
    QTableWidget *table = ui->tableWidget;
    for (uint32 i = 0; i < c; ++i) {
        if (uint64(i) == a - h)
            table->setCurrentCell(static_cast<int>(i), 1, QItemSelectionModel::ClearAndSelect);
        if (h + i < end) {
            write_row(static_cast<int>(i), static_cast<uint32>(h + i), i < got ? block[i] : 0);
            table->showRow(static_cast<int>(i));
        } else {
            table->hideRow(static_cast<int>(i));
        }
    }
    connect_table(true);
}

void ui_wv_property_form_t::set_page_of_index(uint32 index)
{
    const uint32 c = rows_per_page();
    if (c == 0)
        return;
    // The page is the rounded-up quotient of index by c. The page spinbox's signal is disconnected
    // around the change, so setting the spinbox does not reload the table a second time.
    const int page = static_cast<int>((uint64(index) + c - 1) / c);
    disconnect(page_frame, SIGNAL(spinbx_value_changed(int)), this, SLOT(spinb_pram_change_slot_func(int)));
    page_frame->spinbox_int->setValue(page);
    current_page = page;
    connect(page_frame, SIGNAL(spinbx_value_changed(int)), this, SLOT(spinb_pram_change_slot_func(int)));
}

void ui_wv_property_form_t::set_index_of_page(int page)
{
    // For example, page 3 with 1024 rows shows index 2049.
    index_frame->set_spinbox_value(static_cast<double>((uint64(page) - 1) * rows_per_page() + 1));
}

// Returns the zero-based sample index. For example, row 5 on page 2 gives 5 + 1024 = 1029. A page
// spinbox value below 1 is treated as 1.
uint32 ui_wv_property_form_t::row_to_index(int row) const
{
    const uint64 page = static_cast<uint64>(std::max(page_frame->spinbox_int->value(), 1));
    return static_cast<uint32>(uint64(std::max(row, 0)) + uint64(rows_per_page()) * (page - 1));
}

void ui_wv_property_form_t::preview()
{
    preview_plot.set_grid_show(true);
    preview_plot.set_yaxis_show(true);
    preview_plot.set_yleft_scale_clamped(static_cast<float>(y_low), static_cast<float>(y_high));
    plot_load_waveform(&preview_plot, data, wave_length, k_display_points);
}

void ui_wv_property_form_t::btn_slot_func()
{
    QObject *s = sender();
    if (s == ui->btn_ok) {
        // OK is sent only when the name passes the check and the frequency is not refused for
        // being below the least allowed value.
        if (check_wave_name() && !frequency_frame->refuse_below_least(frequency, this))
            emit btn_info_signal(this, 3);
    } else if (s == ui->btn_cancel) {
        emit btn_info_signal(this, 2);
    } else if (s == ui->btn_preview) {
        preview();
        emit btn_info_signal(this, 4);
    } else if (s == ui->btn_goto) {
        const double i = index_frame->get_spinbox_value();
        // Goto ignores indices outside 1..wave_length. It fills the table first, then moves the
        // page spinbox to match.
        if (i >= 1.0 && i <= static_cast<double>(wave_length)) {
            show_page_of_index(static_cast<uint32>(i));
            set_page_of_index(static_cast<uint32>(i));
        }
    } else if (s == ui->btn_dig) {
        // The document takes the name and the frequency before it becomes a pattern.
        if (!frequency_frame->refuse_below_least(frequency, this))
            emit btn_info_signal(this, 9);
    }
}

void ui_wv_property_form_t::spinb_pram_change_slot_func(double value)
{
    if (sender() == frequency_frame)
        frequency = value;
}

// The overload ignores other senders, repeats of the current page, an empty wave and pages below
// 1. Otherwise it shows the page's first index and sets the index entry to that same index.
void ui_wv_property_form_t::spinb_pram_change_slot_func(int p)
{
    if (sender() != page_frame || p == current_page || rows_per_page() == 0 || p < 1)
        return;
    current_page = p;
    show_page_of_index(static_cast<uint32>((uint64(p) - 1) * rows_per_page() + 1));
    set_index_of_page(p);
}

void ui_wv_property_form_t::wv_property_form_btn_slot_func(ui_wv_property_form_t *type, int32 btn)
{
    emit wv_property_form_btn_signal(type, btn);
}

void ui_wv_property_form_t::point_table_slot_func(int row, int column)
{
    // Unparsable text is read as 0 V and converted. Empty text writes sample 0 directly.
    const uint32 index = row_to_index(row);
    if (column != 1 || row < 0 || index >= data->samples.size())
        return;
    QTableWidgetItem *item = ui->tableWidget->item(row, column);
    const QString text = item ? item->text() : QString();
    short int sample = 0;
    if (!text.isEmpty()) {
        bool ok = false;
        double v = text.toDouble(&ok);
        if (!ok)
            v = 0.0;
        sample = typed_sample(v, data->amp, data->offset);
    }
    // A sample where a new document's file has no page yet needs room on the disk.
    const bool written = data->samples.set(index, sample);
    data_changed = data_changed || written;
    // A successful write of typed text keeps the user's text in the cell as typed. The cell is not
    // reformatted.
    if (written && !text.isEmpty())
        return;
    // The cell shows what the data holds: sample 0 stands for the offset, and a sample
    // the disk had no room for keeps its value.
    short int held = 0;
    data->samples.at(index, &held);
    connect_table(false);
    ui->tableWidget->setItem(row, 1, new QTableWidgetItem(volts_text(held)));
    connect_table(true);
    if (!written)
        tool_form_show_info(this, tool_form_disk_full_text());
}

// Code 8 tells the owner the dialog is closing before it is deleted.
void ui_wv_property_form_t::closeEvent(QCloseEvent *event)
{
    emit wv_property_form_btn_signal(this, 8);
    QWidget::closeEvent(event);
}

bool ui_wv_property_form_t::eventFilter(QObject *watched, QEvent *event)
{
    // Events for the name entry are never filtered out here. They go on to the entry unchanged.
    if (watched == name_edit)
        return false;
    return QWidget::eventFilter(watched, event);
}
