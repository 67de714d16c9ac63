/*
 * Gives the monitor one shared object that looks up the chosen sensor in the active platform's
 * preferences.
 */
#include "monitor/VoriZorirDefaults.h"

#include "platform/Platform.h"
#include "platform/Preferences.h"

VoriZorirDefaults& VoriZorirDefaults::sharedVoriZorirDefaults()
{
    static VoriZorirDefaults shared;
    return shared;
}

QString VoriZorirDefaults::cpuTemperatureSensor() const
{
    const QVariant value = Platform::current().preferences().objectForKey(kSensorKey);
    // A stored empty string is valid and returned as it is.
    if (!value.isValid())
        return kDefaultSensor;
    return value.toString();
}
