// The value table of the digital-waveform editor: pages of 20 samples (bit and word
// views) or of 320 samples packed 16 to a row, read from and edited into the sample file.
#include "ui_digtal_wave_form.h"

#include "cfg_if_digwv.h"
#include "ui_digtal_wave_form_form.h"
#include "ui_spinb.h"
#include "ui_spinbx_frame.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// 20 rows of 16 samples each.
constexpr uint32 k_packed_page = 320;

// Division rounded up, with 0 for a zero divisor. Example: ceil_div(41, 20) is 3.
uint32 ceil_div(uint64 a, uint64 b) { return b == 0 ? 0u : static_cast<uint32>((a + b - 1) / b); }

// Hexadecimal text with an optional "0x", as a signed 32-bit number.
bool parse_hex(QString text, int &out)
{
    // The prefix is stripped before toInt. Text above 0x7FFFFFFF fails, and a leading minus sign
    // is accepted.
    if (text.startsWith("0x") || text.startsWith("0X"))
        text = text.mid(2);
    bool ok = false;
    out = text.toInt(&ok, 16);
    return ok;
}

// Upper-case digits after a lower-case prefix, for example 0x1AF.
QString hex_text(uint16 v) { return "0x" + QString::number(v, 16).toUpper(); }

} // namespace

uint32 ui_digtal_wave_form_t::page_size() const
{
    return view() == VIEW_PACKED ? k_packed_page : m_rows_per_page;
}

// Qt::UniqueConnection keeps repeated "on" calls from running each slot more than once. Callers
// switch the table off while filling it, so setText and setCurrentCell done in code do not write
// to the file.
void ui_digtal_wave_form_t::connect_table(bool on)
{
    QTableWidget *t = m_ui->tableWidget;
    if (on) {
        connect(t, SIGNAL(itemSelectionChanged()), this, SLOT(point_table_select_change_slot_func()),
                Qt::UniqueConnection);
        connect(t, SIGNAL(cellChanged(int, int)), this, SLOT(point_table_slot_func(int, int)), Qt::UniqueConnection);
    } else {
        disconnect(t, SIGNAL(itemSelectionChanged()), this, SLOT(point_table_select_change_slot_func()));
        disconnect(t, SIGNAL(cellChanged(int, int)), this, SLOT(point_table_slot_func(int, int)));
    }
}

// A pattern that opened short and grew still gets a row for every sample of its page.
void ui_digtal_wave_form_t::ensure_rows(int rows)
{
    if (m_ui->tableWidget->rowCount() < rows)
        m_ui->tableWidget->setRowCount(rows);
}

void ui_digtal_wave_form_t::init_point_table()
{
    QTableWidget *t = m_ui->tableWidget;
    t->setHorizontalHeaderLabels({tr("Positions"), tr("Value")});
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStyleSheet("color: rgb(0, 0, 0)");
    t->setColumnCount(2);
    t->setColumnWidth(0, static_cast<int>(std::lround(t->width() * 0.43)));
    t->setColumnWidth(1, static_cast<int>(std::lround(t->width() * 0.47)));
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);

    const uint32 count = sample_count();
    // The first page holds at most 20 samples and is shown at index 1 and page 1. Example: 45
    // samples give 3 pages, and an empty pattern still gets page maximum 1.
    const uint32 m = std::min<uint32>(20, count);
    t->setRowCount(static_cast<int>(m));
    m_preview_samples.assign(m, 0);
    if (m > 0)
        m_wv_data->samples.read(0, m_preview_samples.data(), m);
    for (uint32 r = 0; r < m; ++r)
        set_row(static_cast<int>(r), QString::number(r + 1), sample_text(static_cast<uint16>(m_preview_samples[r])));

    m_index_frame->set_min_value(1);
    m_index_frame->set_max_value(count);
    set_frame_quietly(m_index_frame, 1);
    m_page_frame->set_min_value(1);
    m_page_frame->set_max_value(std::max<uint32>(1, ceil_div(count, m)));
    set_frame_quietly(m_page_frame, 1);
    connect_table(true);
}

