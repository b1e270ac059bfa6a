#pragma once
// A document of the main window whose values (samples, count, frequency, scale, undo
// steps) are read where they are used: the send to a simulated generator over TCP, the
// generator model's length check, Save As .csv, the read-out's times, the points the
// creation dialogs offer and the parameters Wave Parameter opens with.
#include "document_send_fixture.h"

#include "cfg_if_digwv.h"
#include "cfg_instr_limit.h"
#include "instr_send_wv.h"
#include "lib_sample_conv.h"
#include "test_fsize_limit.h"
#include "ui_paste_option.h"
#include "ui_filter_form_form.h"
#include "ui_view_setting.h"
#include "ui_wv_undo_stack.h"
#include "ui_wvmath_form_form.h"
#include "ui_wv_property_form.h"
#include "find_child.h"

#include <QFile>

#include <cmath>
#include <cstring>

namespace {

// A sine of period 1,000 samples, `share` of full scale.
inline std::vector<short int> sine_codes(uint32 n, double share)
{
    std::vector<short int> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = static_cast<short int>(std::lround(32767.0 * share * std::sin(2.0 * M_PI * i / 1000.0)));
    return v;
}

// The volts of a document's samples, in double: a float holds 0.1 mV on 3 V to several
// codes only.
inline std::vector<double> exact_volts(ui_waveform_t *doc)
{
    const lib_wv_data_t<short int> *data = doc->get_wave_data();
    std::vector<double> v;
    for (short int s : doc_samples(doc))
        v.push_back(double(data->offset) + s * double(data->amp) / 65534.0);
    return v;
}

inline std::string file_bytes(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
}

inline std::vector<double> concat_volts(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> v = a;
    v.insert(v.end(), b.begin(), b.end());
    return v;
}

class DocumentValues : public DocumentSend
{
protected:
    using DocumentSend::DocumentSend;

