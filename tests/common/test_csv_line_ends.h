#pragma once
// A .csv of the same parameter lines and rows, each way its lines may end: every line in CR
// LF (as the program writes), every line in a bare LF (as scripts write), and, for each of
// the frequency, amp, offset and phase lines, that line last, after the rows in bare LF,
// without a line end of its own (where it also ends the data).
#include <string>
#include <vector>

struct test_csv_text_t
{
    std::string name;
    std::string text;
    // The key's line after the rows: the data stops before it.
    bool line_after_rows = false;
};

inline std::vector<test_csv_text_t> test_csv_line_ends(const std::vector<std::string> &lines,
                                                       const std::vector<std::string> &rows)
{
    const auto joined = [](const std::vector<std::string> &of, const std::string &end) {
        std::string text;
        for (const std::string &line : of)
            text += line + end;
        return text;
    };
    std::vector<test_csv_text_t> out = {{"crlf.csv", joined(lines, "\r\n") + joined(rows, "\r\n")},
                                        {"lf.csv", joined(lines, "\n") + joined(rows, "\n")}};
    for (const std::string key : {"frequency", "amp", "offset", "phase"}) {
        std::vector<std::string> others;
        std::string tail;
        for (const std::string &line : lines) {
            if (line.compare(0, key.size() + 1, key + ",") == 0)
                tail = line;
            else
                others.push_back(line);
        }
        out.push_back({key + "_last.csv", joined(others, "\n") + joined(rows, "\n") + tail, true});
    }
    return out;
}
