// Pattern operations of the digital-waveform editor: whole-pattern passes of the "Quick
// setting" group and the context menu's row operations.
#include "ui_digtal_wave_form.h"

#include "cfg_if_digwv.h"
#include "cfg_wv_sample_sink.h"
#include "ui_digtal_wave_form_form.h"
#include "ui_spinbx_frame.h"
#include "ui_tool_form_util.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableWidget>

#include <algorithm>
#include <set>

namespace {

constexpr uint32 k_chunk = 5 * 1048576; // samples per pass step: a 10,485,760-byte buffer

} // namespace

// Builds the context menu once. The "Copy to" submenu gets 17 actions in a fixed order: D0 to D15,
// then "All". ch_copy_menu_slot_func turns an action's position in m_copy_to_acts into the
// destination channel, so that order must not change.
void ui_digtal_wave_form_t::init_menu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName("mouse_r_menu");
    m_act_invert = m_menu->addAction(tr("Invert"));
    m_act_copy = m_menu->addAction(tr("Copy"));
    m_act_paste = m_menu->addAction(tr("Paste"));
    m_act_insert = m_menu->addAction(tr("Insert"));
    m_act_delete = m_menu->addAction(tr("Delete"));
    m_menu->addSeparator();
    m_copy_to_menu = new QMenu(tr("Copy to"), m_menu);
    m_copy_to_menu->setObjectName("mouse_r_menu");
    m_menu->addMenu(m_copy_to_menu);
    // The position of each push_back is the channel number. Inserting another action here would
    // shift every destination that follows it.
    for (int i = 0; i < 16; ++i)
        m_copy_to_acts.push_back(m_copy_to_menu->addAction(tr("D%1").arg(i)));
    m_copy_to_acts.push_back(m_copy_to_menu->addAction(tr("All")));
    // All five row actions share one slot, which tells them apart by comparing sender() with the
    // stored action pointers.
    for (QAction *a : {m_act_invert, m_act_copy, m_act_paste, m_act_insert, m_act_delete})
        connect(a, SIGNAL(triggered()), this, SLOT(nor_menu_slot_func()));
    for (QAction *a : m_copy_to_acts)
        connect(a, SIGNAL(triggered()), this, SLOT(ch_copy_menu_slot_func()));
}

// Runs before each popup, so the menu matches the current view and selection. Copy needs exactly
// one selected cell, because copy_selected_text takes only one row. Paste needs previously copied
// text. Insert and Delete change the pattern length and are offered only in the word view. "Copy
// to" moves single channel bits and is offered outside the word view.
void ui_digtal_wave_form_t::update_menu_state()
{
    const bool word = view() == VIEW_WORD;
    const bool one = selected_count() == 1;
    m_act_invert->setEnabled(true);
    m_act_copy->setEnabled(one);
    m_act_paste->setEnabled(!m_copy_text.isEmpty());
    m_act_insert->setEnabled(word && one);
    m_act_delete->setEnabled(word);
    m_copy_to_menu->setEnabled(!word);
}

void ui_digtal_wave_form_t::contextMenuEvent(QContextMenuEvent *event)
{
    update_menu_state();
    m_menu->exec(event->globalPos());
}

// Streams the whole pattern through transform in chunks of k_chunk samples and into a sink built
// over the same data. Each call gets the buffer, the chunk length and the absolute index of its
// first sample. With read_first false the buffer is not filled from the file, so transform must
// set every word itself. Example: 12,000,000 samples give chunks of 5,242,880, 5,242,880 and
// 1,514,240.
template <typename F>
ui_digtal_wave_form_t::pass_result_t ui_digtal_wave_form_t::bulk_pass(F transform, bool read_first)
{
    // The new pattern takes the old one's place only when written whole: a pass the disk
    // has no room for leaves every sample as it was, not the first chunks changed.
    const uint64 count = m_wv_data->samples.size();
    // The editor never holds an empty pattern: none is a file that could not be read.
    if (count == 0)
        return PASS_UNREADABLE;
    std::vector<short int> buffer(k_chunk);
    cfg_wv_sample_sink_t sink(*m_wv_data, false);
    // The loop also stops as soon as the sink reports a failure, and commit then decides the
    // result.
    for (uint64 position = 0; position < count && sink.ok();) {
        // The chunk length is the smaller of what remains and k_chunk, so the cast to uint32
        // cannot truncate.
        const uint32 n = static_cast<uint32>(std::min<uint64>(count - position, k_chunk));
        // A short read returns before commit is ever called.
        if (read_first && m_wv_data->samples.read(static_cast<uint32>(position), buffer.data(), n) != n)
            return PASS_UNREADABLE;
        transform(buffer.data(), n, position);
        sink.append(buffer.data(), n);
        position += n;
    }
    return sink.commit() ? PASS_WRITTEN : PASS_UNWRITTEN;
}