    // A document of `points` samples at 1 kHz holding the sine at `share` of the scale
    // (amplitude, offset), the object's scale and levels with it.
    void start(uint32 points, float amp = 2.0f, float offset = 0.0f, double share = 1.0)
    {
        new_document(points, 1000.0f);
        set_doc_samples(doc, sine_codes(points, share));
        doc->wave_object->set_amp(amp);
        doc->wave_object->set_offset(offset);
        doc->wave_object->set_amp_offset(amp, offset);
        ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
    }
    // The sample rate the document's object says its samples are played at.
    double rate() const { return *doc->wave_object->get_freq() * *doc->wave_object->get_wv_len(); }
    std::vector<double> volts() const
    {
        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        std::vector<double> v;
        for (short int s : doc_samples(doc))
            v.push_back(sample_to_volt(s, data->amp, data->offset));
        return v;
    }
    // The volts of the zone a..b, selected as a user drags it.
    std::vector<double> zone_volts(uint32 a, uint32 b)
    {
        const std::vector<double> all = volts();
        return std::vector<double>(all.begin() + a, all.begin() + b + 1);
    }
    // The Time fields of the zone 10..19 as the read-out shows them, in seconds.
    std::vector<double> times_of_a_zone()
    {
        drag_zone(10, 19);
        std::vector<double> out;
        for (const QString &t : time_fields()) {
            static const std::pair<const char *, double> units[] = {{"ns", 1e-9}, {"us", 1e-6}, {"ms", 1e-3}, {"s", 1}};
            double scale = 1;
            QString number = t;
            for (const auto &u : units)
                if (t.endsWith(u.first)) {
                    scale = u.second;
                    number.chop(int(std::strlen(u.first)));
                    break;
                }
            out.push_back(number.toDouble() * scale);
        }
        return out;
    }
    // The values of a saved .csv, in volts.
    static std::vector<double> csv_values(const QString &name)
    {
        QFile f(QDir::currentPath() + "/" + name);
        std::vector<double> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        bool data = false;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (data && !line.isEmpty())
                out.push_back(line.section(',', 1, 1).toDouble());
            data = data || line.startsWith("xpos");
        }
        return out;
    }
    // The points each creation dialog offers for the current document, in the order
    // Standard Waveform, Equation Editor, Digital Wave, and Wave Parameter where the
    // document is of a standard waveform or a pattern.
    std::vector<uint32> offered_points()
    {
        std::vector<uint32> out;
        const auto take = [&](ui_frame_t *points, QWidget *form) {
            out.push_back(uint32(points->get_value()));
            form->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        click(window->commands.btn_bswv[0]);
        if (auto *f = dialog<ui_stdwvform_t>())
            take(f->get_frame(ui_stdwvform_t::F_POINTS), f);
        click(window->commands.btn_equation);
        if (auto *f = dialog<ui_equation_form_t>())
            take(f->get_samples_frame(), f);
        click(window->commands.btn_digital);
        if (auto *f = dialog<ui_digtal_wave_form_t>())
            take(f->get_wave_length_frame(), f);
        const lib_wv_type_t type = doc->wave_object->get_wv_type();
        if (type > LIB_WV_DIGITAL)
            return out;
        click(window->controls.btn_parameter);
        if (type == LIB_WV_DIGITAL) {
            if (auto *f = dialog<ui_digtal_wave_form_t>())
                take(f->get_wave_length_frame(), f);
        } else if (auto *f = dialog<ui_stdwvform_t>()) {
            take(f->get_frame(ui_stdwvform_t::F_POINTS), f);
        }
        return out;
    }

    // Every use of the document's count and frequency: the object's count is the samples',
    // the send carries every sample under a header that says so, at the sample rate
    // `expected_rate`; the model of class 6 takes the count only where it is one of its
    // two; Save As writes the count and frequency; the dialogs offer the count.
    void check_uses(double expected_rate)
    {
        const uint32 n = doc->get_wv_len();
        EXPECT_EQ(*doc->wave_object->get_wv_len(), n) << "the object's count";
        EXPECT_NEAR(rate(), expected_rate, expected_rate * 1e-9) << "the sample rate";
        if (const auto *pattern = dynamic_cast<const cfg_if_digwv_t *>(doc->wave_object)) {
            EXPECT_NEAR(pattern->get_bit_rate(), expected_rate, expected_rate * 1e-9) << "the bit rate";
        }

        const sim_wave_t *sent = send(false, class0);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(headers.size(), 1u);
        EXPECT_EQ(sent->fields.at("LENGTH"), std::to_string(2ull * n)) << "bytes";
        EXPECT_EQ(sent->data_bytes, 2ull * n);
        EXPECT_EQ(sent->data, file_bytes(doc->get_wave_data()->samples.get_path())) << "every sample arrives";
        EXPECT_NEAR(std::stod(sent->fields.at("FRQ")) * n, expected_rate, expected_rate * 1e-6);

        const QStringList two_counts = send_prompts(false, class6);
        if (n == 16384 || n == 524288) {
            EXPECT_EQ(two_counts, QStringList{"Send waveform to AWG successfully."});
        } else {
            ASSERT_EQ(two_counts.size(), 1);
            EXPECT_TRUE(two_counts[0].contains(QString("waveform's %1 points").arg(n))) << two_counts[0].toStdString();
        }

        std::map<std::string, std::string> saved = saved_parameters("values.csv");
        EXPECT_EQ(saved["data length"], std::to_string(n));
        EXPECT_NEAR(std::stod(saved["frequency"]) * n, expected_rate, expected_rate * 1e-6);
        EXPECT_EQ(csv_values("values.csv").size(), n) << "rows";

        const std::vector<uint32> offered = offered_points();
        EXPECT_EQ(offered, std::vector<uint32>(std::max<size_t>(offered.size(), 3), n)) << "the dialogs' points";
    }
};


// A document as every use sees it: the volts of its samples, the parameters a send to a
// generator carries, what Save As writes, the parameters Wave Parameter opens with and
// where the undo stack stands.
struct doc_state_t
{
    std::vector<double> volts;
    std::map<std::string, std::string> sent;
    std::map<std::string, std::string> saved;
    std::vector<double> saved_values;
    std::vector<double> reopened;
    int index = -1;
    bool operator==(const doc_state_t &o) const
    {
        return volts == o.volts && sent == o.sent && saved == o.saved && saved_values == o.saved_values &&
               reopened == o.reopened && index == o.index;
    }
};

inline std::ostream &operator<<(std::ostream &out, const doc_state_t &d)
{
    out << d.volts.size() << " samples, step " << d.index << "; sent";
    for (const auto &f : d.sent)
        out << " " << f.first << "=" << f.second;
    out << "; saved";
    for (const auto &f : d.saved)
        out << " " << f.first << "=" << f.second;
    out << "; reopened";
    for (double v : d.reopened)
        out << " " << v;
    return out;
}

struct step_case_t
{
    const char *name;
    std::function<void()> start;   // the document and an earlier step
    std::function<void()> edit;
    bool pattern;
    std::function<void(const doc_state_t &)> edited; // what the edit changed
};

class DocumentSteps : public DocumentValues
{
protected:
    using DocumentValues::DocumentValues;

