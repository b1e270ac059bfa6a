// The values the waveform object keeps about its document's samples (count, frequency,
// scale) after every edit that changes the samples, checked where they are used: the send
// to a simulated generator over TCP, the generator model's length check, Save As .csv, the
// read-out's times and the points the creation dialogs offer.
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
std::vector<short int> sine_codes(uint32 n, double share)
{
    std::vector<short int> v(n);
    for (uint32 i = 0; i < n; ++i)
        v[i] = static_cast<short int>(std::lround(32767.0 * share * std::sin(2.0 * M_PI * i / 1000.0)));
    return v;
}

std::string file_bytes(const std::string &path)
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

#ifndef WAVEFORM_VALUES_LONG

struct length_case_t
{
    const char *name;
    std::function<void()> edit;
    uint32 points;   // after the edit
    double own_rate; // the rate a dialog set itself; 0 where the edit keeps the sample rate
};

// One table of the edits that change a document's length, each followed by every use of
// its count and frequency; at 16,384 points, 1 kHz: a sample rate of 16,384,000.
TEST_F(DocumentValues, EveryEditOfTheLengthReachesEveryUse)
{
    const auto paste_all = [this] {
        key(Qt::Key_A);
        key(Qt::Key_C);
        paste("Append to the waveform");
    };
    const auto cut_zone = [this] {
        drag_zone(0, 7999);
        key(Qt::Key_X);
    };
    const length_case_t cases[] = {
        {"paste", paste_all, 32768, 0},
        {"cut", cut_zone, 8384, 0},
        {"undo of a paste", [&] { paste_all(); undo(); }, 16384, 0},
        {"redo of a paste", [&] { paste_all(); undo(); redo(); }, 32768, 0},
        {"undo of a cut", [&] { cut_zone(); undo(); }, 16384, 0},
        {"redo of a cut", [&] { cut_zone(); undo(); redo(); }, 8384, 0},
        {"paste, cut and paste again", [&] { paste_all(); cut_zone(); paste("Append to the waveform"); },
         32768, 0},
        {"everything cut, then pasted into the empty document", [&] {
             key(Qt::Key_A);
             key(Qt::Key_X);
             ASSERT_EQ(doc->get_wv_len(), 0u);
             EXPECT_EQ(*doc->wave_object->get_wv_len(), 0u);
             paste("Append to the waveform");
         }, 16384, 0},
        {"an equation of 1,000 samples at 2 kHz", [&] {
             click(window->commands.btn_equation);
             ui_equation_form_t *f = dialog<ui_equation_form_t>();
             ASSERT_NE(f, nullptr);
             create_test::type_base(f->get_samples_frame(), "1000");
             create_test::type_base(f->get_freq_frame(), "2000");
             f->get_form()->ptedit_cmd->setPlainText("x");
             click(f->get_form()->btn_compile);
             click(f->get_form()->btn_ok);
         }, 1000, 2e6},
        {"a sine of 20,000 points from the Standard Waveform dialog",
         [&] { standard([this] { click(window->commands.btn_bswv[0]); }, 20000); }, 20000, 2e7},
        // The pattern is timed by the rate its dialog showed: the document's.
        {"a digital pattern of 4,096 points", [&] { digital(4096); }, 4096, 16384000.0},
        {"a digital pattern pasted onto itself", [&] {
             digital(16384);
             paste_all();
         }, 32768, 0},
    };
    prompt_script_t prompts;
    for (const length_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        start(16384);
        const double before = rate();
        ASSERT_DOUBLE_EQ(before, 16384000.0);
        const std::vector<double> times = times_of_a_zone();
        c.edit();
        ASSERT_EQ(doc, window->current_wave());
        ASSERT_EQ(doc->get_wv_len(), c.points);
        // A new pattern keeps the rate its dialog showed: the document's, at OK untouched.
        check_uses(c.own_rate > 0 ? c.own_rate : before);
        if (c.own_rate == 0) {
            // The read-out times a sample by the count less one: the same to 0.01 %.
            const std::vector<double> now = times_of_a_zone();
            ASSERT_EQ(now.size(), times.size());
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_NEAR(now[i], times[i], times[i] * 1e-4) << "the read-out's times of the samples that stayed";
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// An empty document has no zone: Select All there selects nothing, Copy and Cut leave the
// copy buffer, and no zone of an empty one outlives the next length change.
TEST_F(DocumentValues, AnEmptyDocumentHasNoZone)
{
    prompt_script_t prompts;
    start(16384);
    key(Qt::Key_A);
    key(Qt::Key_X);
    ASSERT_EQ(doc->get_wv_len(), 0u);
    const std::vector<short int> cut = copy_buffer();
    ASSERT_EQ(cut.size(), 16384u);
    for (Qt::Key k : {Qt::Key_A, Qt::Key_C, Qt::Key_X}) {
        key(k);
        EXPECT_FALSE(doc->cursor->is_selzone_visible());
        EXPECT_EQ(copy_buffer(), cut);
    }
    standard([this] { click(window->commands.btn_bswv[0]); }, 246);
    ASSERT_EQ(doc->get_wv_len(), 246u);
    EXPECT_FALSE(doc->cursor->is_selzone_visible()) << "no zone came back";
    const std::vector<short int> samples = doc_samples(doc);
    key(Qt::Key_C);
    key(Qt::Key_X);
    EXPECT_EQ(copy_buffer(), cut);
    EXPECT_EQ(doc_samples(doc), samples);
    // Select All on the 246 points selects all of them again.
    key(Qt::Key_A);
    EXPECT_EQ(points_fields(), QStringList({"1", "246", "245"}));
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

struct scale_case_t
{
    const char *name;
    std::function<void()> before_copy; // at the document's first scale
    bool cut;                          // the zone is cut, not copied
    std::function<void()> after_copy;  // what changes the scale between Copy and Paste
};

// Pasted samples keep their volts whatever the scale did between Copy and Paste; where
// they do not fit the document's scale, the scale widens to take them. The paste is one
// undo step, and the send and the saved file carry the volts too.
TEST_F(DocumentValues, PastedSamplesKeepTheirVolts)
{
    const auto math = [this] {
        click(window->controls.btn_math);
        ui_wvmath_form_t *f = dialog<ui_wvmath_form_t>();
        ASSERT_NE(f, nullptr);
        f->get_form()->rdbtn_mul->click();
        click(f->get_form()->btn_ok);
    };
    const auto filter = [this] {
        click(window->controls.btn_filter);
        ui_filter_form_t *f = dialog<ui_filter_form_t>();
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->get_form()->btn_design_filter, Qt::LeftButton);
        click(f->get_form()->btn_ok);
    };
    const auto auto_scale = [this] {
        ui_view_setting_t setting = doc->get_view_setting();
        setting.auto_scale = true;
        doc->apply_y_axis_setting(setting);
    };
    const auto nothing = [] {};
    const scale_case_t cases[] = {
        {"after Waveform Math", nothing, false, math},
        {"after Filter", nothing, false, filter},
        {"after Y auto-scale", nothing, false, auto_scale},
        {"after the undo of Waveform Math", math, false, [&] { undo(); }},
        {"after the undo of Filter", filter, false, [&] { undo(); }},
        {"after the undo of Y auto-scale", auto_scale, false, [&] { undo(); undo(); }},
        {"after the redo of Waveform Math", [&] { math(); undo(); }, false, [&] { redo(); }},
        {"after the redo of Filter", [&] { filter(); undo(); }, false, [&] { redo(); }},
        {"a zone cut after a Copy and Waveform Math", [&] {
             key(Qt::Key_A);
             key(Qt::Key_C);
             math();
         }, true, nothing},
        {"at another amplitude and offset, after Waveform Math", [&] { start(16384, 1.0f, 0.5f, 0.5); }, false, math},
    };
    prompt_script_t prompts;
    for (const scale_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Half the scale: Y auto-scale has something to stretch.
        start(16384, 2.0f, 0.0f, 0.5);
        c.before_copy();
        const std::vector<double> copied = zone_volts(1000, 2999);
        drag_zone(1000, 2999);
        key(c.cut ? Qt::Key_X : Qt::Key_C);
        c.after_copy();
        const std::vector<double> target = volts();
        const float target_amp = doc->get_wave_data()->amp, target_offset = doc->get_wave_data()->offset;
        const int steps = doc->get_undo_stack()->index();
        paste("Append to the waveform");

        const lib_wv_data_t<short int> *data = doc->get_wave_data();
        const std::vector<double> expected = concat_volts(target, copied);
        const std::vector<double> got = volts();
        ASSERT_EQ(got.size(), expected.size());
        // Each sample within a code of the scale it is now held at.
        const double code = std::max(data->amp, target_amp) / 65534.0 + 1e-6;
        double worst = 0;
        for (size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::fabs(got[i] - expected[i]));
        EXPECT_LE(worst, code) << "volts of the samples";
        EXPECT_EQ(*doc->wave_object->get_amp(), data->amp);
        EXPECT_EQ(*doc->wave_object->get_offset(), data->offset);

        const sim_wave_t *sent = send(false, class0);
        ASSERT_NE(sent, nullptr);
        EXPECT_NEAR(std::stod(sent->fields.at("AMP")), data->amp, 1e-5);
        EXPECT_NEAR(std::stod(sent->fields.at("OFST")), data->offset, 1e-5);
        EXPECT_EQ(sent->data, file_bytes(data->samples.get_path()));
        saved_parameters("scale.csv");
        const std::vector<double> saved = csv_values("scale.csv");
        ASSERT_EQ(saved.size(), expected.size());
        worst = 0;
        for (size_t i = 0; i < saved.size(); ++i)
            worst = std::max(worst, std::fabs(saved[i] - expected[i]));
        EXPECT_LE(worst, code + 1e-5) << "volts of the saved file";

        // One step takes the paste back, the scale with it.
        undo();
        EXPECT_EQ(doc->get_undo_stack()->index(), steps);
        EXPECT_EQ(volts(), target);
        EXPECT_EQ(doc->get_wave_data()->amp, target_amp);
        EXPECT_EQ(doc->get_wave_data()->offset, target_offset);
        EXPECT_EQ(*doc->wave_object->get_amp(), target_amp);
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

// New parameters for an edited standard waveform start from its real count and are one
// undo step: Undo brings the edited samples back with their count and frequency, and the
// steps before it stay.
TEST_F(DocumentValues, WaveParameterOnAnEditedWaveformIsOneUndoStep)
{
    prompt_script_t prompts;
    start(16384);
    standard([this] { click(window->commands.btn_bswv[0]); }, 16384);
    key(Qt::Key_A);
    key(Qt::Key_C);
    paste("Append to the waveform");
    const std::vector<short int> edited = doc_samples(doc);
    ASSERT_EQ(edited.size(), 32768u);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 500.0);

    click(window->controls.btn_parameter);
    ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get_frame(ui_stdwvform_t::F_POINTS)->get_value(), 32768.0);
    create_test::type_base(f->get_frame(ui_stdwvform_t::F_FREQ), "2000");
    click(f->get_form()->btn_ok);
    const std::vector<short int> regenerated = doc_samples(doc);
    ASSERT_EQ(regenerated.size(), 32768u);
    EXPECT_NE(regenerated, edited);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 2000.0);

    undo();
    EXPECT_EQ(doc_samples(doc), edited);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 500.0);
    check_uses(16384000.0);
    undo();
    EXPECT_EQ(doc->get_wv_len(), 16384u) << "the paste's step is still there";
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 1000.0);
    redo();
    redo();
    EXPECT_EQ(doc_samples(doc), regenerated);
    EXPECT_DOUBLE_EQ(*doc->wave_object->get_freq(), 2000.0);
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

struct refused_paste_case_t
{
    const char *name;
    float copy_amp;                    // the scale the zone is copied at: 4 V widens the 1 V document
    std::function<void()> before;      // after the copy, before Paste Options opens
    const char *choice;                // the paste mode chosen
    std::function<void()> in_dialog;   // while Paste Options is open
    const char *message;               // a part of what the user is told
    bool full_disk;
};

// A paste that writes no samples changes nothing: not the samples, not their count, not
// the scale the document's volts are read at, not the undo stack; and the user is told why.
TEST_F(DocumentValues, APasteThatWritesNothingChangesNothing)
{
    // The document made shorter than the pointer's last position over the plot (990), as
    // a 500-point sine of 1 V from the Standard Waveform dialog.
    const auto shorter = [this] {
        click(window->commands.btn_bswv[0]);
        ui_stdwvform_t *f = dialog<ui_stdwvform_t>();
        ASSERT_NE(f, nullptr);
        create_test::type_base(f->get_frame(ui_stdwvform_t::F_POINTS), "500");
        create_test::type_base(f->get_frame(ui_stdwvform_t::F_AMP), "1");
        click(f->get_form()->btn_ok);
        ASSERT_EQ(doc->get_wv_len(), 500u);
    };
    const auto nothing = [] {};
    const refused_paste_case_t cases[] = {
        {"a position beyond the end", 1.0f, shorter, "Paste to active cursor", nothing, "beyond the end", false},
        {"a position beyond the end, the copy needing a wider scale", 4.0f, shorter, "Paste to active cursor",
         nothing, "beyond the end", false},
        // Cursors left beyond the end by an undo to a shorter waveform, as the dialog is
        // answered.
        {"X cursors beyond the end", 4.0f, [&] {
             shorter();
             doc->switch_cursor(0);
         }, "Replace between X Cursors", [this] {
             doc->cursor->set_x1_pos(900);
             doc->cursor->set_x2_pos(990);
         }, "X cursors lie beyond the end", false},
        {"beyond the model's limits", 4.0f, [this] { doc->wave_object->set_instr_type(INSTR_ZQW1000); },
         "Append to the waveform", nothing, "exceeds the supported data points", false},
        {"an empty copy buffer", 4.0f, nothing, "Append to the waveform", [this] { doc->get_data()->clear(); },
         "copy buffer is empty", false},
        {"a full disk", 4.0f, nothing, "Append to the waveform", nothing, "", true},
        {"a full disk, at the document's own scale", 1.0f, nothing, "Append to the waveform", nothing, "", true},
    };
    for (const refused_paste_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A ±(copy_amp / 2) V sine: the zone 900..990 copied at that scale, then the
        // document at ±0.5 V, one step on its stack.
        start(1000, c.copy_amp);
        drag_zone(900, 990);
        key(Qt::Key_C);
        ASSERT_EQ(copy_buffer().size(), 91u);
        if (c.copy_amp != 1.0f) {
            doc->wave_object->set_amp(1.0f);
            doc->wave_object->set_amp_offset(1.0f, 0.0f);
        }
        doc->invert_waveform();
        c.before();
        ASSERT_GE(doc->get_undo_stack()->count(), 0);
        const std::vector<short int> samples = doc_samples(doc);
        const uint32 count = *doc->wave_object->get_wv_len();
        const float amp = doc->get_wave_data()->amp, offset = doc->get_wave_data()->offset;
        const float object_amp = *doc->wave_object->get_amp(), high = *doc->wave_object->get_high_level();
        const int steps = doc->get_undo_stack()->count(), index = doc->get_undo_stack()->index();
        ASSERT_EQ(amp, 1.0f);

        prompt_script_t prompts;
        {
            key(Qt::Key_V);
            QPointer<ui_paste_option_t> options = doc->findChild<ui_paste_option_t *>();
            ASSERT_TRUE(options);
            QApplication::setActiveWindow(options);
            QTest::mouseClick(radio(options, c.choice), Qt::LeftButton);
            c.in_dialog();
            QWidget *focus = QApplication::focusWidget();
            // Room for no more than the samples there are: every write of a new file fails.
            std::unique_ptr<test_fsize_limit_t> full;
            if (c.full_disk)
                full = std::make_unique<test_fsize_limit_t>(1024);
            QTest::keyClick(focus && options->isAncestorOf(focus) ? focus : options.data(), Qt::Key_Return);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(options) << "Enter pressed OK";
        }
        EXPECT_EQ(doc_samples(doc), samples) << "samples";
        EXPECT_EQ(doc->get_wv_len(), count);
        EXPECT_EQ(*doc->wave_object->get_wv_len(), count) << "count";
        EXPECT_EQ(doc->get_wave_data()->amp, amp) << "amplitude";
        EXPECT_EQ(doc->get_wave_data()->offset, offset) << "offset";
        EXPECT_EQ(*doc->wave_object->get_amp(), object_amp);
        EXPECT_EQ(*doc->wave_object->get_high_level(), high) << "levels";
        EXPECT_EQ(doc->get_undo_stack()->count(), steps) << "no step";
        EXPECT_EQ(doc->get_undo_stack()->index(), index);
        EXPECT_EQ(prompts.texts.size(), 1) << "one message: " << prompts.texts.join("|").toStdString();
        EXPECT_TRUE(!prompts.texts.isEmpty() && prompts.texts[0].contains(c.message));
        // What is sent carries the volts as they were.
        const sim_wave_t *sent = send(false, class0);
        ASSERT_NE(sent, nullptr);
        EXPECT_NEAR(std::stod(sent->fields.at("AMP")), 1.0, 1e-6);
    }
}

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

std::ostream &operator<<(std::ostream &out, const doc_state_t &d)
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
    static double field(const doc_state_t &d, const char *key) { return std::stod(d.sent.at(key)); }
};

