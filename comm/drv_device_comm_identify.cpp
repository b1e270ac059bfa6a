// Identification of the channel: the probes that turn resource names into identity
// records of generators and oscilloscopes.
#include "drv_device_comm.h"

#include "instr_model_class.h"
#include "instr_reply.h"

#include <cstring>

namespace {

// Size of read_reply's stack buffer and so the most bytes a probe reply can hold.
constexpr uint32 k_idn_capacity = 256;
// The pause after each probe step; a resource answering both queries of probe_awg waits 600 ms in
// probe_awg itself (open, two per query, close) before its reply is parsed.
constexpr double k_probe_pause_ms = 100;

// Any first field containing an asterisk or the maker string searched for is named by that string;
// every other field is kept verbatim, blanks included, since identity fields are never trimmed.
std::string manufacturer_of(const std::string &first_field)
{
    if (first_field.find('*') != std::string::npos || first_field.find("Korvane") != std::string::npos)
        return "Korvane";
    return first_field;
}

// Model, serial number and firmware: fields 2 to 4 of an identity answer.
template <typename R>
void take_model_fields(const std::vector<std::string> &fields, R &info)
{
    // Callers make sure there are at least four fields; the maker, fields[0], is set apart through
    // manufacturer_of.
    info.model = fields[1];
    info.serial_number = fields[2];
    info.firmware = fields[3];
}

// The fields of an identity answer from a resource whose product check passed, with
// the maker, model, serial number and firmware taken into the record; false when the
// check failed or the answer has fewer than four fields.
template <typename R>
bool take_checked_identity(bool product_ok, const std::string &idn, R &info, std::vector<std::string> &fields)
{
    // The product check is the argument, so it has already opened the resource and sent PROD?
    // before this runs, even when the identity answer is too short to use; when false is returned
    // the maker and model fields are not touched.
    if (!product_ok)
        return false;
    fields = instr_split_fields(idn);
    if (fields.size() < 4)
        return false;
    info.manufacturer = manufacturer_of(fields[0]);
    take_model_fields(fields, info);
    return true;
}

// Reads one reply of at most 256 bytes: the count (the reply holds exactly those bytes)
// or -1, with the read's status.
int32 read_reply(drv_device_comm_t *comm, ViSession session, std::string &reply, ViStatus &status)
{
    // The count is used only on VI_SUCCESS: a failed read gives -1 and an empty reply, a
    // successful read of no bytes gives 0 and an empty reply.
    char buffer[k_idn_capacity];
    uint32 count = 0;
    status = comm->read_status(session, buffer, k_idn_capacity, count);
    const int32 n = status == VI_SUCCESS ? static_cast<int32>(count) : -1;
    reply.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return n;
}

// Probes every resource of the map in key order, appending a record and setting the
// flag of each one the probe accepts: the number of records afterwards.
template <typename R, typename Probe>
int32 identify_map(std::map<std::string, bool> &resources, std::vector<R> &records, Probe probe)
{
    // Records already in the vector stay and are counted in the result; a flag is only ever set to
    // true, so a resource identified earlier stays flagged when this probe rejects it.
    for (auto &entry : resources) {
        R info;
        if (probe(entry.first, info)) {
            records.push_back(info);
            entry.second = true;
        }
    }
    return static_cast<int32>(records.size());
}

// The same over a list, without flags: -1 for an empty list.
template <typename R, typename Probe>
int32 identify_list(const std::vector<std::string> &resources, std::vector<R> &records, Probe probe)
{
    // An empty list leaves the records untouched and returns -1, unlike a list whose probes all
    // fail, which returns the earlier record count, possibly 0.
    if (resources.empty())
        return -1;
    for (const std::string &resource : resources) {
        R info;
        if (probe(resource, info))
            records.push_back(info);
    }
    return static_cast<int32>(records.size());
}

} // namespace

// A resource already dead in this pass is skipped without an open. The session is closed before
// parsing because the parsers open the resource again for PROD? through addr_res. When the private
// reply holds at least one byte it is parsed, with *IDN? only as a fallback for the model fields;
// with neither holding a byte the resource is rejected.
bool drv_device_comm_t::probe_awg(const std::string &resource, awg_prod_info_t &info)
{
    ViSession session = 0;
    if (m_pass.is_dead(resource) || !open_for_probe(resource, session))
        return false;
    std::string first, priv;
    bool dead = false;
    int32 n_first = probe_query(session, resource, "*IDN?", first, dead);
    // Once the first query made the resource dead the second is not sent, so a silent resource
    // costs one time-out.
    int32 n_priv = dead ? -1 : probe_query(session, resource, "IDN-KRVN-AWG?", priv, dead);
    close_instr(session);
    if (dead)
        return false;
    sleep_ms(k_probe_pause_ms);

    if (n_first < 1 && n_priv < 1)
        return false;
    // The record is reset so nothing of an earlier probe remains, and addr_res is set before
    // parsing because the parsers read it for the product check.
    info = awg_prod_info_t();
    info.addr_res = resource;
    if (n_priv < 1)
        return parse_awg_idn(first, info) == 0;
    return parse_private_awg_idn(first, priv, info) == 0;
}

