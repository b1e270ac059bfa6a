#pragma once
// The lives of a child program's instances, for tests of the single running instance: an
// instance started by the one before it as that one closed is no child of the test, so
// each notes its life in the file named by ONDRIX_TEST_INSTANCES (when set): "<pid> up
// <working folder> <argument>" once it is the instance and "<pid> down" as it goes, before
// it lets its lock go, the fields apart by tabs. Lines are appended whole, so those of
// several processes never mix.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

constexpr const char *k_test_instances_env = "ONDRIX_TEST_INSTANCES";

inline void test_note_instance(const QString &what)
{
    const QByteArray path = qgetenv(k_test_instances_env);
    if (path.isEmpty())
        return;
    const QByteArray line = QByteArray::number(::getpid()) + "\t" + what.toUtf8() + "\n";
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    (void)!::write(fd, line.constData(), static_cast<size_t>(line.size()));
    ::close(fd);
}

// In the child: notes "up" when made, "down" when it goes. Made after the application
// object, it goes before the application lets the lock go.
class test_instance_life_note_t
{
public:
    explicit test_instance_life_note_t(const QString &argument)
    {
        test_note_instance("up\t" + QDir::currentPath() + "\t" + argument);
    }
    ~test_instance_life_note_t() { test_note_instance("down"); }
    test_instance_life_note_t(const test_instance_life_note_t &) = delete;
    test_instance_life_note_t &operator=(const test_instance_life_note_t &) = delete;
};

// In the test: the instances that ran, in the order they came up.
struct test_instance_life_t
{
    QString pid;
    QString folder;
    QString argument;
    bool down = false;
};

struct test_instance_lives_t
{
    std::vector<test_instance_life_t> lives;
    // No instance came up while another was still up.
    bool one_at_a_time = true;
};

inline test_instance_lives_t test_read_instance_lives(const QString &path)
{
    test_instance_lives_t result;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return result;
    int up = 0;
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QString pid = line.section('\t', 0, 0);
        const QString what = line.section('\t', 1, 1);
        if (what == "up") {
            if (up > 0)
                result.one_at_a_time = false;
            ++up;
            result.lives.push_back({pid, line.section('\t', 2, 2), line.section('\t', 3), false});
        } else if (what == "down") {
            for (auto &life : result.lives)
                if (life.pid == pid && !life.down) {
                    life.down = true;
                    --up;
                }
        }
    }
    return result;
}

// The arguments of the instances, in the order they came up, for a readable check.
inline QStringList test_instance_arguments(const test_instance_lives_t &lives)
{
    QStringList arguments;
    for (const auto &life : lives.lives)
        arguments << life.argument;
    return arguments;
}
