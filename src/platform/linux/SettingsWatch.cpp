// Before any Qt header: GLib names a member "signals", which Qt's keyword
// macro would rewrite.
#include <gio/gio.h>

#include "platform/linux/SettingsWatch.h"

#include "base/Logging.h"

namespace {

// The schema from the installed ones, or from an extension's own folder on
// top of them; null when it is in neither.
GSettingsSchema* lookUp(const SettingsWatch::Schema& schema)
{
    GSettingsSchemaSource* installed = g_settings_schema_source_get_default();
    if (schema.dir.isEmpty())
        return installed ? g_settings_schema_source_lookup(installed, qUtf8Printable(schema.id), TRUE) : nullptr;
    GError* error = nullptr;
    GSettingsSchemaSource* own = g_settings_schema_source_new_from_directory(qUtf8Printable(schema.dir), installed, FALSE, &error);
    if (!own) {
        qCDebug(lcSwitches).noquote() << "No schemas in" << schema.dir << ":" << error->message;
        g_error_free(error);
        return nullptr;
    }
    GSettingsSchema* found = g_settings_schema_source_lookup(own, qUtf8Printable(schema.id), FALSE);
    g_settings_schema_source_unref(own);
    return found;
}

} // namespace

SettingsWatch::SettingsWatch(const QList<Schema>& schemas, std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed))
{
    for (const Schema& schema : schemas) {
        GSettingsSchema* found = lookUp(schema);
        if (!found)
            continue;
        GSettings* settings = g_settings_new_full(found, nullptr, nullptr);
        g_signal_connect(settings, "changed", G_CALLBACK(&SettingsWatch::onChanged), this);
        // GIO reports a key only once it has been read with a handler
        // connected.
        gchar** keys = g_settings_schema_list_keys(found);
        for (gchar** key = keys; *key; ++key)
            g_variant_unref(g_settings_get_value(settings, *key));
        g_strfreev(keys);
        g_settings_schema_unref(found);
        settings_ << settings;
    }
}

void SettingsWatch::prepare(const QList<Schema>& schemas)
{
    for (const Schema& schema : schemas) {
        GSettingsSchema* found = lookUp(schema);
        if (!found)
            continue;
        GSettings* settings = g_settings_new_full(found, nullptr, nullptr);
        gchar** keys = g_settings_schema_list_keys(found);
        for (gchar** key = keys; *key; ++key)
            g_variant_unref(g_settings_get_value(settings, *key));
        g_strfreev(keys);
        g_settings_schema_unref(found);
        g_object_unref(settings);
    }
}

SettingsWatch::~SettingsWatch()
{
    for (GSettings* settings : std::as_const(settings_)) {
        g_signal_handlers_disconnect_by_data(settings, this);
        g_object_unref(settings);
    }
}

void SettingsWatch::onChanged(GSettings*, const char*, void* self)
{
    static_cast<SettingsWatch*>(self)->changed_();
}
