#pragma once
#include "lib_types.h"
#include "lib_wv_data.h"
#include "plat_visa.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Listing and reading back the waveforms a connected generator holds. Each exchange is
// one command, a fixed pause and one read into a buffer of fixed size. Results: 0 (the
// read-back: the byte count received) on success, -1 a failed read, -2 a buffer that
// could not be allocated (nothing written then), INSTR_READ_NOT_WRITTEN samples received
// whole that could not be written (a full disk), -21/-22 session 0.
constexpr int32 INSTR_READ_NOT_WRITTEN = -3;

// Built-in waves (memory name to wave name) and, for model classes 0 to 5, user waves
// (name to "user:" and the name).
int32 instr_get_all_wave_list(ViSession session, uint32 model, std::map<std::string, std::string> &list);
int32 instr_get_wave_list(ViSession session, uint32 model, std::map<std::string, std::string> &list);
int32 instr_get_user_wave_list(ViSession session, uint32 model, std::map<std::string, std::string> &list);

// The current arbitrary wave's parameters; a key the reply lacks leaves its output as it
// was, a value without a leading number fails the query (-1) and changes nothing. The
// frequency is the reply's number as a double.
int32 instr_read_wave_param(ViSession session, uint32 model, double &freq, float &amp, float &offset, float &phase);

// What a read-back's header ("WVDT WVNM,<name>,LENGTH,<n>B,FREQ,<f>,AMPL,<a>,WAVEDATA,")
// says of the wave it carries: its own frequency and amplitude, where it gives them.
struct instr_wave_head_t
{
    std::optional<double> freq;
    std::optional<float> amp;
};

// The header's FREQ and AMPL, read as key and value pairs (a wave may be named like a
// key), each by the number it starts with. False when one of them is no positive, finite
// number (no number, 0, a negative): `head` is then left as it was.
bool instr_parse_wave_head(const std::string &text, instr_wave_head_t &head);

// Reads the named wave into the record's sample file, which is replaced only by a
// complete, usable reply: a header with a garbled FREQ or AMPL is none (-1), and samples
// that cannot be written (a full disk) are not taken (INSTR_READ_NOT_WRITTEN). Returns
// the bytes received; `head`, when given, gets the header's values (none without a header).
int32 instr_read_wave(ViSession session, uint32 model, const char *name, lib_wv_data_t<short int> &data,
                      instr_wave_head_t *head = nullptr);

std::vector<std::string> instr_wave_param_keys();
std::map<std::string, std::string> instr_read_wave_param_map(const std::vector<std::string> &keys,
                                                             ViSession session);

ViStatus instr_open(const std::string &resource, ViSession &session);
ViStatus instr_close(ViSession session);
int32 instr_write(ViSession session, const std::string &command);
