/*
 * A small modal window that asks where pasted data goes. paste_type is set to 0, 1, 2 or 3 as
 * rdbtn_prepend, rdbtn_append, rdbtn_betn_cursor or rdbtn_act_cursor is clicked. OK and Cancel
 * emit btn_info_signal with 3 and 2; the window is connected to itself and re-emits these as
 * paste_option_form_btn_signal for its owner, which reads paste_type.
 */
#include "ui_paste_option.h"

#include "ui_app_paths.h"
#include "ui_dialog_keys.h"
#include "ui_meta_types.h"
#include "ui_ui_paste_option.h"

ui_paste_option_t::ui_paste_option_t(QWidget *parent, bool x_cursors_visible)
    : QWidget(parent), form(nullptr), paste_type(1), x_cursors_on(x_cursors_visible)
{
    ui_init_resources();
    ui_register_meta_types();
    form = new Ui_ui_paste_option_t;
    form->setupUi(this);
    // The widget is deleted when it closes, so its owner has to read paste_type before closing it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::Dialog) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The size stays fixed at what setupUi gave it.
    setFixedSize(width(), height());
    setWindowModality(Qt::ApplicationModal);

    // Append is preselected, which matches the paste_type of 1 set in the initializer.
    form->rdbtn_append->setChecked(true);
    paste_type = 1;
    const QList<QAbstractButton *> buttons{form->btn_ok,         form->btn_cancle,
                                           form->rdbtn_prepend,  form->rdbtn_append,
                                           form->rdbtn_betn_cursor, form->rdbtn_act_cursor};
    for (QAbstractButton *b : buttons)
        connect(b, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    ui_dialog_keys(this, form->btn_ok, form->btn_cancle);
    connect(this, SIGNAL(btn_info_signal(ui_paste_option_t *, int32)), this,
            SLOT(paste_option_form_btn_slot_func(ui_paste_option_t *, int32)));
    // rdbtn_betn_cursor can be chosen only if x cursors were visible when the window was built;
    // this is not updated afterwards.
    form->rdbtn_betn_cursor->setEnabled(x_cursors_on);

    setObjectName("normal_widget");
    form->btn_ok->setObjectName("normal_button");
    form->btn_cancle->setObjectName("normal_button");
    form->rdbtn_prepend->setObjectName("normal_rdbtn");
    form->rdbtn_append->setObjectName("normal_rdbtn");
    form->rdbtn_betn_cursor->setObjectName("normal_rdbtn");
    form->rdbtn_act_cursor->setObjectName("normal_rdbtn");
    form->gpbx_paste_options->setObjectName("normal_gpbx");
}

ui_paste_option_t::~ui_paste_option_t()
{
    delete form;
}

void ui_paste_option_t::btn_slot_func()
{
    // The choice depends on which button sent the click; a click from any other object changes
    // nothing.
    QObject *from = sender();
    if (from == form->btn_ok)
        emit btn_info_signal(this, 3);
    else if (from == form->btn_cancle)
        emit btn_info_signal(this, 2);
    else if (from == form->rdbtn_prepend)
        paste_type = 0;
    else if (from == form->rdbtn_append)
        paste_type = 1;
    else if (from == form->rdbtn_betn_cursor)
        paste_type = 2;
    else if (from == form->rdbtn_act_cursor)
        paste_type = 3;
}

void ui_paste_option_t::paste_option_form_btn_slot_func(ui_paste_option_t *type, int32 btn)
{
    emit paste_option_form_btn_signal(type, btn);
}
