/*
 * Reads and edits an XML configuration file in which containers carry the "no_value" marker and
 * other elements hold plain text, and writes and reads a four-value ".info" file. Queries go
 * through scan_file, which drives the shared member reader over the file token by token and hands
 * each token to a callback that may stop the scan. Edits first check that their target exists.
 * Then copy_and_replace streams the whole file through a fresh writer, applying one operation, and
 * computes the expected items from the original. replace_file writes the copy to a temporary
 * beside the file, reads it back, compares it with those items and renames it over the original.
 */
#include "lib_xml.h"

#include "lib_file_io.h"
#include "lib_path.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Elements carrying this attribute are copied as containers, tag by tag; elements without it are
// read and written as one piece of text.
const char *const k_no_value = "no_value";

// Detaches the reader from a file that is about to go out of scope.
struct reader_guard_t
{
    QXmlStreamReader &reader;
    // Each caller declares the guard after its local device, so the guard is destroyed first and
    // the reader never keeps a pointer to a dead file.
    ~reader_guard_t() { reader.setDevice(nullptr); }
};

// The default filter for collect_children: every child counts and the key is ignored.
bool keep_every_child(const QString &, const QString &) { return true; }

const char *label_of(int op)
{
    // Indexed by the integer value of copy_op_t that copy_and_replace passes in, so the entry
    // order must follow that enum's order.
    static const char *const labels[] = {"lib_xml_t::add_node", "lib_xml_t::set_node_content",
                                         "lib_xml_t::delete_node", "lib_xml_t::delete_node_by_content"};
    return labels[op];
}

// Puts a new content in the file's place: written to a save temporary beside the file,
// read back from the disk and checked against `expected` (when given), then renamed
// over the file in one step. A reader never sees half a file, and a failure leaves the
// old file as it was.
bool replace_file(const QString &path, const QByteArray &bytes, const std::vector<lib_xml_item_t> *expected,
                  const QString &label)
{
    // A link to the configuration stays a link: its target is replaced.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty when the file does not exist yet, as for a first template, so the
    // given path is used as it stands.
    const std::string target = lib_file_path_bytes(canonical.isEmpty() ? path : canonical);
    std::string temp;
    lib_fd_t out = lib_create_save_temp(target, temp);
    if (!out.ok()) {
        qDebug().noquote() << label + ":open file failed!!!";
        return false;
    }
    struct stat old;
    // When stat fails because there is no old file, the temporary keeps the mode it was created
    // with.
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(out.get(), old.st_mode & 07777); // the replacement keeps the file's mode
    // Closes the descriptor before unlinking and always returns false, so each failing step can
    // end with return fail(...).
    const auto fail = [&](const char *why) {
        qDebug().noquote() << label + why;
        out.reset();
        if (!temp.empty())
            ::unlink(temp.c_str());
        return false;
    };
    // The bytes are written in full and flushed to disk before the temporary is named, so the
    // rename below only ever publishes complete data.
    if (lib_pwrite_all(out.get(), bytes.constData(), std::size_t(bytes.size()), 0) != std::size_t(bytes.size()) ||
        ::fdatasync(out.get()) != 0 || !lib_name_save_temp(out.get(), target, temp))
        return fail(":write file failed!!!");
    // create_file_template passes no expected items, so its output is not read back.
    if (expected) {
        QFile back(QFile::decodeName(QByteArray::fromStdString(temp)));
        std::vector<lib_xml_item_t> written;
        if (!back.open(QIODevice::ReadOnly) || !lib_xml_read_items(back.readAll(), written) ||
            !lib_xml_same_items(written, *expected))
            return fail(":the new copy does not read back as the edit meant, the file is kept");
    }
    // If the rename fails, fail() removes the temporary and the old file stays untouched.
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(":replace file failed!!!");
    return true;
}

} // namespace

lib_xml_t::lib_xml_t() = default;

QString lib_xml_t::error_text() const
{
    // Describes m_reader's last error, so it is meaningful only straight after a scan that used
    // the member reader.
    return QString("error information:%1  line:%2  column:%3  offset:%4")
        .arg(m_reader.errorString())
        .arg(m_reader.lineNumber())
        .arg(m_reader.columnNumber())
        .arg(m_reader.characterOffset());
}

void lib_xml_t::create_file_template(const QString &path)
{
    if (path.isEmpty())
        return;
    // The document is built in memory first so that replace_file can put it in place whole.
    QByteArray bytes;
    QBuffer f(&bytes);
    f.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&f);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement("Ondrix");
    writer.writeAttribute(k_no_value, "1");
    writer.writeTextElement("language", "english");
    writer.writeStartElement("manual_tcp_ip");
    writer.writeAttribute(k_no_value, "1");
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    // The result is ignored: when replacing fails, whatever was at path stays as it was.
    replace_file(path, bytes, nullptr, "lib_xml_t::write_file");
}

bool lib_xml_t::is_file_broken(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reports as not broken, so false covers both a well-formed file
    // and an unreadable one.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    std::vector<lib_xml_item_t> items;
    return !lib_xml_read_items(f.readAll(), items);
}

