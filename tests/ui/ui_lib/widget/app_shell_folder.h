#pragma once
// The working folder of one test of the application shell, and what such a test reads.
#include "ui_app_paths.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <vector>

inline QString read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Makes a fresh folder (0700, as a runtime folder must be) the working folder for one
// test, and puts back what the tests change for the whole process (the folders named in
// the environment, the application's names and paths): the tests of this executable
// share one process.
class own_folder_t
{
public:
    own_folder_t() : m_old(QDir::currentPath())
    {
        for (const char *name : k_env)
            m_env.push_back(qgetenv(name));
        static int count = 0;
        const QString dir = m_old + "/test_" + QString::number(++count);
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        QDir::setCurrent(dir);
    }
    ~own_folder_t()
    {
        QDir::setCurrent(m_old);
        for (std::size_t i = 0; i < m_env.size(); ++i) {
            if (m_env[i].isNull())
                qunsetenv(k_env[i]);
            else
                qputenv(k_env[i], m_env[i]);
        }
        QCoreApplication::setOrganizationName(m_organization);
        QCoreApplication::setApplicationName(m_application);
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            *k_paths[i] = m_paths[i];
    }

private:
    static constexpr const char *k_env[] = {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"};
    static inline QString *const k_paths[] = {&g_config_dir,       &g_local_dir,         &g_app_dir,      &g_data_dir,
                                              &g_config_file_path, &g_setting_file_path, &g_log_file_path};
    QString m_old;
    std::vector<QByteArray> m_env;
    QString m_organization = QCoreApplication::organizationName();
    QString m_application = QCoreApplication::applicationName();
    std::vector<QString> m_paths = paths_now();

    static std::vector<QString> paths_now()
    {
        std::vector<QString> v;
        for (QString *p : k_paths)
            v.push_back(*p);
        return v;
    }
};