// Every edit changes the samples and every value beside them as one step: Undo gives back
// exactly the state before, Redo exactly the state after, as the send, Save As and Wave
// Parameter see them. Each edit follows an earlier step, so an Undo that skipped the edit
// would show.
TEST_F(DocumentSteps, EveryValueAnUndoStepGivesBackIsWhatMakesTheStep)
{
    using F = ui_stdwvform_t;
    const auto wp = [this](F::frame_id_t id, const char *text) { return [=] { wave_parameter({{id, text}}); }; };
    const auto sine = [this] { sine_and_a_step(); };
    const step_case_t cases[] = {
        {"Wave Parameter, amplitude only", sine, wp(F::F_AMP, "4"), false,
         [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "AMP"), 4.0); }},
        {"Wave Parameter, offset only", sine, wp(F::F_OFFSET, "0.5"), false,
         [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "OFST"), 0.5); }},
        {"Wave Parameter, frequency only", sine, wp(F::F_FREQ, "2500"), false,
         [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "FRQ"), 2500.0); }},
        {"Wave Parameter, phase only", sine, wp(F::F_PHASE, "90"), false,
         [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "PHSE"), 90.0); }},
        {"Wave Parameter, points", sine, wp(F::F_POINTS, "3000"), false,
         [](const doc_state_t &d) { EXPECT_EQ(d.volts.size(), 3000u); }},
        {"Digital Wave, bit rate only", [this] {
             new_document(4096, 1000.0f);
             digital(4096);
             click(window->controls.btn_parameter);
             ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
             ASSERT_NE(f, nullptr);
             create_test::type_base(f->get_wave_length_frame(), "2048");
             click(f->get_form()->btn_ok);
         }, [this] {
             click(window->controls.btn_parameter);
             ui_digtal_wave_form_t *f = dialog<ui_digtal_wave_form_t>();
             ASSERT_NE(f, nullptr);
             create_test::type_in_unit(f->get_bit_rate_frame(), 16, "2");
             click(f->get_form()->btn_ok);
         }, true, [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "BRATE"), 2e6); }},
        {"Waveform Properties, frequency", sine, [this] {
             click(window->controls.btn_wv_property);
             QPointer<ui_wv_property_form_t> form = open_dialog<ui_wv_property_form_t>(window.get());
             ASSERT_TRUE(form);
             for (ui_dspinbx_frame_t *f : form->findChildren<ui_dspinbx_frame_t *>())
                 if (f->get_unit_type() == 1)
                     create_test::type_base(f, "500");
             // Enter in the field may have pressed OK already.
             if (form && form->isVisible())
                 click(button(form, "OK"));
         }, false, [](const doc_state_t &d) { EXPECT_DOUBLE_EQ(field(d, "FRQ"), 500.0); }},
        {"Y auto-scale", [this] {
             // A sine over a quarter of the scale above its middle, then an invert of a
             // zone: the earlier step.
             start(16384, 2.0f, 0.0f, 0.5);
             std::vector<short int> v = doc_samples(doc);
             for (short int &x : v)
                 x = static_cast<short int>(x / 2 + 8000);
             set_doc_samples(doc, v);
             ASSERT_EQ(doc->set_wave_data(*doc->get_wave_data()), 0);
             drag_zone(0, 99);
             doc->invert_waveform();
         }, [this] {
             ui_view_setting_t setting = doc->get_view_setting();
             setting.auto_scale = true;
             doc->apply_y_axis_setting(setting);
         }, false, [](const doc_state_t &d) {
             EXPECT_LT(field(d, "AMP"), 1.5) << "the scale is the samples' own span";
         }},
        {"Equation OK after a phased sine", [&] {
             sine_and_a_step();
             wave_parameter({{F::F_PHASE, "90"}});
         }, [this] { equation(1000, "sin(2*pi*x)"); }, false,
         [](const doc_state_t &d) {
             EXPECT_DOUBLE_EQ(field(d, "PHSE"), 0.0);
             EXPECT_EQ(d.volts.size(), 1000u);
         }},
    };
    prompt_script_t prompts;
    for (const step_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.start();
        const doc_state_t before = state(c.pattern);
        c.edit();
        const doc_state_t after = state(c.pattern);
        EXPECT_EQ(after.index, before.index + 1) << "one step";
        EXPECT_FALSE(after == before) << after;
        c.edited(after);
        undo();
        EXPECT_EQ(state(c.pattern), before) << "Undo gives back the state before";
        redo();
        EXPECT_EQ(state(c.pattern), after) << "Redo gives back the state after";
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

struct no_step_case_t
{
    const char *name;
    std::function<void()> start;
    std::function<void()> edit;
    int steps; // the steps the edit pushes
};

// An edit that changes nothing pushes no step and leaves a saved document saved; one
// that is answered twice pushes one step, never one that takes the document back to an
// empty backup.
TEST_F(DocumentSteps, AnEditThatChangesNothingIsNoStep)
{
    const auto properties = [this](const char *freq, bool twice) {
        return [=] {
            click(window->controls.btn_wv_property);
            QPointer<ui_wv_property_form_t> form = open_dialog<ui_wv_property_form_t>(window.get());
            ASSERT_TRUE(form);
            if (freq)
                for (ui_dspinbx_frame_t *f : form->findChildren<ui_dspinbx_frame_t *>())
                    if (f->get_unit_type() == 1)
                        create_test::type_base(f, freq);
            if (form && form->isVisible())
                QTest::mouseClick(button(form, "OK"), Qt::LeftButton);
            // The form answers OK as long as it is there: a second press before it is gone.
            if (twice && form)
                QTest::mouseClick(button(form, "OK"), Qt::LeftButton);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
    };
    const auto auto_scale = [this] {
        ui_view_setting_t setting = doc->get_view_setting();
        setting.auto_scale = true;
        doc->apply_y_axis_setting(setting);
    };
    const auto sine = [this] { sine_and_a_step(); };
    const no_step_case_t cases[] = {
        {"Waveform Properties, OK untouched", sine, properties(nullptr, false), 0},
        {"Waveform Properties at an odd frequency, OK untouched", [this] {
             sine_and_a_step();
             doc->set_wave_freq(0.0276985931);
         }, properties(nullptr, false), 0},
        {"Waveform Properties, OK pressed twice", sine, properties("500", true), 1},
        {"Wave Parameter, OK untouched", sine, [this] { wave_parameter({}); }, 0},
        {"Y auto-scale of samples at their own span", [&] {
             start(16384, 2.0f, 0.0f, 0.5);
             auto_scale();
         }, auto_scale, 0},
    };
    prompt_script_t prompts;
    for (const no_step_case_t &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.start();
        doc->set_saved(true);
        const std::vector<short int> samples = doc_samples(doc);
        const double freq = *doc->wave_object->get_freq();
        const int index = doc->get_undo_stack()->index();
        c.edit();
        EXPECT_EQ(doc->get_undo_stack()->index(), index + c.steps);
        EXPECT_EQ(doc->get_undo_stack()->count(), index + c.steps);
        EXPECT_EQ(doc->is_saved(), c.steps == 0);
        if (c.steps == 0) {
            EXPECT_EQ(doc_samples(doc), samples);
            EXPECT_EQ(*doc->wave_object->get_freq(), freq);
        }
        // No step holds an empty state: each Undo gives back a whole waveform.
        for (int i = doc->get_undo_stack()->index(); i > 0; --i) {
            undo();
            EXPECT_GT(doc->get_wv_len(), 0u) << "after undo to " << i - 1;
        }
    }
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join("|").toStdString();
}

#else

// A document grown past one segment's 20,971,520 points goes to a generator of class 0 in
// two segments, every point of both; one of class 2 refuses it naming its limit, and
// takes it once a cut brings it back under.
TEST_F(DocumentValues, ADocumentGrownPastOneSegmentIsSentWhole)
{
    prompt_script_t prompts;
    const uint32 segment = INSTR_SEGMENT_POINTS;
    start(segment);
    // A document for the model of class 0, which takes longer waveforms: a paste may grow it.
    doc->wave_object->set_instr_type(INSTR_ZQW8000A);
    key(Qt::Key_A);
    key(Qt::Key_C);
    // The halves differ, so a segment sent twice or out of order shows.
    doc->invert_waveform();
    paste("Append to the waveform");
    const uint32 n = 2 * segment;
    ASSERT_EQ(doc->get_wv_len(), n);
    EXPECT_EQ(*doc->wave_object->get_wv_len(), n);
    const sim_wave_t *sent = send(false, class0);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(headers.size(), 2u) << "segments";
    EXPECT_EQ(sent->data_bytes, 2ull * n);
    EXPECT_TRUE(sent->data == file_bytes(doc->get_wave_data()->samples.get_path())) << "every point of both";
    EXPECT_NEAR(std::stod(sent->fields.at("FRQ")) * n, 1000.0 * segment, 1e-6 * 1000.0 * segment);
    const QStringList refused = send_prompts(false, class2);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains(QString::number(n)) && refused[0].contains(QString::number(segment)))
        << refused[0].toStdString();

    // The pointer's positions are floats: 30,000,000 is one of them.
    drag_zone(0, 30000000);
    key(Qt::Key_X);
    ASSERT_EQ(doc->get_wv_len(), n - 30000001);
    sent = send(false, class0);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(headers.size(), 1u) << "one message";
    EXPECT_TRUE(sent->data == file_bytes(doc->get_wave_data()->samples.get_path()));
    EXPECT_EQ(send_prompts(false, class2), QStringList{"Send waveform to AWG successfully."});
    EXPECT_EQ(prompts.texts, QStringList()) << prompts.texts.join("|").toStdString();
}

#endif

} // namespace