    doc_state_t state(bool pattern)
    {
        doc_state_t d;
        d.volts = volts();
        if (const sim_wave_t *sent = send(pattern, pattern ? class1 : class0))
            for (const char *k : {"AMP", "OFST", "FRQ", "PHSE", "BRATE"})
                if (sent->fields.count(k))
                    d.sent[k] = sent->fields.at(k);
        d.saved = saved_parameters("steps.csv");
        d.saved_values = csv_values("steps.csv");
        d.index = doc->get_undo_stack()->index();
        // The parameters Wave Parameter opens with, read and the dialog cancelled.
        click(window->controls.btn_parameter);
        if (pattern) {
            if (auto *f = dialog<ui_digtal_wave_form_t>()) {
                d.reopened = {f->get_wave_length_frame()->get_value(), f->get_bit_rate_frame()->get_value()};
                click(f->get_form()->btn_cancel);
            }
        } else if (doc->wave_object->get_wv_type() <= LIB_WV_DIGITAL) {
            if (auto *f = dialog<ui_stdwvform_t>()) {
                for (auto id : {ui_stdwvform_t::F_POINTS, ui_stdwvform_t::F_FREQ, ui_stdwvform_t::F_PHASE,
                                ui_stdwvform_t::F_AMP, ui_stdwvform_t::F_OFFSET})
                    d.reopened.push_back(f->get_frame(id)->get_value());
                click(f->get_form()->btn_cancel);
            }
        }
        return d;
    }
    // Wave Parameter with the frames given typed in, then OK.
    void wave_parameter(std::initializer_list<std::pair<ui_stdwvform_t::frame_id_t, const char *>> frames)
    {
        click(window->controls.btn_parameter);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        for (const auto &e : frames)
            create_test::type_base(f->get_frame(e.first), e.second);
        click(f->get_form()->btn_ok);
    }
    // A sine of 1,000 points from the Standard Waveform dialog, then Wave Parameter with
    // 2,000 points: the earlier step.
    void sine_and_a_step()
    {
        new_document(1000, 1000.0f);
        standard([this] { click(window->commands.btn_bswv[0]); }, 1000);
        wave_parameter({{ui_stdwvform_t::F_POINTS, "2000"}});
        ASSERT_EQ(doc->get_wv_len(), 2000u);
    }
    // Waveform Math with a value: `op` (the radio button) and the value, then OK.
    void math_by_value(QRadioButton *(*op)(ui_wvmath_form_t *), const char *value)
    {
        click(window->controls.btn_math);
        QPointer<ui_wvmath_form_t> f = dialog<ui_wvmath_form_t>();
        ASSERT_TRUE(f);
        f->get_value_radio()->click();
        op(f)->click();
        // Enter commits the value and presses OK, the dialog's default button.
        create_test::type_base(f->get_value_frame(), value);
        if (f && f->isVisible())
            click(f->get_form()->btn_ok);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(f);
    }
    static double field(const doc_state_t &d, const char *key) { return std::stod(d.sent.at(key)); }
};

} // namespace