// For channel 16 every word becomes 0, so the file is not read. For one channel only bit c is
// cleared, so each chunk is read first to keep the other 15 bits.
ui_digtal_wave_form_t::pass_result_t ui_digtal_wave_form_t::zero_channel()
{
    const int c = m_channel;
    if (c == 16)
        return bulk_pass([](short int *w, uint32 n, uint64) { std::fill(w, w + n, short(0)); }, false);
    return bulk_pass([c](short int *w, uint32 n, uint64) {
        for (uint32 i = 0; i < n; ++i)
            w[i] = static_cast<short int>(set_channel_bit(c, static_cast<uint16>(w[i]), 0));
    }, true);
}

ui_digtal_wave_form_t::pass_result_t ui_digtal_wave_form_t::invert_channel()
{
    const int c = m_channel;
    // Channel 16 flips all 16 bits, and any other channel flips only its own bit. Example: c = 3
    // gives mask 0x0008, so word 0x00F0 becomes 0x00F8.
    const uint16 mask = c == 16 ? uint16(0xFFFF) : uint16(1u << c);
    return bulk_pass([mask](short int *w, uint32 n, uint64) {
        for (uint32 i = 0; i < n; ++i)
            w[i] = static_cast<short int>(static_cast<uint16>(w[i]) ^ mask);
    }, true);
}

// For channel 16 the work is handed to m_digwv->init_wv_data. For one channel the bit alternates
// by absolute sample index: even indices get 1 and odd indices get 0. Passing first keeps the
// alternation unbroken across chunk boundaries.
ui_digtal_wave_form_t::pass_result_t ui_digtal_wave_form_t::set_default_clock()
{
    const int c = m_channel;
    if (c == 16)
        return m_digwv->init_wv_data() ? PASS_WRITTEN : PASS_UNWRITTEN;
    return bulk_pass([c](short int *w, uint32 n, uint64 first) {
        for (uint32 i = 0; i < n; ++i)
            w[i] = static_cast<short int>(set_channel_bit(c, static_cast<uint16>(w[i]), ((first + i) & 1u) == 0));
    }, true);
}

// Copies bit src into bit dest of every sample. When the two channels are equal, the result is
// reported as written without touching the file.
ui_digtal_wave_form_t::pass_result_t ui_digtal_wave_form_t::copy_channel(int dest, int src)
{
    if (dest == src)
        return PASS_WRITTEN;
    return bulk_pass([dest, src](short int *w, uint32 n, uint64) {
        for (uint32 i = 0; i < n; ++i) {
            const uint16 word = static_cast<uint16>(w[i]);
            // Example: src 2, dest 5, word 0x0004 becomes 0x0024.
            w[i] = static_cast<short int>(set_channel_bit(dest, word, get_channel_bit(src, word)));
        }
    }, true);
}

// PASS_WRITTEN shows no message. The other two results each get their own text.
void ui_digtal_wave_form_t::refuse_pass(pass_result_t result)
{
    if (result == PASS_UNREADABLE)
        tool_form_show_info(this, tr("The digital wave could not be read: nothing was changed."));
    else if (result == PASS_UNWRITTEN)
        refuse_unwritten();
}

void ui_digtal_wave_form_t::refuse_unwritten()
{
    tool_form_show_info(this, tool_form_disk_full_text());
}

// Adds one entry per selected item, in the order the table returns them.
std::vector<int> ui_digtal_wave_form_t::selected_rows() const
{
    std::vector<int> rows;
    for (QTableWidgetItem *item : m_ui->tableWidget->selectedItems())
        rows.push_back(item->row());
    return rows;
}

int ui_digtal_wave_form_t::selected_count() const { return m_ui->tableWidget->selectedItems().size(); }

void ui_digtal_wave_form_t::nor_menu_slot_func()
{
    QObject *s = sender();
    // After an invert, the page at the current index is drawn again and the page frame is brought
    // back in line with it. The other actions refresh rows themselves or not at all.
    if (s == m_act_invert) {
        invert_selected();
        const uint32 a = index_value();
        show_page(a);
        show_page_of_index(a);
    } else if (s == m_act_copy) {
        copy_selected_text();
    } else if (s == m_act_paste) {
        paste_selected();
    } else if (s == m_act_insert) {
        insert_sample();
    } else if (s == m_act_delete) {
        delete_selected();
    }
}

