#pragma once
// A text waveform file as another program writes one.
#include <QFile>
#include <QString>

#include <cmath>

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

// A .csv another program saved at 15 V and 30 MHz, where the default model's rails are
// narrower than that full scale: `count` rows of a ±4 V sine, a period every 1024 rows,
// in the printf format. The values.
inline std::vector<double> write_wide_csv(const QString &path, unsigned count, const char *format = "%.9g")
{
    std::vector<double> values(count);
    for (unsigned i = 0; i < count; ++i)
        values[i] = 4.0 * std::sin(2.0 * M_PI * i / 1024.0);
    write_rows(path,
               "data length," + std::to_string(count) +
                   "\r\nfrequency,30000000\r\namp,15\r\noffset,0\r\nphase,0\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
               values, format);
    return values;
}