QString ui_digtal_wave_form_t::sample_text(uint16 word) const
{
    if (view() == VIEW_WORD)
        return hex_text(word);
    // The bit view shows the channel's bit as "0" or "1".
    return QString::number(get_channel_bit(m_channel, word), 2);
}

uint16 ui_digtal_wave_form_t::packed_bits(const short int *words, uint32 n) const
{
    // Bit i is the channel bit of words[i], for at most 16 words. Example: the bit set in words 0
    // and 2 gives 0x5.
    uint16 bits = 0;
    for (uint32 i = 0; i < n && i < 16; ++i)
        if (get_channel_bit(m_channel, static_cast<uint16>(words[i])))
            bits = static_cast<uint16>(bits | (1u << i));
    return bits;
}

void ui_digtal_wave_form_t::set_row(int row, const QString &position, const QString &value)
{
    QTableWidget *t = m_ui->tableWidget;
    QTableWidgetItem *pos = new QTableWidgetItem(position);
    // The position cell is replaced each time and given only the editable flag. The value cell is
    // reused if present rather than replaced.
    pos->setFlags(Qt::ItemIsEditable);
    t->setItem(row, 0, pos);
    QTableWidgetItem *val = t->item(row, 1);
    if (val)
        val->setText(value);
    else
        t->setItem(row, 1, new QTableWidgetItem(value));
}

void ui_digtal_wave_form_t::set_value_text(int row, const QString &text)
{
    // cellChanged is cut around setText, so a refresh does not reenter point_table_slot_func and
    // write the cell again.
    disconnect(m_ui->tableWidget, SIGNAL(cellChanged(int, int)), this, SLOT(point_table_slot_func(int, int)));
    QTableWidgetItem *val = m_ui->tableWidget->item(row, 1);
    if (val)
        val->setText(text);
    else
        m_ui->tableWidget->setItem(row, 1, new QTableWidgetItem(text));
    connect(m_ui->tableWidget, SIGNAL(cellChanged(int, int)), this, SLOT(point_table_slot_func(int, int)),
            Qt::UniqueConnection);
}

void ui_digtal_wave_form_t::show_page(uint32 index)
{
    index = std::min(index, sample_count());
    if (view() == VIEW_PACKED)
        fill_packed_page(index);
    else
        fill_sample_page(index);
}

void ui_digtal_wave_form_t::fill_sample_page(uint32 a)
{
    QTableWidget *t = m_ui->tableWidget;
    const uint32 count = sample_count();
    const uint32 m = std::min<uint32>(20, count);
    connect_table(false);
    m_preview_samples.clear();
    if (m == 0) {
        for (int r = 0; r < t->rowCount(); ++r)
            t->hideRow(r);
        connect_table(true);
        update_preview();
        return;
    }
    a = std::max<uint32>(a, 1);
    ensure_rows(static_cast<int>(m));
    // g is the one-based index of the page's first sample. Example: 45 samples and a = 27 give g =
    // 21, n = 20 and the selected row 6. With a = 45, g = 41, n = 5, and rows 5 to 19 are hidden.
    const uint64 g = uint64(m) * (ceil_div(a, m) - 1) + 1;
    const uint32 selected = static_cast<uint32>(a - g);
    const uint32 n = static_cast<uint32>(std::min<uint64>(m, count - (g - 1)));
    std::vector<short int> words(n);
    const uint32 got = n ? m_wv_data->samples.read(static_cast<uint32>(g - 1), words.data(), n) : 0;
    // Words are cut to the count actually read, and every row past it is hidden.
    words.resize(got);
    for (int r = 0; r < t->rowCount(); ++r) {
        if (static_cast<uint32>(r) >= words.size()) {
            t->hideRow(r);
            continue;
        }
        const uint16 w = static_cast<uint16>(words[r]);
        m_preview_samples.push_back(static_cast<short int>(w));
        set_row(r, QString::number(g + r), sample_text(w));
        t->showRow(r);
        if (static_cast<uint32>(r) == selected)
            t->setCurrentCell(r, 1, QItemSelectionModel::ClearAndSelect);
    }
    connect_table(true);
    update_preview();
}

