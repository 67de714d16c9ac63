#include "shell/Dispatch.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Widget tests need a QApplication; the offscreen platform keeps them
    // off any real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvorn"));
    QCoreApplication::setApplicationName(QStringLiteral("zelvorn-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Background work still in flight hands its result to the application;
    // let it finish while the application and the statics it uses exist.
    Dispatch::finishBackgroundWork();
    return result;
}
