#pragma once
// The main window with simulated generators reached over TCP (the simulator program on
// 127.0.0.x): the current document sent to one as a user sends it, and saved as a .csv,
// so a test reads the headers the generator got, the samples it stored and the
// parameters the file keeps.
#include "document_keys_fixture.h"

#include "sim_process.h"
#include "tcp_backend.h"
#include "ui_comm_form.h"
#include "ui_comm_form_form.h"
#include "ui_coustom_btn.h"
#include "ui_coustom_rdbtn.h"
#include "ui_app_paths.h"
#include "ui_dialog_provider.h"

#include <QFile>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

class DocumentSend : public DocumentKeys
{
protected:
    // The generators by model class: 1 (the pattern channel), 0 (longer waveforms in
    // segments), 2 (at most 20,971,520 points) and 6 (16,384 or 524,288 points only).
    enum generator_t { class1 = 0, class0 = 1, class2 = 2, class6 = 3 };

    DocumentSend() : DocumentSend({{"", "generator:1"}, {"", "generator:0"}, {"", "generator:2"}, {"", "generator:6"}})
    {
    }
    // Other generators, up to the six the Send dialog lists: generator_t(i) is the i-th.
    explicit DocumentSend(const sim_process_t::instruments_t &generators)
        : sim(generators), generator_count(generators.size())
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(sim.started()) << sim.output();
        DocumentKeys::SetUp();
        for (std::size_t i = 0; i < generator_count; ++i)
            ASSERT_TRUE(lib_xml_t().add_node(g_config_file_path, "manual_tcp_ip", QString("IP%1").arg(i + 1),
                                             QString::fromStdString(sim.resource(std::size_t(i)))));
        tcp = std::make_unique<tcp_backend_scope_t>();
        // The tree's first scan, at construction, finds the generators.
        window.reset();
        build();
    }
    void TearDown() override
    {
        DocumentKeys::TearDown();
        tcp.reset();
    }

    // A new document of `points` samples at `freq`, current.
    // Sends the current document from the Send dialog to a generator, on DIGITAL or the
    // channel (CH1 unless told): the prompts it gave.
    QStringList send_prompts(bool digital, generator_t to = class1, int channel = 0)
    {
        window->open_send_comm_form(0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui_comm_form_t *f = open_dialog<ui_comm_form_t>(window.get());
        if (!f)
            return {"<no dialog>"};
        QTableWidget *table = f->form()->instrument_table;
        const QList<QTableWidgetItem *> rows =
            table->findItems(QString::fromStdString(sim.resource(std::size_t(to))), Qt::MatchExactly);
        if (rows.size() != 1)
            return {"<generator not listed>"};
        const QPoint at = table->visualItemRect(rows[0]).center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseClick(f->form()->btn_connect, Qt::LeftButton);
        QTest::mouseClick(digital ? static_cast<QAbstractButton *>(f->digital_rdbtn) : f->ch_rdbtns[channel],
                          Qt::LeftButton);
        journal_seen = sim.journal().size();
        prompt_script_t prompts;
        QTest::mouseClick(f->send_btn, Qt::LeftButton);
        QTest::mouseClick(f->cancel_btn, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return prompts.texts;
    }

    // The same, for a send that must succeed: what the generator received, null when the
    // send did not end in success.
    const sim_wave_t *send(bool digital, generator_t to = class1)
    {
        const QStringList texts = send_prompts(digital, to);
        if (texts != QStringList{"Send waveform to AWG successfully."}) {
            ADD_FAILURE() << texts.join("|").toStdString();
            return nullptr;
        }
        received = received_by(to);
        return &received;
    }

    // The download the generator got by the last send: the fields of its first message,
    // each message's header, the bytes that came and the samples it stored.
    sim_wave_t received_by(generator_t to)
    {
        sim_wave_t w;
        headers.clear();
        const std::vector<sim_journal_entry_t> all = sim.journal();
        for (std::size_t i = journal_seen; i < all.size(); ++i) {
            const sim_journal_entry_t &e = all[i];
            const std::size_t at = e.text.find("WVDT");
            if (e.kind != sim_journal_entry_t::WRITE || e.resource != sim.resource(std::size_t(to)) ||
                at == std::string::npos)
                continue;
            headers.push_back(e.text);
            w.data_bytes += e.size - e.text.size();
            if (w.segments++ > 0)
                continue;
            const std::string prefix = e.text.substr(0, at);
            if (prefix == "DIG:")
                w.channel = 8;
            else if (prefix.size() == 3 && prefix[0] == 'C')
                w.channel = prefix[1] - '1';
            std::stringstream fields(e.text.substr(e.text.find(' ', at) + 1));
            std::vector<std::string> tokens;
            for (std::string t; std::getline(fields, t, ',');)
                tokens.push_back(t);
            for (std::size_t k = 0; k < tokens.size(); ++k) {
                const std::string &t = tokens[k];
                const bool slot = t.size() > 1 && t[0] == 'M' && std::isdigit(static_cast<unsigned char>(t[1]));
                if (t == "BEGIN" || t == "END" || t == "WAVEDATA" || slot)
                    continue;
                if (k + 1 < tokens.size())
                    w.fields[t] = tokens[++k];
            }
        }
        w.name = w.fields.count("WVNM") ? w.fields.at("WVNM") : "";
        std::ifstream in(sim.stored_path(std::size_t(to), w.name), std::ios::binary);
        w.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return w;
    }

    // Communication > Read of the generator's wave of the name, as a user reads it: the
    // new document, null where none opened.
    ui_waveform_t *read_back(generator_t from, QStringList &prompt_texts, const char *name)
    {
        ui_waveform_t *before = window->current_wave();
        prompt_script_t prompts;
        window->open_comm_form(UI_COMM_READ, 0);
        ui_comm_form_t *f = open_dialog<ui_comm_form_t>(window.get());
        if (!f)
            return nullptr;
        QTableWidget *table = f->form()->instrument_table;
        const QList<QTableWidgetItem *> rows =
            table->findItems(QString::fromStdString(sim.resource(std::size_t(from))), Qt::MatchExactly);
        EXPECT_EQ(rows.size(), 1);
        if (rows.size() != 1)
            return nullptr;
        const QPoint at = table->visualItemRect(rows[0]).center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseClick(f->form()->btn_connect, Qt::LeftButton);
        // Classes 6 to 8 list their stored slots by name, the others their user waves.
        const QString entry = from == class6 ? QString(name) : QString("user:") + name;
        const int index = f->wave_list_combo->findText(entry);
        EXPECT_GE(index, 0) << entry.toStdString() << " listed";
        f->wave_list_combo->setCurrentIndex(index);
        QTest::mouseClick(f->read_btn, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompt_texts = prompts.texts;
        if (ui_comm_form_t *left = open_dialog<ui_comm_form_t>(window.get()))
            QTest::mouseClick(left->cancel_btn, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui_waveform_t *after = window->current_wave();
        return after != before ? after : nullptr;
    }

    // Save As .csv of the current document: its parameter lines, key to value.
    std::map<std::string, std::string> saved_parameters(const QString &name)
    {
        const QString path = QDir::currentPath() + "/" + name;
        ui_dialog_provider_t p;
        p.get_save_file_name = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
        p.get_open_file_name = p.get_save_file_name;
        ui_set_dialog_provider(p);
        std::map<std::string, std::string> out;
        if (!window->save_as_file())
            return out;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (QString line; !(line = QString::fromUtf8(f.readLine()).trimmed()).startsWith("xpos");) {
            const int comma = line.indexOf(',');
            if (comma > 0)
                out[line.left(comma).toStdString()] = line.mid(comma + 1).toStdString();
            if (f.atEnd())
                break;
        }
        return out;
    }

    sim_process_t sim;
    std::size_t generator_count;
    std::unique_ptr<tcp_backend_scope_t> tcp;
    std::size_t journal_seen = 0;
    sim_wave_t received;
    std::vector<std::string> headers; // of each message of the last download received
};

// The same, its dialogs' fields under the program's style sheet, as the program shows them:
// what fits a field depends on its font.
class StyledDocumentSend : public DocumentSend
{
protected:
    using DocumentSend::DocumentSend;
    void SetUp() override
    {
        ui_install_style_sheet();
        DocumentSend::SetUp();
    }
    void TearDown() override
    {
        DocumentSend::TearDown();
        qApp->setStyleSheet(QString());
    }
};

} // namespace