void ui_digtal_wave_form_t::fill_packed_page(uint32 a)
{
    QTableWidget *t = m_ui->tableWidget;
    const uint32 count = sample_count();
    connect_table(false);
    m_preview_samples.clear();
    if (count == 0) {
        for (int r = 0; r < t->rowCount(); ++r)
            t->hideRow(r);
        connect_table(true);
        update_preview();
        return;
    }
    a = std::max<uint32>(a, 1);
    // Example: 1000 samples and a = 700 give first 641, last 960, n 320, used 20 and selected row
    // 3, shown as "689~704". With a = 1000, first is 961, n is 40, and row 2 shows "993~1000".
    const uint64 first = uint64(k_packed_page) * (ceil_div(a, k_packed_page) - 1) + 1;
    const uint64 last = std::min<uint64>(first + k_packed_page - 1, count);
    const uint32 n = static_cast<uint32>(last - first + 1);
    const int used = static_cast<int>(ceil_div(n, 16));
    const int selected = static_cast<int>((a - first) / 16);
    ensure_rows(used);
    std::vector<short int> words(n);
    const uint32 got = m_wv_data->samples.read(static_cast<uint32>(first - 1), words.data(), n);
    words.resize(got);
    for (int r = 0; r < t->rowCount(); ++r) {
        const uint32 off = 16u * static_cast<uint32>(r);
        if (r >= used || off >= words.size()) {
            t->hideRow(r);
            continue;
        }
        const uint32 k = std::min<uint32>(16, static_cast<uint32>(words.size()) - off);
        const uint64 p0 = first + off;
        // A row holding one sample shows a single number instead of a range.
        const QString pos = k == 1 ? QString::number(p0) : QString::number(p0) + "~" + QString::number(p0 + k - 1);
        set_row(r, pos, hex_text(packed_bits(words.data() + off, k)));
        t->showRow(r);
        if (r == selected) {
            t->setCurrentCell(r, 1, QItemSelectionModel::ClearAndSelect);
            // In the packed view the preview holds only the selected row's samples.
            m_preview_samples.assign(words.begin() + off, words.begin() + off + k);
        }
    }
    connect_table(true);
    update_preview();
}

void ui_digtal_wave_form_t::show_index(uint32 index)
{
    // Clamped to the sample count and to the largest int, because the spin box takes an int.
    set_frame_quietly(m_index_frame, static_cast<int>(std::min<uint32>(std::min(index, sample_count()), 2147483647u)));
}

void ui_digtal_wave_form_t::show_page_of_index(uint32 index)
{
    // The page size is capped at the sample count. Example: 7 samples in the bit view give m = 7,
    // so index 5 is on page 1. The page is also kept in m_page.
    const uint32 m = std::min(sample_count(), page_size());
    const uint32 page = m == 0 ? 1u : std::max<uint32>(1, ceil_div(index, m));
    m_page = static_cast<int32>(page);
    set_frame_quietly(m_page_frame, static_cast<int>(page));
}

void ui_digtal_wave_form_t::show_page_start_index(uint32 page)
{
    const uint64 m = std::min(sample_count(), page_size());
    // Example: page 3 with 20 rows starts at index 41.
    const uint64 index = m * (std::max<uint32>(page, 1) - 1) + 1;
    set_frame_quietly(m_index_frame, static_cast<int>(std::min<uint64>(index, 2147483647u)));
}

