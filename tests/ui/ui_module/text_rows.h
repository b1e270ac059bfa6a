#pragma once
// A text waveform file as another program writes one.
#include <QFile>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Rows "i,value" of the values, with the given printf format, after "xpos,value", each
// line ending in line_end.
inline void write_rows(const QString &path, const std::string &head, const std::vector<double> &values,
                       const char *format, const char *line_end = "\r\n")
{
    std::string text = head + "xpos,value" + line_end;
    char value[64];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(value, sizeof value, format, values[i]);
        text += std::to_string(i + 1) + "," + value + line_end;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), qint64(text.size()));
}
