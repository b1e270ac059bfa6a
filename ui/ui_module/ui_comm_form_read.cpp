// The communication dialog's read mode (the generator's wave list and the read-back) and
// import mode (an oscilloscope trace resampled to the chosen point count).
#include "ui_comm_form.h"

#include "cfg_if_wv.h"
#include "cfg_wv_data_ops.h"
#include "instr_scope.h"
#include "instr_wave_list.h"
#include "ui_comm_busy.h"
#include "ui_coustom_comb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <new>

namespace {

// Read pressed with nothing chosen in the wave list: nothing is sent and nothing shown.
constexpr ui_comm_ret_t k_nothing_to_read = -1;

// The two replies give a value to digits of their own: equal to a few float steps.
bool same_value(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b)); }

} // namespace

void ui_comm_form_t::update_wave_list()
{
    wave_map.clear();
    wave_list_combo->clear();
    if (mode != 1 || !connected)
        return;
    std::map<std::string, std::string> list;
    int32 r = 0;
    {
        const ui_comm_busy_t busy(this, ui_comm_busy_t::reading_list());
        r = instr_get_all_wave_list(session, static_cast<uint32>(instr_info.model_class), list);
    }
    if (r < 0) {
        if (r == -2)
            emit system_info_signal(0);
        else
            show_comm_ret_info(-21);
        return;
    }
    for (const auto &entry : list) {
        const QString key = QString::fromStdString(entry.first);
        const QString value = QString::fromStdString(entry.second);
        wave_map[value] = value.contains("user:") ? "USER," + key : key;
        wave_list_combo->addItem(value);
    }
}

ui_comm_ret_t ui_comm_form_t::read_wave()
{
    const QString text = wave_list_combo->currentText();
    if (text.isEmpty() || !wave_map.contains(text))
        return k_nothing_to_read;
    QString identifier = wave_map.value(text);
    QString name = text;
    const int model = instr_info.model_class;
    if (text.contains("user:")) {
        name = text.mid(5);
        if (model == 0 || model == 1)
            identifier = "\"user," + name + "\"";
    }
    wave_name = name;

    // A key the generator's answer lacks keeps the waveform's present value.
    double freq = *wave->get_freq();
    float amp = *wave->get_amp();
    float offset = *wave->get_offset();
    float phase = *wave->get_phase();
    int32 r = instr_read_wave_param(session, static_cast<uint32>(model), freq, amp, offset, phase);
    if (r < 0)
        return read_result(r, -22);
    instr_wave_head_t head;
    r = instr_read_wave(session, static_cast<uint32>(model), identifier.toUtf8().constData(), *wave->get_wv_data(),
                        &head);
    // The wave arrived: the disk, not the generator or the wave's length, refused it.
    if (r == INSTR_READ_NOT_WRITTEN)
        return k_no_room;
    if (r < 0)
        return read_result(r, -23);
    // The parameter query answers for the channel's current wave, whichever is read: a
    // wave whose own frequency or amplitude is other than the answer's is another, and
    // its offset and phase are known nowhere.
    const bool current = (!head.freq || same_value(*head.freq, freq)) && (!head.amp || same_value(*head.amp, amp));
    freq = head.freq.value_or(freq);
    amp = head.amp.value_or(amp);
    if (!current) {
        offset = 0.0f;
        phase = 0.0f;
    }
    // A document of the generator it came from, and of the channel it was read for, its
    // codes read at the scale the generator gave: all set at once, so that the samples are
    // judged at that model's bounds and at their own scale, never at the last read's.
    cfg_wv_inputs_t in;
    in.count = wave->get_wv_data()->samples.size();
    in.model = static_cast<instr_zqw_t>(model);
    if (channel >= LIB_CH1 && channel <= LIB_CH4)
        in.ch = static_cast<lib_ch_t>(channel);
    in.freq = freq;
    in.samples_scale = cfg_wv_scale_t{amp, offset};
    // Samples that could not be rewritten to a scale the model takes (a full disk): the
    // waveform keeps the parameters it had.
    if (wave->set_inputs(in) != 0)
        return k_no_room;
    wave->set_phase(phase);
    return current ? 0 : k_read_without_offset;
}

ui_comm_ret_t ui_comm_form_t::import_scope_wave()
{
    lib_wv_data_t<short int> record;
    record.samples.init();
    instr_scope_t scope;
    int32 r = scope.scope_read_waveform(session, channel, record, wave->get_instr_type(), wave->get_ch());
    if (r >= 0)
        r = resample_import_wave(record);
    std::remove(record.samples.get_path().c_str());
    return r >= 0 ? 0 : read_result(r, -20);
}

int32 ui_comm_form_t::resample_import_wave(lib_wv_data_t<short int> &record)
{
    lib_wv_data_t<short int> *target = wave->get_wv_data();
    target->clear();
    const uint32 n = record.samples.size();
    const uint32 targets[] = {std::min<uint32>(n, k_segment_points), 16384, 32768, 524288};
    const int index = points_combo->currentIndex();
    const uint32 t = index >= 0 && index < 4 ? targets[index] : 16384;
    // The target holds no samples yet: nothing is rewritten for these, the scale is kept
    // within the bound where the document takes the samples.
    cfg_wv_inputs_t in;
    in.amp = record.amp;
    in.offset = record.offset;
    in.freq = record.freq;
    if (wave->set_inputs(in) != 0)
        return -2;
    wave->set_amp_offset(record.amp, record.offset);

    int32 r = 0;
    // Out of memory anywhere in the resampling is a status, never the end of the program.
    try {
        if (t < n) {
            r = lib_math_decimate_data(record, *target, t);
        } else if (t > n) {
            r = lib_math_interpolate_data(record, *target, t);
        } else if (std::rename(record.samples.get_path().c_str(), target->samples.get_path().c_str()) == 0) {
            // The record is dropped after the import anyway: its file becomes the
            // waveform's instead of being copied sample by sample.
            r = 0;
        } else {
            try {
                r = target->assign(record) ? 0 : -2;
            } catch (const std::exception &e) {
                std::printf("cfg_if_bswv_sine_t::create_wv_data:%s\n", e.what());
                return -2;
            }
        }
    } catch (const std::bad_alloc &) {
        return -2;
    }
    // The trace's frequency at its new count: the play rate follows it, and a count alone
    // moves no bound (it cannot fail).
    wave->set_wv_len(target->samples.size());
    return r;
}
