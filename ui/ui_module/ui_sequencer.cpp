/*
 * Builds the sequence editor window: a waveform list with four icon buttons, a sequence table with
 * a column of icon buttons, a preview plot, and OK and Cancel. The constructor builds the groups,
 * then the layout, which creates OK and Cancel, then the context menus, and connects signals only
 * afterwards, since each connection needs its widget. OK and Cancel emit btn_info_signal with 3
 * and 2, which loops back to sequencer_form_btn_slot_func and leaves as sequencer_form_btn_signal.
 * A right click on either table opens its menu through eventFilter, and Edit Entry or a double
 * click in the sequence table opens a repetitions dialog.
 */
#include "ui_sequencer.h"

#include "lib_diag.h"
#include "ui_coustom_btn.h"
#include "ui_coustom_gpbx.h"
#include "ui_dialog_keys.h"
#include "ui_meta_types.h"
#include "ui_preview_plot.h"
#include "ui_table_widget.h"
#include "ui_wvform_repe.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

namespace {

// Icon resource path and tooltip of one toolbar button.
struct icon_button_t
{
    const char *icon;
    const char *tip;
};

// Tips are marked for translation in the ui_sequencer_t context, so the tr() at each use finds
// them. The order fixes which member gets each button in build_wave_group: import, standard,
// equation, remove.
const icon_button_t k_wave_buttons[4] = {
    {":/Image/resources/image_basic_open.png", QT_TRANSLATE_NOOP("ui_sequencer_t", "Import Waveform")},
    {":/Image/resources/image_stdwv.png", QT_TRANSLATE_NOOP("ui_sequencer_t", "Add Standard Waveform")},
    {":/Image/resources/image_equation.png", QT_TRANSLATE_NOOP("ui_sequencer_t", "Add Waveform by Equation Editor")},
    {":/Image/resources/image_sequencer_decreace.png", QT_TRANSLATE_NOOP("ui_sequencer_t", "Remove Waveform")},
};

// Entry i becomes m_seq_btns[i] and row i of the button column in build_seq_group.
const icon_button_t k_seq_buttons[7] = {
    {":/Image/resources/image_basic_save.png", QT_TRANSLATE_NOOP("ui_sequencer_t", "Save Sequencer")},
    {":/Image/resources/image_sequencer_add_one.png", QT_TRANSLATE_NOOP("ui_sequencer_t", "Add Waveform to Sequencer")},
    {":/Image/resources/image_sequencer_add_all.png",
     QT_TRANSLATE_NOOP("ui_sequencer_t", "Add All Waveforms to Sequencer")},
    {":/Image/resources/image_sequencer_remove_one.png",
     QT_TRANSLATE_NOOP("ui_sequencer_t", "Remove Waveform from the Sequencer")},
    {":/Image/resources/image_sequencer_remove_all.png",
     QT_TRANSLATE_NOOP("ui_sequencer_t", "Remove All Waveforms from the Sequencer")},
    {":/Image/resources/image_sequencer_move_up.png", QT_TRANSLATE_NOOP("ui_sequencer_t", "Move Sequencer entry Up")},
    {":/Image/resources/image_sequencer_move_down.png",
     QT_TRANSLATE_NOOP("ui_sequencer_t", "Move Sequencer entry Down")},
};

} // namespace

// The icons live in this static library: register them before the first use.
static void init_sequencer_icons() { Q_INIT_RESOURCE(ui_sequencer); }