// The same sequence as probe_awg with the single *IDN? query.
bool drv_device_comm_t::probe_scope(const std::string &resource, scope_prod_info_t &info)
{
    ViSession session = 0;
    if (m_pass.is_dead(resource) || !open_for_probe(resource, session))
        return false;
    std::string idn;
    bool dead = false;
    int32 n = probe_query(session, resource, "*IDN?", idn, dead);
    close_instr(session);
    if (dead)
        return false;
    sleep_ms(k_probe_pause_ms);

    if (n < 1)
        return false;
    info = scope_prod_info_t();
    info.addr_res = resource;
    return parse_scope_idn(idn, info) == 0;
}

// A negative status is a VISA error, while zero and positive completion codes count as opened; a
// failed open marks the resource dead only inside a pass and waits 200 ms in all.
bool drv_device_comm_t::open_for_probe(const std::string &resource, ViSession &session)
{
    // A failed open leaves no session to talk to or close; the pauses stay the same.
    session = 0;
    ViStatus opened = open_instr(resource, session);
    sleep_ms(k_probe_pause_ms);
    if (opened >= 0)
        return true;
    m_pass.open_failed(resource);
    sleep_ms(k_probe_pause_ms);
    return false;
}

// The first write or read that times out or loses the connection on a resource not yet answered in
// this pass returns -1 at once, skipping the later pauses. Any other read outcome, a failed read
// included, marks the resource answered, so later time-outs on it in this pass no longer make it
// dead; the count, -1 for a failed read, is returned after the pause.
int32 drv_device_comm_t::probe_query(ViSession session, const std::string &resource, const char *query,
                                     std::string &reply, bool &dead)
{
    reply.clear();
    const ViStatus wrote = write_status(session, query, static_cast<uint32>(std::strlen(query)));
    dead = m_pass.went_unanswered(resource, wrote);
    if (dead)
        return -1;
    sleep_ms(k_probe_pause_ms);
    ViStatus status = VI_SUCCESS;
    int32 n = read_reply(this, session, reply, status);
    dead = m_pass.went_unanswered(resource, status);
    if (dead)
        return -1;
    m_pass.answered(resource);
    sleep_ms(k_probe_pause_ms);
    return n;
}

// Sends PROD? on its own session and looks only at the second comma field: a scope check wants one
// of its two markers in it, a generator check its one marker. For example a reply "A,M-B" whose
// "M-B" holds the marker sets product to "M-B"; on false product is left as it was. The read
// status does not mark the resource dead or answered.
bool drv_device_comm_t::check_product(const std::string &resource, std::string &product, bool scope)
{
    if (m_pass.is_dead(resource))
        return false;
    ViSession session = 0;
    ViStatus opened = open_instr(resource, session);
    sleep_ms(k_probe_pause_ms);
    std::string reply;
    if (opened < 0) {
        m_pass.open_failed(resource);
        // The write's own pause, the pause after it and the one after the failed read.
        sleep_ms(k_probe_pause_ms);
        sleep_ms(k_probe_pause_ms);
        sleep_ms(k_probe_pause_ms);
        return false;
    }
    write_cmd(session, "PROD?", 5);
    sleep_ms(k_probe_pause_ms);
    ViStatus status = VI_SUCCESS;
    int32 n = read_reply(this, session, reply, status);
    sleep_ms(k_probe_pause_ms);
    close_instr(session);
    if (n < 1)
        return false;

    std::vector<std::string> fields = instr_split_fields(reply);
    if (fields.size() < 2)
        return false;
    const std::string &name = fields[1];
    bool found = scope ? name.find("OVT") != std::string::npos || name.find("YMT") != std::string::npos
                       : name.find("ZQW") != std::string::npos;
    if (found)
        product = name;
    return found;
}

bool drv_device_comm_t::check_awg_product(const std::string &resource, std::string &product)
{
    return check_product(resource, product, false);
}

bool drv_device_comm_t::check_scope_product(const std::string &resource, std::string &product)
{
    return check_product(resource, product, true);
}

// The fifth *IDN? field, when present, becomes extra with one trailing line feed or blank removed
// ("x\n" becomes "x"); the model class comes from the PROD? product name, not from the identity
// answer.
int32 drv_device_comm_t::parse_awg_idn(const std::string &idn, awg_prod_info_t &info)
{
    std::string product;
    std::vector<std::string> f;
    if (!take_checked_identity(check_awg_product(info.addr_res, product), idn, info, f))
        return -1;
    info.extra = f.size() >= 5 ? f[4] : std::string();
    if (!info.extra.empty() && (info.extra.back() == '\n' || info.extra.back() == ' '))
        info.extra.pop_back();
    info.model_class = get_awg_model_class(product);
    return 0;
}

