// How long the instrument tree and the channel hold the GUI thread when network
// instruments answer, stay silent or are absent, with the real pauses: adding one
// address of each kind, a full refresh and a deletion with four network items, the
// tree's construction at start-up with and without a silent address, and a "*IDN?"
// read from an instrument whose reply dribbles in. The instruments are the simulator
// program on loopback with real time-outs; an absent host is a listener whose queue is
// full, so the connection attempts go unanswered as they do to a switched-off host.
// Prints one line per case: its name and the wall time in milliseconds.
#include "drv_device_comm.h"
#include "lib_app_paths.h"
#include "lib_xml.h"
#include "ui_comm_tree_form.h"

#include "bench_peer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string k_answering = "TCPIP0::127.0.0.2::INSTR";
const std::string k_silent = "TCPIP0::127.0.0.3::INSTR";
const std::string k_scope = "TCPIP0::127.0.0.4::INSTR";
const std::string k_dribbling = "TCPIP0::127.0.0.5::INSTR";
const std::string k_absent = "TCPIP0::127.0.0.9::INSTR";

double ms_of(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A host that never answers a connection attempt: a listener on the portmapper's port
// that accepts nothing, with its one queue place taken.
class absent_host_t
{
public:
    absent_host_t(const char *address, int port)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(std::uint16_t(port));
        ::inet_pton(AF_INET, address, &addr.sin_addr);
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listen, 0) != 0)
            std::fprintf(stderr, "cannot hold %s:%d\n", address, port);
        for (int i = 0; i < 3; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
            m_fill.push_back(fd);
        }
        ::usleep(100000);
    }
    ~absent_host_t()
    {
        for (int fd : m_fill)
            ::close(fd);
        ::close(m_listen);
    }

private:
    int m_listen = -1;
    std::vector<int> m_fill;
};

void configure(const std::vector<std::string> &resources)
{
    lib_xml_t xml;
    QFile::remove(g_config_file_path);
    xml.create_file_template(g_config_file_path);
    int n = 1;
    for (const std::string &r : resources)
        xml.add_node(g_config_file_path, "manual_tcp_ip", "IP" + QString::number(n++), QString::fromStdString(r));
}

void report(const char *name, double ms) { std::printf("%s %.0f\n", name, ms); }

void add_one(const char *name, const std::string &resource)
{
    configure({});
    ui_comm_tree_form_t tree;
    lib_xml_t().add_node(g_config_file_path, "manual_tcp_ip", "IP1", QString::fromStdString(resource));
    report(name, ms_of([&] { tree.ip_create_form_btn_slot_func(nullptr, 0); }));
}

QAction *action_named(QObject &owner, const QString &text)
{
    for (QAction *a : owner.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_config_dir = QDir::currentPath();
    g_config_file_path = g_config_dir + "/ondrix_config.xml";

    bench_peer_t sim({ONDRIX_INSTRUMENT_SIM_PROGRAM, "--instrument", "127.0.0.2=generator:2", "--instrument",
                      "127.0.0.3=silent", "--instrument", "127.0.0.4=scope:4", "--instrument",
                      "127.0.0.5=generator:2", "--fault", "127.0.0.5:dribble=*IDN?"});
    if (sim.port <= 0) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    ::setenv("ONDRIX_VXI11_PORTMAPPER_PORT", std::to_string(sim.port).c_str(), 1);
    absent_host_t absent("127.0.0.9", sim.port);

    add_one("add_answering", k_answering);
    add_one("add_silent", k_silent);
    add_one("add_absent", k_absent);

    configure({k_answering, k_scope, k_silent, k_absent});
    {
        ui_comm_tree_form_t tree;
        report("refresh_four", ms_of([&] { tree.refresh_commtree(0); }));
        QList<QTreeWidgetItem *> found =
            tree.tree()->findItems(QString::fromStdString(k_absent), Qt::MatchExactly | Qt::MatchRecursive);
        QAction *del = action_named(tree, "Delete Resource");
        if (found.isEmpty() || !del) {
            std::fprintf(stderr, "no item or action to delete with\n");
            return 1;
        }
        tree.commtree_item_pressed_slot_func(found[0], 0);
        report("delete_of_four", ms_of([&] { del->trigger(); }));
    }

    configure({k_answering, k_scope});
    report("start_without_silent", ms_of([] { ui_comm_tree_form_t tree; }));
    configure({k_answering, k_scope, k_silent});
    report("start_with_silent", ms_of([] { ui_comm_tree_form_t tree; }));

    drv_device_comm_t *comm = drv_device_comm_t::get_instance();
    ViSession s = 0;
    if (comm->open_instr(k_dribbling, s) < 0) {
        std::fprintf(stderr, "cannot open the dribbling instrument\n");
        return 1;
    }
    comm->write_cmd(s, "*IDN?", 5);
    char reply[256];
    report("dribbling_idn_read", ms_of([&] { comm->read_data(s, reply, sizeof reply); }));
    comm->close_instr(s);
    return 0;
}
