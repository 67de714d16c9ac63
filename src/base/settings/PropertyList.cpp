/*
 * Converts between property lists and Qt values by way of a libplist tree. Reading goes from bytes
 * through parse and toVariant, writing from fromVariant through serialize to a file. Both
 * directions are all or nothing: one item that cannot be converted makes the whole result invalid
 * or empty, so no partial settings are read or saved. The format is detected from the bytes when
 * reading and chosen by the caller when writing.
 */
#include "base/settings/PropertyList.h"

#include "base/Logging.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace PropertyList {
namespace {

// Seconds between the Unix epoch and the property-list epoch (2001-01-01).
constexpr qint64 kAppleEpochOffset = 978307200;

// plist_free releases a node with everything below it, so only a root may be held by a Node; a
// child held this way would be freed twice.
struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// libplist keeps integers as 64 bits plus a width; only its XML writer tells
// an unsigned value above the signed range from a negative one.
bool isUnsignedAboveSignedRange(plist_t node)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (!xml)
        return false;
    const QByteArray text(xml, length);
    plist_to_xml_free(xml);
    // The bits of -1 and 18446744073709551615 are the same, but only the first is written with a
    // minus sign.
    return !text.contains("<integer>-");
}

plist_t newUnsigned(quint64 value)
{
    if (value <= quint64(std::numeric_limits<qint64>::max()))
        return plist_new_uint(value);
    // plist_new_uint would mark it signed; the XML reader keeps the width.
    const QByteArray xml = "<plist version=\"1.0\"><integer>" + QByteArray::number(value) + "</integer></plist>";
    // Stays null if the text is not parsed, which fromVariant passes on as a failure.
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &node);
    return node;
}

// Deeper documents are refused rather than walked: every level is a frame of
// our stack. Real settings and update information are a few levels deep.
constexpr int kMaxDepth = 512;

// Whether a dictionary key may be asked for its text. A binary list can hold a
// key with a NUL inside it, and libplist's getter asserts (aborting the
// program) on such a key; its XML writer copies the key whole, so the NUL
// shows there without the assertion.
bool isReadableKey(plist_t key)
{
    if (plist_get_node_type(key) != PLIST_KEY)
        return false;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(key, &xml, &length);
    if (!xml)
        return false;
    // Searches the full reported length, since a string function would stop at the very NUL being
    // looked for.
    const bool clean = std::memchr(xml, 0, length) == nullptr;
    plist_to_xml_free(xml);
    return clean;
}

// Invalid when the node, or anything inside it, has no Qt form.
QVariant toVariant(plist_t node, int depth = 0)
{
    // The root is at depth 0, so depth 512 is still read and 513 is refused. The invalid value
    // travels up and voids the whole document.
    if (depth > kMaxDepth) {
        qCWarning(lcSettings).noquote() << "Property list nested deeper than" << kMaxDepth << "levels; not read";
        return {};
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The XML check is made only when the top bit is set, where the value is ambiguous. If it
        // finds a minus sign, the cast below turns 18446744073709551615 back into -1.
        if (value > uint64_t(std::numeric_limits<qint64>::max()) && isUnsignedAboveSignedRange(node))
            return quint64(value);
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        // The length is passed along, so the text is not cut at a NUL.
        return QString::fromUtf8(text, qsizetype(length));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* data = plist_get_data_ptr(node, &length);
        return QByteArray(data, qsizetype(length));
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Second 0 of the list gives 978307200000 ms, the start of 2001 in UTC. The seconds are
        // widened before the addition, which could overflow 32 bits; fractions below a millisecond
        // are dropped.
        const qint64 ms = (qint64(sec) + kAppleEpochOffset) * 1000 + usec / 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            QVariant item = toVariant(plist_array_get_item(node, i), depth + 1);
            // One unreadable item voids the array, as leaving it out would shift the items after
            // it.
            if (!item.isValid())
                return {};
            list << std::move(item);
        }
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool readable = true;
        for (;;) {
            plist_t value = nullptr;
            // The value only: its key is checked before its text is taken.
            plist_dict_next_item(node, it, nullptr, &value);
            // A null value marks the end of the dictionary.
            if (!value)
                break;
            const plist_t keyNode = plist_dict_item_get_key(value);
            if (!keyNode || !isReadableKey(keyNode)) {
                qCWarning(lcSettings).noquote() << "Property list with an unreadable dictionary key; not read";
                readable = false;
                // Leaves the loop instead of returning, so that the iterator is freed below.
                break;
            }
            char* key = nullptr;
            plist_get_key_val(keyNode, &key);
            QVariant item = toVariant(value, depth + 1);
            if (!key || !item.isValid()) {
                // The key text is allocated for the caller, so it is freed on this path as well as
                // after the insert; free accepts null.
                std::free(key);
                readable = false;
                break;
            }
            map.insert(QString::fromUtf8(key), std::move(item));
            std::free(key);
        }
        std::free(it);
        if (!readable)
            return {};
        return map;
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        // The value comes back as a plain number, and fromVariant would write it as an integer,
        // not as a UID.
        return quint64(value);
    }
    default:
        return {};
    }
}