void ui_digtal_wave_form_t::update_page_range()
{
    m_page_frame->set_max_value(std::max<uint32>(1, ceil_div(sample_count(), page_size())));
}

uint64 ui_digtal_wave_form_t::row_sample_index(int row) const
{
    const int p = std::max(1, m_page_frame->spinbox_int->value());
    // Zero-based sample of a row in the bit and word views, with 20 rows per page. Example: page
    // 3, row 4 gives sample 44.
    return uint64(row) + uint64(std::min<uint32>(20, sample_count())) * uint64(p - 1);
}

bool ui_digtal_wave_form_t::row_sample_range(int row, uint32 &start, uint32 &end) const
{
    if (view() != VIEW_PACKED)
        return false;
    const uint32 count = sample_count();
    const int p = std::max(1, m_page_frame->spinbox_int->value());
    // The range [start, end) is zero-based, and end is capped at the count. Example: page 2, row 1
    // gives 336 to 352, and a row past the end returns false.
    const uint64 s = uint64(p - 1) * k_packed_page + 16u * uint64(row);
    if (s >= count)
        return false;
    start = static_cast<uint32>(s);
    end = static_cast<uint32>(std::min<uint64>(s + 16, count));
    return true;
}

void ui_digtal_wave_form_t::point_table_slot_func(int row, int)
{
    QTableWidgetItem *item = m_ui->tableWidget->item(row, 1);
    // A user edit takes the same read, edit and write path as paste. refresh_row then shows the
    // stored value, so text that did not parse reverts.
    page_words_t words = read_page_words();
    apply_cell_text(row, item ? item->text() : QString(), words);
    write_page_words(words);
    refresh_row(row);
}

void ui_digtal_wave_form_t::point_table_select_change_slot_func()
{
    QList<QTableWidgetItem *> items = m_ui->tableWidget->selectedItems();
    // With nothing selected, row 0 is used.
    const int row = items.isEmpty() ? 0 : items.first()->row();
    if (view() == VIEW_PACKED) {
        uint32 start = 0, end = 0;
        // The packed view loads the row's samples into the preview and shows the one-based index
        // of the row's first sample.
        if (row_sample_range(row, start, end)) {
            m_preview_samples.assign(end - start, 0);
            m_wv_data->samples.read(start, m_preview_samples.data(), end - start);
            update_preview();
            show_index(start + 1);
        } else {
            show_index(1);
        }
        return;
    }
    const uint64 s = row_sample_index(row);
    show_index(static_cast<uint32>(std::min<uint64>(s + 1, sample_count())));
}

ui_digtal_wave_form_t::page_words_t ui_digtal_wave_form_t::read_page_words() const
{
    page_words_t words;
    const uint32 count = sample_count();
    const int p = std::max(1, m_page_frame->spinbox_int->value());
    // first is the zero-based index of the page's first sample. A page past the end leaves both
    // copies empty, and every edit is then skipped.
    const uint64 first = view() == VIEW_PACKED ? uint64(p - 1) * k_packed_page : row_sample_index(0);
    if (first < count) {
        words.first = static_cast<uint32>(first);
        const uint32 n = static_cast<uint32>(std::min<uint64>(page_size(), count - first));
        words.before.resize(n);
        // Resizing again to the count actually read drops any part of a short read.
        words.before.resize(m_wv_data->samples.read(words.first, words.before.data(), n));
    }
    words.after = words.before;
    return words;
}

void ui_digtal_wave_form_t::edit_row_words(int row, page_words_t &words,
                                           const std::function<void(short int &, uint32)> &f) const
{
    uint32 start = 0, end = 0;
    if (view() == VIEW_PACKED) {
        if (!row_sample_range(row, start, end))
            return;
    } else {
        const uint64 s = row_sample_index(row);
        if (s >= sample_count())
            return;
        start = static_cast<uint32>(s);
        end = start + 1;
    }
    for (uint32 i = start; i < end; ++i)
        if (i >= words.first && i - words.first < words.after.size())
            f(words.after[i - words.first], i - start);
}

