/*
 * Tests the configuration XML class against real files in the working directory: each test points
 * g_config_dir at that directory and then edits, reads or breaks "ondrix_config.xml" there.
 * read_all and write_all stand in for a user's editor, so each test can compare the whole file,
 * byte for byte, before and after an edit. Edits are expected to be all-or-nothing: a refused or
 * failed edit leaves the file exactly as it was and leaves no "*.ondrix.tmp*" temporary beside it.
 * temp_left checks for those temporaries. Paths that are empty or do not exist give empty or false
 * results and create nothing.
 */
#include "lib_app_paths.h"
#include "lib_xml.h"
#include "test_comma_locale.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives "<missing>" rather than an empty string when the file cannot be opened, so comparing
// against expected text fails visibly instead of matching an empty file.
QString read_all(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString("<missing>");
    return QString::fromUtf8(f.readAll());
}

// ASSERT_TRUE inside a void helper returns only from this helper, not from the calling test.
// Truncate drops any longer earlier content.
void write_all(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The exact bytes create_file_template must write, including indentation and the final newline,
// because tests compare whole files against it.
const char *const k_template = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Ondrix no_value=\"1\">\n"
                               "    <language>english</language>\n"
                               "    <manual_tcp_ip no_value=\"1\"/>\n"
                               "</Ondrix>\n";

class ConfigXml : public testing::Test
{
protected:
    void SetUp() override
    {
        g_config_dir = QDir::currentPath();
        path = g_config_dir + "/ondrix_config.xml";
    }
    // Any save temporary left in the folder of the configuration.
    static bool temp_left(const QString &dir = QDir::currentPath())
    {
        // Hidden and System are included so that a dot-named temporary is still found.
        return !QDir(dir).entryList(QStringList{"*.ondrix.tmp*"}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
    }

    QString path;
    lib_xml_t xml;
};

} // namespace

TEST_F(ConfigXml, TemplateIsTheDefaultFile)
{
    xml.create_file_template(path);
    EXPECT_EQ(read_all(path), QString(k_template));
    EXPECT_EQ(xml.read_node_content(path, "language"), "english");
    EXPECT_TRUE(xml.is_node_exit(path, "manual_tcp_ip"));
    // A container with no children yields an empty map.
    EXPECT_TRUE(xml.get_all_child_node_by_parent(path, "manual_tcp_ip", "IP").isEmpty());
}

TEST_F(ConfigXml, MissingFileAndEmptyPathGiveEmptyResults)
{
    // Preset to a non-empty value, but only the return value is checked.
    QString text = "x";
    EXPECT_FALSE(xml.read_file_by_one_node("", "language", text));
    EXPECT_EQ(xml.read_node_content(path, "language"), "");
    EXPECT_FALSE(xml.is_node_exit(path, "language"));
    EXPECT_FALSE(xml.is_node_content_exit(path, "english"));
    EXPECT_FALSE(xml.set_node_content(path, "language", "chinese"));
    EXPECT_FALSE(xml.add_node(path, "manual_tcp_ip", "IP1", "TCPIP::1.2.3.4::INSTR"));
    EXPECT_FALSE(xml.delete_node_by_content(path, "english"));
    // None of the failed edits above may create the missing file.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(temp_left());
    EXPECT_TRUE(xml.get_all_child_node_by_parent("", "manual_tcp_ip", "IP").isEmpty());
}

TEST_F(ConfigXml, SetLanguageReplacesTheText)
{
    xml.create_file_template(path);
    EXPECT_TRUE(xml.set_node_content(path, "language", "chinese"));
    EXPECT_EQ(xml.read_node_content(path, "language"), "chinese");
    EXPECT_FALSE(temp_left());
    // Only the text changes: the rest of the file must keep the template's layout exactly.
    QString expect = QString(k_template).replace("english", "chinese");
    EXPECT_EQ(read_all(path), expect);
}

// An edit refused half-way through the copy (a container has no text to set) must not
// leave anything behind for the next edit of the same object.
TEST_F(ConfigXml, ARefusedEditDoesNotSpoilTheNextOne)
{
    const struct
    {
        const char *name;
        std::function<bool(lib_xml_t &, const QString &)> refused;
    } cases[] = {
        {"set a container", [](lib_xml_t &x, const QString &p) { return x.set_node_content(p, "manual_tcp_ip", "x"); }},
        {"delete a container", [](lib_xml_t &x, const QString &p) { return x.delete_node(p, "manual_tcp_ip"); }},
        {"parse error", [](lib_xml_t &x, const QString &p) {
             write_all(p, "<?xml version=\"1.0\"?><Ondrix no_value=\"1\"><language>english</language>"
                          "<manual_tcp_ip no_value=\"1\"><IP1>R</IP1></manual_tcp_ip><oops></Ondrix>");
             const bool done = x.set_node_content(p, "language", "chinese");
             // Writes a valid file again so the edits that follow have something to work on.
             x.create_file_template(p); // the user repairs the file
             return done;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One object makes the refused edit and every later edit, while the fixture's xml reads
        // the results, so any state the refusal leaves inside that object shows up in the next
        // edit.
        lib_xml_t same;
        same.create_file_template(path);
        ASSERT_TRUE(same.add_node(path, "manual_tcp_ip", "IP1", "TCPIP::10.0.0.1::INSTR"));
        EXPECT_FALSE(c.refused(same, path));
        // Only the parse-error case loses IP1, because the repaired template has no resources, so
        // it is added again.
        if (!xml.is_node_exit(path, "IP1")) {
            ASSERT_TRUE(same.add_node(path, "manual_tcp_ip", "IP1", "TCPIP::10.0.0.1::INSTR"));
        }
        EXPECT_TRUE(same.delete_node_by_content(path, "TCPIP::10.0.0.1::INSTR"));
        EXPECT_FALSE(xml.is_node_exit(path, "IP1"));
        EXPECT_TRUE(same.set_node_content(path, "language", "chinese"));
        EXPECT_EQ(xml.read_node_content(path, "language"), "chinese");
        EXPECT_FALSE(temp_left());
    }
}

TEST_F(ConfigXml, TwoElementsOfOneName)
{
    write_all(path, "<?xml version=\"1.0\"?><Ondrix no_value=\"1\"><language>english</language>"
                    "<language>german</language></Ondrix>");
    // With two elements of one name, the reading is the last one, "german", while the set below
    // rewrites both.
    EXPECT_EQ(xml.read_node_content(path, "language"), "german");
    EXPECT_TRUE(xml.set_node_content(path, "language", "chinese"));
    EXPECT_EQ(read_all(path).count("chinese"), 2);
}

TEST_F(ConfigXml, ContainerHasNoTextToReadOrSet)
{
    xml.create_file_template(path);
    EXPECT_EQ(xml.read_node_content(path, "manual_tcp_ip"), "");
    EXPECT_FALSE(xml.set_node_content(path, "manual_tcp_ip", "x"));
    EXPECT_FALSE(xml.delete_node(path, "manual_tcp_ip"));
    EXPECT_EQ(read_all(path), QString(k_template));
    EXPECT_FALSE(temp_left());
}

TEST_F(ConfigXml, AddedResourcesStandNewestFirstAndListInKeyOrder)
{
    xml.create_file_template(path);
    ASSERT_TRUE(xml.add_node(path, "manual_tcp_ip", "IP1", "TCPIP::10.0.0.1::INSTR"));
    ASSERT_TRUE(xml.add_node(path, "manual_tcp_ip", "IP2", "TCPIP::10.0.0.2::INSTR"));
    ASSERT_TRUE(xml.add_node(path, "manual_tcp_ip", "IP10", "TCPIP::10.0.0.10::INSTR"));
    QString text = read_all(path);
    // "IP1>" is searched instead of "IP1" because "IP10", added last and standing first, would
    // otherwise match. The order found is IP10, IP2, IP1.
    EXPECT_LT(text.indexOf("IP2"), text.indexOf("IP1>"));
    // The base class lists every child whatever the key (the instrument tree's filter by
    // key is its own class's, tested with it).
    QMap<QString, QString> list = xml.get_all_child_node_by_parent(path, "manual_tcp_ip", "");
    // QMap orders keys as strings, so "IP10" sorts between "IP1" and "IP2".
    EXPECT_EQ(list.keys(), (QStringList{"IP1", "IP10", "IP2"}));
    EXPECT_EQ(list.value("IP10"), "TCPIP::10.0.0.10::INSTR");
    // Asked of the root, the list is empty even though the root has children.
    EXPECT_TRUE(xml.get_all_child_node_by_parent(path, "Ondrix", "IP").isEmpty());
    EXPECT_TRUE(xml.is_node_content_exit(path, "TCPIP::10.0.0.2::INSTR"));
}

TEST_F(ConfigXml, DeleteByContentRemovesEveryCopy)
{
    xml.create_file_template(path);
    xml.add_node(path, "manual_tcp_ip", "IP1", "R");
    xml.add_node(path, "manual_tcp_ip", "IP2", "R");
    xml.add_node(path, "manual_tcp_ip", "IP3", "S");
    EXPECT_TRUE(xml.delete_node_by_content(path, "R"));
    EXPECT_EQ(xml.get_all_child_node_by_parent(path, "manual_tcp_ip", "IP").keys(), QStringList{"IP3"});
    QString before = read_all(path);
    // "manual_tcp_ip" is an element name, not any element's text, so nothing matches and the file
    // must stay byte-identical.
    EXPECT_FALSE(xml.delete_node_by_content(path, "manual_tcp_ip"));
    EXPECT_EQ(read_all(path), before);
}

TEST_F(ConfigXml, TextBrokenByAComment)
{
    write_all(path, "<?xml version=\"1.0\"?><Ondrix no_value=\"1\"><language>eng<!-- c -->lish</language>"
                    "<manual_tcp_ip no_value=\"1\"/></Ondrix>");
    // The add must succeed even though an element's text is split by a comment.
    ASSERT_TRUE(xml.add_node(path, "manual_tcp_ip", "IP1", "R"));
    EXPECT_EQ(xml.read_node_content(path, "language"), "english");
    write_all(path, "<?xml version=\"1.0\"?><Ondrix no_value=\"1\"><language>eng<!-- c -->lish</language>"
                    "<other>a<!-- c -->b</other></Ondrix>");
    ASSERT_TRUE(xml.set_node_content(path, "language", "chinese"));
    // After the set, "other" reads back as "a": the rewritten file keeps only the text before the
    // comment in an element the edit did not touch.
    EXPECT_EQ(xml.read_node_content(path, "language"), "chinese");
    EXPECT_EQ(xml.read_node_content(path, "other"), "a");
}

TEST_F(ConfigXml, AnEditThatMeetsAParseErrorKeepsTheFile)
{
    QString broken = "<?xml version=\"1.0\"?><Ondrix no_value=\"1\"><language>english</language>"
                     "<manual_tcp_ip no_value=\"1\"><IP1>R</IP1></manual_tcp_ip><oops></Ondrix>";
    write_all(path, broken);
    EXPECT_FALSE(xml.set_node_content(path, "language", "chinese"));
    // The file is left byte-identical: the edit stops before writing anything.
    EXPECT_EQ(read_all(path), broken);
    EXPECT_FALSE(temp_left());
    EXPECT_EQ(xml.read_node_content(path, "language"), ""); // unreadable: English
}

TEST_F(ConfigXml, TemporaryCopyInAnotherFolder)
{
    // The temporary is expected beside the target: neither this folder nor the target's folder may
    // keep one.
    QDir().mkpath("elsewhere");
    QString target = QDir::currentPath() + "/elsewhere/conf.xml";
    xml.create_file_template(target);
    EXPECT_TRUE(xml.set_node_content(target, "language", "chinese"));
    EXPECT_EQ(xml.read_node_content(target, "language"), "chinese");
    EXPECT_FALSE(temp_left());
    EXPECT_FALSE(temp_left("elsewhere"));
}

// Files whose layout the copy cannot keep: the edit reports failure and the file stays
// as it was, instead of a file that no longer parses or has lost "language".
TEST_F(ConfigXml, AnEditThatWouldNotReadBackKeepsTheFile)
{
    struct
    {
        const char *name;
        const char *text;
        // Picks which of the three edits each case tries.
        lib_xml_edit_t edit;
    } cases[] = {
        {"parent without no_value",
         "<?xml version=\"1.0\"?><Ondrix no_value=\"1\"><language>english</language>"
         "<group><item>x</item></group></Ondrix>",
         lib_xml_edit_t::set},
        {"root without its attribute",
         "<?xml version=\"1.0\"?><Ondrix><language>english</language>"
         "<manual_tcp_ip no_value=\"1\"/></Ondrix>",
         lib_xml_edit_t::set},
        {"misspelt root attribute",
         "<?xml version=\"1.0\"?><Ondrix no_valeu=\"1\"><language>english</language>"
         "<manual_tcp_ip no_value=\"1\"/></Ondrix>",
         lib_xml_edit_t::add},
        {"misspelt root attribute, delete",
         "<?xml version=\"1.0\"?><Ondrix no_valeu=\"1\"><language>english</language>"
         "<manual_tcp_ip no_value=\"1\"><IP1>R</IP1></manual_tcp_ip></Ondrix>",
         lib_xml_edit_t::remove_by_content},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_all(path, c.text);
        // Starts true so that any branch that is not taken cannot pass by accident.
        bool done = true;
        if (c.edit == lib_xml_edit_t::set)
            done = xml.set_node_content(path, "language", "chinese");
        else if (c.edit == lib_xml_edit_t::add)
            done = xml.add_node(path, "manual_tcp_ip", "IP1", "R");
        else
            done = xml.delete_node_by_content(path, "R");
        EXPECT_FALSE(done);
        // Each layout is refused rather than rewritten into a file that would fail to read back.
        EXPECT_EQ(read_all(path), QString(c.text));
        EXPECT_FALSE(temp_left());
    }
}

TEST_F(ConfigXml, BrokenFileIsToldApartFromAMissingOne)
{
    struct
    {
        const char *text;
        bool broken;
    } cases[] = {
        {"", true},
        {"<?xml version=\"1.0\"?>\n<Ondrix no_value=\"1\">\n    <langu", true},
        {"\x7f\x01garbage", true},
        {k_template, false},
    };
    for (const auto &c : cases) {
        write_all(path, c.text);
        EXPECT_EQ(c.broken, xml.is_file_broken(path)) << c.text;
    }
    // A missing file is not broken, so callers can tell "create a new one" apart from "repair this
    // one".
    EXPECT_FALSE(xml.is_file_broken(QDir::currentPath() + "/none.xml"));
}

// The same file under a decimal-comma locale: the numbers keep their decimal point.
TEST_F(ConfigXml, BinInfoRoundTrip)
{
    const auto round_trip = [this] {
        QString info = QDir::currentPath() + "/w.info";
        xml.write_bin_info(info, 1000.0f, 2.5f, -0.25f, 90.0f);
        // Values are written with six decimals, for example 1000 as "1000.000000", and with a
        // point whatever the locale.
        EXPECT_TRUE(read_all(info).contains("<freq>1000.000000</freq>"));
        EXPECT_TRUE(read_all(info).contains("<offset>-0.250000</offset>"));
        lib_bin_info_t rec;
        // Preset to a value other than the one written, so the check below proves the read
        // overwrote it.
        rec.phase = 7.0f;
        ASSERT_TRUE(xml.read_bin_info(info, rec));
        EXPECT_EQ(rec.freq, 1000.0f);
        EXPECT_EQ(rec.amp, 2.5f);
        EXPECT_EQ(rec.offset, -0.25f);
        EXPECT_EQ(rec.phase, 90.0f);
        // A missing info file makes the read report failure.
        EXPECT_FALSE(xml.read_bin_info(QDir::currentPath() + "/none.info", rec));
    };
    // The first run, under the default locale, stands alone, so a failure can be told apart from
    // one caused by the comma locale.
    round_trip();
    test_comma_locale_t comma;
    if (!comma.ok())
        GTEST_SKIP() << test_comma_locale_t::missing;
    round_trip();
}