// Returns a new node that the caller owns, or null when the value or anything inside it has a type
// not listed here.
plist_t fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        // A negative number wraps to its 64-bit pattern, which plist_new_uint marks as signed.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
        return newUnsigned(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kAppleEpochOffset * 1000;
        // Rounds the seconds down, not towards zero, so that the microseconds are never negative.
        // For -1500 ms this gives second -2 and 500000 microseconds; for -1000 ms, second -1 and
        // 0.
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(int32_t(sec), int32_t((ms - sec * 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList()) {
            plist_t child = fromVariant(item);
            if (!child) {
                // Also frees the children appended so far, because the array owns them from the
                // append on.
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, child);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            plist_t child = fromVariant(it.value());
            if (!child) {
                plist_free(dict);
                return nullptr;
            }
            // The dictionary takes over the child, so it must not be freed separately afterwards.
            plist_dict_set_item(dict, it.key().toUtf8().constData(), child);
        }
        return dict;
    }
    // An invalid QVariant ends up here too, so a single unset entry makes the whole dictionary
    // fail.
    default:
        return nullptr;
    }
}

} // namespace

QVariant parse(const QByteArray& bytes, Format* format)
{
    // libplist takes 32-bit lengths; the limit keeps the casts below from cutting the size.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int32_t>::max())
        return {};
    const bool binary = plist_is_binary(bytes.constData(), uint32_t(bytes.size()));
    plist_t raw = nullptr;
    if (binary)
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &raw);
    else
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &raw);
    Node root(raw);
    if (!root)
        return {};
    // Filled in as soon as the bytes parse, even if toVariant then refuses the content; otherwise
    // the caller's value stays untouched.
    if (format)
        *format = binary ? Format::Binary : Format::Xml;
    return toVariant(root.get());
}

QVariantMap readDictionary(const QString& path, Format* format, bool* ok)
{
    // The flag tells a file with an empty dictionary from one that could not be read, as both
    // return an empty map.
    if (ok)
        *ok = false;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QVariant value = parse(file.readAll(), format);
    // A list with another type at the top, such as an array, is refused like an unreadable one.
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    if (ok)
        *ok = true;
    return value.toMap();
}

QByteArray serialize(const QVariant& value, Format format)
{
    Node root(fromVariant(value));
    if (!root)
        return {};
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary)
        plist_to_bin(root.get(), &out, &length);
    else
        plist_to_xml(root.get(), &out, &length);
    if (!out)
        return {};
    // Copies the text, since the buffer belongs to libplist and is released next by the function
    // that matches its writer.
    QByteArray bytes(out, qsizetype(length));
    if (format == Format::Binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return bytes;
}

bool writeDictionary(const QString& path, const QVariantMap& dictionary, Format format)
{
    const QByteArray bytes = serialize(dictionary, format);
    // Checked before the file is opened, so a dictionary that cannot be converted leaves the
    // existing file alone.
    if (bytes.isEmpty()) {
        qCWarning(lcSettings).noquote() << "Cannot write a property list to" << path;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so after a
    // failed open or a short write the old content remains.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace PropertyList
