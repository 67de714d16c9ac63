/*
 * Builds make-believe machines in a sandbox, as system files on the Linux profile or as canned
 * command answers on the macOS one, and checks what the program makes of them. The three fixture
 * functions describe a machine with full details, one with placeholder texts and one that has a
 * device tree in place of firmware texts. The tests follow the facts from AboutThisMac::readFacts
 * to the view's labels, the command line's JSON and the brightness button. The sandbox must be
 * filled before the code that reads it starts, since the view and the window load in the
 * background.
 */
#include "MachineSandbox.h"

#include "launchers/AboutThisMac.h"
#include "launchers/AboutThisMacViewController.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "base/Dispatch.h"
#include "app/MainViewController.h"
#include "support/FakeSystem.h"
#include "support/RunZelvorn.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace MachineSandbox;

// The two processors differ in frequency and apicid, so a test can tell which block a value came
// from. The second apicid is 2 rather than 1, to differ from the processor's number.
const QByteArray kIntelCpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: 11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz\n"
                                 "cpu MHz\t\t: 2803.200\napicid\t\t: 0\n\n"
                                 "processor\t: 1\nvendor_id\t: GenuineIntel\nmodel name\t: 11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz\n"
                                 "cpu MHz\t\t: 1200.000\napicid\t\t: 2\n\n";

// A machine with every detail filled in, a backlight among them: the model is joined from vendor,
// product name and product version.
void laptop(Sandbox& sandbox)
{
    writeOsRelease(sandbox, "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                            "VERSION=\"12 (bookworm)\"\nID=debian\n");
    writeDmi(sandbox, QStringLiteral("sys_vendor"), "LENOVO");
    writeDmi(sandbox, QStringLiteral("product_name"), "20XW0026GE");
    writeDmi(sandbox, QStringLiteral("product_version"), "ThinkPad X1 Carbon Gen 9");
    writeDmi(sandbox, QStringLiteral("product_serial"), "PF2ABCDE");
    writeCpuinfo(sandbox, kIntelCpuinfo);
    // Memory is given in KiB: 16 * 1024 * 1024 of them show as 16.00 GiB.
    FakeSystem::writeMeminfo(sandbox, 16 * 1024 * 1024, 1024, 1024, 1024);
    FakeSystem::addBacklight(sandbox, QStringLiteral("intel_backlight"), 500, 1000);
}

// A machine whose firmware texts are the fillers left when nobody entered real ones. They must
// count as unknown, which leaves model and serial number empty.
void desktopWithoutBacklight(Sandbox& sandbox)
{
    // Without PRETTY_NAME the version text is put together from NAME and VERSION, giving "Fedora
    // Linux 40 (Workstation Edition)". The file also mixes both kinds of quotes and has a comment
    // line.
    writeOsRelease(sandbox, "NAME='Fedora Linux'\nVERSION=\"40 (Workstation Edition)\"\n# a comment\n");
    writeDmi(sandbox, QStringLiteral("sys_vendor"), "System manufacturer");
    writeDmi(sandbox, QStringLiteral("product_name"), "System Product Name");
    writeDmi(sandbox, QStringLiteral("product_version"), "To Be Filled By O.E.M.");
    writeDmi(sandbox, QStringLiteral("product_serial"), "Default string");
    writeCpuinfo(sandbox, "processor\t: 0\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n");
    FakeSystem::writeMeminfo(sandbox, 32 * 1024 * 1024, 1024, 1024, 1024);
}