void ui_digtal_wave_form_t::apply_cell_text(int row, QString text, page_words_t &words) const
{
    // An emptied cell stores 0.
    if (text.isEmpty())
        text = view() == VIEW_WORD ? "0x0" : "0";
    // Text that does not parse leaves words untouched.
    const int c = m_channel;
    int v = 0;
    bool ok = false;
    switch (view()) {
    case VIEW_PACKED:
        // Bit k of the value is the channel's bit of the row's k-th sample.
        if (parse_hex(text, v))
            edit_row_words(row, words, [c, v](short int &w, uint32 k) {
                // Example: v = 0x5 sets the channel bit in samples 0 and 2 of the row and clears
                // it in the rest.
                w = static_cast<short int>(set_channel_bit(c, static_cast<uint16>(w), (static_cast<uint32>(v) >> k) & 1u));
            });
        break;
    case VIEW_WORD:
        if (parse_hex(text, v))
            edit_row_words(row, words, [v](short int &w, uint32) { w = static_cast<short int>(static_cast<uint16>(v & 0xFFFF)); });
        break;
    case VIEW_BIT:
        // Any nonzero binary value, such as "10", sets the bit.
        v = text.toInt(&ok, 2);
        if (ok)
            edit_row_words(row, words, [c, v](short int &w, uint32) {
                w = static_cast<short int>(set_channel_bit(c, static_cast<uint16>(w), v != 0));
            });
        break;
    }
}

bool ui_digtal_wave_form_t::write_page_words(const page_words_t &words)
{
    // Only the stretch that changed is written: the rest of the page may lie where the
    // file has no room yet, and needs none.
    const std::vector<short int> &a = words.before, &b = words.after;
    // lo and hi trim the equal prefix and suffix. Example: if only samples 3 and 7 of the page
    // differ, samples 3 to 7 are written, n = 5.
    std::size_t lo = 0, hi = b.size();
    while (lo < hi && a[lo] == b[lo])
        ++lo;
    while (hi > lo && a[hi - 1] == b[hi - 1])
        --hi;
    if (lo == hi)
        return true;
    const uint32 at = words.first + static_cast<uint32>(lo);
    const uint32 n = static_cast<uint32>(hi - lo);
    if (m_wv_data->samples.write(at, b.data() + lo, n))
        return true;
    // Whatever part of it was written is put back: the page stays as it was.
    m_wv_data->samples.write(at, a.data() + lo, n);
    refuse_unwritten();
    return false;
}

void ui_digtal_wave_form_t::refresh_row(int row)
{
    if (view() == VIEW_PACKED)
        refresh_packed_row(row);
    else
        refresh_sample_row(row);
}

void ui_digtal_wave_form_t::refresh_sample_row(int row)
{
    const uint64 s = row_sample_index(row);
    if (s >= sample_count())
        return;
    short int w = 0;
    // The row's single stored sample is read back. Its preview slot is matched by row number.
    m_wv_data->samples.at(static_cast<uint32>(s), &w);
    set_value_text(row, sample_text(static_cast<uint16>(w)));
    if (static_cast<size_t>(row) < m_preview_samples.size()) {
        m_preview_samples[row] = w;
        update_preview();
    }
}

void ui_digtal_wave_form_t::refresh_packed_row(int row)
{
    uint32 start = 0, end = 0;
    if (!row_sample_range(row, start, end))
        return;
    std::vector<short int> words(end - start);
    m_wv_data->samples.read(start, words.data(), end - start);
    set_value_text(row, hex_text(packed_bits(words.data(), end - start)));
    QTableWidgetItem *item = m_ui->tableWidget->item(row, 1);
    // The preview follows the row only while the row's value cell is selected.
    if (item && item->isSelected()) {
        m_preview_samples = words;
        update_preview();
    }
}