ui_sequencer_t::ui_sequencer_t(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    ui_register_meta_types();
    init_sequencer_icons();
    resize(916, 508);
    setWindowTitle(tr("Sequence Editor"));
    build_wave_group();
    build_seq_group();
    build_preview_group();
    build_layout();
    build_menus();

    connect(m_btn_ok, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    connect(m_btn_cancel, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    ui_dialog_keys(this, m_btn_ok, m_btn_cancel);
    connect(this, SIGNAL(btn_info_signal(ui_sequencer_t *, int32)), this,
            SLOT(sequencer_form_btn_slot_func(ui_sequencer_t *, int32)));
    // Every icon button is routed to btn_slot_func, which acts only for OK and Cancel.
    for (QAbstractButton *b : get_icon_buttons())
        connect(b, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    // All six menu actions share act_slot_func, which tells them apart by sender().
    for (QAction *a : {m_act_add, m_act_remove_wave, m_act_edit, m_act_remove, m_act_up, m_act_down})
        connect(a, SIGNAL(triggered()), this, SLOT(act_slot_func()));
    // A press in either table selects its whole row; a double click reaches only the sequence
    // table.
    connect(m_wave_list, SIGNAL(cellPressed(int, int)), this, SLOT(table_pressed_slot_func(int, int)));
    connect(m_seq_table, SIGNAL(cellPressed(int, int)), this, SLOT(table_pressed_slot_func(int, int)));
    connect(m_seq_table, SIGNAL(cellDoubleClicked(int, int)), this, SLOT(table_click_slot_func(int, int)));
}

ui_sequencer_t::~ui_sequencer_t() = default;

// The four waveform buttons come first, then each sequencer button in order; the result is valid
// only after build_wave_group and build_seq_group have set the pointers.
std::vector<QAbstractButton *> ui_sequencer_t::get_icon_buttons() const
{
    std::vector<QAbstractButton *> v = {m_btn_import, m_btn_stdwv, m_btn_equation, m_btn_remove_wave};
    for (ui_coustom_btn_t *b : m_seq_btns)
        v.push_back(b);
    return v;
}

void ui_sequencer_t::build_wave_group()
{
    m_wave_gpbx = new ui_coustom_gpbx_t(tr("Waveform"));
    m_wave_list = new ui_table_widget_t(this);
    // The filter lets eventFilter open the waveform menu on a right click over this table.
    m_wave_list->installEventFilter(this);
    m_wave_list->setObjectName("normal_table_widget");
    m_wave_list->setColumnCount(2);
    m_wave_list->setColumnWidth(0, 266);
    m_wave_list->setColumnWidth(1, 89);
    m_wave_list->setHorizontalHeaderLabels({tr("Waveform"), "Length"});
    m_wave_list->verticalHeader()->setVisible(false);
    // Starts with four empty rows.
    m_wave_list->setRowCount(4);

    QFrame *frame = new QFrame;
    frame->setObjectName("sequencer_frame");
    frame->setFixedWidth(150);
    QGridLayout *fg = new QGridLayout(frame);
    fg->setMargin(0);
    fg->setSpacing(0);
    fg->setContentsMargins(0, 0, 0, 0);
    fg->setAlignment(Qt::AlignLeft);
    // Addresses of the members, in k_wave_buttons order, so the loop can store each new button in
    // its field.
    QPushButton **buttons[4] = {&m_btn_import, &m_btn_stdwv, &m_btn_equation, &m_btn_remove_wave};
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = new QPushButton;
        b->setIcon(QIcon(k_wave_buttons[i].icon));
        b->setToolTip(tr(k_wave_buttons[i].tip));
        b->setFixedSize(30, 30);
        b->setObjectName("tbar_button");
        fg->addWidget(b, 0, i);
        *buttons[i] = b;
    }
    QGridLayout *grid = new QGridLayout(m_wave_gpbx);
    grid->setMargin(0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);
    grid->setContentsMargins(4, 2, 4, 4);
    grid->setAlignment(Qt::AlignCenter);
    grid->addWidget(frame, 0, 0);
    grid->addWidget(m_wave_list, 1, 0);
}

void ui_sequencer_t::build_seq_group()
{
    m_seq_gpbx = new ui_coustom_gpbx_t(tr("Sequencer"));
    m_seq_table = new ui_table_widget_t(this);
    // Filtered like the waveform list, but for the sequencer menu.
    m_seq_table->installEventFilter(this);
    m_seq_table->setObjectName("normal_table_widget");
    m_seq_table->setColumnCount(4);
    const int widths[4] = {50, 266, 80, 89};
    for (int i = 0; i < 4; ++i)
        m_seq_table->setColumnWidth(i, widths[i]);
    m_seq_table->setHorizontalHeaderLabels({tr("Index"), tr("Waveform"), tr("Repetitions"), "Length"});
    m_seq_table->verticalHeader()->setVisible(false);
    m_seq_table->setRowCount(4);

    QFrame *frame = new QFrame;
    QGridLayout *fg = new QGridLayout(frame);
    fg->setMargin(0);
    fg->setSpacing(0);
    fg->setContentsMargins(0, 0, 0, 0);
    fg->setAlignment(Qt::AlignTop);
    // The buttons are stacked in one column, with entry i in row i.
    for (int i = 0; i < 7; ++i) {
        ui_coustom_btn_t *b = new ui_coustom_btn_t(QIcon(k_seq_buttons[i].icon), QString());
        b->setToolTip(tr(k_seq_buttons[i].tip));
        b->setFixedSize(30, 30);
        fg->addWidget(b, i, 0);
        m_seq_btns[i] = b;
    }
    QGridLayout *grid = new QGridLayout(m_seq_gpbx);
    grid->setMargin(0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setAlignment(Qt::AlignCenter);
    grid->addWidget(frame, 0, 0);
    grid->addWidget(m_seq_table, 0, 1);
}

void ui_sequencer_t::build_preview_group()
{
    m_preview_gpbx = new ui_coustom_gpbx_t(tr("Preview"));
    m_preview_plot = new ui_preview_plot_t;
    // The preview starts as an empty axis frame, running from index 0 to 16383 across and from -1
    // to 1 up.
    m_preview_plot->set_xbottom_scale(0.0f, 16383.0f);
    m_preview_plot->set_yleft_scale(-1.0f, 1.0f);
    m_preview_plot->set_axis_show(true);
    m_preview_plot->set_grid_show(true);
    m_preview_plot->set_time_scale_show(false);
    m_preview_plot->replot();
    QGridLayout *grid = new QGridLayout(m_preview_gpbx);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(4);
    grid->setContentsMargins(4, 0, 4, 4);
    grid->addWidget(m_preview_plot);
}

// The waveform and sequencer groups share row 0, the preview spans both columns of row 1, and the
// OK/Cancel row sits right-aligned under the sequencer column. OK and Cancel are created here, so
// this must run before the constructor connects them.
void ui_sequencer_t::build_layout()
{
    setObjectName("normal_widget");
    QGridLayout *grid = new QGridLayout(this);
    grid->setMargin(0);
    grid->setHorizontalSpacing(9);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(4, 0, 0, 0);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_wave_gpbx->setFixedSize(367, 261);
    m_seq_gpbx->setFixedSize(531, 261);
    m_preview_gpbx->setFixedSize(907, 201);
    grid->addWidget(m_wave_gpbx, 0, 0);
    grid->addWidget(m_seq_gpbx, 0, 1);
    grid->addWidget(m_preview_gpbx, 1, 0, 1, 2);
    QFrame *buttons = new QFrame;
    QHBoxLayout *row = new QHBoxLayout(buttons);
    row->setSpacing(30);
    row->setMargin(0);
    row->setContentsMargins(0, 8, 0, 0);
    m_btn_ok = new ui_coustom_btn_t(tr("OK"));
    m_btn_cancel = new ui_coustom_btn_t(tr("Cancel"));
    m_btn_ok->setFixedSize(60, 31);
    m_btn_cancel->setFixedSize(60, 31);
    row->addWidget(m_btn_ok);
    row->addWidget(m_btn_cancel);
    grid->addWidget(buttons, 2, 1, Qt::AlignRight);
}

// Both menus are children of the window, so they go with it; eventFilter chooses between them.
void ui_sequencer_t::build_menus()
{
    m_wave_menu = new QMenu(this);
    m_act_add = m_wave_menu->addAction(tr("Add to Sequencer"));
    m_act_remove_wave = m_wave_menu->addAction(tr("Remove Waveform"));
    m_seq_menu = new QMenu(this);
    m_act_edit = m_seq_menu->addAction(tr("Edit Entry"));
    m_act_remove = m_seq_menu->addAction(tr("Remove"));
    m_act_up = m_seq_menu->addAction(tr("Move Sequencer entry Up"));
    m_act_down = m_seq_menu->addAction(tr("Move Sequencer entry Down"));
}

// Returning true after the menu closes keeps the table from handling the same context-menu event;
// every other event goes to the base filter.
bool ui_sequencer_t::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && (watched == m_wave_list || watched == m_seq_table)) {
        (watched == m_wave_list ? m_wave_menu : m_seq_menu)->exec(QCursor::pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// sender() tells OK (3) from Cancel (2); the icon buttons that also reach here emit nothing.
void ui_sequencer_t::btn_slot_func()
{
    QObject *s = sender();
    if (s == m_btn_ok)
        emit btn_info_signal(this, 3);
    else if (s == m_btn_cancel)
        emit btn_info_signal(this, 2);
}

void ui_sequencer_t::act_slot_func()
{
    if (sender() == m_act_edit)
        open_repetitions();
}

void ui_sequencer_t::sequencer_form_btn_slot_func(ui_sequencer_t *type, int32 btn)
{
    emit sequencer_form_btn_signal(type, btn);
}

// Whichever table sent the press selects the pressed row, whatever the column.
void ui_sequencer_t::table_pressed_slot_func(int row, int)
{
    QObject *s = sender();
    if (s == m_wave_list)
        m_wave_list->selectRow(row);
    else if (s == m_seq_table)
        m_seq_table->selectRow(row);
}

void ui_sequencer_t::table_click_slot_func(int, int)
{
    if (sender() == m_seq_table)
        open_repetitions();
}

// Each call makes a new dialog parented to this window, with its buttons routed to
// wvform_repe_btn_slot_func.
void ui_sequencer_t::open_repetitions()
{
    ui_wvform_repe_t *dlg = new ui_wvform_repe_t(this, Qt::WindowFlags());
    connect(dlg, SIGNAL(wvform_repe_form_btn_signal(ui_wvform_repe_t *, int32)), this,
            SLOT(wvform_repe_btn_slot_func(ui_wvform_repe_t *, int32)));
    dlg->show();
}

// Button 2 closes that dialog; 3 only writes a diagnostic line and leaves it open.
void ui_sequencer_t::wvform_repe_btn_slot_func(ui_wvform_repe_t *type, int32 btn)
{
    if (btn == 2)
        type->close();
    else if (btn == 3)
        lib_diag_line("++++++ok");
}