void armBoard(Sandbox& sandbox)
{
    writeOsRelease(sandbox, "PRETTY_NAME=\"Raspbian GNU/Linux 11 (bullseye)\"\nNAME=\"Raspbian GNU/Linux\"\n");
    // Device tree texts end in a NUL. The explicit length, 30 characters and the NUL, keeps it in
    // the file; without it the QByteArray would stop before the NUL and the test would not show
    // that the reader drops it.
    writeDeviceTree(sandbox, QStringLiteral("model"), QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    writeDeviceTree(sandbox, QStringLiteral("cpus/cpu@0/compatible"), QByteArray("arm,cortex-a72\0", 15));
    // There is no model name here, so the processor's name has to come from the device tree:
    // "arm,cortex-a72" becomes "ARM Cortex-A72". The Hardware line must not be taken for it.
    writeCpuinfo(sandbox, "processor\t: 0\nBogoMIPS\t: 108.00\n\nprocessor\t: 1\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\n");
    // 3884 MiB divided by 1024 is 3.793, shown as 3.79 GiB.
    FakeSystem::writeMeminfo(sandbox, 3884 * 1024, 1024, 1024, 1024);
}

TEST(AboutFactsTest, LinuxMachines)
{
    // One machine and the facts expected of it. An empty string means that the fact is unknown,
    // not that it goes unchecked.
    struct Case {
        const char* machine;
        void (*make)(Sandbox&);
        QString osName;
        QString osVersion;
        QString model;
        QString cpu;
        QString memory;
        QString serial;
        bool backlight;
    };
    const QList<Case> cases{
        {"laptop", laptop, QStringLiteral("Debian GNU/Linux"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
         QStringLiteral("LENOVO 20XW0026GE ThinkPad X1 Carbon Gen 9"), QStringLiteral("11th Gen Intel(R) Core(TM) i7-1165G7 @ 2.80GHz"),
         QStringLiteral("16.00 GiB"), QStringLiteral("PF2ABCDE"), true},
        {"desktop", desktopWithoutBacklight, QStringLiteral("Fedora Linux"), QStringLiteral("Fedora Linux 40 (Workstation Edition)"), QString(),
         QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"), QStringLiteral("32.00 GiB"), QString(), false},
        {"arm board", armBoard, QStringLiteral("Raspbian GNU/Linux"), QStringLiteral("Raspbian GNU/Linux 11 (bullseye)"),
         QStringLiteral("Raspberry Pi 4 Model B Rev 1.4"), QStringLiteral("ARM Cortex-A72"), QStringLiteral("3.79 GiB"), QString(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        // A new sandbox for each machine, so that no file of the one before, such as the laptop's
        // backlight, is found by the next.
        Sandbox sandbox;
        useSysRoot(sandbox);
        c.make(sandbox);
        const MachineFacts facts = AboutThisMac::readFacts();
        EXPECT_EQ(facts.osName, c.osName);
        EXPECT_EQ(facts.osVersion, c.osVersion);
        EXPECT_EQ(facts.model, c.model);
        EXPECT_EQ(facts.cpu, c.cpu);
        EXPECT_EQ(AboutThisMac::memorySize(facts), c.memory);
        EXPECT_EQ(facts.serialNumber, c.serial);
        EXPECT_EQ(Platform::current().systemInfo().hasAdjustableBacklight(), c.backlight);
    }
}

TEST(AboutFactsTest, ProcessorIdsAndFrequencyFromCpuinfo)
{
    Sandbox sandbox;
    laptop(sandbox);
    const MachineFacts facts = AboutThisMac::readFacts();
    EXPECT_EQ(facts.processorCount, 2);
    // The first processor's 2803.200 MHz in hertz; the second one's 1200.000 is not used.
    EXPECT_EQ(facts.cpuFrequency, std::optional<quint32>(2'803'200'000u));
    const ResultOf<QList<ProcessorId>> ids = Platform::current().systemInfo().processorIds();
    ASSERT_TRUE(ids.ok());
    // The number is the apicid from the file, so cpu1 has 2.
    EXPECT_EQ(ids.value(), (QList<ProcessorId>{{QStringLiteral("cpu0"), 0}, {QStringLiteral("cpu1"), 2}}));
}

TEST(AboutFactsTest, ImpossibleFrequenciesAreRefused)
{
    // The first readable frequency counts; one that cannot be a 32-bit count
    // of hertz is passed over rather than cast.
    const std::pair<const char*, std::optional<quint32>> cases[] = {
        {"1e300", 1'200'000'000u}, {"nan", 1'200'000'000u},     {"-5", 1'200'000'000u},
        {"inf", 1'200'000'000u},   {"4400.000", 1'200'000'000u}, {"4294.967", 4'294'967'000u},
    };
    for (const auto& [mhz, expected] : cases) {
        SCOPED_TRACE(mhz);
        Sandbox sandbox;
        // The value under test comes first and a good one second, so a refused value shows as
        // 1,200,000,000 and not as a missing frequency.
        writeCpuinfo(sandbox, QByteArray("processor\t: 0\ncpu MHz\t\t: ") + mhz + "\n\nprocessor\t: 1\ncpu MHz\t\t: 1200.000\n\n");
        EXPECT_EQ(AboutThisMac::readFacts().cpuFrequency, expected);
    }
}

TEST(AboutFactsTest, MacFactsFromSysctlSwVersAndIoreg)
{
    Sandbox sandbox(QStringLiteral("macos"));
    sandbox.useStandins({QStringLiteral("/usr/sbin/sysctl"), QStringLiteral("/usr/bin/sw_vers"), QStringLiteral("/usr/sbin/ioreg")});
    // The facts are asked for in one call with these names in this order; a name added to or moved
    // in that call needs the same change here.
    sandbox.answer(QStringLiteral("sysctl"),
                   {QStringLiteral("kern.ostype"), QStringLiteral("kern.osrelease"), QStringLiteral("kern.osversion"), QStringLiteral("hw.model"),
                    QStringLiteral("machdep.cpu.brand_string"), QStringLiteral("hw.cpufrequency"), QStringLiteral("hw.memsize"),
                    QStringLiteral("hw.ncpu"), QStringLiteral("hw.activecpu")},
                   "kern.ostype: Darwin\nkern.osrelease: 23.2.0\nkern.osversion: 23C71\nhw.model: Macmini8,1\n"
                   "machdep.cpu.brand_string: Intel(R) Core(TM) i7-8700B CPU @ 3.20GHz\nhw.cpufrequency: 3200000000\n"
                   "hw.memsize: 17179869184\nhw.ncpu: 12\nhw.activecpu: 12\n");
    // A separate answer for hw.model by itself, which the backlight question uses. The checks at
    // the end change this one and leave the long answer alone.
    sandbox.answer(QStringLiteral("sysctl"), {QStringLiteral("hw.model")}, "hw.model: Macmini8,1\n");
    sandbox.answer(QStringLiteral("sw_vers"), {QStringLiteral("-productVersion")}, "14.2.1\n");
    sandbox.answer(QStringLiteral("sw_vers"), {QStringLiteral("-buildVersion")}, "23C71\n");
    sandbox.answerAnything(QStringLiteral("ioreg"), "+-o Macmini8,1  <class IOPlatformExpertDevice>\n"
                                                    "    \"IOPlatformSerialNumber\" = \"C07XK0ABJYVW\"\n");
    const MachineFacts facts = AboutThisMac::readFacts();
    // The name follows from the version: 14.2.1 is Sonoma. No command gives the name itself.
    EXPECT_EQ(facts.osName, QStringLiteral("macOS Sonoma"));
    EXPECT_EQ(facts.osVersion, QStringLiteral("Version 14.2.1 (Build 23C71)"));
    EXPECT_EQ(facts.model, QStringLiteral("Macmini8,1"));
    EXPECT_EQ(facts.kernelType, QStringLiteral("Darwin"));
    EXPECT_EQ(facts.cpuFrequency, std::optional<quint32>(3'200'000'000u));
    // Here the size is in bytes: 17179869184 is 16 * 1024 * 1024 * 1024.
    EXPECT_EQ(AboutThisMac::memorySize(facts), QStringLiteral("16.00 GiB"));
    EXPECT_EQ(facts.serialNumber, QStringLiteral("C07XK0ABJYVW"));
    // A Mac mini has no adjustable brightness; the test ignores letter case.
    EXPECT_FALSE(Platform::current().systemInfo().hasAdjustableBacklight());
    // A new answer takes effect at the next question, so the model must be asked for again and not
    // remembered. The laptop model below turns the result to true, which a remembered one could
    // not do.
    sandbox.answer(QStringLiteral("sysctl"), {QStringLiteral("hw.model")}, "hw.model: MACMINI9,1\n");
    EXPECT_FALSE(Platform::current().systemInfo().hasAdjustableBacklight());
    sandbox.answer(QStringLiteral("sysctl"), {QStringLiteral("hw.model")}, "hw.model: MacBookPro16,1\n");
    EXPECT_TRUE(Platform::current().systemInfo().hasAdjustableBacklight());
    EXPECT_FALSE(Platform::current().systemInfo().processorIds().ok()) << "the processor registry needs IOKit";
}

// The number is the major version times 100 plus the minor one, so 1402 is 14.2.
TEST(AboutFactsTest, MarketingNamesOfSystemVersions)
{
    // In the 10.x range the minor version picks the name, and 1005 and 1016, outside the names
    // expected here, both give Catalina. From 11 on the major version decides: 1100 and 1102 are
    // both Big Sur. For 26 the number itself stands in for a name.
    const QList<QPair<qint32, QString>> cases{
        {1006, QStringLiteral("Mac OS X Snow Leopard")}, {1014, QStringLiteral("macOS Mojave")}, {1015, QStringLiteral("macOS Catalina")},
        {1005, QStringLiteral("macOS Catalina")},        {1016, QStringLiteral("macOS Catalina")}, {1100, QStringLiteral("macOS Big Sur")},
        {1102, QStringLiteral("macOS Big Sur")},         {1207, QStringLiteral("macOS Monterey")}, {1300, QStringLiteral("macOS Ventura")},
        {1402, QStringLiteral("macOS Sonoma")},          {1500, QStringLiteral("macOS Sequoia")},  {2600, QStringLiteral("macOS 26")},
    };
    for (const auto& [version, name] : cases)
        EXPECT_EQ(AboutThisMac::osNameForVersion(version), name) << version;
}

TEST(AboutViewTest, LabelsShowTheMachine)
{
    Sandbox sandbox;
    useSysRoot(sandbox);
    desktopWithoutBacklight(sandbox);
    AboutThisMacViewController view;
    // The spy can be connected only once the view exists, so this relies on the signal coming from
    // the event loop after the constructor has returned. The labels are filled by the time it
    // arrives.
    QSignalSpy loaded(&view, &AboutThisMacViewController::loaded);
    ASSERT_TRUE(loaded.wait(5000));
    // The names must match the view's object names letter for letter, odd spellings included: an
    // unknown name finds no label, and the null pointer would be used at once.
    const auto text = [&view](const char* name) { return view.findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_EQ(text("versionName"), QStringLiteral("Fedora Linux"));
    EXPECT_EQ(text("cpuName"), QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"));
    EXPECT_EQ(text("memorySize"), QStringLiteral("32.00 GiB"));
    // This desktop names neither its model nor its serial number.
    EXPECT_EQ(text("compterVerion"), QStringLiteral("—"));
    EXPECT_EQ(text("serName"), QStringLiteral("—"));
    // Every row in one style: a caption without a colon, the value beside it.
    const QList<QPair<const char*, const char*>> rows{
        {"modelCaption", "compterVerion"}, {"cpuCaption", "cpuName"}, {"memoryCaption", "memorySize"}, {"serialCaption", "serName"}};
    for (const auto& [caption, value] : rows) {
        const QLabel* captionLabel = view.findChild<QLabel*>(QLatin1String(caption));
        const QLabel* valueLabel = view.findChild<QLabel*>(QLatin1String(value));
        ASSERT_TRUE(captionLabel && valueLabel) << caption;
        // Looks for the full-width colon, U+FF1A, as well as the plain one, since Chinese text
        // uses it.
        EXPECT_FALSE(captionLabel->text().contains(QLatin1Char(':')) || captionLabel->text().contains(QChar(0xFF1A))) << caption;
        EXPECT_FALSE(valueLabel->text().contains(QLatin1Char(':')) || valueLabel->text().contains(QChar(0xFF1A))) << value;
        // The first row sets the column, and the other captions and values must start at the same
        // x as theirs.
        EXPECT_EQ(captionLabel->x(), view.findChild<QLabel*>(QStringLiteral("modelCaption"))->x()) << caption;
        EXPECT_EQ(valueLabel->x(), view.findChild<QLabel*>(QStringLiteral("compterVerion"))->x()) << value;
    }
}

// The report names sysctl keys and the IOKit registry: on Linux it would be
// a column of "(null)".
TEST(AboutReportTest, WrittenOnTheMacProfileOnly)
{
    for (const QString& profile : {QStringLiteral("linux"), QStringLiteral("macos")}) {
        Sandbox sandbox(profile);
        MachineFacts facts;
        facts.model = QStringLiteral("Macmini8,1");
        // Capturing has to start before the report is printed and end in the same round, as a
        // second capture can't start while one is running.
        testing::internal::CaptureStderr();
        AboutThisMac::printReport(facts, {}, Result::failure(QString()));
        const QString written = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(written.contains(QStringLiteral("sysctl:")), profile == QLatin1String("macos")) << written.toStdString();
        // Looking for "sysctl:" alone would let other lines through on Linux, so the output there
        // has to be entirely empty.
        EXPECT_EQ(written.isEmpty(), profile == QLatin1String("linux")) << written.toStdString();
    }
}

// A script must be able to tell an unknown fact from a text, so the JSON has null where the view
// shows a dash.
TEST(AboutCliTest, JsonWithMissingValuesAsNull)
{
    Sandbox sandbox;
    useSysRoot(sandbox);
    desktopWithoutBacklight(sandbox);
    const ZelvornRun run = runZelvorn({QStringLiteral("about"), QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject about = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(about[QStringLiteral("osName")], QStringLiteral("Fedora Linux"));
    EXPECT_EQ(about[QStringLiteral("cpu")], QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"));
    EXPECT_EQ(about[QStringLiteral("memory")], QStringLiteral("32.00 GiB"));
    // True only when the key is there with the value null; a key left out would read as undefined
    // and fail.
    EXPECT_TRUE(about[QStringLiteral("model")].isNull());
    EXPECT_TRUE(about[QStringLiteral("serial")].isNull());

    // An unknown option ends with status 1.
    EXPECT_EQ(runZelvorn({QStringLiteral("about"), QStringLiteral("--yaml")}).status, 1);
}

// Each case runs in a process of its own: the machine is read once per process.
TEST(BrightnessButtonTest, DisabledWithoutABacklight)
{
    Sandbox sandbox;
    useSysRoot(sandbox);
    desktopWithoutBacklight(sandbox);
    MainViewController window;
    auto* button = window.findChild<QToolButton*>(QStringLiteral("lightBut"));
    ASSERT_NE(button, nullptr);
    // The backlight is looked up after the window is built, so the button may still be enabled at
    // first. The wait ends as soon as it is disabled, or fails after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isEnabled(); }, 5000));
    EXPECT_EQ(button->toolTip(), QStringLiteral("抱歉，这台电脑没有可调节的背光，无法调节亮度。"));
}

TEST(BrightnessButtonTest, EnabledWithABacklight)
{
    Sandbox sandbox;
    laptop(sandbox);
    MainViewController window;
    auto* button = window.findChild<QToolButton*>(QStringLiteral("lightBut"));
    ASSERT_NE(button, nullptr);
    // An enabled button proves nothing until the machine has been read, since it may have been
    // enabled from the start. So the background queue is waited for first, and the event loop then
    // runs for 50 ms to let a result that would disable the button arrive.
    Dispatch::queue(QStringLiteral("about")).waitForDone(5000);
    QTest::qWait(50);
    EXPECT_TRUE(button->isEnabled());
}

} // namespace
