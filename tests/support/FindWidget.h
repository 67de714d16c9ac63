#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

// The one descendant of `parent` that is a T named `name`. None, or more
// than one (which findChild would pick from silently), fails the test and
// gives nullptr.
template <class T>
T* findWidget(const QObject* parent, const QString& name)
{
    if (!parent) {
        ADD_FAILURE() << "no parent to look for " << name.toStdString() << " in";
        return nullptr;
    }
    const QList<T*> found = parent->findChildren<T*>(name);
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " widgets of type " << T::staticMetaObject.className() << " named " << name.toStdString() << " below "
                      << parent->metaObject()->className() << " " << parent->objectName().toStdString() << ", not one";
        return nullptr;
    }
    return found.first();
}

template <class T>
T* findWidget(const QObject& parent, const QString& name)
{
    return findWidget<T>(&parent, name);
}

// The one descendant of `parent` that is a T whose `property` is `value`,
// for widgets the code itself tells apart by a property.
template <class T>
T* findWidgetWith(const QObject& parent, const char* property, const QVariant& value)
{
    QList<T*> found = parent.findChildren<T*>();
    found.removeIf([&](const T* widget) { return widget->property(property) != value; });
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " widgets of type " << T::staticMetaObject.className() << " with " << property << " = "
                      << value.toString().toStdString() << " below " << parent.metaObject()->className() << ", not one";
        return nullptr;
    }
    return found.first();
}

template <class T>
T* findWidgetWith(const QObject* parent, const char* property, const QVariant& value)
{
    if (!parent) {
        ADD_FAILURE() << "no parent to look for " << property << " = " << value.toString().toStdString() << " in";
        return nullptr;
    }
    return findWidgetWith<T>(*parent, property, value);
}
