#pragma once
// The main window with one simulated generator of model class 1 in its instrument tree:
// the current document sent to it as a user sends it, and saved as a .csv, so a test reads
// the header the generator got and the parameters the file keeps.
#include "document_keys_fixture.h"

#include "sim_profile.h"
#include "ui_comm_form.h"
#include "ui_comm_form_form.h"
#include "ui_coustom_btn.h"
#include "ui_coustom_rdbtn.h"
#include "ui_dialog_provider.h"

#include <QFile>

#include <map>
#include <memory>
#include <string>

namespace {

class DocumentSend : public DocumentKeys
{
protected:
    void SetUp() override
    {
        DocumentKeys::SetUp();
        generator = std::make_shared<sim_engine_t>(sim_generator_profile(1));
        instruments.backend().add_usb(generator);
        // The tree's first scan, at construction, finds the generator.
        window.reset();
        build();
    }

    // A new document of `points` samples at `freq`, current.
    void new_document(uint32 points, float freq)
    {
        window->set_new_wave_param(points, freq);
        ASSERT_EQ(window->open_new_wave_window(""), 0);
        window->reset_new_wave_param();
        doc = window->current_wave();
    }

    // Sends the current document from the Send dialog, on DIGITAL or CH1; the waveform the
    // generator stored, null when the send did not end in success.
    const sim_wave_t *send(bool digital)
    {
        window->open_send_comm_form(0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui_comm_form_t *f = open_dialog<ui_comm_form_t>(window.get());
        if (!f)
            return nullptr;
        QTableWidget *table = f->form()->instrument_table;
        const QPoint at = table->visualItemRect(table->item(0, 0)).center();
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseClick(f->form()->btn_connect, Qt::LeftButton);
        QTest::mouseClick(digital ? static_cast<QAbstractButton *>(f->digital_rdbtn) : f->ch_rdbtns[0],
                          Qt::LeftButton);
        prompt_script_t prompts;
        QTest::mouseClick(f->send_btn, Qt::LeftButton);
        const QString title = window->get_cur_sub_window()->windowTitle();
        QTest::mouseClick(f->cancel_btn, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (prompts.texts != QStringList{"Send waveform to AWG successfully."}) {
            ADD_FAILURE() << prompts.texts.join("|").toStdString();
            return nullptr;
        }
        return generator->wave(title.mid(title.indexOf('-') + 1).toStdString());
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

    std::shared_ptr<sim_engine_t> generator;
};

} // namespace