// Returns true both when visit stops the scan early and when the end is reached cleanly; an early
// stop skips the error check.
bool lib_xml_t::scan_file(const QString &path, const std::function<bool()> &visit)
{
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "lib_xml_t::read_file:open file failed!!!";
        return false;
    }
    reader_guard_t guard{m_reader};
    m_reader.setDevice(&f);
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        if (visit())
            return true;
    }
    if (m_reader.hasError()) {
        qDebug().noquote() << "lib_xml_t::read_file:" + error_text();
        return false;
    }
    return true;
}

bool lib_xml_t::read_file_by_one_node(const QString &path, const QString &name, QString &text)
{
    // The whole file is read: the last element of that name wins.
    return scan_file(path, [&] {
        // readElementText moves the reader to the element's end tag, so the scan resumes after it;
        // an element with child elements sets an error, and the scan returns false.
        if (m_reader.isStartElement() && m_reader.name() == name)
            text = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        return false;
    });
}

QString lib_xml_t::read_node_content(const QString &path, const QString &name)
{
    QString text;
    // A failed scan gives an empty string, even if text was filled before the parse error.
    if (!read_file_by_one_node(path, name, text))
        return QString();
    return text;
}

bool lib_xml_t::is_node_exit(const QString &path, const QString &name)
{
    bool found = false;
    // Stops at the first start element with that name, whether container or text element; a parse
    // error before it leaves found false.
    scan_file(path, [&] { return found = m_reader.isStartElement() && m_reader.name() == name; });
    return found;
}

bool lib_xml_t::is_node_content_exit(const QString &path, const QString &text)
{
    bool found = false;
    scan_file(path, [&] {
        // Containers are skipped, but their children still reach the callback as later tokens.
        if (!m_reader.isStartElement() || m_reader.attributes().hasAttribute(k_no_value))
            return false;
        // Stops at the first text element whose whole text equals text; an empty text matches the
        // first empty text element.
        found = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement) == text && !m_reader.hasError();
        return found;
    });
    return found;
}

QMap<QString, QString> lib_xml_t::collect_children(const QString &path, const QString &parent,
                                                   bool (*keep)(const QString &, const QString &),
                                                   const QString &key)
{
    QMap<QString, QString> children;
    if (path.isEmpty() || parent == "Ondrix")
        return children;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "lib_xml_t::get_all_child_node_by_parent:open file failed!!!";
        return children;
    }
    reader_guard_t guard{m_reader};
    m_reader.setDevice(&f);
    bool inside = false;
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        if (!inside) {
            // Only a container counts as the parent; a text element with that name is passed over,
            // and the search goes on.
            inside = m_reader.isStartElement() && m_reader.name() == parent &&
                     m_reader.attributes().hasAttribute(k_no_value);
            continue;
        }
        if (m_reader.isEndElement() && m_reader.name() == parent)
            return children;
        if (m_reader.isStartElement()) {
            QString child = m_reader.name().toString();
            // A child container with children of its own makes this fail; the loop then ends and
            // the error check below empties the result.
            QString text = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (keep(child, key))
                children[child] = text;
        }
    }
    // A parse error discards everything collected; a parent that never appears also gives an empty
    // map.
    if (m_reader.hasError())
        return QMap<QString, QString>();
    return children;
}

QMap<QString, QString> lib_xml_t::get_all_child_node_by_parent(const QString &path, const QString &parent,
                                                               const QString &key)
{
    return collect_children(path, parent, keep_every_child, key);
}

bool lib_xml_t::add_node(const QString &path, const QString &parent, const QString &name, const QString &text)
{
    // The parent is checked by name only; whether it is a container only matters during the copy.
    if (!is_node_exit(path, parent)) {
        qDebug() << "lib_xml_t::add_node: node is not exit!!!";
        return false;
    }
    // Kept in a member because copy_and_replace compares each container against it while copying.
    m_add_parent = parent;
    return copy_and_replace(copy_op_t::add, path, name, text);
}

bool lib_xml_t::set_node_content(const QString &path, const QString &name, const QString &text)
{
    if (!is_node_exit(path, name)) {
        qDebug() << "lib_xml_t::set_node_content: node is not exit!!!";
        return false;
    }
    return copy_and_replace(copy_op_t::set, path, name, text);
}

bool lib_xml_t::delete_node(const QString &path, const QString &name)
{
    if (!is_node_exit(path, name)) {
        qDebug() << "lib_xml_t::delete_node: node is not exit!!!";
        return false;
    }
    return copy_and_replace(copy_op_t::remove, path, name, QString());
}

bool lib_xml_t::delete_node_by_content(const QString &path, const QString &text)
{
    if (!is_node_content_exit(path, text)) {
        qDebug() << "lib_xml_t::delete_node_by_content: node is not exit!!!";
        return false;
    }
    return copy_and_replace(copy_op_t::remove_by_content, path, QString(), text);
}

