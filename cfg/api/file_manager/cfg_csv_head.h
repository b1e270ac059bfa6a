#pragma once
// The head of a .csv as the program writes one, described once: the writer writes it,
// and a reader knows the program's own layout by it, so the two cannot drift apart.
#include <string>

// The values of its parameter lines.
struct cfg_csv_head_t
{
    unsigned long long points = 0;
    double freq = 0.0;
    float amp = 0.0f;
    float offset = 0.0f;
    float phase = 0.0f;
};

// The line the data rows follow, in every text file the program writes.
constexpr char CFG_DATA_HEADER[] = "xpos,value";

// The head: the five parameter lines "data length," to "phase,", the count a bare whole
// number and the others in fixed notation with six decimals (more where six do not read
// back as the value), seven empty lines, then the data header; each line ends in CR LF.
std::string cfg_csv_head_text(const cfg_csv_head_t &values);

// Whether a text starts with a head laid out line for line as cfg_csv_head_text writes
// one for the values its parameter lines read as: line ends CR LF or LF, a leading byte
// order mark let pass.
bool cfg_csv_head_as_written(const std::string &text);