// No product check is made here. The maker comes from the private reply; when its second field is
// exactly one blank, model, serial number and firmware come from *IDN? instead, which must then
// have four fields, so an empty *IDN? reply fails. A model class of 11 rejects the record.
int32 drv_device_comm_t::parse_private_awg_idn(const std::string &idn, const std::string &private_idn,
                                               awg_prod_info_t &info)
{
    std::vector<std::string> p = instr_split_fields(private_idn);
    if (p.size() < 4)
        return -1;
    info.manufacturer = manufacturer_of(p[0]);
    if (p[1] != " ") {
        take_model_fields(p, info);
    } else {
        std::vector<std::string> f = instr_split_fields(idn);
        if (f.size() < 4)
            return -1;
        take_model_fields(f, info);
    }
    info.extra.clear();
    int32 model_class = get_private_awg_model_class(info.model);
    if (model_class == 11)
        return -1;
    info.model_class = model_class;
    return 0;
}

// Like parse_awg_idn without the extra field; the family comes from the PROD? product name.
int32 drv_device_comm_t::parse_scope_idn(const std::string &idn, scope_prod_info_t &info)
{
    std::string product;
    std::vector<std::string> f;
    if (!take_checked_identity(check_scope_product(info.addr_res, product), idn, info, f))
        return -1;
    info.model_class = scope_model_family(product);
    return 0;
}

// The scope_t joins any pass already open, so dead and answered marks carry across nested calls
// and are cleared only when the outermost pass ends.
int32 drv_device_comm_t::identify_awgs(std::map<std::string, bool> &resources, std::vector<awg_prod_info_t> &awgs)
{
    const drv_probe_pass_t::scope_t pass(m_pass);
    return identify_map(resources, awgs, [this](const std::string &r, awg_prod_info_t &i) { return probe_awg(r, i); });
}

int32 drv_device_comm_t::identify_scopes(std::map<std::string, bool> &resources,
                                         std::vector<scope_prod_info_t> &scopes)
{
    const drv_probe_pass_t::scope_t pass(m_pass);
    return identify_map(resources, scopes,
                        [this](const std::string &r, scope_prod_info_t &i) { return probe_scope(r, i); });
}

// The list is taken by value and one pass covers all of it.
int32 drv_device_comm_t::identify_awgs_from_list(std::vector<awg_prod_info_t> &awgs,
                                                 std::vector<std::string> resources)
{
    const drv_probe_pass_t::scope_t pass(m_pass);
    return identify_list(resources, awgs, [this](const std::string &r, awg_prod_info_t &i) { return probe_awg(r, i); });
}

int32 drv_device_comm_t::identify_scopes_from_list(std::vector<scope_prod_info_t> &scopes,
                                                   std::vector<std::string> resources)
{
    const drv_probe_pass_t::scope_t pass(m_pass);
    return identify_list(resources, scopes,
                         [this](const std::string &r, scope_prod_info_t &i) { return probe_scope(r, i); });
}

// Replaces dst entirely; the result is always 0.
int32 drv_device_comm_t::copy_awg_records(const std::vector<awg_prod_info_t> &src, std::vector<awg_prod_info_t> &dst)
{
    dst = src;
    return 0;
}

// The search status is ignored; a search that finds nothing makes identification return -1.
int32 drv_device_comm_t::find_and_identify_awgs(std::vector<awg_prod_info_t> &awgs)
{
    std::vector<std::string> resources;
    find_usb_resources(resources);
    return identify_awgs_from_list(awgs, resources);
}

int32 drv_device_comm_t::find_and_identify_scopes(std::vector<scope_prod_info_t> &scopes)
{
    std::vector<std::string> resources;
    find_usb_resources(resources);
    return identify_scopes_from_list(scopes, resources);
}

// Generators and scopes get separate passes unless the caller holds one around this call, so a
// resource dead in the first is tried again in the second; both counts are dropped and 0 returned.
int32 drv_device_comm_t::find_and_identify_all(std::vector<awg_prod_info_t> &awgs,
                                               std::vector<scope_prod_info_t> &scopes)
{
    find_and_identify_awgs(awgs);
    find_and_identify_scopes(scopes);
    return 0;
}

// write_cmd already pauses 100 ms, so 200 ms pass before the read; buffer must hold at least 32
// bytes.
int32 drv_device_comm_t::query_private_id(ViSession session, char *buffer)
{
    write_cmd(session, "IDN-KRVN-PRI?", 13);
    sleep_ms(k_probe_pause_ms);
    return read_data(session, buffer, 32);
}