void ui_digtal_wave_form_t::ch_copy_menu_slot_func()
{
    QObject *s = sender();
    // The sender's position in m_copy_to_acts is the destination: 0 to 15 for a channel, 16 for
    // "All". The source is the current channel.
    const auto it = std::find(m_copy_to_acts.begin(), m_copy_to_acts.end(), s);
    if (it == m_copy_to_acts.end())
        return;
    copy_to_selected(static_cast<int>(it - m_copy_to_acts.begin()), m_channel);
    show_page(index_value());
}

void ui_digtal_wave_form_t::invert_selected()
{
    // In the word view every bit of the sample flips. In the bit and packed views only the current
    // channel's bit flips, over every sample a packed row covers. The page is read once, edited in
    // memory and written once, so only the changed stretch reaches the file.
    const uint16 mask = view() == VIEW_WORD ? uint16(0xFFFF) : uint16(1u << m_channel);
    page_words_t words = read_page_words();
    for (int row : selected_rows())
        edit_row_words(row, words, [mask](short int &w, uint32) {
            w = static_cast<short int>(static_cast<uint16>(w) ^ mask);
        });
    write_page_words(words);
}

void ui_digtal_wave_form_t::copy_selected_text()
{
    const std::vector<int> rows = selected_rows();
    if (rows.size() != 1)
        return;
    QTableWidgetItem *item = m_ui->tableWidget->item(rows[0], 1);
    // Only a single visible row is copied. Hidden rows lie past the end of the pattern on its last
    // page.
    if (item && !m_ui->tableWidget->isRowHidden(rows[0]))
        m_copy_text = item->text();
}

void ui_digtal_wave_form_t::paste_selected()
{
    if (m_copy_text.isEmpty())
        return;
    // Every selected cell takes the text as a typed value, and the page is written once:
    // all of them, or none with one message.
    const std::vector<int> rows = selected_rows();
    page_words_t words = read_page_words();
    for (int row : rows)
        apply_cell_text(row, m_copy_text, words);
    write_page_words(words);
    // Rows are reread from the file, so a cell whose text did not parse shows its stored value
    // again.
    for (int row : rows)
        refresh_row(row);
}

void ui_digtal_wave_form_t::copy_to_selected(int dest, int src)
{
    // With all channels current there is no single source bit, so nothing is copied.
    if (src == 16)
        return;
    page_words_t words = read_page_words();
    for (int row : selected_rows())
        edit_row_words(row, words, [dest, src](short int &w, uint32) {
            const uint16 word = static_cast<uint16>(w);
            w = static_cast<short int>(set_channel_bit(dest, word, get_channel_bit(src, word)));
        });
    write_page_words(words);
}

void ui_digtal_wave_form_t::insert_sample()
{
    const std::vector<int> rows = selected_rows();
    if (rows.size() != 1)
        return;
    // Zero-based index of the selected row's sample. The new sample goes in front of it.
    const uint64 e = row_sample_index(rows[0]);
    if (e >= sample_count())
        return;
    lib_wv_data_t<short int> zero;
    zero.amp = 2.0f;
    zero.offset = 0.0f;
    zero.freq = 1000.0;
    zero.samples.init();
    // Replacing the empty range [e, e) with a one-sample wave of value 0 inserts that sample
    // without removing any.
    if (!zero.resize(1, 0) || !m_wv_data->replace_range(static_cast<uint32>(e), static_cast<uint32>(e), zero)) {
        refuse_unwritten();
        return;
    }
    // The new length is passed to m_digwv, the length label, the index frame maximum and the page
    // range. The page is then shown at e + 1, the one-based index of the inserted sample.
    const uint32 count = m_wv_data->samples.size();
    m_digwv->set_wv_len(count);
    show_wave_length();
    set_frame_max(m_index_frame, count);
    update_page_range();
    show_page(static_cast<uint32>(e + 1));
}

void ui_digtal_wave_form_t::delete_selected()
{
    const uint32 before = sample_count();
    // The std::set drops rows that map to the same sample and hands erase_points its indices in
    // ascending order.
    std::set<uint32> unique;
    for (int row : selected_rows()) {
        const uint64 s = row_sample_index(row);
        if (s < before)
            unique.insert(static_cast<uint32>(s));
    }
    // An empty pattern has no page to show: the last sample stays.
    if (unique.size() >= before)
        return;
    std::vector<uint32> indices(unique.begin(), unique.end());
    if (!m_wv_data->erase_points(indices)) {
        refuse_unwritten();
        return;
    }
    const uint32 count = m_wv_data->samples.size();
    m_digwv->set_wv_len(count);
    show_wave_length();
    // The index is read before the frame maximum shrinks, then shown again, clamped by show_index
    // to the new count.
    const uint32 a = index_value();
    set_frame_max(m_index_frame, count);
    show_index(a);
    update_page_range();
    show_page(a);
    show_page_of_index(a);
}