bool lib_xml_t::copy_and_replace(copy_op_t op, const QString &path, const QString &name, const QString &text)
{
    const QString label = label_of(static_cast<int>(op));
    QByteArray source;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qDebug().noquote() << label + ":open file failed!!!";
            return false;
        }
        source = f.readAll();
    }
    QBuffer src(&source);
    src.open(QIODevice::ReadOnly);
    QByteArray copy;
    QBuffer tmp(&copy);
    tmp.open(QIODevice::WriteOnly);
    bool ok = true;
    {
        reader_guard_t rguard{m_reader};
        // A writer of its own: one left inside a document by a refused edit would spoil
        // every later edit.
        QXmlStreamWriter writer(&tmp);
        writer.setAutoFormatting(true);
        m_reader.setDevice(&src);
        // False while an element has already been closed by writeTextElement and its own
        // EndElement token still has to be dropped.
        bool write_end = true;
        while (ok && !m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartDocument:
                writer.writeStartDocument();
                break;
            case QXmlStreamReader::EndDocument:
                writer.writeEndDocument();
                break;
            case QXmlStreamReader::StartElement: {
                QString element = m_reader.name().toString();
                if (m_reader.attributes().hasAttribute(k_no_value)) {
                    if ((op == copy_op_t::set || op == copy_op_t::remove) && element == name) {
                        // Setting ok stops the loop and the copy is dropped, so the file is left
                        // unchanged.
                        ok = false; // a container has no text to set or remove
                        break;
                    }
                    writer.writeStartElement(element);
                    writer.writeAttribute(k_no_value, "1");
                    // The new element goes right after the container's start tag, as its first
                    // child, in every container of that name.
                    if (op == copy_op_t::add && element == m_add_parent)
                        writer.writeTextElement(name, text);
                    break;
                }
                QString content;
                if (op == copy_op_t::set) {
                    // Only the piece of text right after the start tag counts here.
                    QXmlStreamReader::TokenType next = m_reader.readNext();
                    // Example: <a>5</a> gives Characters "5" here, so a is written with its old or
                    // new text and write_end turns false; the loop then drops the EndElement that
                    // follows. <a/> gives EndElement here, which is consumed at once, so write_end
                    // stays true.
                    if (next != QXmlStreamReader::EndElement) {
                        if (next == QXmlStreamReader::Characters)
                            content = m_reader.text().toString();
                        write_end = false;
                    }
                    writer.writeTextElement(element, element == name ? text : content);
                    break;
                }
                // Consumes the element up to its end tag, so no EndElement token for it reaches
                // the switch.
                content = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                // On error the element is left out; the error check after the loop then refuses
                // the whole edit.
                if (m_reader.hasError())
                    break;
                if (op == copy_op_t::remove && element == name)
                    break;
                // Every text element whose text equals text is dropped, not just the first.
                if (op == copy_op_t::remove_by_content && content == text)
                    break;
                writer.writeTextElement(element, content);
                break;
            }
            case QXmlStreamReader::EndElement:
                if (!write_end) {
                    write_end = true; // this text element was written whole already
                    break;
                }
                writer.writeEndElement();
                break;
            default:
                break;
            }
        }
        if (m_reader.hasError()) {
            qDebug().noquote() << label + ":" + error_text();
            ok = false;
        }
    }
    if (!ok)
        return false;
    // The copy replaces the file only when it reads back as the edit meant: an element
    // whose parent lacks "no_value", or a root without it, would otherwise lose elements
    // or leave a file that no longer parses.
    std::vector<lib_xml_item_t> items;
    // The return value is not checked: the expected items are built from whatever was collected,
    // and replace_file compares the copy with them.
    lib_xml_read_items(source, items);
    const std::vector<lib_xml_item_t> expected = lib_xml_expected_items(items, op, m_add_parent, name, text);
    return replace_file(path, copy, &expected, label);
}

void lib_xml_t::write_bin_info(const QString &path, float freq, float amp, float offset, float phase)
{
    if (path.isEmpty())
        return;
    QFile f(path);
    // Truncates and writes in place, with no temporary and no read-back.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("bin_info_root");
    // "%f" with a decimal point whatever the locale (std::to_string follows the locale).
    w.writeTextElement("freq", QString::number(freq, 'f', 6));
    w.writeTextElement("amp", QString::number(amp, 'f', 6));
    w.writeTextElement("offset", QString::number(offset, 'f', 6));
    w.writeTextElement("phase", QString::number(phase, 'f', 6));
    w.writeEndElement();
}

bool lib_xml_t::read_bin_info(const QString &path, lib_bin_info_t &info)
{
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // A local reader, so reading this file leaves m_reader untouched.
    QXmlStreamReader r(&f);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        QStringRef n = r.name();
        // Other elements are ignored; any of the four that is missing leaves its field in info as
        // it was.
        float *field = n == "freq" ? &info.freq : n == "amp" ? &info.amp : n == "offset" ? &info.offset
                                                                : n == "phase" ? &info.phase : nullptr;
        if (field)
            *field = r.readElementText().toFloat();
    }
    // True even after a parse error; fields read before it keep their new values.
    return true;
}
