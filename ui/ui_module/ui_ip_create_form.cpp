/*
 * Asks for an IP address and, on OK, stores it as a new "IP<n>" node under "manual_tcp_ip" in the
 * configuration file through m_xml. The button result travels through btn_info_signal and is
 * relayed as ip_create_form_btn_signal. The code is 0 when the node was added, 1 when adding
 * failed, and 2 when the address was already stored or Cancel was pressed.
 */
#include "ui_ip_create_form.h"

#include "lib_app_paths.h"
#include "ui_dialog_keys.h"
#include "ui_ipline_widget.h"
#include "ui_meta_types.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>

// The dialog's fixed-geometry form, as the designer would generate it.
struct Ui_ui_ip_create_form_t
{
    QGroupBox *groupBox;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;

    // Positions are fixed in pixels; no layout manages the dialog itself.
    void setupUi(QDialog *d)
    {
        if (d->objectName().isEmpty())
            d->setObjectName("ui_ip_create_form_t");
        d->resize(400, 187);
        d->setWindowIcon(QIcon(":/Image/resources/image_ondrix.png"));
        groupBox = new QGroupBox(d);
        groupBox->setObjectName("groupBox");
        groupBox->setGeometry(QRect(20, 10, 361, 131));
        btn_ok = new QPushButton(d);
        btn_ok->setObjectName("btn_ok");
        btn_ok->setGeometry(QRect(100, 150, 75, 31));
        btn_cancel = new QPushButton(d);
        btn_cancel->setObjectName("btn_cancel");
        btn_cancel->setGeometry(QRect(210, 150, 75, 31));
        retranslateUi(d);
        QMetaObject::connectSlotsByName(d);
    }

    void retranslateUi(QDialog *d)
    {
        auto tr = [](const char *s) { return QCoreApplication::translate("ui_ip_create_form_t", s); };
        d->setWindowTitle(tr("Create VISA TCP/IP Resource"));
        groupBox->setTitle(tr("Entry IP Address"));
        btn_ok->setText(tr("OK"));
        btn_cancel->setText(tr("Cancel"));
    }
};

namespace {

// The number of the next element name to try. Shared by every dialog of the process; it
// only grows, so a name freed by a deletion is used again only after a restart.
int g_ip_name_counter = 1;

} // namespace

ui_ip_create_form_t::ui_ip_create_form_t(QWidget *parent)
    : QDialog(parent), m_ip_widget(nullptr), m_form(std::make_unique<Ui_ui_ip_create_form_t>())
{
    ui_register_meta_types();
    m_form->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Adds the Dialog flag and strips the minimize, maximize and context-help buttons.
    setWindowFlags((windowFlags() | Qt::Dialog) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setFixedSize(size());
    setWindowModality(Qt::ApplicationModal);
    setObjectName("normal_widget");
    m_form->groupBox->setObjectName("normal_gpbx");
    m_form->btn_ok->setObjectName("normal_button");
    m_form->btn_cancel->setObjectName("normal_button");

    // The address widget sits inside the group box, and a top-left aligned grid holds it there.
    m_ip_widget = new ui_ipline_widget_t(m_form->groupBox);
    auto *grid = new QGridLayout(m_form->groupBox);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setSpacing(0);
    grid->setContentsMargins(20, 20, 20, 0);
    grid->addWidget(m_ip_widget, 0, 0, 1, 1);
    // Typing goes into the address from the start, not to OK.
    m_ip_widget->fields().first()->setFocus();

    connect(m_form->btn_ok, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    connect(m_form->btn_cancel, SIGNAL(clicked()), this, SLOT(btn_slot_func()));
    ui_dialog_keys(this, m_form->btn_ok, m_form->btn_cancel);
    connect(this, SIGNAL(btn_info_signal(ui_ip_create_form_t *, int32)), this,
            SLOT(ip_create_form_btn_slot_func(ui_ip_create_form_t *, int32)));
}

ui_ip_create_form_t::~ui_ip_create_form_t() = default;

void ui_ip_create_form_t::btn_slot_func()
{
    QObject *from = sender();
    // OK's code is add_resource's result, so an address that is already stored reports 2, the same
    // as Cancel.
    if (from == m_form->btn_ok)
        emit btn_info_signal(this, add_resource(m_ip_widget->get_resource()));
    else if (from == m_form->btn_cancel)
        emit btn_info_signal(this, 2);
}

int32 ui_ip_create_form_t::add_resource(const QString &resource)
{
    // The address is checked before any name is picked, so an address stored under any name is
    // never added twice.
    if (m_xml.is_node_content_exit(g_config_file_path, resource))
        return 2;
    QString name = "IP" + QString::number(g_ip_name_counter);
    // Skips names already taken: with IP1 and IP2 present and the counter at 1, the loop lands on
    // IP3. The counter does not advance after a successful add; the next call finds IP3 taken and
    // moves on.
    while (m_xml.is_node_exit(g_config_file_path, name)) {
        ++g_ip_name_counter;
        name = "IP" + QString::number(g_ip_name_counter);
    }
    return m_xml.add_node(g_config_file_path, "manual_tcp_ip", name, resource) ? 0 : 1;
}

void ui_ip_create_form_t::ip_create_form_btn_slot_func(ui_ip_create_form_t *type, int32 btn)
{
    // Relays the internal signal to the owner under the outward name.
    emit ip_create_form_btn_signal(type, btn);
}
