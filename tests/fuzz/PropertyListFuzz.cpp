// The property-list bridge as the settings file and the update server's
// answer reach it: parsed, its values read as the settings store and the
// update check read them, and written back in both formats.
#include "FuzzSupport.h"

#include "base/settings/PropertyList.h"
#include "base/settings/SettingsStore.h"
#include "update/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariant value = PropertyList::parse(Fuzz::bytes(data, size));
    if (!value.isValid())
        return 0;
    for (const QVariant& item : value.toMap()) {
        SettingsStore::boolValue(item);
        SettingsStore::integerValue(item);
        UpdateCheck::buildNumber(item);
    }
    // What was read can be written; and what is written reads again.
    for (const PropertyList::Format format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        const QByteArray written = PropertyList::serialize(value, format);
        Fuzz::require(!written.isEmpty(), "a value that was read cannot be written");
        Fuzz::require(PropertyList::parse(written).isValid(), "a written property list does not read");
    }
    return 0;
}
